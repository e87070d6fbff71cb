/*
 * Fills the one global record from three lines in file order, then closes the caller's file.
 */
#include "records/cfg.h"

#include "platform/platform.h"
#include "records/line.h"

NV_CFG cfg_dat;

void read_cfg(text_in &cfg)
{
	store(cfg_dat.bbs, next_line(cfg));
	store(cfg_dat.sfirst, next_line(cfg));
	store(cfg_dat.slast, next_line(cfg));
	close_in(cfg);
}
