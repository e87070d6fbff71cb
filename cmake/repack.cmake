# After the .deb is built: a static norvane holds glibc and GCC's runtime
# libraries, so the package names their source packages and versions in
# Built-Using, as dpkg knows them for the archives this compiler links.
# CPack has no such field: the package is unpacked, given it and rebuilt.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_NORVANE_STATIC)
	return()
endif()
foreach(tool dpkg-query dpkg-deb)
	find_program(${tool}_bin ${tool})
	if(NOT ${tool}_bin)
		message(FATAL_ERROR "${tool} is missing: the .deb cannot name what its static program holds")
	endif()
endforeach()

# What g++ -static takes in besides the program: libstdc++, libm, libc, libgcc, libgcc_eh.
set(sources "")
foreach(archive libc.a libstdc++.a libgcc.a libgcc_eh.a)
	execute_process(COMMAND ${CPACK_NORVANE_CXX} -print-file-name=${archive}
		OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
	file(REAL_PATH "${file}" file)
	execute_process(COMMAND ${dpkg-query_bin} -S "${file}" OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
	# libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a
	string(REGEX MATCH "^[a-z0-9][a-z0-9.+-]*(:[a-z0-9-]+)?" package "${owner}")
	if(NOT rc EQUAL 0 OR package STREQUAL "")
		message(FATAL_ERROR "no package holds ${file}, which the static program is linked with")
	endif()
	execute_process(COMMAND ${dpkg-query_bin} -W "-f=\${source:Package} (= \${source:Version})" ${package}
		OUTPUT_VARIABLE source RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0 OR source STREQUAL "")
		message(FATAL_ERROR "dpkg-query knows no source package of ${package}")
	endif()
	list(APPEND sources "${source}")
endforeach()
list(REMOVE_DUPLICATES sources)
list(SORT sources)
list(JOIN sources ", " built_using)

foreach(deb ${CPACK_PACKAGE_FILES})
	set(tree "${deb}.tree")
	file(REMOVE_RECURSE "${tree}")
	execute_process(COMMAND ${dpkg-deb_bin} -R "${deb}" "${tree}" RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "cannot unpack ${deb}")
	endif()
	file(READ "${tree}/DEBIAN/control" control)
	string(REPLACE "\nDescription:" "\nBuilt-Using: ${built_using}\nDescription:" control "${control}")
	file(WRITE "${tree}/DEBIAN/control" "${control}")
	execute_process(COMMAND ${dpkg-deb_bin} --root-owner-group -b "${tree}" "${deb}"
		OUTPUT_QUIET RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "cannot rebuild ${deb}")
	endif()
	file(REMOVE_RECURSE "${tree}")
endforeach()
