// DOS's clock as seconds and back, on the host: every day DOS's calendar
// holds, 1980 to 2107, past the 32 bits of seconds that run out in 2038 and 2106.
#include "platform/dos/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The fields the tests compare, as one text, so that a failed comparison shows both dates whole.
std::string text(const std::tm &tm)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d", tm.tm_year + 1900,
		      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday, tm.tm_yday);
	return buf;
}

// The rows step over both 32-bit limits: 2147483647 to 2147483648 for signed seconds, 4294967295
// to 4294967300 for unsigned. In 2100, March 1 is yday 59, after 31 + 28 days, where a leap year
// would give 60.
TEST(DosCalendar, InstantsPast32Bits)
{
	struct row {
		unsigned y, mo, d, h, mi, s;
		std::int64_t secs;
		const char *text;
	} rows[] = {
		{1980, 1, 1, 0, 0, 0, 315532800, "1980-01-01 00:00:00 wday 2 yday 0"},
		{2038, 1, 19, 3, 14, 7, 2147483647, "2038-01-19 03:14:07 wday 2 yday 18"},
		{2038, 1, 19, 3, 14, 8, 2147483648, "2038-01-19 03:14:08 wday 2 yday 18"},
		{2040, 6, 1, 12, 0, 0, 2222164800, "2040-06-01 12:00:00 wday 5 yday 152"},
		{2099, 12, 31, 23, 59, 30, 4102444770, "2099-12-31 23:59:30 wday 4 yday 364"},
		{2100, 3, 1, 0, 0, 0, 4107542400, "2100-03-01 00:00:00 wday 1 yday 59"},	// 2100 is no leap year
		{2106, 2, 7, 6, 28, 15, 4294967295, "2106-02-07 06:28:15 wday 0 yday 37"},
		{2106, 2, 7, 6, 28, 20, 4294967300, "2106-02-07 06:28:20 wday 0 yday 37"},
		{2107, 12, 31, 23, 59, 59, 4354819199, "2107-12-31 23:59:59 wday 6 yday 364"},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.text);
		EXPECT_EQ(dos_seconds(r.y, r.mo, r.d, r.h, r.mi, r.s), r.secs);
		EXPECT_EQ(text(dos_tm(r.secs)), r.text);
	}
}

// Each day's first and last second, against the host's own calendar.
TEST(DosCalendar, EveryDayAsTheCLibrary)
{
	// Counts in whole days, from 3652 (315532800 / 86400) to 50402, both ends included.
	for (std::int64_t day = dos_seconds(1980, 1, 1, 0, 0, 0) / 86400;
	     day <= dos_seconds(2107, 12, 31, 0, 0, 0) / 86400; day++) {
		for (std::int64_t secs : {day * 86400, day * 86400 + 86399}) {
			// The host's time_t has to be wider than 32 bits for the later days to fit.
			std::time_t t = secs;
			std::tm want{};
			gmtime_r(&t, &want);
			std::tm got = dos_tm(secs);
			// An assertion rather than an expectation: the first wrong day ends the test instead
			// of being followed by thousands more.
			ASSERT_EQ(text(got), text(want)) << secs;
			// tm counts years from 1900 and months from 0, so both are put back before the return
			// trip.
			ASSERT_EQ(dos_seconds(static_cast<unsigned>(got.tm_year + 1900), static_cast<unsigned>(got.tm_mon + 1),
					      static_cast<unsigned>(got.tm_mday), static_cast<unsigned>(got.tm_hour),
					      static_cast<unsigned>(got.tm_min), static_cast<unsigned>(got.tm_sec)),
				  secs);
		}
	}
}

// The zone DOS's local clock is in, from TZ: its standard offset only.
TEST(DosCalendar, StandardOffsetFromTz)
{
	// XXX-12:34:56 is 43200 + 2040 + 56 = 45296 seconds, negative for east. EST123 is refused
	// because two digits are read as 12 and the 3 is left over.
	struct {
		const char *tz;
		bool read;
		std::int32_t west;
	} rows[] = {
		{"EST5EDT", true, 18000},
		{"EST5", true, 18000},
		{"CET-1CEST", true, -3600},
		{"CET-1CEST,M3.5.0,M10.5.0/3", true, -3600},
		{"NVT-5:30", true, -19800},
		{"NST+3:30NDT", true, 12600},
		{"UTC0", true, 0},
		{"GMT+0", true, 0},
		{"XXX-12:34:56", true, -45296},
		{"PST08", true, 28800},
		{"<+0530>-5:30", true, -19800},
		{"IST-24", true, -86400},
		{"America/New_York", false, 0},
		{"UTC", false, 0},
		{"EST", false, 0},
		{"ES5", false, 0},
		{"5EST", false, 0},
		{"EST5:", false, 0},
		{"EST25", false, 0},
		{"EST5:60", false, 0},
		{"EST123", false, 0},
		{"EST5.5", false, 0},
		{"<+05", false, 0},
		{"", false, 0},
		{nullptr, false, 0},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.tz ? r.tz : "(unset)");
		// No row has an offset of 7, so a refused text that still wrote to west would show.
		std::int32_t west = 7;
		EXPECT_EQ(tz_west(r.tz, west), r.read);
		EXPECT_EQ(west, r.read ? r.west : 7);
	}
}

} // namespace
