// Format 8: DOOR32.SYS, 11 lines: the file of the 32-bit and socket doors.
#include "writers/writers.h"

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"
#include "writers/caller.h"
#include "writers/link.h"

void make_door32()
{
	const DSYS_REC &d = door_sys;
	comm_link l = caller_link();
	// The door's own console and standard I/O are both type 0, with no handle.
	int type = l.kind == link_kind::serial ? 1 : l.kind == link_kind::socket ? 2 : 0;
	unsigned long handle = type ? l.handle : 0;
	long rate = local_caller() ? 0 : read_num(d.baud_rate);
	int emulation = rip_caller() ? 3 : user_dat.ansi[0] == 'Y' ? 1 : 0;
	out_printf(doorout, "%d\n%lu\n%ld\n%s\n%ld\n%s\n%s\n%s\n%d\n%d\n%s\n",
		   type,				// 1
		   handle,				// 2
		   rate,				// 3
		   bbs_software(),			// 4
		   static_cast<long>(read_num(d.user_number)),	// 5
		   d.name,				// 6
		   door_alias(),			// 7
		   d.seclevel,				// 8
		   minsleft,				// 9
		   emulation,				// 10
		   d.node);				// 11
}
