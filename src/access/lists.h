// The per-door LOCK and OPEN name lists, LOCKDOOR.n and OPENDOOR.n along PATH.
#pragma once

#include <string_view>

// A list line names every caller whose name begins with it, in any case;
// a line of nothing but white space names nobody.
bool on_list(std::string_view line, std::string_view name);

// Bars a caller found on the door's LOCK list; a missing list is only noted.
void check_lock();
// Admits only a caller found on the door's OPEN list.
void check_open();
