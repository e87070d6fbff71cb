// USERINFO.DAT: the user-info record and the door-entry time taken from it.
#pragma once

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
