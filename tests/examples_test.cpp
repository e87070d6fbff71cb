// The installed door examples, run as a BBS runs them: door.sh under a
// shell with the native build, DOOR.BAT under cmd with the Windows build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

std::string replaced(std::string s, const std::string &from, const std::string &to)
{
	for (std::size_t i = 0; (i = s.find(from, i)) != std::string::npos; i += to.size())
		s.replace(i, from.size(), to);
	return s;
}

struct outcome {
	int code;
	std::string out;
};

outcome shell(const std::string &command)
{
	outcome o{0, ""};
	FILE *p = popen(command.c_str(), "r");
	char buf[4096];
	for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;)
		o.out.append(buf, got);
	int st = pclose(p);
	o.code = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
	return o;
}

// One caller per exit-code branch of the examples.
struct row {
	const char *name;
	void (*setup)(node &);
	const char *says;	// the example's own line for this outcome
};

const row rows[] = {
	{"admitted, shown by alias", [](node &) {}, "chess opened for Night Owl"},
	{"no alias", [](node &n) { n.udat[14] = ""; }, "This door shows callers by their alias: please set one first."},
	{"level too low", [](node &n) { n.dsys[14] = "10"; }, "Your security level does not allow this door."},
	{"locked out", [](node &n) { n.put("LOCKDOOR.7", "JOHN\r\n"); }, "Sorry, this door is closed to you."},
	{"no NORVANE.CFG", [](node &n) { n.cfg.clear(); }, "Door setup failed: the sysop will find why in NORVANE.LOG."},
};

// The caller of the row in a node directory, and the door's own directory.
void set_up(node &n, const row &r)
{
	r.setup(n);
	n.write_inputs();
	if (n.cfg.empty())
		n.remove("NORVANE.CFG");
	n.mkdir("chess");
}

const fs::path examples = fs::path(NORVANE_SOURCE) / "doc" / "examples";

TEST(Examples, ShellScriptBranchesOnTheExitCode)
{
	if (windows_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		node n;
		set_up(n, r);
		// The door reads its lower-case drop file: line 10 is the caller's name.
		n.put("chess/chess", "#!/bin/sh\necho \"chess opened for $(sed -n 10p door.sys | tr -d '\\r')\"\n");
		fs::permissions(n.path("chess/chess"), fs::perms::owner_all);
		std::string bin = fs::path(test_bin()).parent_path().string();
		outcome o = shell("cd " + n.dir + " && env -i PATH=" + bin + ":/usr/bin:/bin DOOR=" + n.path("chess") +
				  " sh " + (examples / "door.sh").string());
		EXPECT_NE(o.out.find(std::string(r.says) + "\n"), std::string::npos) << o.out;
	}
}

TEST(Examples, BatchFileTestsTheHighestCodesFirst)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!windows_bin() || !runner)
		GTEST_SKIP() << "DOOR.BAT needs the Windows build and cmd under Wine";
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		node n;
		set_up(n, r);
		// The sysop's paths become this node's; the door is an ECHO of the caller's name.
		std::string bat = read_file((examples / "DOOR.BAT").string());
		bat = replaced(bat, "C:\\NORVANE\\NORVANE", "Z:" + replaced(test_bin(), "/", "\\"));
		bat = replaced(bat, "C:\\DOORS\\CHESS\\", "CHESS\\");
		bat = replaced(bat, "CD \\DOORS\\CHESS", "CD CHESS");
		bat = replaced(bat, "CHESS.EXE", "FOR /F \"skip=9 delims=\" %%L IN (DOOR.SYS) DO IF NOT DEFINED WHO SET WHO=%%L\r\n"
						 "ECHO chess opened for %WHO%");
		n.put("DOOR.BAT", bat);
		outcome o = shell("cd " + n.dir + " && " + runner + " cmd /c DOOR.BAT");
		EXPECT_NE(replaced(o.out, "\r\n", "\n").find(std::string(r.says) + "\n"), std::string::npos) << o.out;
	}
}

} // namespace
