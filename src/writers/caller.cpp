/*
 * Splits door_sys.name into two shared buffers and tells a local caller by the port text; door_sys
 * must be filled first.
 */
#include "writers/caller.h"

#include <cstring>
#include <string_view>

#include "records/door_sys.h"
#include "records/line.h"

char ufnm[80];
char ulnm[80];

void split_name()
{
	const char *s = door_sys.name;
	store(ufnm, next_word(s));
	// Relies on the call above having moved s past the first word.
	store(ulnm, next_word(s));
}

bool local_caller()
{
	return std::strncmp(door_sys.com_port, "COM0:", 5) == 0;
}
