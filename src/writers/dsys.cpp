// Format 5: DOOR.SYS for WC3 and newer, the full 52 lines.
#include "writers/writers.h"

#include "writers/dsys_head.h"

#include "records/door_sys.h"

void make_dsys()
{
	const DSYS_REC &d = door_sys;
	write_dsys_head();
	out_printf(doorout, "%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
		   d.u_alias, d.event_time, d.mnp_stat, d.ansi_ok, d.rec_lock, d.bbs_color, d.time_cred,
		   d.new_scan, d.this_call_time, d.last_call_time, d.max_files, d.dl_today, d.tot_k_ul,
		   d.tot_k_dl, d.user_comment, d.tot_doors_open, d.tot_msgs_posted);
}
