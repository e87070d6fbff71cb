# The DOS zip, NORVnnn.ZIP: an 8.3 name, upper-case 8.3 entries with DOS
# attributes (zip -k), flat, so it unpacks into the directory it is unpacked
# in (C:\NORVANE), with the example node in NODE1 for PKUNZIP -d and unzip.
# NORVANE.CFG lands beside NORVANE.COM, where DOOR.BAT expects it.
# cmake -DGROFF=... -DZIP=... -DSOURCE=<tree> -DCOM=NORVANE.COM -DOUT=<dir> -P doszip.cmake
file(STRINGS ${SOURCE}/CMakeLists.txt project REGEX "^project\\(norvane VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" version "${project}")
string(REPLACE "." "" digits "${version}")
set(stage ${OUT}/zip)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/NODE1)

set(here ${CMAKE_CURRENT_LIST_DIR})
set(dest ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DIN=${SOURCE}/doc/norvane.1
		-DOUT=${stage}/NORVANE.TXT -DPLATFORM=dos -P ${here}/mantext.cmake
	RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "cannot render NORVANE.TXT")
endif()
set(IN ${SOURCE}/LICENSE ${SOURCE}/doc/newlib-notice)
set(OUT ${stage}/LICENSE.TXT)
include(${here}/crlf.cmake)
set(IN ${SOURCE}/doc/FILE_ID.DIZ)
set(OUT ${stage}/FILE_ID.DIZ)
include(${here}/crlf.cmake)

file(COPY_FILE ${COM} ${stage}/NORVANE.COM)
file(COPY_FILE ${SOURCE}/doc/examples/DOOR.BAT ${stage}/DOOR.BAT)
file(COPY_FILE ${SOURCE}/doc/examples/NORVANE.CFG ${stage}/NORVANE.CFG)
foreach(f DOOR.SYS USERINFO.DAT NORVANE.CFG)
	file(COPY_FILE ${SOURCE}/examples/node1/${f} ${stage}/NODE1/${f})
endforeach()

# With SOURCE_DATE_EPOCH every file is dated then, so the same tree gives
# the same zip whenever it is built; its DOS times are local, so UTC.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
	execute_process(COMMAND find ${stage} -exec touch -d "@$ENV{SOURCE_DATE_EPOCH}" {} + RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "cannot date the files in ${stage}")
	endif()
endif()
set(zip ${dest}/NORV${digits}.ZIP)
file(REMOVE ${zip})
# -D: no directory entries, which some unpackers show as empty files.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -k -D -X ${zip} FILE_ID.DIZ NORVANE.COM NORVANE.TXT
		LICENSE.TXT NORVANE.CFG DOOR.BAT NODE1/DOOR.SYS NODE1/USERINFO.DAT NODE1/NORVANE.CFG
	WORKING_DIRECTORY ${stage} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "cannot make ${zip}")
endif()
