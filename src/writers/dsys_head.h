// The first 35 lines of DOOR.SYS, shared by the GAP and the WC3 layouts.
#pragma once

#include "driver/run.h"

void write_dsys_head();
