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

// Each side: the next block of `f`; false at the end of the file or on a
// read error, which counts as the end.
bool fill_in(text_in &f);
// Each side: the search wants files; a directory of the same name does not hide one.
bool is_file(const std::string &path);
// Each side: `t` as local time.
std::tm local_tm(std::int32_t t);

// `n` bytes onto `dst` with every LF as CR LF.
void append_dos(std::string &dst, const char *p, std::size_t n);
