/*
 * Writes the opening lines of DOOR.SYS from door_sys and minsleft in three calls, whose order is
 * the order of the lines: 17, then 2, then 16.
 */
#include "writers/dsys_head.h"

#include "records/door_sys.h"

void write_dsys_head()
{
	const DSYS_REC &d = door_sys;
	long csleft = static_cast<long>(minsleft) * 60;
	out_printf(doorout, "%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
		   d.com_port, d.baud_rate, d.parity, d.node, d.dte_rate, d.scr_disp, d.prt_on, d.page_on,
		   d.caller_alarm, d.name, d.from, d.v_phone, d.d_phone, d.pword, d.seclevel, d.num_calls,
		   d.laston);
	// An input of 70000 minutes was held to 32767, so both lines agree on that: 1966020 seconds
	// and 32767 minutes.
	out_printf(doorout, "%ld\n%d\n", csleft, minsleft);	// 18, 19: from minsleft, not the input
	out_printf(doorout, "%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
		   d.grmode, d.page_length, d.expert_mode, d.confs, d.conf_from, d.exp_date, d.user_number,
		   d.protocol, d.ups, d.downs, d.dk, d.dk_max, d.bday, d.gapmain, d.gapgen, d.sysop_name);
}
