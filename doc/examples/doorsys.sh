#!/bin/sh
# Opens a door for a caller of a BBS that writes DOOR.SYS alone (Synchronet,
# ENiGMA½, WWIV 5, Mystic, Maximus NG, ViSiON/3). Copy it into the door's
# directory and set the eight lines below. The BBS runs it by its full
# path with the node, the door number the sysop typed there, and the
# directory it left DOOR.SYS in, or that DOOR.SYS itself:
# "/bbs/doors/chess/doorsys.sh 3 7 /bbs/enigma/drop/node3".

# The directory with NORVANE.CFG and the LOCKDOOR.n and OPENDOOR.n lists,
# put first on PATH.
NORVANE=/bbs/norvane
# The door's directory, which the user the BBS runs doors as must be able to
# write. Node n's drop file, console.log and NORVANE.LOG are kept in its
# node<n>, which no BBS empties.
DOOR=/bbs/doors/chess
# The drop file the door reads, in lower case: 0 callinfo.bbs, 1
# dorinfo1.def, 2 chain.txt, 3 door.sys (35 lines), 4 pcboard.sys, 5
# door.sys (52 lines), 6 door.sys (DOORWAY), 7 sfdoors.dat, 8 door32.sys,
# 9 bbsdev.drp, which the door is told of in BBSDEV_DRP as well.
FORMAT=5
# How the door talks to the caller, for formats 8 and 9: stdio (the BBS
# joins the door's standard I/O to the caller), local, or socket:N;
# socket:$4 takes the handle the BBS adds as a fourth argument (%H for
# Synchronet and WWIV 5, %0 for Mystic). Empty, or socket: with no fourth
# argument, DOOR.SYS line 1 decides: COM0 is local, COMn serial port n,
# which BBSDEV.DRP cannot name.
COMM=stdio
# The BBS's name on formats 8 and 9 (Norvane's NORVANE_BBSID), 1 to 60
# printable ASCII characters: Synchronet, ENiGMA, WWIV 5, Mystic, Maximus
# NG, ViSiON/3. Empty, they name Norvane 2.01.
BBSID=
# Norvane's option words, guard words first. LOCK and OPEN need their list
# in $NORVANE: an empty LOCKDOOR.n bars nobody, an empty OPENDOOR.n admits
# nobody. Synchronet puts the alias on line 10 unless the door's "real
# name" option is on, and the lists then hold aliases. ASWAP shows the
# caller by the alias of line 36: add it only for a BBS that writes one
# (not Maximus NG, nor Synchronet's GAP type).
OPTIONS="LOCK SLIMIT 20 TLIMIT 60"
# The door's command, run in $DOOR; the drop file's path is added as its
# last argument.
RUN=./chess
# The seconds a turned-away caller has to read why: the BBS may clear the
# screen as soon as the script ends.
PAUSE=5

# sleep, not read: a caller who has hung up holds the node no longer.
tell() {
	echo "$1"
	sleep $PAUSE
}
# Why the door stays shut goes to the node's console.log, not to the caller.
fail() {
	echo "Door setup failed: $1" >>"${OUT}console.log"
	tell "Door setup failed: the sysop will find why in console.log."
	exit 255
}
# Before console.log can be written, the reason goes to the system log: the
# BBS may show the caller the script's standard error, and paths are no
# caller's business.
syslog() {
	logger -t doorsys.sh "$1" 2>/dev/null
	tell "Door setup failed: the sysop will find why in the system log."
	exit 255
}

# A BBS may give an empty PATH; given none (ENiGMA½'s env: replaces the whole
# environment), sh has a default of its own.
PATH=$NORVANE:${PATH:-/usr/local/bin:/usr/bin:/bin}
export PATH
if [ -z "$1" ] || [ -z "$2" ] || [ -z "$3" ]; then
	why="doorsys.sh needs the node, the door number and the DOOR.SYS directory (doorsys.sh 3 7 drop/node3)."
	logger -t doorsys.sh "$why" 2>/dev/null
	tell "Door setup failed: $why"
	exit 255
fi
number=$2
OUT=${DOOR%/}/node$1/
# The door's own directory is never made here: a DOOR set wrong opens nothing.
[ -d "$DOOR" ] || syslog "node $1, door $number: DOOR=$DOOR is no directory"
mkdir -p "$OUT" 2>/dev/null
# true, not the colon: a redirection that fails ends sh itself on a colon.
if ! [ -d "$OUT" ] || ! [ -w "$OUT" ] || ! { true >>"${OUT}console.log"; } 2>/dev/null; then
	who=$(id -un 2>/dev/null) && who=" as $who"
	syslog "node $1, door $number: $OUT cannot be written$who: give the door's directory to the user the BBS runs doors as"
fi
# Each run's lines in console.log under the time, the node and the door.
echo "--- $(date '+%Y-%m-%d %H:%M:%S' 2>/dev/null) node $1 door $number" >>"${OUT}console.log"
case $FORMAT in
0) FILE=callinfo.bbs ;;
1) FILE=dorinfo1.def ;;
2) FILE=chain.txt ;;
3|5|6) FILE=door.sys ;;
4) FILE=pcboard.sys ;;
7) FILE=sfdoors.dat ;;
8) FILE=door32.sys ;;
9) FILE=bbsdev.drp ;;
*) fail "FORMAT=$FORMAT is no format - use 0 to 9" ;;
esac
[ -d "$NORVANE" ] || fail "NORVANE=$NORVANE is no directory"

# A list that LOCK or OPEN names must be in $NORVANE: Norvane, finding no
# LOCK list, would let every caller in. Found as Norvane finds it, in any
# case; a directory of that name is none.
need_list() {
	for f in "$NORVANE"/$2; do
		[ -f "$f" ] && return
	done
	fail "$1 needs ${1}DOOR.$number in $NORVANE"
}
for word in $OPTIONS; do
	case $word in
	[Ll][Oo][Cc][Kk]) need_list LOCK "[Ll][Oo][Cc][Kk][Dd][Oo][Oo][Rr].$number" ;;
	[Oo][Pp][Ee][Nn]) need_list OPEN "[Oo][Pp][Ee][Nn][Dd][Oo][Oo][Rr].$number" ;;
	esac
done

# DOOR.SYS itself (Synchronet's %f, WWIV's %R) stands for its directory; a
# bare DOOR.SYS for the directory the BBS started the script in.
drop=$3
if [ -f "$drop" ]; then
	case $drop in
	*/*) drop=${drop%/*}/ ;;
	*) drop=. ;;
	esac
fi
# Norvane reads the DOOR.SYS of the current directory: the BBS's, or none,
# never one that happens to be where the script started.
cd "$drop" 2>>"${OUT}console.log" || fail "cannot change to $drop"

# The caller from DOOR.SYS alone; the door number names this door's lists;
# NORVANE.LOG kept in the node's directory; the drop file in lower case, as
# a door built for Linux looks for it; the connection, with a socket the BBS
# gave no handle for left to DOOR.SYS line 1.
case $COMM in
[Ss][Oo][Cc][Kk][Ee][Tt]:) COMM= ;;
esac
NORVANE_INPUT=DOOR.SYS
NORVANE_DOOR=$number
NORVANE_LOG=$OUT
NORVANE_DROPCASE=lower
NORVANE_COMM=$COMM
NORVANE_BBSID=$BBSID
export NORVANE_INPUT NORVANE_DOOR NORVANE_LOG NORVANE_DROPCASE NORVANE_COMM NORVANE_BBSID
# Should norvane not run, no drop file is better than the last caller's,
# and a last caller's file that cannot be deleted opens no door.
rm -f "$OUT$FILE" 2>>"${OUT}console.log"
[ -e "$OUT$FILE" ] && fail "$OUT$FILE, the last caller's, cannot be deleted"
norvane $FORMAT "$OUT" $OPTIONS >>"${OUT}console.log" 2>&1
code=$?
refuse() {
	tell "$1"
	exit $code
}
case $code in
40) refuse "This door shows callers by their alias: please set one first." ;;
50|60) refuse "Your security level does not allow this door." ;;
70) refuse "This door cannot be opened from this conference." ;;
80) refuse "This door cannot be opened from this node." ;;
90|100) refuse "Sorry, this door is closed to you." ;;
esac
# Only the format's own code, with its drop file there, opens the door:
# any other code came from a norvane that failed, or from no norvane.
[ $code -eq $FORMAT ] || fail "norvane ended with $code"
[ -f "$OUT$FILE" ] || fail "norvane ended with $code but wrote no $OUT$FILE"
# A door of BBSDEV.DRP reads the file BBSDEV_DRP names before any other: set
# for format 9 alone, so no other format's door takes one the BBS left.
unset BBSDEV_DRP
[ "$FORMAT" = 9 ] && BBSDEV_DRP=$OUT$FILE && export BBSDEV_DRP
cd "$DOOR" && $RUN "$OUT$FILE"
