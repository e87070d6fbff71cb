#include "records/user_dat.h"

#include "access/options.h"
#include "platform/platform.h"
#include "records/door_sys.h"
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

// ASWAP with no alias to show is refused in the checks, not here.
void mark_no_alias()
{
	if (user_dat.alias_name[0] == '\0' && alias == 1)
		alias = 2;
}

// Two digits at `p`: every value here is below 100.
char *two_digits(char *p, int v, char after)
{
	p[0] = static_cast<char>('0' + v / 10 % 10);
	p[1] = static_cast<char>('0' + v % 10);
	p[2] = after;
	return p + 3;
}

// HH:MM and the date MM-DD-YY, as USERINFO.DAT carries a time.
void store_time(char (&dst)[15], int minutes, const wall_clock &c)
{
	char *p = two_digits(dst, minutes / 60, ':');
	p = two_digits(p, minutes % 60, ' ');
	p = two_digits(p, c.month, '-');
	p = two_digits(p, c.day, '-');
	two_digits(p, c.year % 100, '\0');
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
	mark_no_alias();
	u.hang_up[0] = next_line(f).empty() ? '\0' : fin[0];
	store(u.dl_files, next_line(f));
	store(u.dl_kbytes, next_line(f));
	close_in(f);
}

void udat_from_dsys(std::int64_t start, std::string_view door)
{
	USR_REC &u = user_dat;
	const DSYS_REC &d = door_sys;

	u = {};
	store(u.name, d.name);
	store(u.alias_name, d.u_alias);	// a file that ends before line 36 has none
	mark_no_alias();
	store(u.ansi, same_letters(d.grmode, "GR") ? "Y" : "N");
	store(u.mnp, to_upper(d.mnp_stat[0]) == 'Y' ? "Y" : "N");
	wall_clock c = local_clock(start);
	int now = c.hour * 60 + c.minute;
	store_time(u.door_entered, now, c);
	store_time(u.call_time, call_began(d.this_call_time, now), c);
	split_entered(u.door_entered);
	store(u.door_number, door);
}

bool door_digits(std::string_view setting, std::string &digits)
{
	digits.clear();
	for (char c : setting) {
		if (c == ' ')
			continue;
		if (!is_digit(c) || digits.size() == 3)
			return false;
		digits += c;
	}
	return true;
}

int call_began(std::string_view s, int start)
{
	if (s.size() != 5 || !is_digit(s[0]) || !is_digit(s[1]) || s[2] != ':' || !is_digit(s[3]) ||
	    !is_digit(s[4]))
		return start;
	int hh = (s[0] - '0') * 10 + (s[1] - '0'), mm = (s[3] - '0') * 10 + (s[4] - '0');
	if (hh > 23 || mm > 59)
		return start;
	// Read on a 12-hour clock, 01 to 11 may be past noon, and 12 past midnight.
	int as_read = hh * 60 + mm;
	int other = hh >= 1 && hh <= 11 ? as_read + 12 * 60 : hh == 12 ? mm : -1;
	int began = -1;
	for (int r : {as_read, other})
		if (r <= start && r > began)
			began = r;
	return began < 0 ? start : began;
}
