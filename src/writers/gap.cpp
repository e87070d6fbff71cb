// Format 3: DOOR.SYS for GAP and older doors, the first 35 lines of the full layout.
#include "writers/writers.h"

#include "writers/dsys_head.h"

void make_gap()
{
	write_dsys_head();
}
