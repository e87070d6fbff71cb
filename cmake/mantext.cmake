# The manual page as plain text with DOS line ends, for the Windows and DOS zips.
# cmake -DGROFF=... -DIN=norvane.1 -DOUT=norvane.txt -P mantext.cmake
execute_process(COMMAND ${GROFF} -t -man -Tascii -P-c -P-b -P-u ${IN}
	OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "groff failed: ${err}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
