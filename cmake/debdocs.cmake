# Before the .deb is built: Debian keeps manual pages, the changelog and the
# README gzipped.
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
