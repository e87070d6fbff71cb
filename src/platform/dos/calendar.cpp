/*
 * Converts a date and time to seconds from 1970 and back, and reads the zone offset out of a TZ
 * text. dos_seconds and dos_tm share the month table and the leap-year rule, so each undoes the
 * other for valid dates from 1970 on. tz_west stands apart: it walks the text once and stores a
 * result only after the whole offset has passed its checks.
 */
#include "platform/dos/calendar.h"

namespace {

bool leap_year(unsigned y)
{
	return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

const unsigned char mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool letter(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool digit(char c)
{
	return c >= '0' && c <= '9';
}

} // namespace

std::int64_t dos_seconds(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
			 unsigned second)
{
	// The days before the year: 477 leap days fell before 1970.
	std::uint32_t days = 365 * (year - 1970) + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400 - 477;
	for (unsigned m = 1; m < month && m <= 12; m++)
		days += mdays[m - 1] + (m == 2 && leap_year(year) ? 1 : 0);
	days += day - 1;
	// Widened before the multiplication, as the product passes 32 bits in 2106.
	return static_cast<std::int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

std::tm dos_tm(std::int64_t t)
{
	std::tm tm{};
	auto s = static_cast<std::uint64_t>(t < 0 ? 0 : t);
	// 86400 is 128 * 675: the shift leaves a day count that fits 32 bits.
	std::uint32_t days = static_cast<std::uint32_t>(s >> 7) / 675;
	auto secs = static_cast<std::uint32_t>(s - std::uint64_t{days} * 86400);
	tm.tm_hour = static_cast<int>(secs / 3600);
	tm.tm_min = static_cast<int>(secs / 60 % 60);
	tm.tm_sec = static_cast<int>(secs % 60);
	// Day 0, 1970-01-01, was a Thursday, which tm_wday counts as 4.
	tm.tm_wday = static_cast<int>((days + 4) % 7);
	unsigned year = 1970;
	for (std::uint32_t n; days >= (n = leap_year(year) ? 366 : 365); year++)
		days -= n;
	tm.tm_yday = static_cast<int>(days);
	int mon = 0;
	for (; mon < 11; mon++) {
		std::uint32_t n = mdays[mon] + (mon == 1 && leap_year(year) ? 1 : 0);
		if (days < n)
			break;
		days -= n;
	}
	tm.tm_mon = mon;
	tm.tm_mday = static_cast<int>(days) + 1;
	tm.tm_year = static_cast<int>(year) - 1900;
	return tm;
}

bool tz_west(const char *tz, std::int32_t &west)
{
	if (!tz)
		return false;
	const char *p = tz;
	if (*p == '<') {
		while (*p && *p != '>')
			p++;
		// p is past the '>' by the second test, so 5 means both brackets and three characters
		// between them.
		if (*p++ != '>' || p - tz < 5)
			return false;
	} else {
		while (letter(*p))
			p++;
		if (p - tz < 3)
			return false;
	}
	// TZ counts west as positive, so a minus sign means east.
	bool east = *p == '-';
	if (*p == '+' || *p == '-')
		p++;
	std::int32_t secs = 0;
	static const std::int32_t unit[] = {3600, 60, 1};
	for (int part = 0;; part++) {
		// Also reached after a colon, so EST5: is refused.
		if (!digit(*p))
			return false;
		int v = *p++ - '0';
		if (digit(*p))
			v = v * 10 + (*p++ - '0');
		if (v > (part == 0 ? 24 : 59))
			return false;
		secs += v * unit[part];
		if (*p != ':' || part == 2)
			break;
		p++;
	}
	// The summer zone's name may follow; no more digits, which would make
	// a larger offset than the one read.
	if (*p && !letter(*p) && *p != '<')
		return false;
	west = east ? -secs : secs;
	return true;
}
