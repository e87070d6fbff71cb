// What the POSIX, Windows and DOS sides of the platform layer have in common.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <ctime>
#include <string>

#include "platform/platform.h"

#if defined(_WIN32) || defined(NORVANE_DOS)
inline constexpr char path_sep = ';';	// between the directories of PATH
#else
inline constexpr char path_sep = ':';
#endif

// How a file is opened: each side does it in its own way.
enum class open_how {
	read,		// an input or a list; other nodes may open it too
	read_compat,	// the same in DOS's compatibility mode
	create,		// the drop file, created or emptied
	append,		// the log, created when missing
};

// DOS's own codes for why an open failed, which every side reports.
inline constexpr int dos_no_file = 2;
inline constexpr int dos_too_many = 4;	// no handle left: FILES= in CONFIG.SYS
inline constexpr int dos_denied = 5;
inline constexpr int dos_sharing = 32;	// SHARE refused the open mode

// Each side: one open, 0 with the handle in `h`, or DOS's code for why not.
// An input or list that is no regular file does not open.
int sys_open(open_how how, const std::string &path, int &h);
// Each side: false when the system says the close failed.
bool sys_close(int h);
// Each side: the record, whole, at the log's end; false when it did not all go.
bool sys_log_write(int h, const std::string &rec);

// What every open goes through: sys_open, unless a test put its own in its
// place to make a chosen file fail with a chosen code.
extern int (*open_seam)(open_how how, const std::string &path, int &h);

#if !defined(_WIN32) && !defined(NORVANE_DOS)
#include <sys/types.h>
// The POSIX log's one write of a record: write(2), unless a test put its
// own in its place to make it short, or to add another node's record.
extern ssize_t (*log_write_seam)(int fd, const void *p, std::size_t n);
#endif

// Every open and close of the layer, so that the held files are counted.
// open_file gives the handle, or -1.
int open_file(open_how how, const std::string &path);
bool close_file(int &h);

// Each side: the next block of `f`; false at the end of the file or on a
// read error, which counts as the end.
bool fill_in(text_in &f);
// Each side: the search wants files; a directory of the same name does not hide one.
bool is_file(const std::string &path);
// Each side: `t` as local time, and in UTC.
std::tm local_tm(std::int64_t t);
std::tm utc_tm(std::int64_t t);

// `n` bytes onto `dst` with every LF as CR LF.
void append_dos(std::string &dst, const char *p, std::size_t n);
