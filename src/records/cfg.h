// NORVANE.CFG: the BBS name and the sysop's names.
#pragma once

struct text_in;

struct NV_CFG {
	char bbs[80];		// 1
	char sfirst[80];	// 2
	char slast[80];		// 3
};
static_assert(sizeof(NV_CFG) == 240);

extern NV_CFG cfg_dat;

void read_cfg(text_in &cfg);
