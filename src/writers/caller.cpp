#include "writers/caller.h"

#include <cstring>
#include <string_view>

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"

char ufnm[80];
char ulnm[80];

void split_name()
{
	const char *s = door_sys.name;
	store(ufnm, next_word(s));
	if (!dsys_alone) {
		// Wildcat! doors may have stored their callers under the second word.
		store(ulnm, next_word(s));
		return;
	}
	// As the packages that write DOOR.SYS alone split it: the rest is the last name.
	while (is_space(*s))
		s++;
	store(ulnm, s);
}

bool local_caller()
{
	return std::strncmp(door_sys.com_port, "COM0:", 5) == 0;
}
