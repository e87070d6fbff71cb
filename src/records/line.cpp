/*
 * Reads lines through one shared buffer and splits text into words and bounded numbers. The
 * reference next_line returns is to that buffer, so its text lasts only until the next read.
 */
#include "records/line.h"

#include "platform/platform.h"

std::string fin;

const std::string &next_line(text_in &f)
{
	if (!read_line(f, fin))
		fin.clear();
	return fin;
}

bool is_space(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The view points into the caller's text and copies nothing, so it is good only while that text
// lives.
std::string_view next_word(const char *&s)
{
	while (is_space(*s))
		s++;
	const char *w = s;
	while (*s && !is_space(*s))
		s++;
	return {w, static_cast<std::size_t>(s - w)};
}

std::int32_t read_num(std::string_view s)
{
	std::size_t i = 0;
	while (i < s.size() && is_space(s[i]))
		i++;
	bool neg = false;
	if (i < s.size() && (s[i] == '+' || s[i] == '-'))
		neg = s[i++] == '-';
	// Counted as the magnitude, held just past the bound once it gets there.
	const std::uint32_t lim = neg ? 2147483648u : 2147483647u;
	std::uint32_t v = 0;
	for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) {
		auto d = static_cast<std::uint32_t>(s[i] - '0');
		// Tested before multiplying, so v cannot wrap: at 214748364 a digit 7 still fits, an 8
		// gives the bound, and further digits stay there.
		v = v > (lim - d) / 10 ? lim : v * 10 + d;
	}
	if (neg)
		return v == 2147483648u ? INT32_MIN : -static_cast<std::int32_t>(v);
	return static_cast<std::int32_t>(v);
}

std::int16_t read_num16(std::string_view s)
{
	std::int32_t v = read_num(s);
	return static_cast<std::int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}
