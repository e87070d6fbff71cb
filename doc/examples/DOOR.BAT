@ECHO OFF
REM Opens the chess door for the caller on this node.
REM The BBS runs this in the node directory, where it has left DOOR.SYS
REM and USERINFO.DAT; NORVANE.CFG sits in C:\NORVANE, which is on the PATH.
C:\NORVANE\NORVANE 5 C:\DOORS\CHESS\ ASWAP TLIMIT 60 SLIMIT 20 LOCK
REM ERRORLEVEL n is true for n or higher, so the highest codes come first.
IF ERRORLEVEL 255 GOTO FAILED
IF ERRORLEVEL 100 GOTO CLOSED
IF ERRORLEVEL 90 GOTO CLOSED
IF ERRORLEVEL 80 GOTO NODE
IF ERRORLEVEL 70 GOTO CONF
IF ERRORLEVEL 50 GOTO LEVEL
IF ERRORLEVEL 40 GOTO NOALIAS
REM 0 to 7: the drop file is written (5 here).
CD \DOORS\CHESS
CHESS.EXE
GOTO END
:NOALIAS
ECHO This door shows callers by their alias: please set one first.
GOTO END
:LEVEL
ECHO Your security level does not allow this door.
GOTO END
:CONF
ECHO This door cannot be opened from this conference.
GOTO END
:NODE
ECHO This door cannot be opened from this node.
GOTO END
:CLOSED
ECHO Sorry, this door is closed to you.
GOTO END
:FAILED
ECHO Door setup failed: the sysop will find why in NORVANE.LOG.
:END
