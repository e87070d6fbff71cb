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
extern bool dsys_alone;		// NORVANE_INPUT=DOOR.SYS: no USERINFO.DAT, the caller from DOOR.SYS

// The chosen format's file name, in lower case under NORVANE_DROPCASE=lower.
std::string drop_file();

// The whole run; it ends in end_run, a good run with the format number.
[[noreturn]] void run(int argc, char **argv);
// Closes the inputs and the log, as the end of the process does.
void close_run();
// The run from fresh globals. The program never comes back from it; a build
// with exceptions gives the exit code back, so it may be called again.
int norvane_main(int argc, char **argv);
