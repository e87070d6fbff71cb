// DOOR32.SYS (format 8) and BBSDEV.DRP (format 9) end to end: every
// package's DOOR.SYS and the Wildcat! example node with every connection
// and both character sets; the lines at their edges; the settings; the
// lines that cannot be written; the guards and an older drop file.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bbs_samples.h"
#include "bbsdev.h"
#include "e2e.h"
#include "scripts.h"

namespace {

const std::string example = NORVANE_SOURCE "/examples/node1/";

// One caller's files and what is true of the caller.
struct caller {
	std::string label;
	std::string file;	// DOOR.SYS, under tests/bbs or the example node
	bool wildcat;		// DOOR.SYS and USERINFO.DAT; otherwise DOOR.SYS alone
	std::string name, alias, node, user;
	int minutes;
	char port;		// '0': at the local console
};

void PrintTo(const caller &c, std::ostream *os)
{
	*os << c.label;
}

std::vector<caller> callers()
{
	std::vector<caller> v;
	for (const sample &s : samples)
		v.push_back({s.file, bbs + s.file, false, s.name, s.alias, s.node, s.user, s.minutes, s.port});
	v.push_back({"example node", example + "DOOR.SYS", true, "JOHN DOE", "Night Owl", "1", "42", 45, '1'});
	return v;
}

// Line k (from 1) of a text file of CR LF or LF ends replaced, its end kept.
std::string with_line(const std::string &text, int k, const std::string &content)
{
	std::size_t at = 0;
	for (int i = 1; i < k; i++)
		at = text.find('\n', at) + 1;
	std::size_t end = text.find('\n', at);
	if (end > at && text[end - 1] == '\r')
		end--;
	return text.substr(0, at) + content + text.substr(end);
}

// IBM437 letters, and the same in UTF-8.
const std::string accented_name = "Zo\x89 \xa5\xa3\xa4" "ez", accented_name8 = "Zo\xc3\xab \xc3\x91\xc3\xba\xc3\xb1" "ez";
const std::string accented_alias = "\x8fngstr\x94m", accented_alias8 = "\xc3\x85ngstr\xc3\xb6m";

// A node with the caller's files; `accented` gives the caller the IBM437
// name and alias above (the alias only to a caller who has one).
void put_caller(node &n, caller &c, bool accented)
{
	std::string dsys = read_file(c.file);
	std::string udat = read_file(example + "USERINFO.DAT");
	if (accented) {
		dsys = with_line(dsys, 10, accented_name);
		c.name = accented_name;
		if (!c.alias.empty()) {
			c.alias = accented_alias;
			if (c.wildcat)
				udat = with_line(udat, 15, accented_alias);
			else
				dsys = with_line(dsys, 36, accented_alias);
		}
	}
	if (c.wildcat) {
		n.put("DOOR.SYS", dsys);
		n.put("USERINFO.DAT", udat);
		n.put("NORVANE.CFG", read_file(example + "NORVANE.CFG"));
	} else {
		n.put(base_name(c.file), dsys);
		n.put("NORVANE.CFG", crlf(n.cfg));
	}
}

// What the door is told of the connection, as NORVANE_COMM or, unset, the
// port gives it, in each format's form.
struct link_lines {
	std::string type, handle;	// DOOR32.SYS lines 1 and 2
	std::string kind, param;	// BBSDEV.DRP lines 2 and 3
	bool serial;
};

link_lines link_of(const char *comm, char port)
{
	std::string c = comm ? comm : port == '0' ? "local" : std::string("serial:") + port;
	if (c == "local" || c == "stdio")
		return {"0", "0", c, "", false};
	if (c == "socket:0007")
		return {"2", "7", "socket", "7", false};
	return {"1", c.substr(c.find(':') + 1), "", "", true};
}

struct connection {
	const char *comm, *encoding;	// NORVANE_COMM, NORVANE_ENCODING; null: unset
};

const connection connections[] = {
	{nullptr, nullptr}, {"local", nullptr}, {"stdio", "UTF-8"}, {"socket:0007", "ibm437"}, {"serial:3", "utf-8"},
};

std::map<std::string, std::string> env_of(const caller &c, const connection &k)
{
	std::map<std::string, std::string> env;
	if (!c.wildcat)
		env = alone;
	if (k.comm)
		env["NORVANE_COMM"] = k.comm;
	if (k.encoding)
		env["NORVANE_ENCODING"] = k.encoding;
	return env;
}

bool utf8_set(const connection &k)
{
	return k.encoding && std::toupper(static_cast<unsigned char>(k.encoding[0])) == 'U';
}

std::string signs_on(const caller &c, const std::string &drop)
{
	return c.wildcat ? sign_on(drop) : sign_on_alone(drop);
}

std::string software(const caller &c)
{
	return c.wildcat ? "Wildcat!" : "Norvane 2.01";
}

std::string rec(std::string text)
{
	text.pop_back();
	return "\r\n<time>\r\n" + text + "\r\n";
}

std::string door32_of(const caller &c, const link_lines &l, const std::string &dsys)
{
	std::string rate = c.port == '0' ? "0" : line_of(dsys, 2);
	return crlf({l.type, l.handle, rate, software(c), c.user, c.name, c.alias.empty() ? c.name : c.alias,
		     line_of(dsys, 15), std::to_string(c.minutes), "1", c.node});
}

// BBSDEV.DRP as a strict door reads it, and the logoff time within the
// run's seconds (two more either side: DOSBox sets its clock as it starts).
void expect_bbsdev(const std::string &bytes, const std::vector<std::string> &want, std::time_t before,
		   std::time_t after, int minutes)
{
	bbsdev_file f = read_bbsdev(bytes, before - 2);
	ASSERT_EQ(f.refused, "") << bytes;
	std::vector<std::string> got = f.lines;
	got[10] = "<logoff>";
	EXPECT_EQ(got, want);
	EXPECT_GE(f.logoff, before - 2 + minutes * 60);
	EXPECT_LE(f.logoff, after + 2 + minutes * 60);
}

using lines = std::map<int, std::string>;	// line number (from 1) to its text

void apply(std::vector<std::string> &v, const lines &changes)
{
	for (const auto &[k, text] : changes)
		v.at(static_cast<std::size_t>(k - 1)) = text;
}

// The reader the tests hold BBSDEV.DRP to refuses what a strict door refuses.
TEST(Formats8And9, TheStrictReaderRefusesWhatADoorRefuses)
{
	const std::vector<std::string> good = {"1.0", "socket", "5", "Night Owl", "42", "80", "24", "Y", "N", "",
					       "2038-01-19T03:59:08Z", "IBM437", "en-US", "Wildcat!", "Moonlit Harbor BBS",
					       "Pat Sysop", "50", "1", "N"};
	const std::int64_t now = 2147483648;	// 2038-01-19T03:14:08Z
	bbsdev_file f = read_bbsdev(crlf(good), now);
	EXPECT_EQ(f.refused, "");
	EXPECT_EQ(f.logoff, now + 45 * 60);
	EXPECT_EQ(read_bbsdev(crlf(good), now + 45 * 60).refused, "");
	struct {
		const char *name;
		lines change;
		std::string bytes;	// in place of the file, when set
	} rows[] = {
		{"a byte-order mark", {}, "\xef\xbb\xbf" + crlf(good)},
		{"18 lines", {}, crlf(std::vector<std::string>(good.begin(), good.end() - 1))},
		{"LF alone", {}, std::string(crlf(good)).erase(3, 1)},
		{"no line end at the end", {}, crlf(good).substr(0, crlf(good).size() - 2)},
		{"an unknown connection", {{2, "telnet"}}, ""},
		{"a socket without its number", {{3, ""}}, ""},
		{"a number for stdio", {{2, "stdio"}}, ""},
		{"an empty alias", {{4, ""}}, ""},
		{"an alias not trimmed", {{4, "Night Owl "}}, ""},
		{"an empty key", {{5, ""}}, ""},
		{"a control character", {{4, "Night\tOwl"}}, ""},
		{"a C1 control", {{4, "Night\xc2\x85Owl"}}, ""},
		{"no UTF-8", {{4, "Night \x8f"}}, ""},
		{"screen height 0", {{7, "0"}}, ""},
		{"ANSI as 1", {{8, "1"}}, ""},
		{"a logoff time already past", {{11, "2038-01-19T03:14:07Z"}}, ""},
		{"a logoff time in local form", {{11, "2038-01-19 03:59:08"}}, ""},
		{"no such day", {{11, "2038-02-30T03:59:08Z"}}, ""},
		{"an empty BBS name", {{15, ""}}, ""},
		{"an empty sysop", {{16, ""}}, ""},
		{"a negative level", {{17, "-5"}}, ""},
		{"a language of another form", {{13, "en_US"}}, ""},
	};
	for (const auto &r : rows) {
		std::vector<std::string> l = good;
		apply(l, r.change);
		EXPECT_NE(read_bbsdev(r.bytes.empty() ? crlf(l) : r.bytes, now).refused, "") << r.name;
	}
}

class EveryCaller : public testing::TestWithParam<caller> {};

// With every connection, DOOR32.SYS byte for byte and BBSDEV.DRP as the
// strict reader takes it; a serial port writes no BBSDEV.DRP. Then the
// caller named in IBM437 letters: kept as they are in DOOR32.SYS, in UTF-8
// in BBSDEV.DRP, and refused where the texts are said to be UTF-8.
TEST_P(EveryCaller, EveryConnectionAndCharacterSet)
{
	for (const connection &k : connections) {
		SCOPED_TRACE(std::string("NORVANE_COMM=") + (k.comm ? k.comm : "(unset)") +
			     " NORVANE_ENCODING=" + (k.encoding ? k.encoding : "(unset)"));
		caller c = GetParam();
		const std::string dsys = read_file(c.file);
		ASSERT_FALSE(dsys.empty()) << c.file;
		const link_lines l = link_of(k.comm, c.port);

		node n8;
		put_caller(n8, c, false);
		result r = run_norvane(n8, {"8", "out/"}, "", env_of(c, k), true);
		ASSERT_EQ(r.code, 8) << r.out;
		EXPECT_EQ(r.out, signs_on(c, "out/DOOR32.SYS"));
		EXPECT_EQ(n8.list(), std::vector<std::string>{on_disk("DOOR32.SYS")});
		EXPECT_EQ(n8.get("out/" + on_disk("DOOR32.SYS")), door32_of(c, l, dsys));
		EXPECT_EQ(n8.get("NORVANE.LOG"), "");

		node n9;
		put_caller(n9, c, false);
		std::time_t before = std::time(nullptr);
		r = run_norvane(n9, {"9", "out/"}, "", env_of(c, k), true);
		std::time_t after = std::time(nullptr);
		if (l.serial) {
			const std::string why = "Cannot write BBSDEV.DRP: a serial port has no BBSDEV.DRP form - "
						"set NORVANE_COMM to local, stdio or socket:N\n";
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(r.out, signs_on(c, "out/BBSDEV.DRP") + why);
			EXPECT_EQ(log_of(n9), rec(why));
			EXPECT_EQ(n9.list(), std::vector<std::string>{});
			continue;
		}
		ASSERT_EQ(r.code, 9) << r.out;
		EXPECT_EQ(r.out, signs_on(c, "out/BBSDEV.DRP"));
		EXPECT_EQ(n9.list(), std::vector<std::string>{on_disk("BBSDEV.DRP")});
		expect_bbsdev(n9.get("out/" + on_disk("BBSDEV.DRP")),
			      {"1.0", l.kind, l.param, c.alias.empty() ? c.name : c.alias, c.user, "80", line_of(dsys, 21),
			       "Y", "N", "", "<logoff>", utf8_set(k) ? "UTF-8" : "IBM437", "en-US", software(c),
			       "Moonlit Harbor BBS", "Pat Sysop", line_of(dsys, 15), c.node, "N"},
			      before, after, c.minutes);
		EXPECT_EQ(n9.get("NORVANE.LOG"), "");
	}

	caller c = GetParam();
	node n8;
	put_caller(n8, c, true);
	const std::string dsys = c.wildcat ? n8.get("DOOR.SYS") : n8.get(base_name(c.file));
	ASSERT_EQ(run_norvane(n8, {"8", "out/"}, "", env_of(c, {nullptr, "UTF-8"}), true).code, 8);
	EXPECT_EQ(n8.get("out/" + on_disk("DOOR32.SYS")), door32_of(c, link_of(nullptr, c.port), dsys));

	const std::map<std::string, std::string> stdio = env_of(c, {"stdio", nullptr});
	node n9;
	put_caller(n9, c, true);
	ASSERT_EQ(run_norvane(n9, {"9", "out/"}, "", stdio, true).code, 9);
	bbsdev_file f = read_bbsdev(n9.get("out/" + on_disk("BBSDEV.DRP")), 0);
	ASSERT_EQ(f.refused, "");
	EXPECT_EQ(f.lines[3], c.alias.empty() ? accented_name8 : accented_alias8);

	node u9;
	put_caller(u9, c, true);
	result r = run_norvane(u9, {"9", "out/"}, "", env_of(c, {"stdio", "UTF-8"}), true);
	const std::string why = "Cannot write BBSDEV.DRP: line 4, the alias, is not UTF-8 - set NORVANE_ENCODING=IBM437\n";
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, signs_on(c, "out/BBSDEV.DRP") + why);
	EXPECT_EQ(u9.list(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Formats8And9, EveryCaller, testing::ValuesIn(callers()),
			 [](const testing::TestParamInfo<caller> &p) { return test_name(p.param.label); });

// The base caller (JOHN DOE, alias Night Owl, COM1:, 45 minutes) on socket 5.
const std::map<std::string, std::string> socket5 = {{"NORVANE_COMM", "socket:5"}};

std::vector<std::string> base_door32()
{
	return {"2", "5", "14400", "Wildcat!", "42", "JOHN DOE", "Night Owl", "50", "45", "1", "1"};
}

std::vector<std::string> base_bbsdev()
{
	return {"1.0", "socket", "5", "Night Owl", "42", "80", "24", "Y", "N", "", "<logoff>", "IBM437", "en-US",
		"Wildcat!", "Moonlit Harbor BBS", "Pat Sysop", "50", "1", "N"};
}

struct edge {
	const char *name;
	lines dsys, udat, cfg;
	std::map<std::string, std::string> env;	// more than socket5, or in its place
	std::vector<std::string> words;		// option words
	lines door32, bbsdev;			// the lines that differ from the base caller's
	int minutes = 45;			// after which BBSDEV.DRP's caller must be off
	bool serial = false;			// a serial port: no BBSDEV.DRP
};

// 78 letters and an é: a UTF-8 alias that its 79-byte member cuts in the é.
const std::string long_alias = std::string(78, 'x') + "\xc3\xa9";

const edge edges[] = {
	{"RIP", {{20, "RIP"}}, {}, {}, {}, {}, {{10, "3"}}, {{9, "Y"}}},
	{"RIP in lower case", {{20, "rip"}}, {}, {}, {}, {}, {{10, "3"}}, {{9, "Y"}}},
	{"no ANSI", {}, {{4, "N"}}, {}, {}, {}, {{10, "0"}}, {{8, "N"}}},
	{"ANSI from USERINFO.DAT, not DOOR.SYS", {{20, "NG"}, {39, "N"}}, {}, {}, {}, {}, {}, {}},
	{"a local caller, NORVANE_COMM unset", {{1, "COM0:"}}, {}, {}, {{"NORVANE_COMM", ""}}, {},
	 {{1, "0"}, {2, "0"}, {3, "0"}}, {{2, "local"}, {3, ""}}},
	{"a local caller keeps NORVANE_COMM's socket", {{1, "COM0:"}}, {}, {}, {}, {}, {{3, "0"}}, {}},
	{"a stdio caller keeps the rate", {}, {}, {}, {{"NORVANE_COMM", "STDIO"}}, {}, {{1, "0"}, {2, "0"}},
	 {{2, "stdio"}, {3, ""}}},
	{"COM10, NORVANE_COMM unset", {{1, "COM10:"}}, {}, {}, {{"NORVANE_COMM", ""}}, {}, {{1, "1"}, {2, "10"}}, {}, 45,
	 true},
	{"a port line that names no port", {{1, "LOCAL"}}, {}, {}, {{"NORVANE_COMM", ""}}, {}, {{1, "0"}, {2, "0"}},
	 {{2, "local"}, {3, ""}}},
	{"a socket number past 32767", {}, {}, {}, {{"NORVANE_COMM", "socket:999999999"}}, {}, {{2, "999999999"}},
	 {{3, "999999999"}}},
	{"a connect rate past 16 bits", {{2, "115200"}}, {}, {}, {}, {}, {{3, "115200"}}, {}},
	{"a record number with zeros and blanks", {{26, " 0042"}}, {}, {}, {}, {}, {{5, "42"}}, {{5, "0042"}}},
	{"a negative level and node", {{4, "-1"}, {15, "-5"}}, {}, {}, {}, {}, {{8, "-5"}, {11, "-1"}},
	 {{17, "0"}, {18, "0"}}},
	{"no alias: the name", {}, {{15, ""}}, {}, {}, {}, {{7, "JOHN DOE"}}, {{4, "JOHN DOE"}}},
	{"an alias of blanks: the name", {}, {{15, " \t "}}, {}, {}, {}, {{7, "JOHN DOE"}}, {{4, "JOHN DOE"}}},
	{"ASWAP and TLIMIT", {}, {}, {}, {}, {"ASWAP", "TLIMIT", "30"}, {{6, "Night Owl"}, {9, "30"}}, {}, 30},
	{"NORVANE_BBSID", {}, {}, {}, {{"NORVANE_BBSID", "WWIV 5"}}, {}, {{4, "WWIV 5"}}, {{14, "WWIV 5"}}},
	{"an empty NORVANE_BBSID", {}, {}, {}, {{"NORVANE_BBSID", ""}}, {}, {}, {}},
	{"screen height 0", {{21, "0"}}, {}, {}, {}, {}, {}, {{7, "24"}}},
	{"screen height 65535", {{21, "65535"}}, {}, {}, {}, {}, {}, {{7, "65535"}}},
	{"screen height 65536", {{21, "65536"}}, {}, {}, {}, {}, {}, {{7, "24"}}},
	{"screen height of words", {{21, "25 lines"}}, {}, {}, {}, {}, {}, {{7, "25"}}},
	{"screen height -5", {{21, "-5"}}, {}, {}, {}, {}, {}, {{7, "24"}}},
	{"no minutes left", {{19, "0"}}, {}, {}, {}, {}, {{9, "0"}}, {}, 0},
	{"minutes below 0", {{19, "-5"}}, {}, {}, {}, {}, {{9, "-5"}}, {}, 0},
	{"LANG", {}, {}, {}, {{"LANG", "de_DE.UTF-8"}}, {}, {}, {{13, "de-DE"}}},
	{"LANG of another form", {}, {}, {}, {{"LANG", "C.UTF-8"}}, {}, {}, {}},
	{"control characters and blanks in the texts", {{26, "42\t"}}, {{15, "\tNight\x1bOwl "}},
	 {{1, " Moonlit\tHarbor BBS"}, {2, ""}}, {}, {}, {{5, "42"}, {7, "\tNight\x1bOwl "}},
	 {{4, "Night Owl"}, {15, "Moonlit Harbor BBS"}, {16, "Sysop"}}},
	{"IBM437 texts", {}, {{15, "Night \x82t\x82"}}, {{1, "Caf\x82 BBS"}, {3, "Gr\x81n"}}, {}, {},
	 {{7, "Night \x82t\x82"}}, {{4, "Night \xc3\xa9t\xc3\xa9"}, {15, "Caf\xc3\xa9 BBS"}, {16, "Pat Gr\xc3\xbcn"}}},
	{"UTF-8 texts", {}, {{15, "Night \xc3\xa9t\xc3\xa9"}}, {{1, "\xe2\x98\xbe Harbor"}}, {{"NORVANE_ENCODING", "UTF-8"}}, {},
	 {{7, "Night \xc3\xa9t\xc3\xa9"}}, {{4, "Night \xc3\xa9t\xc3\xa9"}, {12, "UTF-8"}, {15, "\xe2\x98\xbe Harbor"}}},
	{"a C1 control in UTF-8", {}, {{15, "Night\xc2\x85Owl"}}, {}, {{"NORVANE_ENCODING", "UTF-8"}}, {},
	 {{7, "Night\xc2\x85Owl"}}, {{4, "Night Owl"}, {12, "UTF-8"}}},
	{"a UTF-8 alias its member cuts", {}, {{15, long_alias}}, {}, {{"NORVANE_ENCODING", "UTF-8"}}, {},
	 {{7, long_alias.substr(0, 79)}}, {{4, std::string(78, 'x')}, {12, "UTF-8"}}},
};

// Each format's lines from the base caller with one thing changed.
TEST(Formats8And9, LinesAtTheirEdges)
{
	for (const edge &e : edges) {
		SCOPED_TRACE(e.name);
		std::map<std::string, std::string> env = socket5;
		for (const auto &[k, v] : e.env)
			env[k] = v;
		if (dos_bin() && env.count("LANG"))
			env["DOSBOX_SET_FIRST"] = "LANG";	// a DOS program gets NORVANE_* alone otherwise
		std::vector<std::string> args = {"8", "out/"};
		args.insert(args.end(), e.words.begin(), e.words.end());

		node n;
		apply(n.dsys, e.dsys);
		apply(n.udat, e.udat);
		apply(n.cfg, e.cfg);
		result r = run_norvane(n, args, "", env);
		ASSERT_EQ(r.code, 8) << r.out;
		std::vector<std::string> want = base_door32();
		apply(want, e.door32);
		EXPECT_EQ(n.get("out/" + on_disk("DOOR32.SYS")), crlf(want));

		args[0] = "9";
		n.remove("out/" + on_disk("DOOR32.SYS"));
		std::time_t before = std::time(nullptr);
		r = run_norvane(n, args, "", env);
		std::time_t after = std::time(nullptr);
		if (e.serial) {
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(n.list(), std::vector<std::string>{});
			continue;
		}
		ASSERT_EQ(r.code, 9) << r.out;
		want = base_bbsdev();
		apply(want, e.bbsdev);
		expect_bbsdev(n.get("out/" + on_disk("BBSDEV.DRP")), want, before, after, e.minutes);
	}
}

struct refusal {
	const char *name;
	lines dsys, udat, cfg;
	std::map<std::string, std::string> env;
	std::vector<std::string> words;
	int code;
	std::string message;	// after the sign-on
};

// A line BBSDEV.DRP cannot be written without, found when the writer runs,
// after every guard: the older drop file is gone and no new one is left.
TEST(Formats8And9, LinesThatCannotBeWritten)
{
	const std::string head = "Cannot write BBSDEV.DRP: ";
	const std::string serial = head + "a serial port has no BBSDEV.DRP form - set NORVANE_COMM to local, stdio or socket:N\n";
	const std::string alias = head + "line 4, the alias, would be empty - DOOR.SYS line 10 holds none\n";
	const std::string key = head + "line 5, the caller's key, would be empty - DOOR.SYS line 26 holds none\n";
	const std::string bbs_name = head + "line 15, the BBS's name, would be empty - NORVANE.CFG line 1 holds none\n";
	const std::string sysop = head + "line 16, the sysop's name, would be empty - NORVANE.CFG lines 2 and 3 hold none\n";
	const auto not_utf8 = [&](const std::string &line) {
		return head + line + ", is not UTF-8 - set NORVANE_ENCODING=IBM437\n";
	};
	const std::map<std::string, std::string> utf8 = {{"NORVANE_COMM", "socket:5"}, {"NORVANE_ENCODING", "UTF-8"}};
	for (const refusal &c : std::vector<refusal>{
		     {"COM1, NORVANE_COMM unset", {}, {}, {}, {}, {}, 255, serial},
		     {"NORVANE_COMM serial", {}, {}, {}, {{"NORVANE_COMM", "serial:4"}}, {}, 255, serial},
		     {"the serial port first", {{10, ""}}, {{15, ""}}, {{1, ""}}, {{"NORVANE_COMM", "Serial:4"}}, {}, 255, serial},
		     {"no name and no alias", {{10, ""}}, {{15, ""}}, {}, socket5, {}, 255, alias},
		     {"a name and an alias of blanks", {{10, "  "}}, {{15, "\t"}}, {}, socket5, {}, 255, alias},
		     {"no record number", {{26, ""}}, {}, {}, socket5, {}, 255, key},
		     {"a record number of blanks", {{26, " \t "}}, {}, {}, socket5, {}, 255, key},
		     {"no BBS name", {}, {}, {{1, ""}}, socket5, {}, 255, bbs_name},
		     {"no sysop", {}, {}, {{2, ""}, {3, " "}}, socket5, {}, 255, sysop},
		     {"the alias before the BBS name", {{10, ""}}, {{15, ""}}, {{1, ""}}, socket5, {}, 255, alias},
		     {"an alias in IBM437", {}, {{15, "\x8fngstr\x94m"}}, {}, utf8, {}, 255, not_utf8("line 4, the alias")},
		     {"no alias, a name in IBM437", {{10, "Zo\x89"}}, {{15, ""}}, {}, utf8, {}, 255,
		      not_utf8("line 4, the alias")},
		     {"a record number in IBM437", {{26, "4\xff"}}, {}, {}, utf8, {}, 255, not_utf8("line 5, the caller's key")},
		     {"a BBS name in IBM437", {}, {}, {{1, "Caf\x82"}}, utf8, {}, 255, not_utf8("line 15, the BBS's name")},
		     {"a sysop in IBM437", {}, {}, {{3, "Gr\x81n"}}, utf8, {}, 255, not_utf8("line 16, the sysop's name")},
		     {"not UTF-8 before empty", {{26, ""}}, {{15, "\x8f"}}, {}, utf8, {}, 255, not_utf8("line 4, the alias")},
		     {"a guard's refusal first", {{10, ""}}, {{15, ""}}, {}, socket5, {"SLIMIT", "100"}, 50,
		      "SLIMIT Processed -  is below minimum security level for door\n"},
	     }) {
		SCOPED_TRACE(c.name);
		node n;
		apply(n.dsys, c.dsys);
		apply(n.udat, c.udat);
		apply(n.cfg, c.cfg);
		n.put("out/BBSDEV.DRP", "last caller's\r\n");
		std::vector<std::string> args = {"9", "out/"};
		args.insert(args.end(), c.words.begin(), c.words.end());
		result r = run_norvane(n, args, "", c.env);
		EXPECT_EQ(r.code, c.code);
		EXPECT_EQ(r.out, sign_on("out/BBSDEV.DRP") + c.message);
		std::string logged = c.message;
		if (c.code == 50)
			logged.pop_back();	// the SLIMIT record ends without a line end
		EXPECT_EQ(log_of(n), c.code == 50 ? "\r\n<time>\r\n" + logged : rec(c.message));
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
}

// The three settings: read for formats 8 and 9 alone, in the order
// NORVANE_COMM, NORVANE_ENCODING, NORVANE_BBSID, right after the format
// number, so a bad one ends the run before the option words and before any
// drop file exists: an older one stays as it was.
TEST(Formats8And9, SettingsThatCannotBeUsedFailFirst)
{
	const std::string comm = "NORVANE_COMM=telnet is not known - use local, stdio, socket:N or serial:N\n";
	const std::string encoding = "NORVANE_ENCODING=latin1 is not known - use IBM437 or UTF-8\n";
	const auto bbsid = [](const std::string &v) {
		return "NORVANE_BBSID=" + v + " cannot be used - give it in 1 to 60 printable characters\n";
	};
	struct row {
		const char *name;
		std::map<std::string, std::string> env;
		std::vector<std::string> words;
		std::string message;
		// DOSBox's SET carries no control character; Wine turns a byte
		// past ASCII in the environment into its own code page's.
		bool dos = true, windows = true;
	};
	for (const row &c : std::vector<row>{
		     {"an unknown connection", {{"NORVANE_COMM", "telnet"}}, {}, comm},
		     {"a handle of ten digits", {{"NORVANE_COMM", "socket:1234567890"}}, {},
		      "NORVANE_COMM=socket:1234567890 is not known - use local, stdio, socket:N or serial:N\n"},
		     {"a control character", {{"NORVANE_COMM", "stdio\x01"}}, {},
		      "NORVANE_COMM=stdio\x01 is not known - use local, stdio, socket:N or serial:N\n", false},
		     {"an unknown character set", {{"NORVANE_ENCODING", "latin1"}}, {}, encoding},
		     {"61 characters", {{"NORVANE_BBSID", std::string(61, 'B')}}, {}, bbsid(std::string(61, 'B'))},
		     {"a character past ASCII", {{"NORVANE_BBSID", "ENiGMA\xab"}}, {}, bbsid("ENiGMA\xab"), true, false},
		     {"a tab", {{"NORVANE_BBSID", "WWIV\t5"}}, {}, bbsid("WWIV\t5"), false},
		     {"NORVANE_COMM before NORVANE_ENCODING",
		      {{"NORVANE_COMM", "telnet"}, {"NORVANE_ENCODING", "latin1"}, {"NORVANE_BBSID", std::string(61, 'B')}}, {},
		      comm},
		     {"NORVANE_ENCODING before NORVANE_BBSID",
		      {{"NORVANE_ENCODING", "latin1"}, {"NORVANE_BBSID", std::string(61, 'B')}}, {}, encoding},
		     {"before the option words", {{"NORVANE_COMM", "telnet"}}, {"TLIMIT", "x", "FOO"}, comm},
		     {"before NORVANE_INPUT", {{"NORVANE_COMM", "telnet"}, {"NORVANE_INPUT", "USERINFO.DAT"}}, {}, comm},
	     }) {
		if ((dos_bin() && !c.dos) || (windows_bin() && !c.windows))
			continue;
		for (const char *format : {"8", "9"}) {
			SCOPED_TRACE(std::string(c.name) + ", format " + format);
			node n;
			const std::string drop = format == std::string("8") ? "out/DOOR32.SYS" : "out/BBSDEV.DRP";
			n.put(drop, "last caller's\r\n");
			std::vector<std::string> args = {format, "out/"};
			args.insert(args.end(), c.words.begin(), c.words.end());
			result r = run_norvane(n, args, "", c.env);
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(r.out, c.message);
			EXPECT_EQ(log_of(n), rec(c.message));
			EXPECT_EQ(n.get(drop), "last caller's\r\n");
		}
	}

	// The other formats never read them; empty counts as unset.
	const std::map<std::string, std::string> bad = {
		{"NORVANE_COMM", "telnet"}, {"NORVANE_ENCODING", "latin1"}, {"NORVANE_BBSID", std::string(61, 'B')}};
	for (const char *format : {"0", "5", "7"}) {
		SCOPED_TRACE(format);
		node plain, set;
		result want = run_norvane(plain, {format, "out/"});
		result got = run_norvane(set, {format, "out/"}, "", bad);
		EXPECT_EQ(got.code, want.code);
		EXPECT_EQ(got.out, want.out);
		ASSERT_EQ(set.list(), plain.list());
		EXPECT_EQ(set.get("out/" + set.list()[0]), plain.get("out/" + plain.list()[0]));
		EXPECT_EQ(set.get("NORVANE.LOG"), "");
	}
	node n;
	result r = run_norvane(n, {"8", "out/"}, "", {{"NORVANE_COMM", ""}, {"NORVANE_ENCODING", ""}, {"NORVANE_BBSID", ""}});
	EXPECT_EQ(r.code, 8);
	EXPECT_EQ(n.get("out/" + on_disk("DOOR32.SYS")), crlf({"1", "1", "14400", "Wildcat!", "42", "JOHN DOE",
								"Night Owl", "50", "45", "1", "1"}));
}

// The largest caller a run can hold: every line longer than any member,
// every text of IBM437 letters that take three bytes of UTF-8, every guard
// word, LOCK and OPEN lists of long lines. NORVANE.COM's heap holds it in
// every format, BBSDEV.DRP's texts three times their size included.
TEST(Formats8And9, TheLargestCallerFitsInDosMemory)
{
	const std::string block(1500, '\xdb'), shade(1500, '\xb1');
	node n;
	for (std::string &l : n.dsys)
		l = block;
	n.dsys[0] = "COM0:";
	n.dsys[3] = "1";
	n.dsys[14] = "50";
	n.dsys[18] = "45";
	n.dsys[23] = "2";
	for (std::string &l : n.udat)
		l = shade;
	n.udat[13] = "7";
	n.cfg = {std::string(79, '\xc9'), std::string(79, '\xc9'), std::string(79, '\xc9')};
	std::string lock, open;
	for (int i = 0; i < 990; i++) {
		lock += std::string(1500, 'X') + "\r\n";
		open += std::string(1500, 'Y') + "\r\n";
	}
	n.put("LOCKDOOR.7", lock);
	n.put("OPENDOOR.7", open + shade.substr(0, 79) + "\r\n");
	const std::string bbs = "\xe2\x95\x94";	// U+2554, IBM437's 0xC9
	for (int f = 0; f <= 9; f++) {
		SCOPED_TRACE("format " + std::to_string(f));
		n.remove("NORVANE.LOG");
		result r = run_norvane(n, {std::to_string(f), "out/", "ASWAP", "TLIMIT", "30", "SLIMIT", "1", "CONFS",
					   "1", "2", "NODES", "1", "LOCK", "OPEN"},
				       "", socket5);
		EXPECT_EQ(r.code, f) << r.out;
		EXPECT_EQ(r.out.find("out of memory"), std::string::npos) << r.out;
	}
	std::time_t now = std::time(nullptr);
	bbsdev_file drop = read_bbsdev(n.get("out/" + on_disk("BBSDEV.DRP")), now);
	ASSERT_EQ(drop.refused, "");
	std::string name, first;
	for (int i = 0; i < 79; i++)
		name += "\xe2\x96\x92";	// U+2592, IBM437's 0xB1
	for (int i = 0; i < 79; i++)
		first += bbs;
	EXPECT_EQ(drop.lines[3], name);
	EXPECT_EQ(drop.lines[14], first);
	EXPECT_EQ(drop.lines[15], first + " " + first);
}

// As for every format: a refusal deletes an older drop file, a bad option
// word leaves it, a good run writes over it; lower-case names on request.
TEST(Formats8And9, GuardsAndAnOlderDropFile)
{
	struct row {
		const char *name;
		std::vector<std::string> words;
		bool no_alias;
		int code;		// 0: the format's own
		std::string message;	// after the sign-on; the drop file's name as %s
	};
	for (const char *format : {"8", "9"}) {
		const std::string name = format == std::string("8") ? "DOOR32.SYS" : "BBSDEV.DRP";
		for (const row &c : std::vector<row>{
			     {"a good run", {"LOCK", "SLIMIT", "10"}, false, 0,
			      "SLIMIT processed - Caller security level above minimum for door - passed\n"
			      "LOCK processed - caller name not found in LOCK table - passed\n"},
			     {"LOCK bars the caller", {"LOCK"}, false, 90, "LOCK Processed - JOHN DOE barred access to this door.\n"},
			     {"ASWAP, no alias", {"ASWAP"}, true, 40,
			      "ASWAP failure! JOHN DOE does not have an alias set. %s NOT written\n"},
			     {"NODES", {"NODES", "2", "3"}, false, 80,
			      "NODES Processed - door entered from unauthorized node number 1 \n"},
		     }) {
			SCOPED_TRACE(std::string(c.name) + ", format " + format);
			node n;
			if (c.no_alias)
				n.udat[14] = "";
			n.put("out/" + name, "last caller's\r\n");
			n.put("LOCKDOOR.7", c.code == 90 ? "JOHN\r\n" : "MARY\r\n");
			std::vector<std::string> args = {format, "out/"};
			args.insert(args.end(), c.words.begin(), c.words.end());
			result r = run_norvane(n, args, "", socket5);
			std::string message = c.message;
			if (std::size_t at = message.find("%s"); at != std::string::npos)
				message.replace(at, 2, name);
			EXPECT_EQ(r.code, c.code ? c.code : std::stoi(format));
			EXPECT_EQ(r.out, sign_on("out/" + name) + message);
			if (c.code) {
				EXPECT_EQ(n.list(), std::vector<std::string>{});
			} else {
				EXPECT_EQ(n.list(), std::vector<std::string>{on_disk(name)});
				EXPECT_NE(n.get("out/" + name), "last caller's\r\n");
			}
		}

		SCOPED_TRACE(std::string("a bad option word, format ") + format);
		node n;
		n.put("out/" + name, "last caller's\r\n");
		EXPECT_EQ(run_norvane(n, {format, "out/", "TLIMIT", "x"}, "", socket5).code, 255);
		EXPECT_EQ(n.get("out/" + name), "last caller's\r\n");
	}
}

} // namespace
