#!/bin/sh
# Opens the chess door for a caller of a BBS that writes DOOR.SYS alone
# (Synchronet, ENiGMA½, WWIV 5, Mystic, Maximus NG, ViSiON/3). The door's
# command line names the node, the door number the sysop typed there, and
# the directory the BBS left DOOR.SYS in, or that DOOR.SYS itself:
# "doorsys.sh 3 7 /bbs/enigma/drop/node3". Norvane reads the caller from
# that DOOR.SYS and keeps NORVANE.LOG beside it. NORVANE.CFG and the
# LOCKDOOR.n and OPENDOOR.n lists are in $NORVANE, put on PATH here.
NORVANE=/bbs/norvane
DOOR=/bbs/doors/chess
# Each node's drop file goes to a directory of its own.
OUT=$DOOR/node$1
# The seconds a turned-away caller has to read why: the BBS may clear the
# screen as soon as the script ends.
PAUSE=5

# sleep, not read: a caller who has hung up holds the node no longer.
tell() {
	echo "$1"
	sleep $PAUSE
}

if [ -z "$1" ] || [ -z "$2" ] || [ -z "$3" ]; then
	tell "Door setup failed: doorsys.sh needs the node, the door number and the DOOR.SYS directory (doorsys.sh 3 7 drop/node3)."
	exit 255
fi
# ENiGMA½'s env: replaces the whole environment, PATH too.
PATH=$NORVANE:${PATH:-/usr/bin:/bin}
# The caller from DOOR.SYS alone; the door number names this door's lists.
NORVANE_INPUT=DOOR.SYS
NORVANE_DOOR=$2
export PATH NORVANE_INPUT NORVANE_DOOR
# Norvane puts the file name straight after the path: end it in one /.
OUT=${OUT%/}/
mkdir -p "$OUT"
DROP=$3
# Given DOOR.SYS itself (Synchronet's %f, WWIV's %R), take its directory.
if [ -f "$DROP" ]; then
	case $DROP in
	*/*) DROP=${DROP%/*}/ ;;
	*) DROP=. ;;
	esac
fi
# Norvane's own lines, and why the script could not go on, go to the
# node's console.log, not to the caller.
cd "$DROP" 2>>"${OUT}console.log" || {
	tell "Door setup failed: the sysop will find why in console.log."
	exit 255
}

# Should norvane not run, no drop file is better than the last caller's,
# and a last caller's file that cannot be deleted opens no door.
rm -f "${OUT}door.sys" 2>>"${OUT}console.log"
code=255
if [ ! -e "${OUT}door.sys" ]; then
	# The door is built for Linux and looks for door.sys in lower case.
	# Maximus NG writes no alias line: there ASWAP turns every caller away.
	NORVANE_DROPCASE=lower norvane 5 "$OUT" LOCK ASWAP SLIMIT 20 TLIMIT 60 >>"${OUT}console.log" 2>&1
	code=$?
	[ $code -gt 7 ] || [ -f "${OUT}door.sys" ] || code=255
fi
case $code in
0|1|2|3|4|5|6|7)
	# The door is told where this node's drop file is.
	cd "$DOOR" && ./chess "${OUT}door.sys"
	code=$? ;;
40) tell "This door shows callers by their alias: please set one first." ;;
50|60) tell "Your security level does not allow this door." ;;
70) tell "This door cannot be opened from this conference." ;;
80) tell "This door cannot be opened from this node." ;;
90|100) tell "Sorry, this door is closed to you." ;;
*) tell "Door setup failed: the sysop will find why in console.log." ;;
esac
exit $code
