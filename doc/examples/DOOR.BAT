@ECHO OFF
REM Opens the chess door for the caller on the node the BBS names first:
REM DOOR.BAT 3 for node 3. The BBS runs it in the node's directory, where
REM it has left DOOR.SYS and USERINFO.DAT and Norvane keeps NORVANE.LOG.
REM NORVANE.COM, NORVANE.CFG and the LOCKDOOR.n and OPENDOOR.n lists are
REM in C:\NORVANE, which AUTOEXEC.BAT puts on the PATH. Each node's drop
REM file goes to a directory of its own, C:\DOORS\CHESS\NODEn: make them.
REM Old settings go first, so each one below has all the room it will get.
SET NODEDRV=
SET NODEDIR=
SET DOORDRV=
SET DOORDIR=
REM Edit these: the node's drive and directory, then the door's. If DOS
REM says Out of environment space, give COMMAND.COM more with /E:.
SET NODEDRV=C:
SET NODEDIR=\BBS\NODE%1
SET DOORDRV=C:
SET DOORDIR=\DOORS\CHESS
IF "%1"=="" GOTO NONODE
REM A setting DOS had no room for is empty or cut short, and leaves no
REM room for the ones after it: nothing is changed unless all four are set
REM and the last, DOORDIR, holds the door (CHESS.EXE, as in its line below).
IF "%NODEDRV%"=="" GOTO NOROOM
IF "%NODEDIR%"=="" GOTO NOROOM
IF "%DOORDRV%"=="" GOTO NOROOM
IF "%DOORDIR%"=="" GOTO NOROOM
IF NOT EXIST %DOORDRV%%DOORDIR%\CHESS.EXE GOTO NODOOR
REM If NORVANE cannot run (too little memory) ERRORLEVEL keeps an old
REM value: the door must not start on the last caller's file, nor on one
REM that DEL cannot remove (read-only, hidden). DEL gets the bare name in
REM the node's own directory: DOS deletes by no path over 64 characters.
REM Should CD fail, it stays in the root, where ..\NODEn\DOOR.SYS is none.
%DOORDRV%
CD \
CD %DOORDIR%\NODE%1
IF EXIST ..\NODE%1\DOOR.SYS DEL DOOR.SYS
CD %DOORDIR%
IF EXIST NODE%1\DOOR.SYS GOTO FAILED
%NODEDRV%
CD %NODEDIR%
REM Guard words first, lists last: should DOS cut the line, it shortens a
REM list, which turns callers away, and lets no caller past a lost word.
REM For DOOR32.SYS or BBSDEV.DRP put 8 or 9 here, and its name in place of
REM DOOR.SYS in the lines that delete, test and hand on the door's file.
NORVANE 5 %DOORDRV%%DOORDIR%\NODE%1\ LOCK ASWAP SLIMIT 20 TLIMIT 60
REM ERRORLEVEL n is true for n or higher, so the highest codes come first.
IF ERRORLEVEL 255 GOTO FAILED
IF ERRORLEVEL 100 GOTO CLOSED
IF ERRORLEVEL 90 GOTO CLOSED
IF ERRORLEVEL 80 GOTO NODE
IF ERRORLEVEL 70 GOTO CONF
IF ERRORLEVEL 50 GOTO LEVEL
IF ERRORLEVEL 40 GOTO NOALIAS
REM 0 to 9: the drop file is written (5 here).
%DOORDRV%
CD %DOORDIR%
IF NOT EXIST NODE%1\DOOR.SYS GOTO FAILED
REM The door is told where this node's DOOR.SYS is.
REM A door that is a batch file needs CALL (CALL CHESS.BAT) to come back.
CHESS.EXE NODE%1\DOOR.SYS
GOTO BACK
:NONODE
ECHO Door setup failed: DOOR.BAT needs the node number (DOOR.BAT 3).
GOTO END
:NOROOM
ECHO Door setup failed: out of environment space for DOOR.BAT's settings.
GOTO END
:NODOOR
ECHO Door setup failed: no CHESS.EXE in %DOORDRV%%DOORDIR% - check DOORDIR.
GOTO END
:NOALIAS
ECHO This door shows callers by their alias: please set one first.
GOTO BACK
:LEVEL
ECHO Your security level does not allow this door.
GOTO BACK
:CONF
ECHO This door cannot be opened from this conference.
GOTO BACK
:NODE
ECHO This door cannot be opened from this node.
GOTO BACK
:CLOSED
ECHO Sorry, this door is closed to you.
GOTO BACK
:FAILED
ECHO Door setup failed: the sysop will find why in NORVANE.LOG.
:BACK
%NODEDRV%
CD %NODEDIR%
:END
SET NODEDRV=
SET NODEDIR=
SET DOORDRV=
SET DOORDIR=
