// The only seam to the operating system: DOS-style files, file search, console, clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What one read of a text file takes. On DOS, code, data, heap and stack
// share one 64 KB segment, and a run holds up to four of these buffers.
#ifdef NORVANE_DOS
inline constexpr std::size_t in_buf_size = 512;
#else
inline constexpr std::size_t in_buf_size = 4096;
#endif

// DOS text input: CR dropped, LF ends a line, Ctrl-Z ends the file.
struct text_in {
	int fd = -1;
	std::size_t pos = 0, len = 0;
	bool eof = false;
	bool cut_comma = false;	// a comma stood in what the last line lost past line_keep
	char buf[in_buf_size];	// what was read, then a NUL that ends the line scan
};

// More than any record member or list entry holds: the rest of a longer
// line is dropped as it is read, so no line costs more memory than this.
inline constexpr std::size_t line_keep = 1024;

// Opens for reading; false when the file cannot be opened or is no regular
// file: a FIFO or a device could keep the run waiting for ever. A file that
// SHARE keeps from a deny-none open is tried once more in compatibility mode.
bool open_in(text_in &f, const std::string &path);
// One physical line into `line`, without its line end, cut at a NUL and
// after line_keep characters. False when the file was already at its end.
bool read_line(text_in &f, std::string &line);
void close_in(text_in &f);

// The drop file. Text mode turns every LF into CR LF. Everything is
// kept in memory and reaches the file in one write when it is closed.
struct out_file {
	int fd = -1;
	bool text = true;
	bool regular = false;	// only a regular file is ever deleted
	std::string data;
};

// Creates or empties `path`, mode 0600 where that has a meaning. A FIFO
// that nobody reads fails at once rather than waiting for a reader.
bool create_out(out_file &f, const std::string &path, bool text);
void out_printf(out_file &f, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void out_write(out_file &f, const void *bytes, std::size_t n);
// Writes what was collected and closes; false when any of it failed.
bool close_out(out_file &f);
// Closes without writing (the run failed) and deletes the file.
void discard_out(out_file &f, const std::string &path);

// The log: one append write per record, so nodes sharing it never interleave.
bool open_log(const std::string &path);
// False when the log is open and the record did not all reach it (a full disk).
bool log_append(const std::string &text);
// What the end of the process does, for a run made in-process.
void close_log();

// The files the layer holds open (inputs, lists, the drop file, the log):
// now, and the most at once since `peak` was last set to 0. MS-DOS's
// default FILES=8 leaves a run with its console redirected no more than three.
struct held_count {
	int now = 0, peak = 0;
};
extern held_count held_files;

// True when DOS had no handle left (error 4) for the last open or create,
// if it failed; asking clears it. Never on POSIX or Windows, where
// CONFIG.SYS's FILES= means nothing.
bool no_handle_left();

bool file_exists(const std::string &name);
// A directory of that name, such as an output path typed without its separator.
bool is_dir(const std::string &path);
// The separator a directory's name ends with in a path: `\` on DOS and
// Windows, where `/` and a drive's `:` end one as well.
#if defined(_WIN32) || defined(NORVANE_DOS)
inline constexpr char sep_char = '\\';
#else
inline constexpr char sep_char = '/';
#endif
bool ends_in_sep(const std::string &path);
// The name as it stands in its directory: the exact name, else the first
// case-insensitive match in byte order, else `path` unchanged.
std::string dos_name(const std::string &path);
// The current directory, then each PATH directory in order; "" when not found.
// Blanks in `name` count for nothing, as on DOS.
std::string find_on_path(const std::string &name, const char *path_text);
bool same_file(const std::string &a, const std::string &b);

// Puts the null device on any standard stream the run was started without,
// so that neither the log nor the drop file can take its place.
void guard_std_streams();

void con_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void con_write(const std::string &text);
void clear_screen();

// The limit the command line reached when DOS may have cut it short, so
// that a guard word or the end of a value may be missing; 0 when it is
// whole, as it always is on POSIX and Windows.
int command_line_cut();

// Flushes the console and ends the process with `code`.
[[noreturn]] void exit_process(int code);

// Start time of the run and its log text, "Tue Dec 22 04:35:49 2026\n".
// Seconds from 1970 in 64 bits: 32 run out in 2038 (signed) and 2106.
// Each side reads the clock.
std::int64_t clock_now();
std::string time_text(std::int64_t t);
// `t` as the local date and time of day that a BBS's files carry.
struct wall_clock {
	int year;	// 2026
	int month;	// 1 to 12
	int day;	// 1 to 31
	int hour;	// 0 to 23
	int minute;
	int second;
};
wall_clock local_clock(std::int64_t t);
// `t` in UTC, for the doors that end a call at a moment of their own clock.
// DOS keeps local time and no zone: NORVANE.COM takes TZ's standard offset
// where TZ gives one (EST5EDT, CET-1CEST), and otherwise its local time as UTC.
wall_clock utc_clock(std::int64_t t);

const char *env_path();
// NORVANE_DROPCASE, or null when it is not set.
const char *env_dropcase();
// NORVANE_INPUT and NORVANE_DOOR, or null when not set.
const char *env_input();
const char *env_door();
// NORVANE_LOG, the directory NORVANE.LOG is kept in, or null when not set.
const char *env_log();
// NORVANE_COMM, NORVANE_ENCODING and NORVANE_BBSID, read for formats 8 and
// 9 only, and LANG; each null when not set.
const char *env_comm();
const char *env_encoding();
const char *env_bbsid();
const char *env_lang();
