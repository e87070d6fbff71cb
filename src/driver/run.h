// The run: one straight pass from the command line to the drop file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

extern std::int16_t outform;	// the chosen format, and the exit code of a good run
extern std::string opfile;	// path argument and the format's file name
extern std::string dropname;	// the drop file as messages show it
extern out_file doorout;
extern bool dropcase;		// NORVANE_DROPCASE=lower: drop files named in lower case

// The chosen format's file name, in lower case under NORVANE_DROPCASE=lower.
std::string drop_file();

// The whole run. A good run returns with `status` set to the format number;
// every other end throws run_end.
void run(int argc, char **argv);
// run, caught: the exit code. Globals are reset first, so it may be called again.
int norvane_main(int argc, char **argv);
