# After a package is built, it is built again from its own files so that the
# same tree gives the same bytes whatever the builder's directory, umask,
# locale, zone and clock: CPack takes the directories' modes from the umask,
# the zip's entry order from the file system, its owners from the builder
# and its times from the clock, and counts directories' sizes into the
# .deb's Installed-Size. With SOURCE_DATE_EPOCH set every entry is dated then.
#
# A .deb is unpacked, its directories made 0755, its Installed-Size counted
# from the files as dpkg-gencontrol counts it, and packed again by dpkg-deb
# (entries sorted, owned by root). A static norvane holds glibc and GCC's
# runtime libraries, so that package also names their source packages and
# versions in Built-Using, as dpkg knows them for the archives this
# compiler links. The Windows zip is zipped again by Info-ZIP, its entries
# in a fixed order with no owners and its times in UTC.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")

# Every entry under `tree` dated `epoch`, links themselves and not their targets.
function(date_tree tree)
	if(NOT epoch STREQUAL "")
		execute_process(COMMAND find "${tree}" -exec touch -h -d "@${epoch}" {} + RESULT_VARIABLE rc)
		if(NOT rc EQUAL 0)
			message(FATAL_ERROR "cannot date the files under ${tree}")
		endif()
	endif()
endfunction()

# Directories 0755, files 0755 or 0644 as their owner can run them or not.
function(fix_modes tree)
	foreach(kind "-type;d;-exec;chmod;0755" "-type;f;-perm;-u+x;-exec;chmod;0755" "-type;f;!;-perm;-u+x;-exec;chmod;0644")
		execute_process(COMMAND find "${tree}" ${kind} {} + RESULT_VARIABLE rc)
		if(NOT rc EQUAL 0)
			message(FATAL_ERROR "cannot set the modes under ${tree}")
		endif()
	endforeach()
endfunction()

if(CPACK_GENERATOR STREQUAL "ZIP")
	find_program(zip_bin zip)
	if(NOT zip_bin)
		message(FATAL_ERROR "needs Info-ZIP's zip to pack the zip again: apt-get install zip")
	endif()
	foreach(zip ${CPACK_PACKAGE_FILES})
		set(tree "${zip}.tree")
		file(REMOVE_RECURSE "${tree}")
		file(MAKE_DIRECTORY "${tree}")
		file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${tree}")
		fix_modes("${tree}")
		date_tree("${tree}")
		file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
		list(SORT entries)
		file(REMOVE "${zip}")
		# -X: no owners or extra times; the DOS times a zip keeps are local, so UTC.
		execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip_bin} -q -X "${zip}" ${entries}
			WORKING_DIRECTORY "${tree}" RESULT_VARIABLE rc)
		if(NOT rc EQUAL 0)
			message(FATAL_ERROR "cannot zip ${zip} again")
		endif()
		file(REMOVE_RECURSE "${tree}")
	endforeach()
	return()
endif()
if(NOT CPACK_GENERATOR STREQUAL "DEB")
	return()
endif()
foreach(tool dpkg-query dpkg-deb)
	find_program(${tool}_bin ${tool})
	if(NOT ${tool}_bin)
		message(FATAL_ERROR "${tool} is missing: the .deb cannot be packed again")
	endif()
endforeach()

set(built_using "")
if(CPACK_NORVANE_STATIC)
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
endif()

foreach(deb ${CPACK_PACKAGE_FILES})
	set(tree "${deb}.tree")
	file(REMOVE_RECURSE "${tree}")
	execute_process(COMMAND ${dpkg-deb_bin} -R "${deb}" "${tree}" RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "cannot unpack ${deb}")
	endif()
	fix_modes("${tree}")

	# As dpkg-gencontrol counts it: each file in KiB rounded up, each other
	# entry 1 KiB; DEBIAN/ an entry of its own, its files not counted.
	file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
	set(kib 1)
	foreach(e ${entries})
		string(FIND "${e}" "${tree}/DEBIAN/" at)
		if(at EQUAL 0)
			continue()
		endif()
		if(IS_DIRECTORY "${e}" OR IS_SYMLINK "${e}")
			math(EXPR kib "${kib} + 1")
		else()
			file(SIZE "${e}" bytes)
			math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
		endif()
	endforeach()
	file(READ "${tree}/DEBIAN/control" control)
	string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
	if(NOT built_using STREQUAL "")
		string(REPLACE "\nDescription:" "\nBuilt-Using: ${built_using}\nDescription:" control "${control}")
	endif()
	file(WRITE "${tree}/DEBIAN/control" "${control}")
	date_tree("${tree}")

	execute_process(COMMAND ${dpkg-deb_bin} --root-owner-group --threads-max=1 -Zxz -b "${tree}" "${deb}"
		OUTPUT_QUIET RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "cannot pack ${deb} again")
	endif()
	file(REMOVE_RECURSE "${tree}")
endforeach()
