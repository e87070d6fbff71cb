// The three readers and the values they derive.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../tests/e2e.h"
#include "../tests/tempfile.h"
#include "access/options.h"
#include "platform/platform.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/user_dat.h"

namespace {

void read_with(void (*reader)(text_in &), const std::string &bytes)
{
	temp_file tf(bytes);
	text_in f;
	ASSERT_TRUE(open_in(f, tf.path));
	reader(f);
}

void read_dsys_lines(const std::vector<std::string> &lines)
{
	door_sys = {};
	read_with(read_dsys, crlf(lines));
}

void read_udat_lines(const std::vector<std::string> &lines, std::int16_t aswap = 0)
{
	user_dat = {};
	std::strcpy(timp, "        ");
	std::strcpy(datp, "        ");
	alias = aswap;
	read_with(read_udat, crlf(lines));
}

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
		EXPECT_EQ(compt[4], '\0');
	}
}

TEST(DoorSys, BaudFlag)
{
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
	for (int i = 1; confs.size() < 300; i++)
		confs += std::to_string(i) + ",";
	lines[22] = confs;
	lines[32] = std::string(100, 'G');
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
	lines.resize(23);
	lines.push_back("4,5");
	read_dsys_lines(lines);
	EXPECT_STREQ(door_sys.conf_from, "");
	EXPECT_STREQ(door_sys.exp_date, "");
}

TEST(UserDat, EveryLineInItsMember)
{
	read_udat_lines(base_udat());
	EXPECT_STREQ(user_dat.name, "JOHN DOE");
	EXPECT_STREQ(user_dat.door_entered, "21:31 12-22-26");
	EXPECT_STREQ(user_dat.door_number, "7");
	EXPECT_STREQ(user_dat.alias_name, "Night Owl");
	EXPECT_EQ(user_dat.hang_up[0], 'N');
	EXPECT_STREQ(user_dat.dl_kbytes, "120");
	EXPECT_STREQ(timp, "21:31");
	EXPECT_STREQ(datp, "12-22-26");
	EXPECT_STREQ(datetime, "12-22-26 21:31");
}

TEST(UserDat, DoorEntryTime)
{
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
	alias = 0;
}

TEST(UserDat, LongFirstLineIsCutAndShortFileEndsEmpty)
{
	auto lines = base_udat();
	lines[0] = std::string(82, 'N');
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
		cfg_dat = {};
		read_with(read_cfg, row.bytes);
		EXPECT_STREQ(cfg_dat.bbs, row.bbs);
		EXPECT_STREQ(cfg_dat.sfirst, row.sfirst);
		EXPECT_STREQ(cfg_dat.slast, row.slast);
	}

	cfg_dat = {};
	read_with(read_cfg, std::string(100, 'B') + "\r\nPat\r\nSysop\r\n");
	EXPECT_EQ(std::string(cfg_dat.bbs), std::string(79, 'B'));
	EXPECT_STREQ(cfg_dat.sfirst, "Pat");
}

} // namespace
