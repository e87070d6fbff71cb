// Format 6: the six-line DOOR.SYS of the DOORWAY program.
#include "writers/writers.h"

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/user_dat.h"

void make_doorway()
{
	const DSYS_REC &d = door_sys;
	out_printf(doorout, "%s\n%c\n%s\n%d\n%c\nS\n",
		   d.name,				// 1
		   d.com_port[3],			// 2
		   d.dte_rate,				// 3
		   minsleft,				// 4
		   user_dat.ansi[0] == 'Y' ? 'G' : 'M');	// 5
}
