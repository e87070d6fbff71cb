// What every build takes from the system it starts on: the words of its
// command line, environment variables by name, and the clock. The DOS build
// does each itself, from the PSP and the DOS calls; the others get them
// from their C library. The expectations are the same on every system.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"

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

// A command line DOS may have cut: COMMAND.COM cuts a batch line at 127
// characters, which leaves 119 or more after NORVANE and its blank, and a
// cut can drop a guard word. Under DOSBox, which passes the tail as given:
// 119 characters are refused before anything is read, 118 are a run as any
// other, and a full tail (125 after the blank) whose CMDLINE holds the same
// line gives CMDLINE's words. Linux and Windows pass every line whole and run them all.
TEST(Startup, ALineDosMayHaveCutIsRefused)
{
	// "5 out/ LOCK NODES 1 1 ... 1": a tail of exactly `length` characters.
	auto words = [](std::size_t length) {
		std::vector<std::string> w = {"5", "out/", "LOCK", "NODES", "1"};
		std::size_t n = 19;
		for (; n + 2 <= length; n += 2)
			w.push_back("1");
		if (n < length)
			w.back() = "11";	// one character more: another node, with node 1 still listed
		return w;
	};
	const std::string cut = "The command line is too long for DOS and may have been cut - "
				"keep it under 119 characters after NORVANE\n";
	const std::string nodes = "NODES Processed - Caller entered door from node number 1 - passed. \n";
	const std::string barred = "LOCK Processed - JOHN DOE barred access to this door.\n";
	for (std::size_t length : {118, 119, 125}) {
		SCOPED_TRACE(length);
		std::vector<std::string> w = words(length);
		std::string tail;
		for (const std::string &x : w)
			tail += (tail.empty() ? "" : " ") + x;
		ASSERT_EQ(tail.size(), length);
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "JOHN DOE\r\n");
		result r = run_norvane(n, w, "", {}, true);
		if (dos_bin() && length >= 119) {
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

	// The line as a shell that passes long lines gives it: the tail is as
	// much of it as DOS holds, CMDLINE all of it, with OPEN past the cut, so
	// only CMDLINE's words turn the caller away (there is no OPEN list).
	std::vector<std::string> full = words(125);
	for (const char *more : {"1", "1", "1", "OPEN"})
		full.push_back(more);
	std::string line = "NORVANE";
	for (const std::string &x : full)
		line += " " + x;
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
		// A parent's line as long, that began another way.
		{"CMDLINE is another line's", "NORVANE 5 out/ OPEN" + line.substr(19), cut},
	};
	for (const row &c : rows) {
		SCOPED_TRACE(c.name);
		node n;
		n.write_inputs();
		result r = run_norvane(n, words(125), "", {{"CMDLINE", c.cmdline}, {"DOSBOX_SET_FIRST", "CMDLINE"}}, true);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, c.out);
		EXPECT_EQ(n.list(), std::vector<std::string>{});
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
