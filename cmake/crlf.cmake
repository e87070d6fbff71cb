# Text files joined into one with DOS line ends, for the DOS and Windows zips.
# cmake "-DIN=a;b" -DOUT=LICENSE.TXT -P crlf.cmake
set(text "")
foreach(f ${IN})
	file(READ ${f} part)
	string(APPEND text "${part}")
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
