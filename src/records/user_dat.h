// USERINFO.DAT: the user-info record and the door-entry time taken from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct text_in;

struct USR_REC {
	char name[80];		// 1
	char rate[5];		// 2
	char databits[5];	// 3
	char ansi[2];		// 4
	char mnp[5];		// 5
	char call_time[15];	// 6
	char door_entered[15];	// 7
	char min_left[5];	// 8
	char cmnd_switch[5];	// 9
	char conference[5];	// 10
	char menu[5];		// 11
	char sec_profile[16];	// 12
	char banked_time[5];	// 13
	char door_number[4];	// 14
	char alias_name[80];	// 15
	char hang_up[1];	// 16, one character and no NUL
	char dl_files[16];	// 17
	char dl_kbytes[16];	// 18
};
static_assert(sizeof(USR_REC) == 285);

extern USR_REC user_dat;
extern char timp[9];		// time the door was entered
extern char datp[9];		// date the door was entered
extern char datetime[20];	// datp, a blank, timp

void read_udat(text_in &udat);
// For a BBS that writes DOOR.SYS alone: the members that the checks and the
// writers read, from door_sys (read first), the door number's digits and
// the run's start time. The others stay empty.
void udat_from_dsys(std::int64_t start, std::string_view door);

// NORVANE_DOOR as a door number: blanks dropped, what is left one to three
// digits, or nothing for no door number. False for anything else.
bool door_digits(std::string_view setting, std::string &digits);

// DOOR.SYS line 44, the time the call began, in minutes of the day: of its
// readings the latest that is not after `start`. An HH:MM written on a
// 12-hour clock, am or pm unsaid, reads two ways. `start` when no reading
// is that early, or the line is no time of day.
int call_began(std::string_view line44, int start);
