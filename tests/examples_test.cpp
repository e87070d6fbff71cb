// The installed door examples, run as a BBS runs them: door.sh under a
// shell with the native build, DOOR.BAT under cmd with the Windows build
// and under DOSBox's COMMAND.COM with the DOS one; and the example node,
// which every build must convert to the native build's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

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

// One caller per exit-code branch of the examples. The refusals their own
// option words cannot give come from other words, as a sysop would set them.
struct row {
	const char *name;
	void (*setup)(node &);
	const char *says;	// the example's own line for this outcome
	const char *words;	// in place of the examples' option words, if set
	int code;		// norvane's exit code
};

const char *const shipped_words = "ASWAP TLIMIT 60 SLIMIT 20 LOCK";

const row rows[] = {
	{"admitted, shown by alias", [](node &) {}, "chess opened for Night Owl", nullptr, 5},
	{"no alias", [](node &n) { n.udat[14] = ""; }, "This door shows callers by their alias: please set one first.",
	 nullptr, 40},
	{"level too low", [](node &n) { n.dsys[14] = "10"; }, "Your security level does not allow this door.", nullptr,
	 50},
	{"level not the one", [](node &) {}, "Your security level does not allow this door.", "RESTRICT 10", 60},
	{"other conference", [](node &) {}, "This door cannot be opened from this conference.", "CONFS 9", 70},
	{"other node", [](node &) {}, "This door cannot be opened from this node.", "NODES 9", 80},
	{"locked out", [](node &n) { n.put("LOCKDOOR.7", "JOHN\r\n"); }, "Sorry, this door is closed to you.", nullptr,
	 90},
	{"not on the OPEN list", [](node &n) { n.put("OPENDOOR.7", "SOMEONE\r\n"); },
	 "Sorry, this door is closed to you.", "OPEN", 100},
	{"no NORVANE.CFG", [](node &n) { n.cfg.clear(); }, "Door setup failed: the sysop will find why in NORVANE.LOG.",
	 nullptr, 255},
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

// An example's text with the row's option words in place of the shipped ones.
std::string with_words(const std::string &example, const row &r)
{
	return r.words ? replaced(example, shipped_words, r.words) : example;
}

const fs::path examples = fs::path(NORVANE_SOURCE) / "doc" / "examples";

TEST(Examples, ShellScriptBranchesOnTheExitCode)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		node n;
		set_up(n, r);
		// The door reads its lower-case drop file: line 10 is the caller's name.
		n.put("chess/chess", "#!/bin/sh\necho \"chess opened for $(sed -n 10p door.sys | tr -d '\\r')\"\n");
		fs::permissions(n.path("chess/chess"), fs::perms::owner_all);
		std::string bin = fs::path(test_bin()).parent_path().string();
		n.put("door.sh", with_words(read_file((examples / "door.sh").string()), r));
		outcome o = shell("cd " + n.dir + " && env -i PATH=" + bin + ":/usr/bin:/bin DOOR=" + n.path("chess") +
				  " sh door.sh");
		EXPECT_NE(o.out.find(std::string(r.says) + "\n"), std::string::npos) << o.out;
	}
}

TEST(Examples, BatchFileTestsTheHighestCodesFirst)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!windows_bin() || !runner)
		GTEST_SKIP() << "DOOR.BAT under cmd needs the Windows build and Wine";
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		node n;
		set_up(n, r);
		// The sysop's paths become this node's; the door is an ECHO of the caller's name.
		std::string bat = with_words(read_file((examples / "DOOR.BAT").string()), r);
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

// DOOR.BAT unchanged but for the option words, on a C: drive laid out as
// its comments say: NORVANE.COM and NORVANE.CFG in C:\NORVANE on the PATH,
// the node in C:\, the door in C:\DOORS\CHESS.
TEST(Examples, BatchFileUnderDos)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!dos_bin() || !runner)
		GTEST_SKIP() << "DOOR.BAT under COMMAND.COM needs NORVANE.COM and DOSBox";
	// The door: a DOS program of 27 bytes that prints "chess opened" (INT 21h
	// function 9) and exits. DOS runs a file without the MZ mark as a .COM,
	// whatever its name.
	const std::string chess = "\xb4\x09\xba\x0c\x01\xcd\x21\xb8\x00\x4c\xcd\x21"
				  "chess opened\r\n$"s;
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		node n;
		r.setup(n);
		n.write_inputs();
		n.mkdir("NORVANE");
		if (!n.cfg.empty())
			n.put("NORVANE/NORVANE.CFG", crlf(n.cfg));
		n.remove("NORVANE.CFG");
		n.put("NORVANE/NORVANE.COM", read_file(test_bin()));
		n.mkdir("DOORS/CHESS");
		n.put("DOORS/CHESS/CHESS.EXE", chess);
		n.put("DOOR.BAT", with_words(read_file((examples / "DOOR.BAT").string()), r));
		outcome o = shell("cd " + n.dir + " && env -i PATH=" + n.path("NORVANE") + " " + runner + " DOOR.BAT");
		std::string out = replaced(o.out, "\r\n", "\n");
		std::string says = r.code < 8 ? "chess opened" : r.says;
		EXPECT_NE(out.find(says + "\n"), std::string::npos) << o.out;
		if (r.code < 8) {
			std::vector<std::string> lines = base_dsys();
			lines[9] = "Night Owl";
			lines[35] = "JOHN DOE";
			EXPECT_EQ(n.get("DOORS/CHESS/DOOR.SYS"), crlf(lines));
		} else {
			EXPECT_EQ(out.find("chess opened"), std::string::npos) << o.out;
			EXPECT_EQ(n.list("DOORS/CHESS"), std::vector<std::string>{"CHESS.EXE"});
		}
	}
}

// The example node converted by the binary under test and by the native
// build: the same exit code, console, log and bytes for every format, with
// and without the alias and a time cap, and the same refusal.
TEST(Examples, ExampleNodeAsTheNativeBuildConvertsIt)
{
	if (test_bin() == NORVANE_BIN)
		GTEST_SKIP() << "the binary under test is the native build";
	std::vector<std::vector<std::string>> runs;
	for (int format = 0; format < 8; format++) {
		runs.push_back({std::to_string(format), "out/"});
		runs.push_back({std::to_string(format), "out/", "ASWAP", "TLIMIT", "30"});
	}
	runs.push_back({"5", "out/", "SLIMIT", "9000"});
	for (const std::vector<std::string> &args : runs) {
		std::string name;
		for (const std::string &a : args)
			name += a + " ";
		SCOPED_TRACE(name);
		node want, got;
		for (node *n : {&want, &got})
			for (const auto &e : fs::directory_iterator(fs::path(NORVANE_SOURCE) / "examples" / "node1"))
				fs::copy_file(e.path(), n->path(e.path().filename().string()));
		result w = run_native(want, args);
		result g = run_norvane(got, args, "", {}, true);
		EXPECT_EQ(g.code, w.code);
		EXPECT_EQ(g.out, w.out);
		EXPECT_EQ(log_of(got), log_of(want));
		ASSERT_EQ(got.list(), want.list());
		for (const std::string &f : want.list())
			EXPECT_EQ(got.get("out/" + f), want.get("out/" + f)) << f;
		if (args.back() == "9000") {
			// The refusal the batch file tests for, and no file left.
			EXPECT_EQ(g.code, 50);
			EXPECT_EQ(got.list(), std::vector<std::string>{});
		}
	}
}

} // namespace
