// NORVANE_INPUT=DOOR.SYS: the DOOR.SYS files that BBS packages write, with no
// USERINFO.DAT beside them, in every format; the door number from NORVANE_DOOR.
// The files in tests/bbs are those packages' own, kept byte for byte; its
// README holds what is true of each caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "bbs_samples.h"
#include "driver/formats.h"
#include "e2e.h"
#include "scripts.h"

namespace {

std::vector<std::string> lines_of(const std::string &bytes)
{
	std::vector<std::string> lines;
	for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
		lines.push_back(bytes.substr(at, end - at));
	return lines;
}

// The first word of the name, or all of it after that word: the last name
// that the packages' own writers give.
std::string word(const std::string &name, int i)
{
	std::size_t blank = name.find(' ');
	return i == 0 ? name.substr(0, blank) : name.substr(blank + 1);
}

// The run's start as the log's time text gives it.
std::time_t logged_start(const std::string &log)
{
	std::tm tm{};
	if (log.size() < 26 || !strptime(log.substr(2, 24).c_str(), "%a %b %d %H:%M:%S %Y", &tm))
		return -1;
	return timegm(&tm);
}

// The times of a run that started at `start`, as USERINFO.DAT would carry them.
struct run_times {
	std::string entered, began, date;	// HH:MM, HH:MM, MM-DD-YY
};

run_times times_of(const sample &s, std::time_t start)
{
	std::tm tm{};
	gmtime_r(&start, &tm);
	char hm[40], date[40];
	std::snprintf(hm, sizeof hm, "%02d:%02d", tm.tm_hour, tm.tm_min);
	std::snprintf(date, sizeof date, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
	run_times t{hm, "", date};
	// The call began at or before the door was entered.
	for (const std::string &r : s.began)
		if (r <= t.entered && r > t.began)
			t.began = r;
	if (t.began.empty())
		t.began = t.entered;
	return t;
}

std::string secs(const std::string &hm)
{
	return std::to_string((std::stoi(hm.substr(0, 2)) * 60 + std::stoi(hm.substr(3, 2))) * 60);
}

// Where each text format carries the caller: line number and text.
std::vector<std::pair<std::size_t, std::string>> fields(int format, const sample &s, const run_times &t)
{
	const std::string port(1, s.port), mins = std::to_string(s.minutes),
			  secs_left = std::to_string(s.minutes * 60);
	const bool local = s.port == '0';
	switch (format) {
	case 0:
		return {{1, s.name}, {5, mins}, {6, "COLOR"}, {8, s.user}, {10, t.entered},
			{11, t.entered + " " + t.date}, {18, t.date}, {28, local ? "LOCAL " : "REMOTE"},
			{29, "COM" + port}, {33, s.mnp ? "MNP/ARQ Connection" : "Normal Connection "},
			{34, t.date + " " + t.entered}, {35, s.node}, {36, "7"}};
	case 1:
		return {{4, "COM" + port}, {7, word(s.name, 0)}, {8, word(s.name, 1)}, {10, "2"}, {12, mins}};
	case 2: {
		std::vector<std::pair<std::size_t, std::string>> f = {
			{1, s.user}, {2, *s.alias ? s.alias : s.name}, {3, s.name}, {14, "1"}, {15, port}, {16, secs_left},
			{21, port}};
		if (local)
			f.push_back({20, "KB"});
		return f;
	}
	case 3:
	case 5: {
		std::vector<std::pair<std::size_t, std::string>> f = {
			{1, "COM" + port + ":"}, {4, s.node}, {10, s.name}, {18, secs_left}, {19, mins}, {20, "GR"},
			{26, s.user}};
		if (format == 5) {
			f.push_back({36, s.alias});
			f.push_back({44, t.began});
		}
		return f;
	}
	case 6:
		return {{1, s.name}, {2, port}, {4, mins}, {5, "G"}};
	case 7:
		return {{1, s.user}, {2, s.name}, {4, word(s.name, 0)}, {6, port}, {7, mins}, {8, secs(t.entered)},
			{10, "TRUE"}, {15, secs(t.began)}, {21, s.mnp ? "TRUE" : "FALSE"}, {24, s.node}};
	}
	return {};
}

std::string padded(const std::string &text, std::size_t width)
{
	return (text + std::string(width, ' ')).substr(0, width);
}

std::string le16(int v)
{
	return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

// Every sample is a GR caller on 8 data bits.
void expect_pcb(const std::string &p, const sample &s, const run_times &t)
{
	ASSERT_EQ(p.size(), 128u);
	EXPECT_EQ(p.substr(9, 2), s.mnp ? "-1" : " 0");
	EXPECT_EQ(p[11], 'Y');
	if (s.port == '0') {
		EXPECT_EQ(p.substr(18, 5), "Local");
	}
	EXPECT_EQ(p.substr(23, 2), le16(std::stoi(s.user)));
	EXPECT_EQ(p.substr(25, 15), padded(word(s.name, 0), 15));
	EXPECT_EQ(p.substr(56, 5), t.began);
	EXPECT_EQ(p.substr(84, 25), padded(s.name, 25));
	EXPECT_EQ(p.substr(109, 2), le16(s.minutes));
	EXPECT_EQ(p[111], static_cast<char>(std::stoi(s.node)));
	EXPECT_EQ(p[125], s.port);
}

// The USERINFO.DAT that a Wildcat! BBS would have left for this caller.
std::vector<std::string> udat_for(const sample &s, const run_times &t)
{
	return {s.name, "", "", "Y", s.mnp ? "Y" : "N", t.began + " " + t.date, t.entered + " " + t.date,
		"", "", "", "", "", "", "7", s.alias, "", "", ""};
}

// WWIV's port as a Wildcat! BBS writes it, with its colon.
std::string with_colon(std::string dsys)
{
	if (dsys.size() > 4 && dsys.compare(0, 3, "COM") == 0 && (dsys[4] == '\r' || dsys[4] == '\n'))
		dsys.insert(4, ":");
	return dsys;
}

// The text with line k (of a CR LF file) holding `content`.
std::string with_line(const std::string &text, std::size_t k, const std::string &content)
{
	std::vector<std::string> lines = lines_of(text);
	lines.at(k - 1) = content;
	return crlf(lines);
}

// The Wildcat! run's drop file, from the same DOOR.SYS and the USERINFO.DAT
// such a BBS would have left, with what this mode writes otherwise put in:
// what the Wildcat! run has there is checked first, as it stays.
std::string as_alone(int format, std::string wc, const std::string &dsys, const sample &s, const run_times &t)
{
	const std::string l39 = line_of(dsys, 39), l44 = line_of(dsys, 44);
	switch (format) {
	case 2:	// the name a WWIV door shows: an empty alias there, the name here
		if (*s.alias)
			return wc;
		EXPECT_EQ(line_of(wc, 2), "");
		return with_line(wc, 2, s.name);
	case 1:	// the last name: the second word there, all of the name after the first here
		EXPECT_EQ(line_of(wc, 8), word(word(s.name, 1), 0));
		return with_line(wc, 8, word(s.name, 1));
	case 4:	// graphics: line 39 there, line 20 here; the logon time: line 44 as read there
		EXPECT_EQ(wc[11], l39.empty() ? ' ' : l39[0]);
		EXPECT_EQ(wc.substr(56, 5), std::string(5 - l44.size(), ' ') + l44);
		wc[11] = 'Y';
		wc.replace(56, 5, t.began);
		return wc;
	case 5:	// line 44: as read there, the call time worked out here
		EXPECT_EQ(line_of(wc, 44), l44);
		return with_line(wc, 44, t.began);
	}
	return wc;
}

class EverySample : public testing::TestWithParam<sample> {};

// Formats 0 to 7, with LOCK and no list for door 7: the run goes on, and the
// record it logs gives its start time to the second. The drop file holds
// the caller as the package has it, and is the one that the Wildcat! run
// writes from the same DOOR.SYS and the USERINFO.DAT that such a BBS would
// have left beside it, but for the graphics byte and the logon time of
// PCBOARD.SYS, line 44 of DOOR.SYS, the last name of DORINFO1.DEF and,
// for a caller with no alias, CHAIN.TXT's line 2.
TEST_P(EverySample, EveryFormatHoldsTheCaller)
{
	const sample &s = GetParam();
	const std::string dsys = read_file(bbs + s.file);
	ASSERT_FALSE(dsys.empty()) << s.file;
	// DOOR32.SYS and BBSDEV.DRP are the samples' own in door32_test and bbsdev_test.
	for (int f = 0; f < 8; f++) {
		SCOPED_TRACE(bbsdrops[f]);
		node n;
		put_sample(n, s);
		std::time_t before = std::time(nullptr);
		result r = run_norvane(n, {std::to_string(f), "out/", "LOCK"}, "", alone, true);
		std::time_t after = std::time(nullptr);
		const std::string drop = std::string("out/") + bbsdrops[f];
		ASSERT_EQ(r.code, f) << r.out;
		EXPECT_EQ(r.out, sign_on_alone(drop) + "Cannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\n");
		EXPECT_EQ(log_of(n), "\r\n<time>\r\nCannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\r\n");
		EXPECT_EQ(n.list(), std::vector<std::string>{on_disk(bbsdrops[f])});
		std::vector<std::string> inputs = {base_name(s.file), "NORVANE.CFG", "NORVANE.LOG", "out"};
		std::sort(inputs.begin(), inputs.end());
		EXPECT_EQ(n.list("."), inputs);
		EXPECT_EQ(n.get(base_name(s.file)), dsys);

		// A second or two of slack: DOSBox sets its clock from the host's as it starts.
		std::time_t start = logged_start(n.get("NORVANE.LOG"));
		EXPECT_GE(start, before - 2);
		EXPECT_LE(start, after + 2);
		run_times t = times_of(s, start);
		std::string got = n.get("out/" + on_disk(bbsdrops[f]));
		if (f == 4) {
			expect_pcb(got, s, t);
		} else {
			std::vector<std::string> lines = lines_of(got);
			for (const auto &[line, text] : fields(f, s, t)) {
				ASSERT_LE(line, lines.size());
				EXPECT_EQ(lines[line - 1], text) << "line " << line;
			}
		}

		node wc;
		wc.put("DOOR.SYS", with_colon(dsys));
		wc.put("USERINFO.DAT", crlf(udat_for(s, t)));
		wc.put("NORVANE.CFG", crlf(wc.cfg));
		ASSERT_EQ(run_native(wc, {std::to_string(f), "out/", "LOCK"}).code, f);
		EXPECT_EQ(got, as_alone(f, wc.get(drop), dsys, s, t));
	}
}

INSTANTIATE_TEST_SUITE_P(DoorSysAlone, EverySample, testing::ValuesIn(samples),
			 [](const testing::TestParamInfo<sample> &p) { return test_name(p.param.file); });

struct case_row {
	const char *name;
	const char *file;				// the sample
	std::map<std::string, std::string> env;
	std::vector<std::string> args;
	std::map<std::string, std::string> files;	// more files in the node
	int code;
	std::string console;				// after the sign-on
	std::string log;				// the records' bodies, as in log_of
};

void run_case(const case_row &c)
{
	SCOPED_TRACE(c.name);
	node n;
	put_sample(n, sample_of(c.file));
	for (const auto &[name, bytes] : c.files)
		n.put(name, bytes);
	result r = run_norvane(n, c.args, "", c.env, true);
	const std::string drop = "out/" + std::string(c.args[0] == "0" ? "CALLINFO.BBS" : "DOOR.SYS");
	EXPECT_EQ(r.code, c.code);
	EXPECT_EQ(r.out, sign_on_alone(drop) + c.console);
	EXPECT_EQ(log_of(n), c.log);
	if (c.code == std::stoi(c.args[0]))
		EXPECT_EQ(n.list(), std::vector<std::string>{on_disk(drop.substr(4))});
	else
		EXPECT_EQ(n.list(), std::vector<std::string>{});
}

// The log record of a console text.
std::string rec(std::string text)
{
	text.pop_back();
	return "\r\n<time>\r\n" + text + "\r\n";
}

TEST(DoorSysAlone, AswapTakesTheAliasFromLine36)
{
	const std::map<std::string, std::string> env = {{"NORVANE_INPUT", "DOOR.SYS"}};
	for (const case_row &c : std::vector<case_row>{
		     {"Maximus NG writes 31 lines", "maximus_ng/a_remote_fd7/node03/Door.Sys", env, {"5", "out/", "ASWAP"}, {},
		      40, "ASWAP failure! John Doe does not have an alias set. DOOR.SYS NOT written\n",
		      rec("ASWAP failure! John Doe does not have an alias set. DOOR.SYS NOT written\n")},
		     {"Maximus NG's sysop", "maximus_ng/b_local/node01/Door.Sys", env, {"5", "out/", "ASWAP"}, {}, 40,
		      "ASWAP failure! Pat Sysop does not have an alias set. DOOR.SYS NOT written\n",
		      rec("ASWAP failure! Pat Sysop does not have an alias set. DOOR.SYS NOT written\n")},
		     {"Synchronet's 31 lines and empty ones", "synchronet/a_gap_31line/DOOR.SYS", env,
		      {"5", "out/", "ASWAP"}, {}, 40,
		      "ASWAP failure! Night Owl does not have an alias set. DOOR.SYS NOT written\n",
		      rec("ASWAP failure! Night Owl does not have an alias set. DOOR.SYS NOT written\n")},
		     {"an alias", "mystic110/a_remote_unix/DOOR.SYS", env, {"5", "out/", "ASWAP"}, {}, 5,
		      "ASWAP performed on caller\n", ""},
	     })
		run_case(c);

	node n;
	put_sample(n, sample_of("mystic110/a_remote_unix/DOOR.SYS"));
	ASSERT_EQ(run_norvane(n, {"6", "out/", "ASWAP"}, "", env, true).code, 6);
	EXPECT_EQ(lines_of(n.get("out/DOOR.SYS"))[0], "Night Owl");
}

// The door number comes from NORVANE_DOOR, the name compared from line 10.
TEST(DoorSysAlone, LockAndOpenListsOfTheDoorNumberGiven)
{
	const char *enigma = "enigma/a_remote/node3/DOOR.SYS";
	const auto door = [](const char *number) {
		return std::map<std::string, std::string>{{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", number}};
	};
	const std::map<std::string, std::string> no_door = {{"NORVANE_INPUT", "DOOR.SYS"}};
	const std::map<std::string, std::string> lists = {
		{"LOCKDOOR.7", "JOHN DOE\r\n"}, {"LOCKDOOR.", "JOHN DOE\r\n"}, {"OPENDOOR.7", "JOHN DOE\r\n"},
		{"OPENDOOR.", "JOHN DOE\r\n"}};
	const std::string barred = "LOCK Processed - John Doe barred access to this door.\n";
	const std::string admitted = "OPEN Processed - John Doe permitted access to this door.\n";
	const std::string no_lock = "No door number - set NORVANE_DOOR to use LOCK\n";
	const std::string no_open = "No door number - set NORVANE_DOOR to use OPEN\n";
	for (const case_row &c : std::vector<case_row>{
		     {"LOCK, door 7, the caller listed", enigma, door("7"), {"5", "out/", "LOCK"},
		      {{"LOCKDOOR.7", "john doe\r\n"}}, 90, barred, rec(barred)},
		     {"LOCK, door 12 with blanks", enigma, door(" 1 2 "), {"5", "out/", "LOCK"},
		      {{"LOCKDOOR.12", "JOHN\r\n"}}, 90, barred, rec(barred)},
		     {"LOCK passed, OPEN admits, door 007", enigma, door("007"), {"5", "out/", "LOCK", "OPEN"},
		      {{"LOCKDOOR.007", "JANE DOE\r\n"}, {"OPENDOOR.007", "SOMEONE\r\nJOHN DOE\r\n"}}, 5,
		      "LOCK processed - caller name not found in LOCK table - passed\n" + admitted,
		      rec(admitted)},
		     {"OPEN, the caller not listed", enigma, door("7"), {"5", "out/", "OPEN"},
		      {{"OPENDOOR.7", "PAT SYSOP\r\n"}}, 100,
		      "OPEN processed - caller name not found in OPEN table - rejected\n", ""},
		     {"LOCK, NORVANE_DOOR unset", enigma, no_door, {"5", "out/", "LOCK"}, lists, 255, no_lock,
		      rec(no_lock)},
		     {"LOCK, NORVANE_DOOR blanks only", enigma, door("   "), {"0", "out/", "LOCK"}, lists, 255, no_lock,
		      rec(no_lock)},
		     {"OPEN, NORVANE_DOOR unset", enigma, no_door, {"5", "out/", "OPEN"}, lists, 255, no_open,
		      rec(no_open)},
		     {"ASWAP done, then OPEN without a door number", enigma, no_door, {"5", "out/", "ASWAP", "OPEN"},
		      lists, 255, "ASWAP performed on caller\n" + no_open, rec(no_open)},
	     })
		run_case(c);
}

// Read before the drop file is created: a bad one leaves an older drop file as it was.
void expect_refused_first(const std::map<std::string, std::string> &env, const std::string &message)
{
	SCOPED_TRACE(message);
	node n;
	put_sample(n, samples[0]);
	n.put("out/DOOR.SYS", "older\r\n");
	result r = run_norvane(n, {"5", "out/", "LOCK"}, "", env, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, message);
	EXPECT_EQ(log_of(n), rec(message));
	EXPECT_EQ(n.get("out/DOOR.SYS"), "older\r\n");
}

// NORVANE_INPUT is DOOR.SYS whole: no more, no less.
TEST(DoorSysAlone, SettingsThatAreNotKnownFailFirst)
{
	struct row {
		std::map<std::string, std::string> env;
		std::string message;
	};
	for (const row &c : std::vector<row>{
		     {{{"NORVANE_INPUT", "USERINFO.DAT"}}, "NORVANE_INPUT=USERINFO.DAT is not known - use DOOR.SYS, or leave it unset\n"},
		     {{{"NORVANE_INPUT", "DOORSYS"}, {"NORVANE_DOOR", "x"}},
		      "NORVANE_INPUT=DOORSYS is not known - use DOOR.SYS, or leave it unset\n"},
		     {{{"NORVANE_INPUT", "DOOR.SY"}}, "NORVANE_INPUT=DOOR.SY is not known - use DOOR.SYS, or leave it unset\n"},
		     {{{"NORVANE_INPUT", "DOOR.SYS2"}}, "NORVANE_INPUT=DOOR.SYS2 is not known - use DOOR.SYS, or leave it unset\n"},
		     {{{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "1234"}},
		      "NORVANE_DOOR=1234 is no door number - use 1 to 3 digits\n"},
		     {{{"NORVANE_INPUT", "door.sys"}, {"NORVANE_DOOR", "7a"}},
		      "NORVANE_DOOR=7a is no door number - use 1 to 3 digits\n"},
		     {{{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "-7"}},
		      "NORVANE_DOOR=-7 is no door number - use 1 to 3 digits\n"},
		     {{{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "door 7"}},
		      "NORVANE_DOOR=door 7 is no door number - use 1 to 3 digits\n"},
	     })
		expect_refused_first(c.env, c.message);
}

// A blank after the name, as a sysop's "export NORVANE_INPUT=DOOR.SYS " may leave.
TEST(DoorSysAlone, ATrailingBlankIsNotDoorSys)
{
	if (dos_bin())
		GTEST_SKIP() << "DOSBox's SET drops a trailing blank, so NORVANE.COM gets DOOR.SYS alone";
	expect_refused_first({{"NORVANE_INPUT", "DOOR.SYS "}},
			     "NORVANE_INPUT=DOOR.SYS  is not known - use DOOR.SYS, or leave it unset\n");
}

// PCBOARD.SYS's graphics byte: line 20 as the ANSI flag takes it, whatever
// line 39 says, which most packages write as N for a colour caller; 7 data
// bits give 7 as ever.
TEST(DoorSysAlone, PcboardSysGraphicsFollowLine20)
{
	struct row {
		const char *grmode, *parity, *ansi_ok;
		char byte;
	};
	const sample &mystic = sample_of("mystic110/a_remote_unix/DOOR.SYS");
	const std::string dsys = read_file(bbs + mystic.file);
	for (const row &r : {row{"GR", "8", "N", 'Y'}, row{"gr", "8", "", 'Y'}, row{"NG", "8", "Y", 'N'},
			     row{"", "8", "Y", 'N'}, row{"GR", "7", "N", '7'}, row{"NG", "7", "Y", '7'}}) {
		SCOPED_TRACE(std::string(r.grmode) + "/" + r.parity + "/" + r.ansi_ok);
		std::vector<std::string> lines;
		for (int k = 1; k <= 52; k++)
			lines.push_back(line_of(dsys, k));
		lines[2] = r.parity;
		lines[19] = r.grmode;
		lines[38] = r.ansi_ok;
		node n;
		put_sample(n, mystic);
		n.put("DOOR.SYS", crlf(lines));
		ASSERT_EQ(run_norvane(n, {"4", "out/"}, "", alone, true).code, 4);
		std::string p = n.get("out/" + on_disk("PCBOARD.SYS"));
		ASSERT_EQ(p.size(), 128u);
		EXPECT_EQ(p[11], r.byte);
	}
}

// WWIV 5 writes the years from 2000 on as 1YY: every date line of that form
// reaches each format that carries it as MM/DD/YY, here only; any other
// text on a date line passes as it was.
TEST(DoorSysAlone, WwivYearsFrom2000AsTwoDigits)
{
	const sample &wwiv = sample_of("wwiv5/d_live_telnet/door.sys");
	std::vector<std::string> dsys;
	for (int k = 1; k <= 52; k++)
		dsys.push_back(line_of(read_file(bbs + wwiv.file), k));
	dsys[16] = "12/31/126";	// the last call
	dsys[24] = "01/01/100";	// expiry
	dsys[31] = "07/04/101";	// birthday
	dsys[42] = "12/24/126";	// the last new-files scan
	// Where each format carries them, by line: as written, and here.
	const struct {
		int format;
		std::vector<std::pair<std::size_t, std::string>> lines;
	} carried[] = {
		{0, {{21, "12/24/26"}, {30, "07/04/01"}}},
		{2, {{8, "12/31/26"}}},
		{3, {{17, "12/31/26"}, {25, "01/01/00"}, {32, "07/04/01"}}},
		{5, {{17, "12/31/26"}, {25, "01/01/00"}, {32, "07/04/01"}, {43, "12/24/26"}}},
	};
	for (const auto &c : carried) {
		SCOPED_TRACE(c.format);
		node n, wc;
		put_sample(n, wwiv);
		n.put(base_name(wwiv.file), crlf(dsys));
		ASSERT_EQ(run_norvane(n, {std::to_string(c.format), "out/"}, "", alone, true).code, c.format);
		wc.dsys = dsys;
		ASSERT_EQ(run_norvane(wc, {std::to_string(c.format), "out/"}).code, c.format);
		std::vector<std::string> got = lines_of(n.get("out/" + on_disk(bbsdrops[c.format]))),
					 as_written = lines_of(wc.get(std::string("out/") + bbsdrops[c.format]));
		for (const auto &[line, text] : c.lines) {
			ASSERT_LE(line, got.size());
			EXPECT_EQ(got[line - 1], text) << "line " << line;
			EXPECT_EQ(as_written[line - 1].size(), 9u) << "line " << line;
		}
	}
	for (const char *other : {"07/04/99", "07/04/201", "07/04/1010", "7/04/101", "07-04-101", "07/04/10a", "0a/04/101",
				  "07/04/101 "}) {
		SCOPED_TRACE(other);
		dsys[31] = other;
		node n;
		put_sample(n, wwiv);
		n.put(base_name(wwiv.file), crlf(dsys));
		ASSERT_EQ(run_norvane(n, {"5", "out/"}, "", alone, true).code, 5);
		EXPECT_EQ(lines_of(n.get("out/" + on_disk("DOOR.SYS")))[31], other);
	}
}

// The setting in any case; unset or empty, every run is what it was, and
// NORVANE_DOOR counts for nothing.
TEST(DoorSysAlone, TheSettingInAnyCaseOrNotAtAll)
{
	const sample &mystic = sample_of("mystic110/a_remote_unix/DOOR.SYS");
	for (const char *value : {"DOOR.SYS", "door.sys", "Door.Sys"}) {
		SCOPED_TRACE(value);
		node n;
		put_sample(n, mystic);
		result r = run_norvane(n, {"6", "out/"}, "", {{"NORVANE_INPUT", value}}, true);
		EXPECT_EQ(r.code, 6);
		EXPECT_EQ(r.out, sign_on_alone("out/DOOR.SYS"));
		EXPECT_EQ(n.get("out/DOOR.SYS"), "John Doe\r\n1\r\n38400\r\n45\r\nG\r\nS\r\n");
	}

	struct row {
		const char *name;
		std::map<std::string, std::string> env;
		std::vector<std::string> args;
		int code;
		std::string console;	// after the sign-on
	};
	for (const row &c : std::vector<row>{
		     {"empty", {{"NORVANE_INPUT", ""}, {"NORVANE_DOOR", "9"}}, {"5", "out/"}, 5, ""},
		     {"unset, a bad NORVANE_DOOR", {{"NORVANE_DOOR", "abc"}}, {"5", "out/"}, 5, ""},
		     {"unset, LOCK by USERINFO.DAT's door", {{"NORVANE_DOOR", "9"}}, {"5", "out/", "LOCK"}, 90,
		      "LOCK Processed - JOHN DOE barred access to this door.\n"},
	     }) {
		SCOPED_TRACE(c.name);
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "JOHN DOE\r\n");
		result r = run_norvane(n, c.args, "", c.env, true);
		EXPECT_EQ(r.code, c.code);
		EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + c.console);
		if (c.code == 5) {
			EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(n.dsys));
		}
	}

	// COM0 without its colon stays what it is where USERINFO.DAT is read.
	node n;
	n.dsys[0] = "COM0";
	result r = run_norvane(n, {"0", "out/"});
	EXPECT_EQ(r.code, 0);
	EXPECT_EQ(lines_of(n.get("out/CALLINFO.BBS"))[27], "REMOTE");
}

// No USERINFO.DAT is looked for: one that is there, of another caller and
// another door, changes nothing. Both runs at the same minute's start, so
// the call time worked out from the clock is the same in both.
TEST(DoorSysAlone, UserinfoDatIsNotRead)
{
	if (std::string why = clock_unsettable(); !why.empty())
		GTEST_SKIP() << why;
	const std::int64_t at = 1798123200;	// 2026-12-24 14:40:00 UTC
	const sample &s = sample_of("wwiv5/a_remote_telnet/door.sys");
	node plain, other;
	put_sample(plain, s);
	put_sample(other, s);
	other.put("USERINFO.DAT", crlf({"SOMEONE ELSE", "2400", "8", "N", "N", "01:00 01-01-27", "01:05 01-01-27",
					"5", "", "1", "MAIN", "X", "0", "9", "Other Alias", "N", "0", "0"}));
	other.put("LOCKDOOR.9", "SOMEONE\r\n");
	for (const char *format : {"2", "5"}) {
		SCOPED_TRACE(format);
		result want = run_at(plain, at, {format, "out/", "LOCK"}, alone);
		result got = run_at(other, at, {format, "out/", "LOCK"}, alone);
		EXPECT_EQ(got.code, want.code);
		EXPECT_EQ(got.out, want.out);
		std::string drop = format == std::string("2") ? "out/CHAIN.TXT" : "out/DOOR.SYS";
		EXPECT_EQ(other.get(drop), plain.get(drop));
		EXPECT_EQ(lines_of(other.get(drop))[format == std::string("2") ? 1 : 35], "NIGHT OWL");
	}
}

TEST(DoorSysAlone, MissingFilesFailAsEver)
{
	struct row {
		const char *missing;
		std::string message;
	};
	for (const row &c : {row{"door.sys", "Cannot find DOOR.SYS in current directory\n"},
			     row{"NORVANE.CFG", "Cannot find NORVANE.CFG in DOS path\n"}}) {
		SCOPED_TRACE(c.missing);
		node n;
		put_sample(n, sample_of("wwiv5/b_local_wfc/door.sys"));
		n.put("USERINFO.DAT", crlf(n.udat));
		n.remove(c.missing);
		result r = run_norvane(n, {"5", "out/"}, "", alone, true);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, sign_on_alone("out/DOOR.SYS") + c.message);
		EXPECT_EQ(log_of(n), rec(c.message));
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
}

} // namespace
