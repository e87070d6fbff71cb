// Every drop-file format end to end: a realistic caller byte for byte, then the edges per format.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e.h"

using namespace std::string_literals;

namespace {

// A remote caller on COM2 at 2400 baud, node 3: every field its own value,
// so a line taken from the wrong member shows.
std::vector<std::string> mary_dsys()
{
	return {
		"COM2:", "2400", "8", "3", "19200", "Y", "N", "Y", "N", "MARY SMITH",
		"Portland, OR", "503-555-0111", "503-555-0122", "TIDEPOOL", "110", "387", "12-19-26",
		"5400", "90", "GR", "23", "Y", "1,4,9", "4", "06-30-27", "1234", "X", "61", "415", "96",
		"4096", "03-08-64", "C:\\WC30\\", "C:\\WC30\\GEN\\", "Pat Sysop", "Tidewater", "04:30",
		"Y", "Y", "Y", "7", "15", "12-21-26", "19:45", "18:10", "40", "2", "1536", "9210",
		"Plays every trivia door", "88", "140",
	};
}

std::vector<std::string> mary_udat()
{
	return {
		"MARY SMITH", "2400", "8", "Y", "Y", "19:45 12-22-26", "20:07 12-22-26", "90", "", "4",
		"MAIN", "VALUED", "0", "12", "Tidewater", "N", "5", "310",
	};
}

// Indexed by the format number, which is also the first command word and the exit code of a good
// run, so the order must not change. Formats 3, 5 and 6 share the name DOOR.SYS, and the tests
// give each run a fresh node to keep them apart.
const char *const dropfile[] = {
	"CALLINFO.BBS", "DORINFO1.DEF", "CHAIN.TXT", "DOOR.SYS",
	"PCBOARD.SYS", "DOOR.SYS", "DOOR.SYS", "SFDOORS.DAT",
};

// The drop file of each text format for the caller above, written from its line table.
std::vector<std::string> mary_lines(int format)
{
	// Format 4 has no case, because PCBOARD.SYS is fixed-offset bytes and not lines; mary_pcb()
	// gives it.
	switch (format) {
	case 0:
		return {
			"MARY SMITH", "0", "Portland, OR", "110", "90", "COLOR", "TIDEPOOL", "1234", "0",
			"20:07", "20:07 12-22-26", "A", "2", "40", "96", "4096", "503-555-0111", "12-22-26",
			"EXPERT", "X", "12-21-26", "387", "23", "1", "61", "415", "8  { Databits }",
			"REMOTE", "COM2", "03-08-64", "19200", "TRUE", "MNP/ARQ Connection", "12-22-26 20:07",
			"3", "12",
		};
	case 1:
		return {
			"Moonlit Harbor BBS", "Pat", "Sysop", "COM2", "2400 BAUD,N,8,1", "0", "MARY", "SMITH",
			"Portland, OR", "2", "110", "90",
		};
	case 2:
		return {
			"1234", "Tidewater", "MARY SMITH", "", "0", "", "1536", "12-19-26", "80", "23", "110",
			"0", "0", "1", "2", "5400", "\\", "\\", ".\\sysdoor.log", "2400", "2",
			"Moonlit Harbor BBS", "Pat Sysop", "0", "0", "1536", "61", "9210", "415", "8N1",
		};
	case 3: {
		std::vector<std::string> l = mary_dsys();
		l.resize(35);
		return l;
	}
	case 5:
		return mary_dsys();
	case 6:
		return {"MARY SMITH", "2", "19200", "90", "G", "S"};
	case 7:
		return {
			"1234", "MARY SMITH", "TIDEPOOL", "MARY", "2400", "2", "90", "72420", "C:\\WC30\\GEN\\",
			"TRUE", "110", "61", "415", "99", "71100", "0", "FALSE", "FALSE", "FALSE", "19200",
			"TRUE", "4", "1", "3", "40", "2", "4096", "96", "1536", "9210", "503-555-0111",
			"Portland, OR",
		};
	}
	return {};
}

// PCBOARD.SYS for the caller above, field by field in offset order.
std::string mary_pcb()
{
	// The numbers next to the fields are byte offsets; the record is 128 bytes, so each text must
	// keep its padding or all later fields move. Binary numbers are two bytes, low byte first:
	// 1234 is 0x04d2, written d2 04. Pieces holding a zero byte need the s suffix, since a plain
	// literal would end at the first zero when it becomes a string.
	return "-1"s			// 0 display
	       " 0"			// 2 printer
	       "-1"			// 4 sysop page: DOOR.SYS line 8 "Y"
	       " 0"			// 6 caller alarm
	       " "			// 8 sysop flag
	       "-1"			// 9 MNP: USERINFO.DAT line 5 "Y"
	       "Y"			// 11 graphics: the ANSI flag, parity being 8
	       "U"			// 12 node chat status
	       "19200"			// 13 DTE rate
	       "2400 "			// 18 connect rate
	       "\xd2\x04"		// 23 record number 1234
	       "MARY           "	// 25 first name
	       "TIDEPOOL    "		// 40 password
	       "\0\0\0\0"s		// 52, 54 time on
	       + "19:45"		// 56 logon time
	       + "\0\0\x0f\x27"s	// 61 time allowed, 63 download limit 9999
	       + "           "		// 65 board area, has seen, has Y
	       + "\0\0\0\0"s		// 76, 78
	       + "    "			// 80 language
	       + "MARY SMITH               "	// 84 user name
	       + "\x5a\0"s		// 109 minutes left 90
	       + "\x03"			// 111 node 3
	       + "00:00"		// 112 event time
	       + " 0-1"			// 117 event flag, 119 event slide
	       + "\0\0\0\0"s		// 121 message number
	       + "2"			// 125 port
	       + "  ";			// 126 internal
}

std::string expected_file(int format)
{
	// PCBOARD.SYS is compared as raw bytes; only the text formats get line ends from crlf().
	return format == 4 ? mary_pcb() : crlf(mary_lines(format));
}

void load_mary(node &n)
{
	n.dsys = mary_dsys();
	n.udat = mary_udat();
}

TEST(Writers, EachFormatWritesTheWholeFileForARealisticCaller)
{
	// A new node for each format, so the listing of out/ proves that the run left exactly one file
	// there and nothing from a format before it.
	for (int format = 0; format < 8; format++) {
		SCOPED_TRACE(format);
		node n;
		load_mary(n);
		std::string name = dropfile[format];
		result r = run_norvane(n, {std::to_string(format), "out/"});
		EXPECT_EQ(r.code, format);
		EXPECT_EQ(r.out, sign_on("out/" + name));
		EXPECT_EQ(n.list("out"), std::vector<std::string>{name});
		EXPECT_EQ(n.get("out/" + name), expected_file(format));
		EXPECT_EQ(n.get("NORVANE.LOG"), "");
	}
}

using lines = std::map<int, std::string>;	// line number (from 1) to its text

// One change to the input and its effect on the output. Only differences are listed, but the whole
// file is compared, so a row with an empty want asserts that the change has no effect at all.
struct text_case {
	const char *name;
	int format;
	lines dsys, udat, cfg;	// overrides of the caller's input lines
	lines want;		// the expected drop file's lines that differ from the caller's own
};

// A string of one zero byte. Written as "\0" it would turn into an empty string, and the rows for
// a port text too short to hold its digit expect that byte in the file.
const std::string nul(1, '\0');

// Keys are line numbers from 1, in the inputs and in the expected file alike. Limits are applied
// before any conversion: 40000 minutes stop at 32767, and the formats that write seconds then give
// 32767 * 60 = 1966020. The rate 4294969696 is 2^32 + 2400, so a reader that wrapped at 32 bits
// would give 2400's code 0 instead of 5.
const text_case text_cases[] = {
	// CALLINFO.BBS
	{"0: local caller", 0, {{1, "COM0:"}}, {}, {}, {{28, "LOCAL "}, {29, "COM0"}}},
	{"0: COM0 without its colon is remote", 0, {{1, "COM0"}}, {}, {}, {{29, "COM0"}}},
	{"0: lower-case y is no ANSI, no MNP", 0, {}, {{4, "y"}, {5, "y"}}, {},
	 {{6, "MONO "}, {33, "Normal Connection "}}},
	{"0: empty ANSI and MNP flags", 0, {}, {{4, ""}, {5, ""}}, {},
	 {{6, "MONO "}, {33, "Normal Connection "}}},
	{"0: DOOR.SYS's own ANSI and MNP flags play no part", 0, {{38, "N"}, {39, "N"}}, {}, {}, {}},
	{"0: novice", 0, {{22, "y"}}, {}, {}, {{19, "NOVICE"}}},
	{"0: blanks between door time and date", 0, {}, {{7, "20:07   1-2-26"}}, {},
	 {{11, "20:07   1-2-26"}, {18, "1-2-26"}, {34, "1-2-26 20:07"}}},
	{"0: empty door time", 0, {}, {{7, ""}}, {},
	 {{10, "        "}, {11, ""}, {18, "        "}, {34, std::string(17, ' ')}}},
	{"0: door time without date", 0, {}, {{7, "20:07"}}, {},
	 {{11, "20:07"}, {18, "        "}, {34, "         20:07"}}},
	{"0: empty parity", 0, {{3, ""}}, {}, {}, {{27, "  { Databits }"}}},
	{"0: 19200 baud", 0, {{2, "19200"}}, {}, {}, {{2, "4"}}},
	{"0: 14400 baud has no code of its own", 0, {{2, "14400"}}, {}, {}, {{2, "5"}}},
	{"0: no minutes left", 0, {{19, "0"}}, {}, {}, {{5, "0"}}},
	{"0: negative minutes", 0, {{19, "-5"}}, {}, {}, {{5, "-5"}}},
	// Numbers past what their member holds stop at its bound rather than wrap.
	{"0: 40000 minutes stop at 32767", 0, {{19, "40000"}}, {}, {}, {{5, "32767"}}},
	{"0: -40000 minutes stop at -32768", 0, {{19, "-40000"}}, {}, {}, {{5, "-32768"}}},
	{"0: a rate past 32 bits has no code", 0, {{2, "4294969696"}}, {}, {}, {{2, "5"}}},
	{"1: 40000 minutes stop at 32767", 1, {{19, "40000"}}, {}, {}, {{12, "32767"}}},
	{"2: 40000 minutes stop at 32767", 2, {{19, "40000"}}, {}, {}, {{16, "1966020"}}},
	{"3: 40000 minutes stop at 32767", 3, {{19, "40000"}}, {}, {}, {{18, "1966020"}, {19, "32767"}}},
	{"6: 40000 minutes stop at 32767", 6, {{19, "40000"}}, {}, {}, {{4, "32767"}}},
	{"7: 40000 minutes stop at 32767", 7, {{19, "40000"}}, {}, {}, {{7, "32767"}}},
	{"7: record number in full", 7, {{26, "70000"}}, {}, {}, {{1, "70000"}}},
	{"7: connect rate in full", 7, {{2, "115200"}}, {}, {}, {{5, "115200"}}},
	{"7: connect rate past 32 bits stops at the bound", 7, {{2, "99999999999"}}, {}, {}, {{5, "2147483647"}}},
	// DORINFO1.DEF
	{"1: one-word name", 1, {{10, "MARY"}}, {}, {}, {{7, "MARY"}, {8, ""}}},
	{"1: three-word name", 1, {{10, "MARY ELLEN SMITH"}}, {}, {}, {{7, "MARY"}, {8, "ELLEN"}}},
	{"1: blanks before the name", 1, {{10, "   MARY  SMITH"}}, {}, {}, {}},
	{"1: empty name", 1, {{10, ""}}, {}, {}, {{7, ""}, {8, ""}}},
	{"1: parity 7", 1, {{3, "7"}}, {}, {}, {{5, "2400 BAUD,E,7,1"}}},
	{"1: empty parity", 1, {{3, ""}}, {}, {}, {{5, "2400 BAUD,E,7,1"}}},
	{"1: local caller keeps the rate text", 1, {{1, "COM0:"}}, {}, {}, {{4, "COM0"}}},
	{"1: lower-case y is no ANSI", 1, {{39, "Y"}}, {{4, "y"}}, {}, {{10, "0"}}},
	{"1: sysop without last name", 1, {}, {}, {{3, ""}}, {{3, ""}}},
	{"1: negative minutes", 1, {{19, "-5"}}, {}, {}, {{12, "-5"}}},
	// CHAIN.TXT
	{"2: local caller", 2, {{1, "COM0:"}}, {}, {}, {{15, "0"}, {20, "KB"}, {21, "0"}}},
	{"2: caller on COM1", 2, {{1, "COM1:"}}, {}, {}, {{15, "1"}, {21, "1"}}},
	{"2: a port text of fewer than four characters", 2, {{1, "CO"}}, {}, {}, {{15, nul}, {21, nul}}},
	{"2: a connect-rate text of 15 characters is kept whole", 2, {{2, "115200/ARQ/V42B"}}, {}, {},
	 {{20, "115200/ARQ/V42B"}}},
	{"2: parity 7", 2, {{3, "7"}}, {}, {}, {{30, "7E1"}}},
	{"2: lower-case y is no ANSI", 2, {}, {{4, "y"}}, {}, {{14, "0"}}},
	{"2: no minutes left", 2, {{19, "0"}}, {}, {}, {{16, "0"}}},
	{"2: 600 minutes", 2, {{19, "600"}}, {}, {}, {{16, "36000"}}},
	{"2: negative minutes", 2, {{19, "-5"}}, {}, {}, {{16, "-300"}}},
	{"2: seconds past 16 bits", 2, {{19, "32767"}}, {}, {}, {{16, "1966020"}}},
	{"2: caller without alias", 2, {}, {{15, ""}}, {}, {{2, ""}}},
	{"2: sysop without last name keeps the blank", 2, {}, {}, {{3, ""}}, {{23, "Pat "}}},
	// DOOR.SYS for GAP
	{"3: seconds and minutes from the minutes left", 3, {{18, "3600"}, {19, "600"}}, {}, {},
	 {{18, "36000"}, {19, "600"}}},
	{"3: input seconds are not copied", 3, {{18, "999"}, {19, "-5"}}, {}, {},
	 {{18, "-300"}, {19, "-5"}}},
	{"3: no minutes left", 3, {{18, "5400"}, {19, ""}}, {}, {}, {{18, "0"}, {19, "0"}}},
	{"3: empty lines stay empty lines", 3, {{6, ""}, {35, ""}}, {}, {}, {{6, ""}, {35, ""}}},
	// DOOR.SYS for DOORWAY
	{"6: local caller keeps the DTE rate", 6, {{1, "COM0:"}, {5, "38400"}}, {}, {},
	 {{2, "0"}, {3, "38400"}}},
	{"6: lower-case y is monochrome", 6, {}, {{4, "y"}}, {}, {{5, "M"}}},
	{"6: DOOR.SYS's graphics flags play no part", 6, {{20, "NG"}, {39, "N"}}, {}, {}, {}},
	{"6: a port text of fewer than four characters", 6, {{1, "CO"}}, {}, {}, {{2, nul}}},
	{"6: no minutes left", 6, {{19, "0"}}, {}, {}, {{4, "0"}}},
	{"6: 600 minutes", 6, {{19, "600"}}, {}, {}, {{4, "600"}}},
	// SFDOORS.DAT
	{"7: local caller", 7, {{1, "COM0:"}}, {}, {}, {{5, "0"}, {6, "0"}}},
	{"7: connect rate text with no digits", 7, {{2, "FAST"}}, {}, {}, {{5, "0"}}},
	{"7: door times", 7, {}, {{6, "09:05 12-22-26"}, {7, "14:30 12-22-26"}}, {},
	 {{8, "52200"}, {15, "32700"}}},
	{"7: midnight and the last minute", 7, {}, {{6, "23:59 12-22-26"}, {7, "00:00 12-22-26"}}, {},
	 {{8, "0"}, {15, "86340"}}},
	{"7: empty door time takes nothing from the call time", 7, {}, {{7, ""}}, {}, {{8, "0"}}},
	{"7: empty call time takes nothing from the door time", 7, {}, {{6, ""}}, {}, {{15, "0"}}},
	{"7: an hour without minutes", 7, {}, {{7, "20"}}, {}, {{8, "72000"}}},
	{"7: lower-case y is no ANSI, no MNP", 7, {{38, "y"}}, {{4, "y"}}, {}, {{10, "FALSE"}, {21, "FALSE"}}},
	{"7: the MNP word follows DOOR.SYS, not USERINFO.DAT", 7, {}, {{5, "N"}}, {}, {}},
	{"7: one-word name", 7, {{10, "MARY"}}, {}, {}, {{2, "MARY"}, {4, "MARY"}}},
	{"7: a port text of fewer than four characters", 7, {{1, "CO"}}, {}, {}, {{6, nul}}},
	{"7: negative minutes", 7, {{19, "-5"}}, {}, {}, {{7, "-5"}}},
};

// Replaces lines and never adds any. at() throws for a number outside the file, 0 included, so a
// mistyped row fails instead of passing unnoticed.
void apply(std::vector<std::string> &v, const lines &changes)
{
	for (const auto &[k, text] : changes)
		v.at(static_cast<std::size_t>(k - 1)) = text;
}

// The caller above with some of its input lines changed.
void load_mary(node &n, const lines &dsys, const lines &udat, const lines &cfg = {})
{
	// This has to come first: it replaces both input tables whole and would wipe out changes made
	// before it. The configuration is not reset, so its changes go onto the node's own.
	load_mary(n);
	apply(n.dsys, dsys);
	apply(n.udat, udat);
	apply(n.cfg, cfg);
}

TEST(Writers, TextFormatEdges)
{
	for (const text_case &c : text_cases) {
		SCOPED_TRACE(c.name);
		node n;
		load_mary(n, c.dsys, c.udat, c.cfg);
		std::vector<std::string> want = mary_lines(c.format);
		// The expected file starts as the unchanged caller's and gets only the row's differences,
		// so a change that leaks into some other line fails too.
		apply(want, c.want);
		std::string name = "out/"s + dropfile[c.format];
		result r = run_norvane(n, {std::to_string(c.format), "out/"});
		EXPECT_EQ(r.code, c.format);
		EXPECT_EQ(n.get(name), crlf(want));
	}
}

struct pcb_case {
	const char *name;
	lines dsys, udat;
	// The bytes overwrite as many bytes at that offset, so each text must be as long as the part
	// it replaces, padding included.
	std::map<std::size_t, std::string> want;	// offset to the bytes that differ from the caller's own
};

// Shows how fields are fitted: texts are cut or filled with blanks to their width, numbers stop at
// 32767, and the node keeps one byte (300 is 0x012c, so 0x2c). Minutes of -5 are fb ff. The values
// 10 and 13 matter because they are the codes of line feed and carriage return, which text-mode
// output could alter.
const pcb_case pcb_cases[] = {
	{"local caller", {{1, "COM0:"}}, {}, {{18, "Local"}, {125, "0"}}},
	{"remote caller at rate 0", {{2, "0"}}, {}, {{18, "Local"}}},
	{"remote caller whose rate has no digits", {{2, "FAST"}}, {}, {{18, "Local"}}},
	{"long rates are cut to five", {{2, "115200"}, {5, "115200"}}, {}, {{13, "11520"}, {18, "11520"}}},
	{"caller on port 1", {{1, "COM1:"}}, {}, {{125, "1"}}},
	{"a port text of fewer than four characters", {{1, "CO"}}, {}, {{125, "\0"s}}},
	{"name of 30 characters keeps 25", {{10, "BARTHOLOMEW ALEXANDER WINTER"}}, {},
	 {{25, "BARTHOLOMEW    "}, {84, "BARTHOLOMEW ALEXANDER WIN"}}},
	{"first name of 17 characters keeps 15", {{10, "MARYELIZABETHANN SMITH"}}, {},
	 {{25, "MARYELIZABETHAN"}, {84, "MARYELIZABETHANN SMITH   "}}},
	{"one-word name", {{10, "MARY"}}, {}, {{84, "MARY                     "}}},
	{"password of 15 characters keeps 12", {{14, "ABCDEFGHIJKLMNO"}}, {}, {{40, "ABCDEFGHIJKL"}}},
	{"10 minutes are the bytes 10, 0", {{19, "10"}}, {}, {{109, "\x0a\0"s}}},
	{"300 minutes", {{19, "300"}}, {}, {{109, "\x2c\x01"}}},
	{"negative minutes", {{19, "-5"}}, {}, {{109, "\xfb\xff"}}},
	{"record number 70000 stops at 32767", {{26, "70000"}}, {}, {{23, "\xff\x7f"}}},
	{"40000 minutes stop at 32767", {{19, "40000"}}, {}, {{109, "\xff\x7f"}}},
	{"record number 13 is no line end", {{26, "13"}}, {}, {{23, "\x0d\0"s}}},
	{"logon time of four characters", {{44, "9:45"}}, {}, {{56, " 9:45"}}},
	{"logon time of six characters", {{44, "19:45x"}}, {}, {{56, "19:45"}}},
	{"empty logon time", {{44, ""}}, {}, {{56, "     "}}},
	{"parity 7 wins over the ANSI flag", {{3, "7"}}, {}, {{11, "7"}}},
	{"graphics from the ANSI flag", {{39, "N"}}, {}, {{11, "N"}}},
	{"empty ANSI flag", {{39, ""}}, {}, {{11, " "}}},
	{"lower-case y pages nobody", {{8, "y"}}, {}, {{4, " 0"}}},
	{"MNP from USERINFO.DAT", {{38, "N"}}, {{5, "N"}}, {{9, " 0"}}},
	{"node 12", {{4, "12"}}, {}, {{111, "\x0c"}}},
	{"node 300 keeps its low byte", {{4, "300"}}, {}, {{111, "\x2c"}}},
	{"empty node", {{4, ""}}, {}, {{111, "\0"s}}},
};

TEST(Writers, PcboardEdges)
{
	for (const pcb_case &c : pcb_cases) {
		SCOPED_TRACE(c.name);
		node n;
		load_mary(n, c.dsys, c.udat);
		std::string want = mary_pcb();
		// Replacing by equal length keeps the record at 128 bytes and every later offset valid.
		for (const auto &[off, bytes] : c.want)
			want.replace(off, bytes.size(), bytes);
		result r = run_norvane(n, {"4", "out/"});
		EXPECT_EQ(r.code, 4);
		EXPECT_EQ(n.get("out/PCBOARD.SYS"), want);
	}
}

// Every writer takes the caller as the checks left it: shown by the alias, time capped.
TEST(Writers, AliasAndTimeCapReachEveryFormat)
{
	// Lines that differ once ASWAP has put "Sea Otter" for the name and TLIMIT has cut 90 minutes
	// to 30: seconds become 30 * 60 = 1800. Format 5 also carries an alias line, 36, which
	// receives the real name in exchange.
	struct {
		int format;
		lines want;
		std::map<std::size_t, std::string> bytes;	// PCBOARD.SYS
	} rows[] = {
		{0, {{1, "Sea Otter"}, {5, "30"}}, {}},
		{1, {{7, "Sea"}, {8, "Otter"}, {12, "30"}}, {}},
		{2, {{2, "Sea Otter"}, {3, "Sea Otter"}, {16, "1800"}}, {}},
		{3, {{10, "Sea Otter"}, {18, "1800"}, {19, "30"}}, {}},
		{4, {}, {{25, "Sea            "}, {84, "Sea Otter                "}, {109, "\x1e\0"s}}},
		{5, {{10, "Sea Otter"}, {18, "1800"}, {19, "30"}, {36, "MARY SMITH"}}, {}},
		{6, {{1, "Sea Otter"}, {4, "30"}}, {}},
		{7, {{2, "Sea Otter"}, {4, "Sea"}, {7, "30"}}, {}},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.format);
		node n;
		load_mary(n, {}, {{15, "Sea Otter"}});
		std::string name = dropfile[row.format];
		std::string want;
		// The binary format is patched by offset, the text formats by line number; each row fills
		// only the map its format uses.
		if (row.format == 4) {
			want = mary_pcb();
			for (const auto &[off, b] : row.bytes)
				want.replace(off, b.size(), b);
		} else {
			std::vector<std::string> l = mary_lines(row.format);
			apply(l, row.want);
			want = crlf(l);
		}
		result r = run_norvane(n, {std::to_string(row.format), "out/", "ASWAP", "TLIMIT", "30"});
		EXPECT_EQ(r.code, row.format);
		// The options report in the order of the command words, after the sign-on.
		EXPECT_EQ(r.out, sign_on("out/" + name) + "ASWAP performed on caller\n" +
					 "TLIMIT processed - caller has 30 minutes for door\n");
		EXPECT_EQ(n.get("out/" + name), want);
		EXPECT_EQ(n.get("NORVANE.LOG"), "");
	}
}

} // namespace
