# The DOS zip: flat, 8.3 names only, to unpack into C:\NORVANE. NORVANE.CFG
# lands beside NORVANE.COM, where DOOR.BAT expects it; the example node in NODE1.
# cmake -DGROFF=... -DSOURCE=<tree> -DCOM=NORVANE.COM -DOUT=<dir> -P doszip.cmake
file(STRINGS ${SOURCE}/CMakeLists.txt project REGEX "^project\\(norvane VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" version "${project}")
set(stage ${OUT}/zip)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/NODE1)

set(IN ${SOURCE}/doc/norvane.1)
set(OUT_TXT ${OUT})
set(OUT ${stage}/NORVANE.TXT)
include(${CMAKE_CURRENT_LIST_DIR}/mantext.cmake)
set(OUT ${OUT_TXT})

file(COPY_FILE ${COM} ${stage}/NORVANE.COM)
file(COPY_FILE ${SOURCE}/doc/examples/DOOR.BAT ${stage}/DOOR.BAT)
file(COPY_FILE ${SOURCE}/doc/examples/NORVANE.CFG ${stage}/NORVANE.CFG)
foreach(f DOOR.SYS USERINFO.DAT NORVANE.CFG)
	file(COPY_FILE ${SOURCE}/examples/node1/${f} ${stage}/NODE1/${f})
endforeach()

set(zip ${OUT}/norvane-${version}-dos.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
		NORVANE.COM NORVANE.TXT NORVANE.CFG DOOR.BAT NODE1
	WORKING_DIRECTORY ${stage} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "cannot make ${zip}")
endif()
