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
# The drop file of the format on norvane's line below, in lower case:
# door.sys for 5; door32.sys for 8; bbsdev.drp for 9, which the door is told
# of in BBSDEV_DRP as well, and which a caller on a serial port (DOOR.SYS
# line 1 COMn) gets only once NORVANE_COMM names another connection.
FILE=door.sys

if [ -z "$1" ]; then
	echo "Door setup failed: door.sh needs the node number (door.sh 3)."
	exit 255
fi
PATH=$NORVANE:$PATH
export PATH
# Norvane puts the file name straight after the path: end it in one /.
OUT=${OUT%/}/
mkdir -p "$OUT"
# Norvane's own lines go to console.log in that directory, not to the
# caller, and so do the reasons it could not run, should it not start.
LOG=${OUT}console.log

# Should norvane not run, no drop file is better than the last caller's,
# and one that cannot be removed must not reach the door either.
rm -f "$OUT$FILE" 2>>"$LOG"
code=127
if [ ! -e "$OUT$FILE" ]; then
	# Guard words first, lists last. The door is built for Linux and looks
	# for its drop file in lower case.
	NORVANE_DROPCASE=lower norvane 5 "$OUT" \
		LOCK ASWAP SLIMIT 20 TLIMIT 60 >>"$LOG" 2>&1
	code=$?
	# A code of 0 to 9 and no drop file: whatever ran was no norvane.
	[ $code -gt 9 ] || [ -f "$OUT$FILE" ] || code=127
fi
case $code in
0|1|2|3|4|5|6|7|8|9)
	# The door is told where this node's drop file is; a door of BBSDEV.DRP
	# reads the file BBSDEV_DRP names before any other.
	unset BBSDEV_DRP
	[ $code -eq 9 ] && BBSDEV_DRP=$OUT$FILE && export BBSDEV_DRP
	cd "$DOOR" && ./chess "$OUT$FILE"
	code=$? ;;
40) echo "This door shows callers by their alias: please set one first." ;;
50|60) echo "Your security level does not allow this door." ;;
70) echo "This door cannot be opened from this conference." ;;
80) echo "This door cannot be opened from this node." ;;
90|100) echo "Sorry, this door is closed to you." ;;
255) echo "Door setup failed: the sysop will find why in NORVANE.LOG." ;;
*)
	echo "Door setup failed: norvane did not run; the sysop will find why in console.log."
	code=255 ;;
esac
exit $code
