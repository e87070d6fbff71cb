@ECHO OFF
REM Opens the chess door for the caller on the node the BBS names first:
REM DOOR.BAT 3 for node 3 (saved as DOOR.CMD it works the same). The BBS
REM runs it in the node's folder, where it has left DOOR.SYS and
REM USERINFO.DAT and Norvane keeps NORVANE.LOG. norvane.exe, NORVANE.CFG
REM and the LOCKDOOR.n and OPENDOOR.n lists are in C:\NORVANE, which the
REM system settings put on the PATH. Each node's drop file goes to a
REM folder of its own, C:\DOORS\CHESS\NODEn: make them.
SETLOCAL
REM Edit this: the door's folder.
SET DOORDIR=C:\DOORS\CHESS
IF "%~1"=="" GOTO NONODE
REM The drop file of the format on the norvane line: for DOOR32.SYS or
REM BBSDEV.DRP put 8 or 9 there and in its NEQ test, and the file's name
REM here and in the door's line.
SET DROP=%DOORDIR%\NODE%~1\DOOR.SYS
REM The door must not start on the last caller's file, nor on one that
REM cannot be deleted (read-only).
IF EXIST "%DROP%" DEL "%DROP%"
IF EXIST "%DROP%" GOTO FAILED
REM Inside quotes the path ends in \\: the C runtime reads \" as a quote.
norvane 5 "%DOORDIR%\NODE%~1\\" LOCK ASWAP SLIMIT 20 TLIMIT 60
REM The exact code: 5, the format number (8 or 9 as above), is a drop file
REM written; 9009 is cmd's own for a norvane it cannot find, and every other
REM code fails.
SET CODE=%ERRORLEVEL%
IF %CODE% EQU 40 GOTO NOALIAS
IF %CODE% EQU 50 GOTO LEVEL
IF %CODE% EQU 60 GOTO LEVEL
IF %CODE% EQU 70 GOTO CONF
IF %CODE% EQU 80 GOTO NODE
IF %CODE% EQU 90 GOTO CLOSED
IF %CODE% EQU 100 GOTO CLOSED
IF %CODE% NEQ 5 GOTO FAILED
IF NOT EXIST "%DROP%" GOTO FAILED
REM The door runs in its own folder; POPD takes the BBS back to the node's
REM drive and folder. It is told where this node's drop file is; a door of
REM BBSDEV.DRP reads the file BBSDEV_DRP names before any other. A door that
REM is a batch file needs CALL (CALL CHESS.BAT) to come back.
SET BBSDEV_DRP=
IF %CODE% EQU 9 SET BBSDEV_DRP=%DROP%
PUSHD "%DOORDIR%"
CHESS.EXE NODE%~1\DOOR.SYS
POPD
GOTO END
:NONODE
ECHO Door setup failed: DOOR.BAT needs the node number (DOOR.BAT 3).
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
ENDLOCAL
