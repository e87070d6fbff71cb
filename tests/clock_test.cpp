// The clock past 2038 and in local time: the run's start is 64 bits on every
// build, so its log text, BBSDEV.DRP's logoff time in UTC and, where
// DOOR.SYS is alone, the door-entry and call times stay right past a signed
// 32-bit count (2038-01-19 03:14:08 UTC) and past an unsigned one
// (2106-02-07 06:28:16), in UTC and in the local time of a zone with an
// offset and summer time, and of a fixed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bbsdev.h"
#include "e2e.h"
#include "platform/platform.h"

namespace {

struct instant {
	std::int64_t secs;	// past 1970, UTC
	const char *zone;	// TZ
	const char *text;	// the log's time line there
	const char *date;	// MM-DD-YY, as the drop files carry it
	const char *entered;	// HH:MM
	// When the call began, from DOOR.SYS line 44 "02:30": of 02:30 and
	// 14:30 the latest not after the door's entry, else the entry itself.
	const char *began;
};

const instant instants[] = {
	{2147483648, "UTC", "Tue Jan 19 03:14:08 2038", "01-19-38", "03:14", "02:30"},
	{2222164800, "UTC", "Fri Jun 01 12:00:00 2040", "06-01-40", "12:00", "02:30"},
	{4102444770, "UTC", "Thu Dec 31 23:59:30 2099", "12-31-99", "23:59", "14:30"},
	{4294967300, "UTC", "Sun Feb 07 06:28:20 2106", "02-07-06", "06:28", "02:30"},
	{2147483648, "America/New_York", "Mon Jan 18 22:14:08 2038", "01-18-38", "22:14", "14:30"},
	{2222164800, "America/New_York", "Fri Jun 01 08:00:00 2040", "06-01-40", "08:00", "02:30"},
	{4102444770, "America/New_York", "Thu Dec 31 18:59:30 2099", "12-31-99", "18:59", "14:30"},
	{4294967300, "America/New_York", "Sun Feb 07 01:28:20 2106", "02-07-06", "01:28", "01:28"},
	// The same zone in the form the Windows C runtime reads as well.
	{2147483648, "EST5EDT", "Mon Jan 18 22:14:08 2038", "01-18-38", "22:14", "14:30"},
	{2222164800, "EST5EDT", "Fri Jun 01 08:00:00 2040", "06-01-40", "08:00", "02:30"},
	{4102444770, "EST5EDT", "Thu Dec 31 18:59:30 2099", "12-31-99", "18:59", "14:30"},
	{4294967300, "EST5EDT", "Sun Feb 07 01:28:20 2106", "02-07-06", "01:28", "01:28"},
	{2147483648, "NVT-5:30", "Tue Jan 19 08:44:08 2038", "01-19-38", "08:44", "02:30"},
	{2222164800, "NVT-5:30", "Fri Jun 01 17:30:00 2040", "06-01-40", "17:30", "14:30"},
	{4102444770, "NVT-5:30", "Fri Jan 01 05:29:30 2100", "01-01-00", "05:29", "02:30"},
	{4294967300, "NVT-5:30", "Sun Feb 07 11:58:20 2106", "02-07-06", "11:58", "02:30"},
};

// The texts and the wall clock of the platform layer, in this process.
TEST(Clock, TextsOfInstantsPast2038)
{
	for (const instant &i : instants) {
		SCOPED_TRACE(std::string(i.zone) + " " + std::to_string(i.secs));
		local_zone z(i.zone);
		EXPECT_EQ(time_text(i.secs), std::string(i.text) + "\n");
		wall_clock c = local_clock(i.secs);
		char got[40];
		std::snprintf(got, sizeof got, "%02d-%02d-%02d %02d:%02d", c.month, c.day, c.year % 100, c.hour,
			      c.minute);
		EXPECT_EQ(got, std::string(i.date) + " " + i.entered);
		EXPECT_EQ(c.year, std::stoi(i.text + 20));
	}
}

std::vector<std::string> lines_of(const std::string &bytes)
{
	std::vector<std::string> lines;
	for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
		lines.push_back(bytes.substr(at, end - at));
	return lines;
}

std::string secs_of(const std::string &hm)
{
	return std::to_string((std::stoi(hm.substr(0, 2)) * 60 + std::stoi(hm.substr(3, 2))) * 60);
}

// `text` with `n` more seconds, none of them into the next minute.
std::string later(const std::string &text, int n)
{
	std::string t = text;
	int s = std::stoi(t.substr(17, 2)) + n;
	t[17] = static_cast<char>('0' + s / 10);
	t[18] = static_cast<char>('0' + s % 10);
	return t;
}

class ZoneClock : public testing::TestWithParam<const char *> {};

// A run with its clock set to each instant, DOOR.SYS alone: the log's time
// line, and CALLINFO.BBS's and SFDOORS.DAT's door-entry and call times, in
// the zone's local time. DOS knows no zone: DOSBox sets DOS's clock to the
// host's local time as it starts, as a node's own DOS clock is set, and
// about a second off (BIOS ticks), so a DOS run starts two seconds late and
// its log may show up to three more.
TEST_P(ZoneClock, LogAndDoorTimesPast2038)
{
	const std::string zone = GetParam();
	if (std::string why = clock_unsettable(); !why.empty())
		GTEST_SKIP() << why;
	if (std::string why = zone_untestable(zone); !why.empty())
		GTEST_SKIP() << why;
	const std::string lock = "\r\nCannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\r\n";
	for (const instant &i : instants) {
		if (zone != i.zone)
			continue;
		SCOPED_TRACE(i.text);
		for (int f : {0, 7}) {
			SCOPED_TRACE(f);
			node n;
			n.dsys[43] = "02:30";
			n.write_inputs();
			n.remove("USERINFO.DAT");
			result r = run_at(n, i.secs + (dos_bin() ? 2 : 0), {std::to_string(f), "out/", "LOCK"},
					  {{"TZ", zone}, {"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "7"}});
			ASSERT_EQ(r.code, f) << r.out;
			std::string log = n.get("NORVANE.LOG");
			if (dos_bin()) {
				std::vector<std::string> texts;
				for (int s = 1; s <= 5; s++)
					texts.push_back("\r\n" + later(i.text, s) + lock);
				EXPECT_TRUE(std::find(texts.begin(), texts.end(), log) != texts.end()) << log;
			} else {
				EXPECT_EQ(log, "\r\n" + std::string(i.text) + lock);
			}
			std::vector<std::string> drop =
				lines_of(n.get("out/" + on_disk(f == 0 ? "CALLINFO.BBS" : "SFDOORS.DAT")));
			ASSERT_GE(drop.size(), f == 0 ? 34u : 15u);
			const std::string date = i.date, entered = i.entered;
			if (f == 0) {
				EXPECT_EQ(drop[9], entered);
				EXPECT_EQ(drop[10], entered + " " + date);
				EXPECT_EQ(drop[17], date);
				EXPECT_EQ(drop[33], date + " " + entered);
			} else {
				EXPECT_EQ(drop[7], secs_of(entered));
				EXPECT_EQ(drop[14], secs_of(i.began));
			}
		}
	}
}

// BBSDEV.DRP's logoff time, 45 minutes on, in UTC whatever the zone: from
// the system's UTC on Linux and Windows; on DOS, which keeps local time,
// from TZ's standard offset (none read from a zone's name, and no summer
// time), so there it is off by what that leaves out. DOSBox's clock runs on
// from the instant set, the run starting one to five seconds into it.
TEST_P(ZoneClock, LogoffTimeInUtcPast2038)
{
	const std::string zone = GetParam();
	if (std::string why = clock_unsettable(); !why.empty())
		GTEST_SKIP() << why;
	if (std::string why = zone_untestable(zone); !why.empty())
		GTEST_SKIP() << why;
	// What NORVANE.COM adds to its local clock: TZ's standard offset.
	const std::map<std::string, std::int64_t> dos_west = {
		{"UTC", 0}, {"America/New_York", 0}, {"EST5EDT", 18000}, {"NVT-5:30", -19800}};
	for (const instant &i : instants) {
		if (zone != i.zone)
			continue;
		SCOPED_TRACE(i.text);
		node n;
		n.write_inputs();
		result r = run_at(n, i.secs + (dos_bin() ? 2 : 0), {"9", "out/"},
				  {{"TZ", zone}, {"NORVANE_COMM", "stdio"}, {"DOSBOX_SET_FIRST", "TZ"}});
		ASSERT_EQ(r.code, 9) << r.out;
		std::vector<std::string> drop = lines_of(n.get("out/" + on_disk("BBSDEV.DRP")));
		ASSERT_EQ(drop.size(), 19u);
		std::int64_t logoff = 0;
		ASSERT_TRUE(bbsdev_time(drop[10], logoff)) << drop[10];
		std::int64_t want = i.secs + 45 * 60;
		if (dos_bin()) {
			local_zone z(zone);
			std::time_t at = i.secs;
			std::tm tm{};
			localtime_r(&at, &tm);
			want += tm.tm_gmtoff + dos_west.at(zone);
			EXPECT_GE(logoff, want + 1) << drop[10];
			EXPECT_LE(logoff, want + 5) << drop[10];
		} else {
			EXPECT_EQ(logoff, want) << drop[10];
		}
	}
}

// A clock past what the C runtime converts (on Windows the year 3000): the
// log's time text holds no day or month name read from outside the tables,
// only the -1 the runtime leaves in every field. Past it, every other build
// still gives the date.
TEST(Clock, LogTextPastWhatTheRuntimeConverts)
{
	if (std::string why = clock_unsettable(); !why.empty())
		GTEST_SKIP() << why;
	if (dos_bin())
		GTEST_SKIP() << "DOS's calendar ends in 2107";
	node n;
	ASSERT_EQ(run_at(n, 33000000000, {"10", "out/"}, {}).code, 255);
	std::string log = n.get("NORVANE.LOG");
	ASSERT_EQ(log.rfind("\r\n", 0), 0u) << log;
	std::string text = log.substr(2, log.find("\r\n", 2) - 2);
	EXPECT_EQ(text, windows_bin() ? "Wed Apr -1 -1:-1:-1 1899" : "Sun Sep 24 10:40:00 3015");
}

INSTANTIATE_TEST_SUITE_P(Clock, ZoneClock, testing::ValuesIn(zones),
			 [](const testing::TestParamInfo<const char *> &p) {
				 std::string name;
				 for (const char *c = p.param; *c; c++)
					 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
				 return name;
			 });

} // namespace
