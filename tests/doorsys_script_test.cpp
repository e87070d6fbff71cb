// The example door script for a BBS that writes DOOR.SYS alone, doorsys.sh,
// run as such a BBS runs it: from the script's own directory, with the node,
// the door number and the DOOR.SYS directory as its arguments, on a PATH of
// its own that holds only the tools it calls and the native build. The
// callers are the packages' own DOOR.SYS files in tests/bbs/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e.h"
#include "scripts.h"

namespace {

namespace fs = std::filesystem;

const char *const shipped_words = "LOCK ASWAP SLIMIT 20 TLIMIT 60";
const char *const setup_failed = "Door setup failed: the sysop will find why in console.log.\n";

// The caller as the BBS wrote DOOR.SYS: line n is lines[n - 1].
using lines = std::vector<std::string>;

const std::string bbs = NORVANE_SOURCE "/tests/bbs/";
// ENiGMA½'s callers: John Doe (NightOwl) on node 3, and the sysop, Pat
// Sysop (pat), on node 1; both with ENiGMA½'s fixed 256 minutes.
const std::string enigma_a = "enigma/a_remote/node3/DOOR.SYS";
const std::string enigma_b = "enigma/b_sysop/node1/DOOR.SYS";

lines lines_of(const std::string &sample)
{
	lines l;
	for (int n = 1; n <= 52; n++)
		l.push_back(line_of(read_file(bbs + sample), n));
	while (!l.empty() && l.back().empty())
		l.pop_back();
	return l;
}

// The drop file an admitted caller's door gets: shown by the alias, the real
// name on line 36, at most 60 minutes. Line 44 is the call time worked out
// from it by the clock (DoorSysAlone pins it): as the door `got` it.
std::string admitted(lines l, const std::string &got)
{
	std::swap(l[9], l[35]);
	l[43] = line_of(got, 44);
	int minutes = std::min(std::stoi(l[18]), 60);
	l[17] = std::to_string(minutes * 60);
	l[18] = std::to_string(minutes);
	return crlf(l);
}

// The first of the usual places that holds a tool.
std::string tool(const std::string &name)
{
	for (const char *dir : {"/usr/bin/", "/bin/"})
		if (fs::exists(dir + name))
			return dir + name;
	ADD_FAILURE() << "no " << name;
	return name;
}

// A Linux BBS below one directory, laid out as doorsys.sh's comments have it:
// bin/, the script's whole PATH; norvane/ with NORVANE.CFG and the lists; the
// door in doors/chess/; and the BBS's DOOR.SYS for node k in drop/nodek/.
struct doorsys_bbs {
	node home;

	doorsys_bbs()
	{
		home.mkdir("bin");
		for (const char *t : {"sh", "mkdir", "rm"})
			fs::create_symlink(tool(t), home.path("bin/") + t);
		put_norvane(home.path("bin/norvane"));
		// The pause is written down, not waited for.
		put_program("bin/sleep", "#!/bin/sh\necho \"$*\" >>" + home.path("slept") + "\n");
		home.mkdir("norvane");
		home.put("norvane/NORVANE.CFG", crlf(base_cfg()));
		// The door names its caller from line 10 of the drop file it is
		// given, with nothing but the shell's own commands.
		home.mkdir("doors/chess");
		put_program("doors/chess/chess", "#!/bin/sh\nn=0\nwhile IFS= read -r l; do\n\tn=$((n + 1))\n"
						  "\t[ $n -eq 10 ] && echo \"chess opened for ${l%?}\"\ndone <\"$1\"\nexit 0\n");
	}
	void put_program(const std::string &name, const std::string &text) const
	{
		home.put(name, text);
		fs::permissions(home.path(name), fs::perms::owner_all);
	}
	std::string drop(int k) const { return home.path("drop/node" + std::to_string(k)); }
	// A package's DOOR.SYS in node k's directory, under the name it has
	// there: as the package wrote it, or these lines in its CR LF.
	std::string seat(int k, const std::string &sample, const lines &dsys) const
	{
		std::string name = fs::path(sample).filename().string();
		std::string bytes = read_file(bbs + sample);
		if (dsys != lines_of(sample))
			bytes = crlf(dsys);
		home.mkdir("drop/node" + std::to_string(k));
		home.put("drop/node" + std::to_string(k) + "/" + name, bytes);
		return name;
	}
	std::string script(const char *words = nullptr) const
	{
		std::string s = read_file(NORVANE_SOURCE "/doc/examples/doorsys.sh");
		if (words)
			s = edited(s, shipped_words, words);
		s = edited(s, "NORVANE=/bbs/norvane", "NORVANE=" + home.path("norvane"));
		return edited(s, "DOOR=/bbs/doors/chess", "DOOR=" + home.path("doors/chess"));
	}
	// The script started by the BBS in the script's directory with these
	// arguments; the caller sees its standard output and error alike.
	outcome open(const std::string &args, const std::string &script) const
	{
		home.put("doorsys.sh", script);
		return shell("cd " + home.dir + " && env -i PATH=" + home.path("bin") + " sh doorsys.sh " + args + " 2>&1");
	}
	std::string out(int k) const { return "doors/chess/node" + std::to_string(k); }
	std::string console(int k) const { return home.get(out(k) + "/console.log"); }
	std::string slept() const { return home.get("slept"); }
};

bool not_native()
{
	return windows_bin() || dos_bin();
}
const char *const not_native_reason = "doorsys.sh is for Linux BBSes";

// One caller per exit-code branch, on node 3 with door number 7. The
// refusals the shipped words cannot give come from other words.
struct row {
	const char *name;
	void (*setup)(lines &, const doorsys_bbs &);
	const char *sample;	// in place of enigma_a, if set
	const char *says;	// the script's own line for this outcome
	const char *words;	// in place of the shipped option words, if set
	const char *door;	// the door number the BBS passes
	int code;		// norvane's exit code
};

const row rows[] = {
	{"admitted, shown by alias", [](lines &, const doorsys_bbs &) {}, nullptr, "chess opened for NightOwl", nullptr,
	 "7", 5},
	{"Maximus NG's 31 lines have no alias", [](lines &, const doorsys_bbs &) {},
	 "maximus_ng/a_remote_fd7/node03/Door.Sys", "This door shows callers by their alias: please set one first.",
	 nullptr, "7", 40},
	{"level too low", [](lines &l, const doorsys_bbs &) { l[14] = "10"; }, nullptr,
	 "Your security level does not allow this door.", nullptr, "7", 50},
	{"level not the one", [](lines &, const doorsys_bbs &) {}, nullptr,
	 "Your security level does not allow this door.", "RESTRICT 10", "7", 60},
	{"other conference", [](lines &, const doorsys_bbs &) {}, nullptr,
	 "This door cannot be opened from this conference.", "CONFS 9", "7", 70},
	{"other node", [](lines &, const doorsys_bbs &) {}, nullptr, "This door cannot be opened from this node.",
	 "NODES 9", "7", 80},
	{"on door 7's LOCK list", [](lines &, const doorsys_bbs &b) { b.home.put("norvane/LOCKDOOR.7", "JOHN\r\n"); },
	 nullptr, "Sorry, this door is closed to you.", nullptr, "7", 90},
	{"on door 7's LOCK list, opening door 8",
	 [](lines &, const doorsys_bbs &b) { b.home.put("norvane/LOCKDOOR.7", "JOHN\r\n"); }, nullptr,
	 "chess opened for NightOwl", nullptr, "8", 5},
	{"not on door 7's OPEN list",
	 [](lines &, const doorsys_bbs &b) { b.home.put("norvane/OPENDOOR.7", "SOMEONE\r\n"); }, nullptr,
	 "Sorry, this door is closed to you.", "OPEN", "7", 100},
	{"a door number that is none", [](lines &, const doorsys_bbs &) {}, nullptr, setup_failed, nullptr, "7x", 255},
	{"no NORVANE.CFG", [](lines &, const doorsys_bbs &b) { b.home.remove("norvane/NORVANE.CFG"); }, nullptr,
	 setup_failed, nullptr, "7", 255},
};

TEST(DoorsysScript, BranchesOnTheExitCode)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		doorsys_bbs b;
		std::string sample = r.sample ? r.sample : enigma_a;
		lines caller = lines_of(sample);
		r.setup(caller, b);
		std::string name = b.seat(3, sample, caller);
		std::string bytes = b.home.get("drop/node3/" + name);
		outcome o = b.open("3 " + std::string(r.door) + " " + b.drop(3), b.script(r.words));
		std::string says = r.says;
		EXPECT_EQ(o.out, says.back() == '\n' ? says : says + "\n");
		EXPECT_EQ(o.code, r.code < 8 ? 0 : r.code);
		// A turned-away caller has time to read why; an admitted one waits for nothing.
		EXPECT_EQ(b.slept(), r.code < 8 ? "" : "5\n");
		std::string log = b.console(3);
		if (std::string(r.door) == "7x")
			EXPECT_NE(log.find("NORVANE_DOOR=7x is no door number - use 1 to 3 digits\n"), std::string::npos)
				<< log;
		else
			EXPECT_EQ(log.rfind("Norvane - version 2.01\n", 0), 0u) << log;
		if (r.code == 90) {
			EXPECT_NE(log.find("\nReading the caller from DOOR.SYS alone (NORVANE_INPUT)\n"), std::string::npos)
				<< log;
			// Norvane ran in the DOOR.SYS directory, and logged there.
			EXPECT_NE(b.home.get("drop/node3/NORVANE.LOG").find("LOCK Processed - John Doe barred access"),
				  std::string::npos);
		}
		if (r.code < 8)
			EXPECT_EQ(b.home.get(b.out(3) + "/door.sys"), admitted(caller, b.home.get(b.out(3) + "/door.sys")));
		else
			EXPECT_EQ(b.home.list(b.out(3)), std::vector<std::string>{"console.log"});
		// The BBS's own files are only read.
		EXPECT_EQ(b.home.get("drop/node3/" + name), bytes);
	}
}

// Two nodes on one door: ENiGMA½'s sysop on node 1, by the directory, and a
// WWIV 5 caller on node 2, by door.sys itself, as WWIV's %R names it.
TEST(DoorsysScript, GivesEachNodeItsOwnDropFile)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	doorsys_bbs b;
	const std::string wwiv = "wwiv5/a_remote_telnet/door.sys";
	b.seat(1, enigma_b, lines_of(enigma_b));
	b.seat(2, wwiv, lines_of(wwiv));
	EXPECT_EQ(b.open("1 7 " + b.drop(1), b.script()).out, "chess opened for pat\n");
	EXPECT_EQ(b.open("2 7 " + b.drop(2) + "/door.sys", b.script()).out, "chess opened for NIGHT OWL\n");
	EXPECT_EQ(b.home.get(b.out(1) + "/door.sys"), admitted(lines_of(enigma_b), b.home.get(b.out(1) + "/door.sys")));
	EXPECT_EQ(line_of(b.home.get(b.out(2) + "/door.sys"), 36), "John Doe");
	for (int k : {1, 2}) {
		SCOPED_TRACE(k);
		std::string dir = b.home.path(b.out(k) + "/");
		EXPECT_NE(b.console(k).find("\nOutput file will be: " + dir + "door.sys \n"), std::string::npos)
			<< b.console(k);
		EXPECT_TRUE(b.home.has("drop/node" + std::to_string(k) + "/NORVANE.LOG"));
	}
	EXPECT_EQ(b.slept(), "");
	// A command line short of an argument runs nothing and says why.
	outcome none = b.open("3 7", b.script());
	EXPECT_EQ(none.out, "Door setup failed: doorsys.sh needs the node, the door number and the DOOR.SYS directory "
			    "(doorsys.sh 3 7 drop/node3).\n");
	EXPECT_EQ(none.code, 255);
	EXPECT_EQ(b.slept(), "5\n");
	EXPECT_EQ(b.home.list("doors/chess"), (std::vector<std::string>{"chess", "node1", "node2"}));
}

// The last caller's drop file is still in the door's node directory: the
// door must not start on it, whether norvane never runs, ends at once with
// 0, or the file cannot be deleted.
TEST(DoorsysScript, StartsNoDoorWithoutANewDropFile)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	const struct {
		const char *name;
		const char *norvane;	// the program in norvane's place, if any
		fs::perms perms;
		const char *rm;		// the program in rm's place, if any
		int code;		// the script's: the shell's own for a norvane it cannot start
	} cases[] = {
		{"norvane not executable", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write, nullptr,
		 127},
		{"a norvane that ends at once with 0", "#!/bin/sh\nexit 0\n", fs::perms::owner_all, nullptr, 255},
		{"the old drop file cannot be deleted", nullptr, fs::perms::none,
		 "#!/bin/sh\necho \"rm: cannot remove '$2': Operation not permitted\" >&2\nexit 1\n", 255},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		doorsys_bbs b;
		b.seat(3, enigma_a, lines_of(enigma_a));
		b.home.mkdir(b.out(3));
		b.home.put(b.out(3) + "/door.sys", read_file(bbs + enigma_a));
		if (c.norvane) {
			b.home.remove("bin/norvane");
			b.home.put("bin/norvane", c.norvane);
			fs::permissions(b.home.path("bin/norvane"), c.perms);
		}
		if (c.rm) {
			b.home.remove("bin/rm");
			b.put_program("bin/rm", c.rm);
		}
		outcome o = b.open("3 7 " + b.drop(3), b.script());
		EXPECT_EQ(o.out, setup_failed);
		EXPECT_EQ(o.code, c.code);
		EXPECT_EQ(b.slept(), "5\n");
		if (c.rm) {
			// Norvane never ran, and the reason is in the node's log.
			EXPECT_EQ(b.console(3), "rm: cannot remove '" + b.home.path(b.out(3)) + "/door.sys': Operation not permitted\n");
			EXPECT_FALSE(b.home.has("drop/node3/NORVANE.LOG"));
		} else {
			EXPECT_FALSE(b.home.has(b.out(3) + "/door.sys"));
		}
	}
}

} // namespace
