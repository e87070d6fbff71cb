# Before the .deb is built: Debian keeps manual pages, the changelog and the
# README gzipped, and lintian reads the package's overrides from
# /usr/share/lintian/overrides, a Debian-only file that make install leaves
# out; the static program's override only where the program is static. The
# compiler's banner in .comment, which plain strip keeps, goes too.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
	return()
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
foreach(f "${root}/man/man1/norvane.1" "${root}/doc/norvane/changelog" "${root}/doc/norvane/README.md")
	execute_process(COMMAND gzip -9nf "${f}" RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "gzip ${f} failed")
	endif()
endforeach()
file(MAKE_DIRECTORY "${root}/lintian/overrides")
file(READ "${CPACK_NORVANE_OVERRIDES}" overrides)
if(CPACK_NORVANE_STATIC)
	file(READ "${CPACK_NORVANE_OVERRIDES}-static" static)
	string(APPEND overrides "${static}")
endif()
file(WRITE "${root}/lintian/overrides/norvane" "${overrides}")
file(CHMOD "${root}/lintian/overrides/norvane" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(bin "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/norvane")
execute_process(COMMAND ${CPACK_NORVANE_OBJCOPY} --remove-section=.comment "${bin}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "cannot take .comment out of ${bin}")
endif()
