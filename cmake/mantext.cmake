# The manual page as plain text for a DOS or Windows zip: that system's own
# paths (groff -rD1 or -rW1), 79 columns at most, pure ASCII, DOS line ends.
# cmake -DGROFF=... -DIN=norvane.1 -DOUT=NORVANE.TXT -DPLATFORM=dos|windows -P mantext.cmake
if(PLATFORM STREQUAL "dos")
	set(reg -rD1)
elseif(PLATFORM STREQUAL "windows")
	set(reg -rW1)
else()
	message(FATAL_ERROR "PLATFORM must be dos or windows, not '${PLATFORM}'")
endif()
# LL 78n: a table's rule runs one column past the line length.
execute_process(COMMAND ${GROFF} -t -man -Tascii -P-c -P-b -P-u -rLL=78n ${reg} ${IN}
	OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
	message(FATAL_ERROR "groff failed: ${err}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
