#!/bin/sh
# Opens the chess door for the caller on the node the BBS names first:
# "door.sh 3" for node 3. The BBS runs it in the node's directory, where it
# has left DOOR.SYS and USERINFO.DAT and where Norvane keeps NORVANE.LOG.
# NORVANE.CFG and the LOCKDOOR.n and OPENDOOR.n lists are in $NORVANE,
# put on PATH here so that Norvane finds them from every node directory.
NORVANE=/bbs/norvane
DOOR=/bbs/doors/chess
# Each node's drop file goes to a directory of its own.
OUT=$DOOR/node$1

if [ -z "$1" ]; then
	echo "Door setup failed: door.sh needs the node number (door.sh 3)."
	exit 255
fi
PATH=$NORVANE:$PATH
export PATH
# Norvane puts the file name straight after the path: end it in one /.
OUT=${OUT%/}/
mkdir -p "$OUT"

# Should norvane not run, no drop file is better than the last caller's.
rm -f "${OUT}door.sys"
# Norvane's own lines go to the node's console.log, not to the caller. The
# door is built for Linux and looks for door.sys in lower case.
NORVANE_DROPCASE=lower norvane 5 "$OUT" ASWAP TLIMIT 60 SLIMIT 20 LOCK >>"${OUT}console.log" 2>&1
code=$?
[ $code -gt 7 ] || [ -f "${OUT}door.sys" ] || code=255
case $code in
0|1|2|3|4|5|6|7)
	# The door is told where this node's drop file is.
	cd "$DOOR" && ./chess "${OUT}door.sys"
	code=$? ;;
40) echo "This door shows callers by their alias: please set one first." ;;
50|60) echo "Your security level does not allow this door." ;;
70) echo "This door cannot be opened from this conference." ;;
80) echo "This door cannot be opened from this node." ;;
90|100) echo "Sorry, this door is closed to you." ;;
*) echo "Door setup failed: the sysop will find why in NORVANE.LOG." ;;
esac
exit $code
