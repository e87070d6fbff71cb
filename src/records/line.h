// The line buffer, the number reader and the one place that fits a text into a member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct text_in;

extern std::string fin;		// the line just read, whole, for every text file

// One line of `f` into `fin`; a missing line reads as an empty one.
const std::string &next_line(text_in &f);

// Leading white space, an optional sign, then digits; no digits give 0.
// A number past what 32 bits hold stops at the nearer bound: a wrapped one
// would pass for some other, plausible value.
std::int32_t read_num(std::string_view s);
// The same, for a value kept in 16 bits: -32768 to 32767.
std::int16_t read_num16(std::string_view s);

bool is_space(char c);

inline bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

// Letters a to z only: DOS names and option words know no other case.
inline char to_upper(char c)
{
	return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char to_lower(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same text but for the case of letters a to z.
inline bool same_letters(std::string_view a, std::string_view b)
{
	if (a.size() != b.size())
		return false;
	for (std::size_t i = 0; i < a.size(); i++)
		if (to_upper(a[i]) != to_upper(b[i]))
			return false;
	return true;
}

// The next word of `s` (white space skipped first), `s` left behind it; empty at the end.
std::string_view next_word(const char *&s);

// Cuts to the member's width less its NUL, so no call site repeats a width.
template <std::size_t W>
void store(char (&dst)[W], std::string_view text)
{
	std::size_t n = text.size() < W - 1 ? text.size() : W - 1;
	std::memcpy(dst, text.data(), n);
	std::memset(dst + n, 0, W - n);
}
