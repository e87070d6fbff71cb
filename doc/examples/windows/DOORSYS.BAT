@ECHO OFF
REM Opens the chess door for a caller of a BBS for Windows that writes
REM DOOR.SYS alone (Synchronet, Mystic). The door's command line names this
REM file by its full path, the node, the door number the sysop typed there,
REM and the folder the BBS left DOOR.SYS in, or that DOOR.SYS itself, and
REM may add the socket handle (COMM below):
REM "C:\DOORS\CHESS\DOORSYS.BAT 3 7 C:\MYSTIC\TEMP3\". Norvane reads the
REM caller from that DOOR.SYS; its lines go to console.log, and NORVANE.LOG
REM is kept, in the door's folder for the node, C:\DOORS\CHESS\NODE3, since
REM the BBS may empty its own. norvane.exe, NORVANE.CFG and the LOCKDOOR.n
REM and OPENDOOR.n lists are in NORVANE, put first on the PATH here.
SETLOCAL
REM The settings, here and only here.
SET NORVANE=C:\NORVANE
REM The door's folder, which the user the BBS runs doors as must be able to
REM write.
SET DOOR=C:\DOORS\CHESS
REM The drop file the door reads: Norvane's format number, 0 to 9; for 9,
REM BBSDEV.DRP, the door is told of it in BBSDEV_DRP as well.
SET FORMAT=5
REM How the door talks to the caller, for formats 8 and 9: socket:%~4 is
REM the socket handle the BBS gives as the fourth argument (Synchronet's
REM %H, Mystic's %0); or local, or stdio. With no fourth argument, or COMM
REM empty, DOOR.SYS line 1 decides: COM0 is local, COMn serial port n,
REM which BBSDEV.DRP cannot name.
SET COMM=socket:%~4
REM The BBS's name on formats 8 and 9 (Norvane's NORVANE_BBSID), 1 to 60
REM printable ASCII characters: Synchronet, Mystic. Empty, they name
REM Norvane 2.01.
SET BBSID=
REM The option words, guard words first. LOCK and OPEN need their list in
REM NORVANE: an empty LOCKDOOR.n bars nobody, an empty OPENDOOR.n admits
REM nobody. Synchronet puts the alias on line 10 unless the door's "real
REM name" option is on, and the lists then hold aliases. ASWAP shows the
REM caller by the alias of line 36: add it only where the BBS writes one
REM (Synchronet's GAP type writes none).
SET OPTIONS=LOCK SLIMIT 20 TLIMIT 60
REM The door's command, run in DOOR; the drop file's path is added to it.
SET RUN=CHESS.EXE
REM The seconds a turned-away caller has to read why: the BBS may clear the
REM screen as soon as this file ends.
SET PAUSE=5

SET CODE=255
SET NODEN=%~1
SET DOORN=%~2
REM Why no door was started goes to the node's console.log; while that
REM cannot be used, to the console.log beside this file.
SET LOG=%~dp0console.log
SET HEADED=
SET WHY=DOORSYS.BAT needs the node, the door number and the DOOR.SYS folder
IF "%~3"=="" GOTO USAGE
SET WHY=DOOR=%DOOR% is not a folder
CALL :KIND "%DOOR%"
IF NOT "%KIND%"=="d" GOTO WHY
SET OUT=%DOOR%\NODE%NODEN%
CALL :KIND "%OUT%"
IF NOT "%KIND%"=="d" MKDIR "%OUT%" 2>NUL
SET WHY=%OUT% cannot be written: give the door's folder to the user the BBS runs doors as
CALL :USABLE "%OUT%"
IF NOT DEFINED HEADED GOTO WHY
SET LOG=%OUT%\console.log
SET WHY=NORVANE=%NORVANE% is not a folder
CALL :KIND "%NORVANE%"
IF NOT "%KIND%"=="d" GOTO WHY
SET WHY=%NORVANE%\norvane.exe is not there
CALL :KIND "%NORVANE%\norvane.exe"
IF NOT "%KIND%"=="-" GOTO WHY
SET DROPFILE=
IF "%FORMAT%"=="0" SET DROPFILE=CALLINFO.BBS
IF "%FORMAT%"=="1" SET DROPFILE=DORINFO1.DEF
IF "%FORMAT%"=="2" SET DROPFILE=CHAIN.TXT
IF "%FORMAT%"=="3" SET DROPFILE=DOOR.SYS
IF "%FORMAT%"=="4" SET DROPFILE=PCBOARD.SYS
IF "%FORMAT%"=="5" SET DROPFILE=DOOR.SYS
IF "%FORMAT%"=="6" SET DROPFILE=DOOR.SYS
IF "%FORMAT%"=="7" SET DROPFILE=SFDOORS.DAT
IF "%FORMAT%"=="8" SET DROPFILE=DOOR32.SYS
IF "%FORMAT%"=="9" SET DROPFILE=BBSDEV.DRP
SET WHY=FORMAT=%FORMAT% is no format - use 0 to 9
IF NOT DEFINED DROPFILE GOTO WHY
REM A list named in OPTIONS must be in NORVANE: Norvane alone would let
REM everyone in when the LOCK list is elsewhere.
SET WHY=
FOR %%W IN (%OPTIONS%) DO CALL :LIST %%W %2
IF DEFINED WHY GOTO WHY
REM Given DOOR.SYS itself (Synchronet's %f), take its folder.
SET DROP=%~3
CALL :KIND "%DROP%"
SET WHY=the DOOR.SYS folder %DROP% is not there
IF "%KIND%"=="" GOTO WHY
IF NOT "%KIND%"=="d" SET DROP=%~dp3

REM Should norvane not run, no drop file is better than the last caller's,
REM and a last caller's file that cannot be deleted (read-only) opens no door.
IF EXIST "%OUT%\%DROPFILE%" DEL "%OUT%\%DROPFILE%" 2>>"%LOG%"
SET WHY=%OUT%\%DROPFILE%, the last caller's, cannot be deleted
IF EXIST "%OUT%\%DROPFILE%" GOTO WHY
REM (call ) clears ERRORLEVEL, so that only PUSHD's own failure is seen, and
REM nothing comes between: Wine's cmd, and cmd running a .CMD, clear it on a
REM SET as well.
SET WHY=cannot change to %DROP%
(call )
PUSHD "%DROP%" 2>>"%LOG%"
IF ERRORLEVEL 1 GOTO WHY
REM The caller from DOOR.SYS alone; the door number names this door's
REM lists; a socket the BBS gave no handle for is left to DOOR.SYS line 1.
SET NORVANE_INPUT=DOOR.SYS
SET NORVANE_DOOR=%DOORN%
SET NORVANE_LOG=%OUT%
IF /I "%COMM%"=="socket:" SET COMM=
SET NORVANE_COMM=%COMM%
SET NORVANE_BBSID=%BBSID%
SET PATH=%NORVANE%;%PATH%
REM Norvane by its full path, not one a caller could leave in the BBS's
REM folder; inside quotes the path ends in \\, as the C runtime reads \" as
REM a quote. Its lines go to console.log, not to the caller.
"%NORVANE%\norvane.exe" %FORMAT% "%OUT%\\" %OPTIONS% >>"%LOG%" 2>&1
SET CODE=%ERRORLEVEL%
POPD
REM The exact code: FORMAT with a new drop file opens the door.
IF "%CODE%"=="%FORMAT%" IF EXIST "%OUT%\%DROPFILE%" GOTO START
IF "%CODE%"=="40" GOTO NOALIAS
IF "%CODE%"=="50" GOTO LEVEL
IF "%CODE%"=="60" GOTO LEVEL
IF "%CODE%"=="70" GOTO CONF
IF "%CODE%"=="80" GOTO NODE
IF "%CODE%"=="90" GOTO CLOSED
IF "%CODE%"=="100" GOTO CLOSED
SET WHY=norvane ended with %CODE%
IF "%CODE%"=="%FORMAT%" SET WHY=norvane ended with %CODE% but wrote no %OUT%\%DROPFILE%
GOTO WHY

:START
REM The door runs in its own folder and is told where this node's drop file
REM is; CALL brings a door that is a batch file back here. A door of
REM BBSDEV.DRP reads the file BBSDEV_DRP names before any other: set for
REM format 9 alone, so no other format's door takes one the BBS left.
SET BBSDEV_DRP=
IF "%FORMAT%"=="9" SET BBSDEV_DRP=%OUT%\%DROPFILE%
PUSHD "%DOOR%"
CALL %RUN% "%OUT%\%DROPFILE%"
SET CODE=%ERRORLEVEL%
POPD
GOTO END
:USAGE
CALL :WRITE "%LOG%"
CALL :TELL "Door setup failed: %WHY% (DOORSYS.BAT 3 7 C:\MYSTIC\TEMP3\)."
GOTO END
:NOALIAS
CALL :TELL "This door shows callers by their alias: please set one first."
GOTO END
:LEVEL
CALL :TELL "Your security level does not allow this door."
GOTO END
:CONF
CALL :TELL "This door cannot be opened from this conference."
GOTO END
:NODE
CALL :TELL "This door cannot be opened from this node."
GOTO END
:CLOSED
CALL :TELL "Sorry, this door is closed to you."
GOTO END
:WHY
REM Every setup failure ends with 255, whatever code it came from.
SET CODE=255
CALL :WRITE "%LOG%"
CALL :TELL "Door setup failed: the sysop will find why in console.log."
:END
EXIT /B %CODE%

REM KIND is d for a folder, - for a file and empty for neither; READONLY is
REM set for a read-only one.
:KIND
SET KIND=%~a1
SET READONLY=
IF DEFINED KIND IF "%KIND:~1,1%"=="r" SET READONLY=r
IF DEFINED KIND SET KIND=%KIND:~0,1%
GOTO :EOF

REM Whether console.log in folder %1 takes this run's first line: HEADED is
REM set when it does. A folder or a read-only file there is not written at
REM all, since a redirection that fails shows its error to the caller.
:USABLE
CALL :KIND "%~1"
IF NOT "%KIND%"=="d" GOTO :EOF
CALL :KIND "%~1\console.log"
IF "%KIND%"=="d" GOTO :EOF
IF DEFINED READONLY GOTO :EOF
>>"%~1\console.log" ECHO --- %DATE% %TIME% node %NODEN% door %DOORN%&& SET HEADED=1
GOTO :EOF

REM WHY into console.log %1, under the run's first line, if it can be used.
:WRITE
IF NOT DEFINED HEADED CALL :USABLE "%~dp1."
IF DEFINED HEADED >>"%~1" ECHO Door setup failed: %WHY%
GOTO :EOF

REM LOCK and OPEN (in any case) need this door's list in NORVANE.
:LIST
SET LIST=
IF /I "%~1"=="LOCK" SET LIST=LOCK
IF /I "%~1"=="OPEN" SET LIST=OPEN
IF NOT DEFINED LIST GOTO :EOF
CALL :KIND "%NORVANE%\%LIST%DOOR.%~2"
IF NOT "%KIND%"=="-" SET WHY=%LIST% needs %LIST%DOOR.%~2 in %NORVANE%
GOTO :EOF

REM ping waits without a keyboard, so a caller who has hung up holds the
REM node no longer, and it works where the BBS gives no console input.
:TELL
ECHO %~1
SET /A WAIT=PAUSE+1
ping -n %WAIT% 127.0.0.1 >NUL
GOTO :EOF
