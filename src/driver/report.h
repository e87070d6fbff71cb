// Console and log reporting, and the one way a run ends.
#pragma once

#include <cstdint>
#include <string>

extern std::int64_t t;	// start of the run; every log record carries its text
extern int status;	// the exit code the run is about to end with

// What end_run throws in a build with exceptions: the in-process harnesses
// (tests, fuzzing) catch it in norvane_main and go on with the next run.
struct run_end {
	int code;
};

// Every end of a run, good or not, comes here. The program (built without
// exceptions) closes its files and ends the process with `code`.
[[noreturn]] void end_run(int code);

// The console text, then, when the log is open, a record of a line feed,
// the start time and `log_body`; both take the same arguments.
void report(const char *con, const char *log_body, ...)
	__attribute__((format(printf, 1, 3), format(printf, 2, 3)));

// A log record as it stands, when the log is open; a record that does not
// all reach it (a full disk) is told of on the console, once a run.
void log_record(const std::string &rec);
extern bool log_lost;	// this run told of a lost record already

// After the message of a file that did not open: when DOS had no handle
// left for it, what the sysop can do about that.
void tell_no_handle();

// report, then DOS's reason when it had no handle left, then close and
// delete the drop file once it exists, then end.
[[noreturn]] void fail(int code, const char *con, const char *log_body, ...)
	__attribute__((format(printf, 2, 4), format(printf, 3, 4)));

// Closes and deletes the drop file, if it was created; used by fail.
void drop_output();
