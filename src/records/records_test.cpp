// The three readers and the values they derive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "../tests/e2e.h"
#include "../tests/tempfile.h"
#include "access/options.h"
#include "platform/platform.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/user_dat.h"

namespace {

// A failed open returns from this helper alone: the reader is not run, but the calling test goes
// on. The temporary file lives until the reader has returned.
void read_with(void (*reader)(text_in &), const std::string &bytes)
{
	temp_file tf(bytes);
	text_in f;
	ASSERT_TRUE(open_in(f, tf.path));
	reader(f);
}

// The record is cleared first, so a value left by an earlier row cannot pass for one read now.
// compt, baudflag and minsleft need no clearing, as read_dsys sets them on each run.
void read_dsys_lines(const std::vector<std::string> &lines)
{
	door_sys = {};
	read_with(read_dsys, crlf(lines));
}

// split_entered leaves timp and datp alone when a word is missing, so both go back to eight blanks
// before each read. alias must be set before the read too, because read_udat itself turns 1 into 2
// when the alias line is empty.
void read_udat_lines(const std::vector<std::string> &lines, std::int16_t aswap = 0)
{
	user_dat = {};
	std::strcpy(timp, "        ");
	std::strcpy(datp, "        ");
	alias = aswap;
	read_with(read_udat, crlf(lines));
}

// Members from the start, the middle and the very last line are checked: one line skipped or read
// twice would shift all that follow it.
TEST(DoorSys, EveryLineInItsMember)
{
	read_dsys_lines(base_dsys());
	EXPECT_STREQ(door_sys.com_port, "COM1:");
	EXPECT_STREQ(door_sys.name, "JOHN DOE");
	EXPECT_STREQ(door_sys.seclevel, "50");
	EXPECT_STREQ(door_sys.confs, "1,2,3,7");
	EXPECT_STREQ(door_sys.conf_from, "2");
	EXPECT_STREQ(door_sys.exp_date, "12-31-27");
	EXPECT_STREQ(door_sys.u_alias, "Night Owl");
	EXPECT_STREQ(door_sys.tot_msgs_posted, "212");
	EXPECT_STREQ(compt, "COM1");
	EXPECT_EQ(baudflag, 5);
	EXPECT_EQ(minsleft, 45);
}

TEST(DoorSys, PortText)
{
	struct {
		const char *line;
		const char *compt;
	} rows[] = {{"COM0:", "COM0"}, {"COM2:", "COM2"}, {"0", "0"}, {"", ""}, {"COM12:", "COM1"}};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.line);
		auto lines = base_dsys();
		lines[0] = row.line;
		read_dsys_lines(lines);
		EXPECT_STREQ(compt, row.compt);
		// EXPECT_STREQ stops at the first NUL, so for a short port such as "0" the last byte is
		// checked apart.
		EXPECT_EQ(compt[4], '\0');
	}
}

TEST(DoorSys, BaudFlag)
{
	// Blanks before the number are skipped and reading ends at the first character that is no
	// digit, so "   9600" and "9600 ARQ" both give 3. A negative rate keeps its sign and matches
	// no listed one.
	struct {
		const char *line;
		int flag;
	} rows[] = {
		{"300", 1}, {"1200", 2}, {"2400", 0}, {"9600", 3}, {"19200", 4}, {"38400", 5},
		{"0", 5}, {"", 5}, {"   9600", 3}, {"9600 ARQ", 3}, {"14400", 5}, {"-300", 5},
		{"4294967596", 5},	// 2^32 + 300 is past 32 bits: no rate of its own, not 300's
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.line);
		auto lines = base_dsys();
		lines[1] = row.line;
		read_dsys_lines(lines);
		EXPECT_EQ(baudflag, row.flag);
	}
}

// The number stops at the 16-bit bounds, 70000 giving 32767, while the member keeps the text as it
// was written.
TEST(DoorSys, MinutesLeft)
{
	struct {
		const char *line;
		int mins;
	} rows[] = {{"45", 45}, {"", 0}, {"-5", -5}, {"600", 600}, {"70000", 32767}, {"-40000", -32768}, {"x", 0}};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.line);
		auto lines = base_dsys();
		lines[18] = row.line;
		read_dsys_lines(lines);
		EXPECT_EQ(minsleft, row.mins);
		EXPECT_STREQ(door_sys.minleft, row.line);
	}
}

TEST(DoorSys, LinesWithCommasAfterTheConferenceListAreDropped)
{
	auto lines = base_dsys();
	lines[22] = "1,2";
	lines.insert(lines.begin() + 23, {"3,4", "5,6,7"});
	read_dsys_lines(lines);
	EXPECT_STREQ(door_sys.confs, "1,2");
	EXPECT_STREQ(door_sys.conf_from, "2");
	EXPECT_STREQ(door_sys.exp_date, "12-31-27");
	EXPECT_STREQ(door_sys.tot_msgs_posted, "212");
}

TEST(DoorSys, LongLineIsCutAndDoesNotShiftTheRest)
{
	auto lines = base_dsys();
	std::string confs;
	// The list grows to at least 300 characters, more than the 254 that confs can hold beside its
	// NUL.
	for (int i = 1; confs.size() < 300; i++)
		confs += std::to_string(i) + ",";
	lines[22] = confs;
	lines[32] = std::string(100, 'G');
	// node is four bytes wide, so three of these five digits stay. Each cut is made by store after
	// the whole line was taken, which is why the members behind a cut one keep their places.
	lines[3] = "12345";
	read_dsys_lines(lines);
	EXPECT_EQ(std::string(door_sys.confs), confs.substr(0, 254));
	EXPECT_STREQ(door_sys.conf_from, "2");
	EXPECT_EQ(std::string(door_sys.gapmain), std::string(79, 'G'));
	EXPECT_STREQ(door_sys.gapgen, "C:\\WC30\\GEN\\");
	EXPECT_STREQ(door_sys.node, "123");
	EXPECT_STREQ(door_sys.tot_msgs_posted, "212");
}

TEST(DoorSys, ShortFileLeavesTheMissingLinesEmpty)
{
	auto lines = base_dsys();
	lines.resize(30);
	read_dsys_lines(lines);
	EXPECT_STREQ(door_sys.dk, "120");
	EXPECT_STREQ(door_sys.dk_max, "");
	EXPECT_STREQ(door_sys.tot_msgs_posted, "");

	// The conference rule stops at the end of the file with nothing stored.
	lines = base_dsys();
	// The list is followed by one line with a comma and then the end: the loop drops "4,5", finds
	// no further line, and conf_from must come out empty rather than hold the dropped text.
	lines.resize(23);
	lines.push_back("4,5");
	read_dsys_lines(lines);
	EXPECT_STREQ(door_sys.conf_from, "");
	EXPECT_STREQ(door_sys.exp_date, "");
}

TEST(DoorSys, BarePortGetsItsColon)
{
	struct {
		const char *line, *port;
	} rows[] = {
		{"COM0", "COM0:"}, {"COM1", "COM1:"}, {"COM9", "COM9:"}, {"COM0:", "COM0:"}, {"COM7:", "COM7:"},
		{"COM", "COM"}, {"COM10", "COM10"}, {"COMX", "COMX"}, {"com0", "com0"}, {"COM0 ", "COM0 "},
		{" COM0", " COM0"}, {"0", "0"}, {"", ""},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.line);
		char port[16];
		// The colon lands on the old NUL, so colon_port has to write a new one behind it. With the
		// buffer full of x, a forgotten NUL would show as "COM0:xxx" instead of passing by luck.
		std::memset(port, 'x', sizeof port);
		std::strcpy(port, row.line);
		colon_port(port);
		EXPECT_STREQ(port, row.port);
	}
}

TEST(UserDat, EveryLineInItsMember)
{
	read_udat_lines(base_udat());
	EXPECT_STREQ(user_dat.name, "JOHN DOE");
	EXPECT_STREQ(user_dat.door_entered, "21:31 12-22-26");
	EXPECT_STREQ(user_dat.door_number, "7");
	EXPECT_STREQ(user_dat.alias_name, "Night Owl");
	// hang_up is one byte without a NUL, so it is compared as a character; a string compare would
	// run on into dl_files.
	EXPECT_EQ(user_dat.hang_up[0], 'N');
	EXPECT_STREQ(user_dat.dl_kbytes, "120");
	EXPECT_STREQ(timp, "21:31");
	EXPECT_STREQ(datp, "12-22-26");
	EXPECT_STREQ(datetime, "12-22-26 21:31");
}

TEST(UserDat, DoorEntryTime)
{
	// The split works on the stored member, not on the whole line. The last row is first cut to
	// the 14 characters "123456789 ABCD", then timp keeps eight of its first word, and datp gets
	// "ABCD". A missing word leaves its eight blanks, which datetime then carries.
	struct {
		const char *line;
		const char *timp, *datp, *datetime;
	} rows[] = {
		{"21:31 12-22-26", "21:31", "12-22-26", "12-22-26 21:31"},
		{"21:31", "21:31", "        ", "         21:31"},
		{"", "        ", "        ", "                 "},
		{"09:05\t01-02-27", "09:05", "01-02-27", "01-02-27 09:05"},
		{"123456789 ABCDEFGHIJ", "12345678", "ABCD", "ABCD 12345678"},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.line);
		auto lines = base_udat();
		lines[6] = row.line;
		read_udat_lines(lines);
		EXPECT_STREQ(timp, row.timp);
		EXPECT_STREQ(datp, row.datp);
		EXPECT_STREQ(datetime, row.datetime);
	}
}

// Only an empty alias line together with alias at 1 gives 2. A single blank counts as an alias,
// since just the first byte is tested.
TEST(UserDat, MissingAliasIsMarkedOnlyForAswap)
{
	struct {
		const char *name;
		const char *alias_line;
		std::int16_t before, after;
	} rows[] = {
		{"no alias, ASWAP", "", 1, 2},
		{"no alias, no ASWAP", "", 0, 0},
		{"alias, ASWAP", "Night Owl", 1, 1},
		{"blank alias is an alias", " ", 1, 1},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.name);
		auto lines = base_udat();
		lines[14] = row.alias_line;
		read_udat_lines(lines, row.before);
		EXPECT_EQ(alias, row.after);
	}
	// alias is a global that other tests share, and the last row leaves it at 1.
	alias = 0;
}

TEST(UserDat, LongFirstLineIsCutAndShortFileEndsEmpty)
{
	auto lines = base_udat();
	lines[0] = std::string(82, 'N');
	// Just the first character of the line is kept. dl_kbytes, two lines on, shows that the rest
	// of "YES" was not taken for a line of its own.
	lines[15] = "YES";
	read_udat_lines(lines);
	EXPECT_EQ(std::string(user_dat.name), std::string(79, 'N'));
	EXPECT_STREQ(user_dat.rate, "1440");
	EXPECT_EQ(user_dat.hang_up[0], 'Y');
	EXPECT_STREQ(user_dat.dl_kbytes, "120");

	lines.resize(15);
	read_udat_lines(lines);
	EXPECT_EQ(user_dat.hang_up[0], '\0');
	EXPECT_STREQ(user_dat.dl_files, "");
}

TEST(UserDat, DoorNumberSetting)
{
	struct {
		const char *setting;
		bool ok;
		const char *digits;
	} rows[] = {
		{"7", true, "7"}, {"12", true, "12"}, {"999", true, "999"}, {"007", true, "007"},
		{" 7", true, "7"}, {"7 ", true, "7"}, {" 1 2 ", true, "12"}, {"", true, ""}, {"   ", true, ""},
		{"1234", false, ""}, {"1 2 3 4", false, ""}, {"7a", false, ""}, {"x", false, ""}, {"-7", false, ""},
		{"+7", false, ""}, {"7.", false, ""}, {"\t7", false, ""}, {"0x7", false, ""},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(std::string("NORVANE_DOOR=") + row.setting);
		// The old text shows that door_digits clears its result even when the setting is empty or
		// all blanks.
		std::string digits = "old";
		EXPECT_EQ(door_digits(row.setting, digits), row.ok);
		// After a refusal the digits are not compared, because those taken before the bad
		// character remain: "7a" leaves "7".
		if (row.ok) {
			EXPECT_EQ(digits, row.digits);
		}
	}
}

// The call began at or before the door was entered; a 12-hour time also
// reads as past noon (01 to 11) or past midnight (12).
TEST(UserDat, CallTimeFromLine44)
{
	const auto at = [](int h, int m) { return h * 60 + m; };
	// "02:30" reads as minute 150 or 870. With a start of 875 the later one wins, with 600 only
	// 150 fits, and with 60 neither does, so the start comes back. Lines of the wrong length,
	// without the colon or out of range, such as "9:00", "09.00" and "24:00", give the start as
	// well.
	struct {
		const char *line;
		int start, began;
	} rows[] = {
		{"14:30", at(14, 35), at(14, 30)},
		{"14:30", at(14, 30), at(14, 30)},	// the start's own minute is not later
		{"14:30", at(14, 29), at(14, 29)},	// a minute after the start: the start itself
		{"02:30", at(14, 35), at(14, 30)},
		{"02:30", at(10, 0), at(2, 30)},
		{"02:30", at(23, 59), at(14, 30)},
		{"02:30", at(1, 0), at(1, 0)},
		{"11:59", at(23, 59), at(23, 59)},
		{"01:00", at(12, 59), at(1, 0)},
		{"12:15", at(12, 20), at(12, 15)},
		{"12:15", at(0, 20), at(0, 15)},
		{"12:15", at(0, 10), at(0, 10)},
		{"00:00", at(14, 35), at(0, 0)},
		{"00:00", at(0, 0), at(0, 0)},
		{"13:00", at(12, 59), at(12, 59)},	// no 12-hour reading of 13
		{"23:59", at(23, 59), at(23, 59)},
		{"24:00", at(14, 35), at(14, 35)},
		{"12:60", at(14, 35), at(14, 35)},
		{"9:00", at(14, 35), at(14, 35)},
		{"09:00 ", at(14, 35), at(14, 35)},
		{"0900", at(14, 35), at(14, 35)},
		{"09.00", at(14, 35), at(14, 35)},
		{"", at(14, 35), at(14, 35)},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(std::string(row.line) + " at " + std::to_string(row.start));
		EXPECT_EQ(call_began(row.line, row.start), row.began);
	}
}

// The start time as the clock has it in UTC, whatever zone the tests run in.
struct utc_zone {
	std::string old;
	// Tells a TZ that was not set from one set to an empty text, which old alone cannot do; the
	// destructor restores either state.
	bool had;
	utc_zone()
	{
		const char *tz = std::getenv("TZ");
		had = tz;
		// The text is copied before setenv, which may change or free what getenv pointed to.
		old = tz ? tz : "";
		setenv("TZ", "UTC", 1);
		// The C library takes up a changed TZ at this call, so the destructor makes it again after
		// restoring.
		tzset();
	}
	~utc_zone()
	{
		if (had)
			setenv("TZ", old.c_str(), 1);
		else
			unsetenv("TZ");
		tzset();
	}
};

TEST(UserDat, FilledFromDoorSysAndTheStartTime)
{
	// udat_from_dsys goes through the local clock, so the zone has to be UTC before it runs for
	// the rows to see 14:35.
	utc_zone utc;
	std::tm tm{};
	// tm_year counts from 1900 and tm_mon from 0, so month 11 is December. The 59 seconds must not
	// round the minute up: the record shows 14:35.
	tm.tm_year = 2026 - 1900;
	tm.tm_mon = 11;
	tm.tm_mday = 24;
	tm.tm_hour = 14;
	tm.tm_min = 35;
	tm.tm_sec = 59;
	const std::int64_t start = timegm(&tm);
	struct {
		const char *name;
		std::map<std::size_t, std::string> lines;	// DOOR.SYS lines changed, from 1
		const char *ansi, *mnp, *call_time;
	} rows[] = {
		{"as written", {}, "Y", "Y", "14:35 12-24-26"},	// line 44 21:14 is after the start
		{"gr, yes", {{20, "gr"}, {38, "yes"}}, "Y", "Y", "14:35 12-24-26"},
		{"Gr, y", {{20, "Gr"}, {38, "y"}}, "Y", "Y", "14:35 12-24-26"},
		{"GRX, N", {{20, "GRX"}, {38, "N"}}, "N", "N", "14:35 12-24-26"},
		{"RIP, empty", {{20, "RIP"}, {38, ""}}, "N", "N", "14:35 12-24-26"},
		{"G, blank Y", {{20, "G"}, {38, " Y"}}, "N", "N", "14:35 12-24-26"},
		{"12-hour line 44", {{44, "02:30"}}, "Y", "Y", "14:30 12-24-26"},
		{"line 44 as written", {{44, "09:10"}}, "Y", "Y", "09:10 12-24-26"},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.name);
		auto lines = base_dsys();
		for (const auto &[k, v] : row.lines)
			lines[k - 1] = v;
		read_dsys_lines(lines);
		user_dat = {};
		// Filled with x so that a member the function fails to clear shows up in the compare of
		// the whole record.
		std::memset(&user_dat, 'x', sizeof user_dat);
		alias = 0;
		udat_from_dsys(start, "7");
		USR_REC want{};
		std::strcpy(want.name, "JOHN DOE");
		std::strcpy(want.ansi, row.ansi);
		std::strcpy(want.mnp, row.mnp);
		std::strcpy(want.call_time, row.call_time);
		std::strcpy(want.door_entered, "14:35 12-24-26");
		std::strcpy(want.door_number, "7");
		std::strcpy(want.alias_name, "Night Owl");
		// Bytes behind each NUL count here too, which works because store fills a member with
		// zeros to its end and the record is made of char arrays alone. The single checks that
		// follow name the member that differs.
		EXPECT_EQ(std::memcmp(&user_dat, &want, sizeof want), 0);	// every other member empty
		EXPECT_STREQ(user_dat.ansi, row.ansi);
		EXPECT_STREQ(user_dat.mnp, row.mnp);
		EXPECT_STREQ(user_dat.call_time, row.call_time);
		EXPECT_STREQ(timp, "14:35");
		EXPECT_STREQ(datp, "12-24-26");
		EXPECT_STREQ(datetime, "12-24-26 14:35");
		EXPECT_EQ(alias, 0);
	}

	// A file that ends before line 36 has no alias: ASWAP is refused later.
	auto lines = base_dsys();
	lines.resize(31);
	read_dsys_lines(lines);
	alias = 1;
	udat_from_dsys(start, "");
	EXPECT_STREQ(user_dat.alias_name, "");
	EXPECT_STREQ(user_dat.door_number, "");
	EXPECT_STREQ(user_dat.mnp, "N");
	EXPECT_EQ(alias, 2);
	alias = 0;
}

TEST(Cfg, ThreeLinesAsWritten)
{
	struct {
		const char *name;
		std::string bytes;
		const char *bbs, *sfirst, *slast;
	} rows[] = {
		{"plain", "My BBS\r\nPat\r\nSysop\r\n", "My BBS", "Pat", "Sysop"},
		{"blanks stay", "  My BBS \r\nPat\r\nSysop\r\n", "  My BBS ", "Pat", "Sysop"},
		{"empty second line", "My BBS\r\n\r\nSysop\r\n", "My BBS", "", "Sysop"},
		{"no last line end", "My BBS\r\nPat\r\nSmith", "My BBS", "Pat", "Smith"},
		{"two lines only", "My BBS\r\nPat\r\n", "My BBS", "Pat", ""},
		{"empty file", "", "", "", ""},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.name);
		// Cleared for each row, so that the empty members of a short file are not left over from
		// the row before.
		cfg_dat = {};
		read_with(read_cfg, row.bytes);
		EXPECT_STREQ(cfg_dat.bbs, row.bbs);
		EXPECT_STREQ(cfg_dat.sfirst, row.sfirst);
		EXPECT_STREQ(cfg_dat.slast, row.slast);
	}

	cfg_dat = {};
	// The name is cut to 79 characters, and what was cut off must not turn up as the second line.
	read_with(read_cfg, std::string(100, 'B') + "\r\nPat\r\nSysop\r\n");
	EXPECT_EQ(std::string(cfg_dat.bbs), std::string(79, 'B'));
	EXPECT_STREQ(cfg_dat.sfirst, "Pat");
}

} // namespace
