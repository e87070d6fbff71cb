// DOOR.SYS as the BBS leaves it: the caller record and the values derived from it.
#pragma once

#include <cstdint>

struct text_in;

struct DSYS_REC {
	char com_port[16];		// 1
	char baud_rate[16];		// 2
	char parity[2];			// 3
	char node[4];			// 4
	char dte_rate[16];		// 5
	char scr_disp[16];		// 6
	char prt_on[16];		// 7
	char page_on[16];		// 8
	char caller_alarm[16];		// 9
	char name[80];			// 10
	char from[80];			// 11
	char v_phone[16];		// 12
	char d_phone[16];		// 13
	char pword[16];			// 14
	char seclevel[5];		// 15
	char num_calls[16];		// 16
	char laston[16];		// 17
	char secsleft[16];		// 18
	char minleft[16];		// 19
	char grmode[16];		// 20
	char page_length[16];		// 21
	char expert_mode[2];		// 22
	char confs[255];		// 23
	char conf_from[4];		// 24
	char exp_date[16];		// 25
	char user_number[6];		// 26
	char protocol[16];		// 27
	char ups[16];			// 28
	char downs[16];			// 29
	char dk[16];			// 30
	char dk_max[16];		// 31
	char bday[16];			// 32
	char gapmain[80];		// 33
	char gapgen[80];		// 34
	char sysop_name[80];		// 35
	char u_alias[80];		// 36
	char event_time[16];		// 37
	char mnp_stat[16];		// 38
	char ansi_ok[16];		// 39
	char rec_lock[16];		// 40
	char bbs_color[16];		// 41
	char time_cred[16];		// 42
	char new_scan[16];		// 43
	char this_call_time[16];	// 44
	char last_call_time[16];	// 45
	char max_files[16];		// 46
	char dl_today[16];		// 47
	char tot_k_ul[16];		// 48
	char tot_k_dl[16];		// 49
	char user_comment[80];		// 50
	char tot_doors_open[16];	// 51
	char tot_msgs_posted[16];	// 52
};
static_assert(sizeof(DSYS_REC) == 1446);

extern DSYS_REC door_sys;
extern char compt[5];		// the port without its colon: "COM0" for a local caller
extern std::int16_t baudflag;	// connect-rate code 0 to 5
extern std::int16_t minsleft;	// minutes left; TLIMIT may lower it

void read_dsys(text_in &dsys);
// WWIV writes line 1 as COM0 or COM1, without the colon: such a port is
// taken with its colon, so COM0 is a local caller. Any other text stays.
void colon_port(char (&com_port)[16]);
// WWIV 5 writes a year from 2000 on as its years since 1900 (07/04/101):
// each date line of that form, MM/DD/1YY, is taken as MM/DD/YY, the form a
// door reads. Any other text stays.
void two_digit_years(DSYS_REC &d);
