#include "records/user_dat.h"

#include "access/options.h"
#include "platform/platform.h"
#include "records/line.h"

#include <cstdio>

USR_REC user_dat;
char timp[9] = "        ";
char datp[9] = "        ";
char datetime[20];

namespace {

// The time and the date are the first two words; a missing one stays blank.
void split_entered(const char *s)
{
	if (std::string_view w = next_word(s); !w.empty())
		store(timp, w);
	if (std::string_view w = next_word(s); !w.empty())
		store(datp, w);
	std::snprintf(datetime, sizeof datetime, "%s %s", datp, timp);
}

} // namespace

void read_udat(text_in &f)
{
	USR_REC &u = user_dat;

	store(u.name, next_line(f));
	store(u.rate, next_line(f));
	store(u.databits, next_line(f));
	store(u.ansi, next_line(f));
	store(u.mnp, next_line(f));
	store(u.call_time, next_line(f));
	store(u.door_entered, next_line(f));
	split_entered(u.door_entered);
	store(u.min_left, next_line(f));
	store(u.cmnd_switch, next_line(f));
	store(u.conference, next_line(f));
	store(u.menu, next_line(f));
	store(u.sec_profile, next_line(f));
	store(u.banked_time, next_line(f));
	store(u.door_number, next_line(f));
	store(u.alias_name, next_line(f));
	if (u.alias_name[0] == '\0' && alias == 1)
		alias = 2;
	u.hang_up[0] = next_line(f).empty() ? '\0' : fin[0];
	store(u.dl_files, next_line(f));
	store(u.dl_kbytes, next_line(f));
	close_in(f);
}
