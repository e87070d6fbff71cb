// What every build takes from the system it starts on: the words of its
// command line, environment variables by name, and the clock. The DOS build
// does each itself, from the PSP and the DOS calls; the others get them
// from their C library. The expectations are the same on every system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
#include "scripts.h"

namespace {

// A batch file quotes an option word holding a blank, and the DOS build
// splits the command tail itself: the quoted word is still one word.
TEST(Startup, AQuotedWordHoldingABlankIsOneWord)
{
	node n;
	// "ASWAP TLIMIT" is a piece of the keyword line, so it is taken as ASWAP;
	// split in two it would be a TLIMIT without its minutes.
	result r = run_norvane(n, {"5", "out/", "ASWAP TLIMIT"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "ASWAP performed on caller\n");
	std::vector<std::string> drop = base_dsys();
	drop[9] = "Night Owl";
	drop[35] = "JOHN DOE";
	EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(drop));
	EXPECT_EQ(n.get("NORVANE.LOG"), "");
}

// A variable whose name only starts with PATH or NORVANE_DROPCASE is
// another variable, even when it stands first in the environment.
TEST(Startup, EnvironmentVariablesAreFoundByTheirWholeName)
{
	node n;
	n.write_inputs();
	n.remove("NORVANE.CFG");
	n.mkdir("a");
	n.mkdir("p");
	n.put("p/NORVANE.CFG", crlf(base_cfg()));
	// p as the DOS build would read it, were PATHX taken for PATH.
	std::string p = dos_bin() ? "C:\\P" : n.path("p");
	std::string so = sign_on("out/DOOR.SYS");
	struct row {
		const char *name;
		std::string path;
		std::map<std::string, std::string> env;
		int code;
		std::string console;
	} rows[] = {
		{"PATH names the configuration's directory", n.path("p"), {}, 5, so},
		{"PATHX does, ahead of PATH", n.path("a"), {{"PATHX", p}, {"DOSBOX_SET_FIRST", "PATHX"}}, 255,
		 so + "Cannot find NORVANE.CFG in DOS path\n"},
		{"NORVANE_DROPCASEX=lower and no NORVANE_DROPCASE", n.path("p"), {{"NORVANE_DROPCASEX", "lower"}}, 5, so},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		result got = run_norvane(n, {"5", "out/"}, r.path, r.env, true);
		EXPECT_EQ(got.code, r.code);
		EXPECT_EQ(got.out, r.console);
		EXPECT_EQ(n.list(), r.code == 5 ? std::vector<std::string>{"DOOR.SYS"} : std::vector<std::string>{});
	}
}

// The clock's text for a second as the log shows it, in the local time of
// the zone that TZ names in this process.
std::string clock_text(std::time_t t)
{
	std::tm tm{};
	localtime_r(&t, &tm);
	char buf[32];
	std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
	return buf;
}

// The run's log: its one record stamped with a second from `before` to
// `after`, with a second or two of slack: DOSBox sets its clock from the
// host's as it starts.
void stamped_between(const node &n, const result &r, std::time_t before, std::time_t after)
{
	ASSERT_EQ(r.code, 255);
	std::string log = n.get("NORVANE.LOG");
	const std::string rest = "\r\nCannot find DOOR.SYS in current directory\r\n";
	ASSERT_GT(log.size(), 2 + rest.size());
	ASSERT_EQ(log.substr(0, 2), "\r\n");
	ASSERT_EQ(log.substr(log.size() - rest.size()), rest);
	std::string stamp = log.substr(2, log.size() - 2 - rest.size());
	std::set<std::string> texts;
	for (std::time_t t = before - 2; t <= after + 2; t++)
		texts.insert(clock_text(t));
	EXPECT_EQ(texts.count(stamp), 1u) << stamp << " is not between " << clock_text(before) << " and "
					  << clock_text(after);
}

// The log's time text is the run's own start: date, weekday and time as
// the clock had them in the zone's local time, not only text of the right
// shape. DOS knows no zone: DOSBox sets DOS's clock to the host's local time.
TEST(Startup, TheLogIsStampedWithTheClock)
{
	for (const char *zone : zones) {
		SCOPED_TRACE(zone);
		if (!zone_untestable(zone).empty())
			continue;
		local_zone z(zone);
		node n;
		n.write_inputs();
		n.remove("DOOR.SYS");
		std::time_t before = std::time(nullptr);
		result r = run_norvane(n, {"5", "out/"}, "", {{"TZ", zone}}, true);
		std::time_t after = std::time(nullptr);
		stamped_between(n, r, before, after);
	}
}

// NORVANE.COM asks DOS for its version first and says which it needs,
// before it opens or logs anything.
TEST(Startup, DosOlderThanItNeedsIsTurnedAway)
{
	if (!dos_bin())
		GTEST_SKIP() << "the DOS version is NORVANE.COM's own check";
	struct row {
		const char *version;
		int code;
	};
	for (const row &v : {row{"2 11", 255}, row{"3 0", 5}}) {
		SCOPED_TRACE(v.version);
		node n;
		result r = run_norvane(n, {"5", "out/"}, "", {{"DOSBOX_VER", v.version}});
		EXPECT_EQ(r.code, v.code);
		if (v.code == 255) {
			EXPECT_EQ(r.out, "Norvane needs DOS 3.0 or later\n");
			EXPECT_FALSE(n.has("NORVANE.LOG"));
			EXPECT_EQ(n.list(), std::vector<std::string>{});
		} else {
			EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
			EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(n.dsys));
		}
	}
}

// "5 out/ LOCK NODES 1 1 ... 1", or `head` and as many 1s: a tail of
// exactly `length` characters.
std::vector<std::string> tail_words(std::size_t length,
				    std::vector<std::string> w = {"5", "out/", "LOCK", "NODES", "1"})
{
	std::size_t n = w.size() - 1;
	for (const std::string &x : w)
		n += x.size();
	for (; n + 2 <= length; n += 2)
		w.push_back("1");
	if (n < length)
		w.back() += "1";	// one character more: another node, with node 1 still listed
	return w;
}

std::string joined(const std::vector<std::string> &w)
{
	std::string line;
	for (const std::string &x : w)
		line += (line.empty() ? "" : " ") + x;
	return line;
}

std::string cut_message(std::size_t limit)
{
	return "The command line is too long for DOS and may have been cut - keep it under " +
	       std::to_string(limit) + " characters after NORVANE\n";
}

// MS-DOS 4.00's COMMAND.COM cuts a batch line at 125 characters once it is
// expanded (127 typed), the word that starts the program and its blank
// included, and that word may be as long as the program's full name, which
// DOS puts after the environment: NORVANE.COM takes a tail of 124 less that
// name's length for cut. A cut can drop a guard word. Under DOSBox, which
// passes the tail as given, the program is D:\NORVANE.COM, 14 characters:
// 110 characters are refused before anything is read, even a value that
// would be refused, 109 are a run as any other, and a full tail (125 after
// the blank) whose CMDLINE holds the same line gives CMDLINE's words. Linux
// and Windows pass every line whole and run them all.
TEST(Startup, ALineDosMayHaveCutIsRefused)
{
	const std::size_t limit = 124 - std::string("D:\\NORVANE.COM").size();
	const std::string cut = cut_message(limit);
	const std::string nodes = "NODES Processed - Caller entered door from node number 1 - passed. \n";
	const std::string barred = "LOCK Processed - JOHN DOE barred access to this door.\n";
	for (std::size_t length : {limit - 1, limit, std::size_t{125}}) {
		SCOPED_TRACE(length);
		std::vector<std::string> w = tail_words(length);
		ASSERT_EQ(joined(w).size(), length);
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "JOHN DOE\r\n");
		result r = run_norvane(n, w, "", {}, true);
		if (dos_bin() && length >= limit) {
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(r.out, cut);
			EXPECT_EQ(log_of(n), "\r\n<time>\r\n" + cut.substr(0, cut.size() - 1) + "\r\n");
		} else {
			EXPECT_EQ(r.code, 90);
			EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + nodes + barred);
		}
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
	if (!dos_bin())
		return;

	// A value out of range that a cut may have made: the cut is told, not the value.
	{
		node n;
		n.write_inputs();
		result r = run_norvane(n, tail_words(limit, {"5", "out/", "TLIMIT", "0", "NODES", "1"}), "", {}, true);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, cut);
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}

	// The line as a shell that passes long lines gives it: the tail is as
	// much of it as DOS holds, CMDLINE all of it, with OPEN past the cut, so
	// only CMDLINE's words turn the caller away (there is no OPEN list).
	std::vector<std::string> full = tail_words(125);
	for (const char *more : {"1", "1", "1", "OPEN"})
		full.push_back(more);
	const std::string line = "NORVANE " + joined(full);
	const std::string lists = sign_on("out/DOOR.SYS") + nodes +
				  "Cannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\n" +
				  "Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n";
	struct row {
		const char *name;
		std::string cmdline;
		std::string out;
	} rows[] = {
		{"CMDLINE holds the line", line, lists},
		{"CMDLINE holds it by a full name", "C:\\NORVANE\\NORVANE.COM" + line.substr(7), lists},
		// A long file name with a blank, as a shell of Windows 95 quotes it.
		{"CMDLINE holds it by a quoted name", "\"C:\\BBS DOORS\\NORVANE.COM\"" + line.substr(7), lists},
		// A parent's line as long, that began another way.
		{"CMDLINE is another line's", "NORVANE 5 out/ OPEN" + line.substr(19), cut},
	};
	for (const row &c : rows) {
		SCOPED_TRACE(c.name);
		node n;
		n.write_inputs();
		result r = run_norvane(n, tail_words(125), "", {{"CMDLINE", c.cmdline}, {"DOSBOX_SET_FIRST", "CMDLINE"}},
				       true);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, c.out);
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
}

// Runs `bat` as n's RUN.BAT under DOSBox, in the program's place, with the
// variables of `env` set first.
result run_batch(node &n, const std::string &bat, const std::map<std::string, std::string> &env = {})
{
	n.put("RUN.BAT", bat);
	const char *saved = std::getenv("NORVANE_TEST_BIN");
	const std::string norvane = saved ? saved : "";
	setenv("NORVANE_TEST_BIN", n.path("RUN.BAT").c_str(), 1);
	result r = run_norvane(n, {}, "", env, true);
	setenv("NORVANE_TEST_BIN", norvane.c_str(), 1);
	return r;
}

// Whatever word starts it, NORVANE.COM in C:\DOORS\NORVANE (a full name of
// 28 characters) takes a tail of 96 for cut and runs one of 95: the word
// as typed is no part of the count. The longest tail of each word is the
// one MS-DOS 4.00 leaves of a cut line (124 less the word). DOSBox cuts no
// line, so this shows the check on the tails a cut leaves, not the cut; it
// does put the program's full name after the environment, as DOS does. A
// batch file runs each line in one DOSBox and says how each ended.
TEST(Startup, TheCutLimitHoldsForEveryWordThatStartsTheProgram)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "the cut is COMMAND.COM's, under DOSBox";
	const std::size_t limit = 124 - std::string("C:\\DOORS\\NORVANE\\NORVANE.COM").size();
	node n;
	n.write_inputs();
	n.mkdir("DOORS/NORVANE");
	n.put("DOORS/NORVANE/NORVANE.COM", read_file(test_bin()));
	std::string bat = "@ECHO OFF\r\nSET PATH=C:\\DOORS\\NORVANE\r\n";
	int k = 0;
	for (const char *word : {"NORVANE", "NORVANE.COM", "C:\\DOORS\\NORVANE\\NORVANE.COM"})
		for (std::size_t length : {limit - 1, limit, std::size_t{124 - std::strlen(word)}}) {
			const std::string at = std::to_string(++k);
			n.mkdir("OUT" + at);
			std::vector<std::string> w = tail_words(length, {"5", "OUT" + at + "\\", "LOCK", "NODES", "1"});
			// DOSBox's COMMAND.COM sends ECHO to the screen once a line of
			// the batch file had a redirection: each says how it ended in a file.
			bat += word + (" " + joined(w)) + " >CON" + at + ".TXT\r\n" + "IF ERRORLEVEL 255 GOTO R" + at +
			       "\r\n" + "ECHO ran >END" + at + ".TXT\r\nGOTO N" + at + "\r\n:R" + at +
			       "\r\nECHO refused >END" + at + ".TXT\r\n:N" + at + "\r\n";
		}
	result r = run_batch(n, bat);
	EXPECT_EQ(r.code, 0) << r.out;
	const std::string cut = cut_message(limit);
	const std::string ran = sign_on("OUT1\\DOOR.SYS") + "NODES Processed - Caller entered door from node number 1 - passed. \n" +
				"Cannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\n";
	for (int i = 1; i <= k; i++) {
		SCOPED_TRACE(i);
		const std::string at = std::to_string(i);
		bool refused = i % 3 != 1;
		EXPECT_EQ(read_file(n.path("END" + at + ".TXT")), refused ? "refused\r\n" : "ran\r\n");
		std::string con = replaced(read_file(n.path("CON" + at + ".TXT")), "\r\n", "\n");
		EXPECT_EQ(con, refused ? cut : replaced(ran, "OUT1", "OUT" + at));
		EXPECT_EQ(n.list("OUT" + at), refused ? std::vector<std::string>{} : std::vector<std::string>{"DOOR.SYS"});
	}
}

// A NORVANE line behind COMMAND /C: the shell that runs it got its line
// from another, which cut it. DOSBox's shell cuts the tail it gives a
// COMMAND.COM at 126 characters, and that one starts C:\NORVANE\NORVANE.COM
// with the 99 that are left, under the limit of 102: LOCK, the last word,
// is lost, and the barred caller would get the drop file. The shell's tail
// tells the cut, with /C in either case. The words NORVANE got there, from
// a batch line, and a short line behind /C, run as before; CMDLINE, where
// a shell sets it, gives the whole line. DOSBox's COMMAND /C, as MS-DOS
// 4.00's, gives ERRORLEVEL 0 whatever the program ended with: the drop file
// and the console tell each run.
TEST(Startup, ALineCutByTheShellThatStartedTheProgramIsRefused)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "the cut is COMMAND.COM's, under DOSBox";
	const std::string prog = "C:\\NORVANE\\NORVANE.COM";
	std::string words = "5 OUT1\\ NODES";
	for (int i = 0; i < 45; i++)
		words += " 1";
	words += " LOCK";
	// What the inner shell is left with after " /C C:\NORVANE\NORVANE.COM ".
	const std::string cut = words.substr(0, 126 - 4 - prog.size() - 1);
	ASSERT_EQ(cut.size(), 99u);
	ASSERT_EQ(cut.find("LOCK"), std::string::npos);
	const std::string nodes = "NODES Processed - Caller entered door from node number 1 - passed. \n";
	const std::string barred = "LOCK Processed - JOHN DOE barred access to this door.\n";
	const struct {
		std::string line, console;
		bool written;
	} lines[] = {
		{"%COMSPEC% /C " + prog + " " + words, cut_message(102), false},
		{"%COMSPEC% /c " + prog + " " + replaced(words, "OUT1", "OUT2"), cut_message(102), false},
		{prog + " " + replaced(cut, "OUT1", "OUT3"), sign_on("OUT3\\DOOR.SYS") + nodes, true},
		{"%COMSPEC% /C " + prog + " 5 OUT4\\ LOCK", sign_on("OUT4\\DOOR.SYS") + barred, false},
	};
	for (bool cmdline : {false, true}) {
		SCOPED_TRACE(cmdline ? "CMDLINE holds the first line" : "no CMDLINE");
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "JOHN DOE\r\n");
		n.mkdir("NORVANE");
		n.put("NORVANE/NORVANE.COM", read_file(test_bin()));
		std::string bat = "@ECHO OFF\r\n";
		for (int k = 1; k <= 4; k++) {
			n.mkdir("OUT" + std::to_string(k));
			bat += lines[k - 1].line + " >CON" + std::to_string(k) + ".TXT\r\n";
		}
		std::map<std::string, std::string> env;
		if (cmdline)
			env = {{"CMDLINE", prog + " " + words}, {"DOSBOX_SET_FIRST", "CMDLINE"}};
		result r = run_batch(n, bat, env);
		EXPECT_EQ(r.code, 0) << r.out;
		for (int k = 1; k <= 4; k++) {
			SCOPED_TRACE(k);
			const std::string at = std::to_string(k);
			std::string console = lines[k - 1].console;
			if (cmdline && k == 1)
				console = sign_on("OUT1\\DOOR.SYS") + nodes + barred;
			EXPECT_EQ(replaced(read_file(n.path("CON" + at + ".TXT")), "\r\n", "\n"), console);
			EXPECT_EQ(n.list("OUT" + at),
				  lines[k - 1].written ? std::vector<std::string>{"DOOR.SYS"} : std::vector<std::string>{});
		}
	}
}

// NORVANE.COM makes Ctrl-C and a critical error harmless before its first
// DOS call, which could already meet either: the four stores into the
// vector table (INT 23h at 0000:008Ch, INT 24h at 0000:0090h) come before
// the first INT 21h in the program's bytes.
TEST(Startup, DosVectorsAreSetBeforeTheFirstDosCall)
{
	if (!dos_bin())
		GTEST_SKIP() << "the start code is NORVANE.COM's";
	const std::string com = read_file(test_bin());
	std::size_t first_call = com.find("\xcd\x21");
	ASSERT_NE(first_call, std::string::npos);
	const struct {
		const char *what;
		std::string bytes;
	} stores[] = {
		{"ES = 0", std::string("\x31\xc0\x8e\xc0", 4)},
		{"INT 23h offset", std::string("\x26\xc7\x06\x8c\x00", 5)},
		{"INT 23h segment", std::string("\x26\x8c\x0e\x8e\x00", 5)},
		{"INT 24h offset", std::string("\x26\xc7\x06\x90\x00", 5)},
		{"INT 24h segment", std::string("\x26\x8c\x0e\x92\x00", 5)},
	};
	for (const auto &st : stores) {
		std::size_t at = com.find(st.bytes);
		EXPECT_LT(at, first_call) << st.what;
	}
}

} // namespace
