// What several writers take from the caller record alike: the name split and the local test.
#pragma once

extern char ufnm[80];	// caller's first name, after split_name
extern char ulnm[80];	// caller's last name, after split_name

// The first word of door_sys.name into ufnm, the second into ulnm; where
// DOOR.SYS is alone, ulnm gets all of the name after the first word, less
// its leading blanks. A missing word leaves its buffer empty.
void split_name();
// A caller on the local console: the port text starts "COM0:", exactly.
bool local_caller();
