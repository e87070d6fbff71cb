// Format 1: DORINFO1.DEF, 12 lines.
#include "writers/writers.h"

#include "driver/run.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/user_dat.h"
#include "writers/caller.h"

void make_dorinfo()
{
	const DSYS_REC &d = door_sys;
	const char *bparms = d.parity[0] == '8' ? "N,8,1" : "E,7,1";
	// Has to run before the output, since ufnm and ulnm still hold whatever an earlier split left
	// there.
	split_name();
	out_printf(doorout, "%s\n%s\n%s\n%s\n%s BAUD,%s\n0\n%s\n%s\n%s\n%c\n%s\n%d\n",
		   cfg_dat.bbs,				// 1
		   cfg_dat.sfirst,			// 2
		   cfg_dat.slast,			// 3
		   compt,				// 4
		   d.baud_rate, bparms,			// 5
		   ufnm,				// 7
		   ulnm,				// 8
		   d.from,				// 9
		   user_dat.ansi[0] == 'Y' ? '2' : '0',	// 10
		   d.seclevel,				// 11
		   minsleft);				// 12
}
