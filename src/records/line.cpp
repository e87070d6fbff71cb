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

std::string_view next_word(const char *&s)
{
	while (is_space(*s))
		s++;
	const char *w = s;
	while (*s && !is_space(*s))
		s++;
	return {w, static_cast<std::size_t>(s - w)};
}

std::int64_t read_num(std::string_view s)
{
	std::size_t i = 0;
	while (i < s.size() && is_space(s[i]))
		i++;
	bool neg = false;
	if (i < s.size() && (s[i] == '+' || s[i] == '-'))
		neg = s[i++] == '-';
	std::uint64_t v = 0;
	for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++)
		v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
	if (neg)
		v = 0 - v;
	return static_cast<std::int64_t>(v);
}
