#!/bin/sh
# Opens the chess door for the caller on this node. The BBS runs this in
# the node directory, where it has left DOOR.SYS and USERINFO.DAT;
# NORVANE.CFG is there too or in a directory on PATH.
DOOR=${DOOR:-/bbs/doors/chess}

# The door is built for Linux and looks for door.sys in lower case.
NORVANE_DROPCASE=lower norvane 5 "$DOOR/" ASWAP TLIMIT 60 SLIMIT 20 LOCK
code=$?
case $code in
0|1|2|3|4|5|6|7)
	cd "$DOOR" && ./chess
	code=$? ;;
40) echo "This door shows callers by their alias: please set one first." ;;
50|60) echo "Your security level does not allow this door." ;;
70) echo "This door cannot be opened from this conference." ;;
80) echo "This door cannot be opened from this node." ;;
90|100) echo "Sorry, this door is closed to you." ;;
*) echo "Door setup failed: the sysop will find why in NORVANE.LOG." ;;
esac
exit $code
