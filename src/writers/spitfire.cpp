// Format 7: SFDOORS.DAT, 32 lines.
#include "writers/spitfire.h"

#include <cstdio>

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"
#include "writers/caller.h"
#include "writers/writers.h"

// Every piece starts empty, so nothing of one time carries over into the other.
std::int32_t clock_secs(const char *time)
{
	char twork1[3] = "", junk1[2] = "", twork2[3] = "", junk2[11] = "";
	std::sscanf(time, "%2s %1s %2s %10s", twork1, junk1, twork2, junk2);
	std::int32_t tcalcm = read_num(twork2);
	std::int32_t tcalch = read_num(twork1);
	return (tcalch * 60 + tcalcm) * 60;
}

void make_spitfire()
{
	const DSYS_REC &d = door_sys;
	// Both in full, as CHAIN.TXT carries the rate: a telnet node's 115200 is no 16-bit number.
	long recnum = read_num(d.user_number);
	long bdrte = local_caller() ? 0 : read_num(d.baud_rate);
	split_name();
	long doortime = clock_secs(user_dat.door_entered);
	long leftime = clock_secs(user_dat.call_time);
	out_printf(doorout,
		   "%ld\n%s\n%s\n%s\n%ld\n%c\n%d\n%ld\n%s\n%s\n%s\n%s\n%s\n99\n%ld\n0\n%s\n%s\n%s\n%s\n%s\n%s\n"
		   "1\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
		   recnum,					// 1
		   d.name,					// 2
		   d.pword,					// 3
		   ufnm,					// 4
		   bdrte,					// 5
		   compt[3],					// 6
		   minsleft,					// 7
		   doortime,					// 8
		   d.gapgen,					// 9
		   user_dat.ansi[0] == 'Y' ? "TRUE" : "FALSE",	// 10
		   d.seclevel,					// 11
		   d.ups,					// 12
		   d.downs,					// 13
		   leftime,					// 15: the call time
		   "FALSE", "FALSE", "FALSE",			// 17 to 19
		   d.dte_rate,					// 20
		   d.mnp_stat[0] == 'Y' ? "TRUE" : "FALSE",	// 21
		   d.conf_from,					// 22
		   d.node,					// 24
		   d.max_files,					// 25
		   d.dl_today,					// 26
		   d.dk_max,					// 27
		   d.dk,					// 28
		   d.tot_k_ul,					// 29
		   d.tot_k_dl,					// 30
		   d.v_phone,					// 31
		   d.from);					// 32
}
