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

// The clock's text for a second as the log shows it, in UTC: the tests run
// every build with TZ=UTC.
std::string clock_text(std::time_t t)
{
	std::tm tm{};
	gmtime_r(&t, &tm);
	char buf[32];
	std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
	return buf;
}

// The log's time text is the run's own start: date, weekday and time as
// the clock had them, not only text of the right shape.
TEST(Startup, TheLogIsStampedWithTheClock)
{
	node n;
	n.write_inputs();
	n.remove("DOOR.SYS");
	std::time_t before = std::time(nullptr);
	result r = run_norvane(n, {"5", "out/"}, "", {}, true);
	std::time_t after = std::time(nullptr);
	ASSERT_EQ(r.code, 255);
	std::string log = n.get("NORVANE.LOG");
	const std::string rest = "\r\nCannot find DOOR.SYS in current directory\r\n";
	ASSERT_GT(log.size(), 2 + rest.size());
	ASSERT_EQ(log.substr(0, 2), "\r\n");
	ASSERT_EQ(log.substr(log.size() - rest.size()), rest);
	std::string stamp = log.substr(2, log.size() - 2 - rest.size());
	// A second or two of slack: DOSBox sets its clock from the host's as it starts.
	std::set<std::string> texts;
	for (std::time_t t = before - 2; t <= after + 2; t++)
		texts.insert(clock_text(t));
	EXPECT_EQ(texts.count(stamp), 1u) << stamp << " is not between " << clock_text(before) << " and "
					  << clock_text(after);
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

} // namespace
