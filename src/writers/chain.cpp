// Format 2: CHAIN.TXT, 30 lines.
#include "writers/writers.h"

#include "driver/run.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/user_dat.h"
#include "writers/caller.h"

void make_chain()
{
	const DSYS_REC &d = door_sys;
	long csleft = static_cast<long>(minsleft) * 60;
	const char *baud = local_caller() ? "KB" : d.baud_rate;
	const char *bparms = d.parity[0] == '8' ? "8N1" : "7E1";
	char port = d.com_port[3];
	// Where DOOR.SYS is alone and has no alias (Maximus NG, Synchronet's
	// GAP type), the name a WWIV door shows the caller by is the name.
	const char *shown = dsys_alone && !user_dat.alias_name[0] ? user_dat.name : user_dat.alias_name;
	out_printf(doorout,
		   "%s\n%s\n%s\n\n0\n\n%s\n%s\n80\n%s\n%s\n0\n0\n%c\n%c\n%ld\n\\\n\\\n.\\sysdoor.log\n"
		   "%s\n%c\n%s\n%s %s\n0\n0\n%s\n%s\n%s\n%s\n%s\n",
		   d.user_number,			// 1
		   shown,				// 2
		   d.name,				// 3
		   d.tot_k_ul,				// 7
		   d.laston,				// 8
		   d.page_length,			// 10
		   d.seclevel,				// 11
		   user_dat.ansi[0] == 'Y' ? '1' : '0',	// 14
		   port,				// 15
		   csleft,				// 16
		   baud,				// 20
		   port,				// 21
		   cfg_dat.bbs,				// 22
		   cfg_dat.sfirst, cfg_dat.slast,	// 23
		   d.tot_k_ul,				// 26
		   d.ups,				// 27
		   d.tot_k_dl,				// 28
		   d.downs,				// 29
		   bparms);				// 30
}
