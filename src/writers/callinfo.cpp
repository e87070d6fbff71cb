// Format 0: CALLINFO.BBS, 36 lines.
#include "writers/writers.h"

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/user_dat.h"
#include "writers/caller.h"

// The paired words are of equal length, so the door finds every line at a fixed width.
void make_callinfo()
{
	const DSYS_REC &d = door_sys;
	// Any first letter but 'Y', an empty member included, takes the second word; the same goes for
	// the two other tests on 'Y' below.
	const char *colmon = user_dat.ansi[0] == 'Y' ? "COLOR" : "MONO ";
	const char *expt = d.expert_mode[0] == 'Y' ? "EXPERT" : "NOVICE";
	const char *locrem = local_caller() ? "LOCAL " : "REMOTE";
	const char *contyp = user_dat.mnp[0] == 'Y' ? "MNP/ARQ Connection" : "Normal Connection ";
	out_printf(doorout,
		   "%s\n%d\n%s\n%s\n%d\n%s\n%s\n%s\n0\n%s\n%s\nA\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n"
		   "1\n%s\n%s\n%s  { Databits }\n%s\n%s\n%s\n%s\nTRUE\n%s\n%s\n%s\n%s\n",
		   d.name,			// 1
		   baudflag,			// 2
		   d.from,			// 3
		   d.seclevel,			// 4
		   minsleft,			// 5
		   colmon,			// 6
		   d.pword,			// 7
		   d.user_number,		// 8
		   timp,			// 10
		   user_dat.door_entered,	// 11
		   d.dl_today,			// 13
		   d.max_files,			// 14
		   d.dk,			// 15
		   d.dk_max,			// 16
		   d.v_phone,			// 17
		   datp,			// 18
		   expt,			// 19
		   d.protocol,			// 20
		   d.new_scan,			// 21
		   d.num_calls,			// 22
		   d.page_length,		// 23
		   d.ups,			// 25
		   d.downs,			// 26
		   d.parity,			// 27
		   locrem,			// 28
		   compt,			// 29
		   d.bday,			// 30
		   d.dte_rate,			// 31
		   contyp,			// 33
		   datetime,			// 34
		   d.node,			// 35
		   user_dat.door_number);	// 36
}
