// The example door script for a BBS that writes DOOR.SYS alone, doorsys.sh,
// run as such a BBS runs it: copied into the door's directory and started by
// its full path from another directory, with the node, the door number and
// the DOOR.SYS directory (or that file) as its arguments, in an environment
// of its own whose PATH holds only the tools it calls. The callers are the
// packages' own DOOR.SYS files in tests/bbs/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <regex>

#include "e2e.h"
#include "scripts.h"

namespace {

namespace fs = std::filesystem;

const char *const setup_failed = "Door setup failed: the sysop will find why in console.log.\n";
const char *const in_syslog = "Door setup failed: the sysop will find why in the system log.\n";
const char *const usage = "Door setup failed: doorsys.sh needs the node, the door number and the DOOR.SYS directory "
			  "(doorsys.sh 3 7 drop/node3).\n";

// The caller as the BBS wrote DOOR.SYS: line n is lines[n - 1].
using lines = std::vector<std::string>;

const std::string bbs = NORVANE_SOURCE "/tests/bbs/";
// ENiGMA½'s callers: John Doe (NightOwl) on node 3, both with ENiGMA½'s
// fixed 256 minutes.
const std::string enigma_a = "enigma/a_remote/node3/DOOR.SYS";

// Every package's callers, as each package wrote them.
const char *const samples[] = {
	"enigma/a_remote/node3/DOOR.SYS",
	"enigma/b_sysop/node1/DOOR.SYS",
	"enigma/d_live_three_words/node1/DOOR.SYS",
	"maximus_ng/a_remote_fd7/node03/Door.Sys",
	"maximus_ng/b_local/node01/Door.Sys",
	"mystic110/a_remote_unix/DOOR.SYS",
	"mystic110/b_local_dos/DOOR.SYS",
	"synchronet/a_gap_31line/DOOR.SYS",
	"synchronet/a_remote_dos/DOOR.SYS",
	"synchronet/b_local_sysop/DOOR.SYS",
	"vision3/a_native_workdir/DOOR.SYS",
	"vision3/b_sysop_dos_temp1/DOOR.SYS",
	"wwiv5/a_remote_telnet/door.sys",
	"wwiv5/b_local_wfc/door.sys",
	"wwiv5/d_live_telnet/door.sys",
};

// The drop file an admitted caller's door gets: the BBS's lines, at most 60
// minutes. Line 44 is the call time worked out
// from it by the clock (DoorSysAlone pins it): as the door `got` it.
std::string admitted(lines l, const std::string &got)
{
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

// The value of OPTIONS for these option words.
std::string words(const std::string &w)
{
	return "\"" + w + "\"";
}

// How the BBS starts the script: in which directory below the test's own,
// with which PATH (nullptr: the test's tools; "": none at all), through
// which shell's -c ("": by exec, as Synchronet and ENiGMA½ do), and as
// which user (the words before the command: "" for the test's own).
struct start {
	std::string from = "bbs";
	const char *path = nullptr;
	std::string via;
	std::string as;
};

// A Linux BBS below one directory: bin/, the tools the script calls;
// norvane/, the script's NORVANE, with the program, NORVANE.CFG and door 7's
// LOCK list (the shipped words name LOCK); the door in doors/chess/, where
// the script is copied; the BBS's own directory bbs/; and the DOOR.SYS of
// node k in drop/nodek/.
struct doorsys_bbs {
	node home;

	doorsys_bbs()
	{
		home.mkdir("bin");
		for (const char *t : {"mkdir", "rm", "date", "id"})
			fs::create_symlink(tool(t), home.path("bin/") + t);
		// The pause is written down, not waited for.
		put_program("bin/sleep", "#!/bin/sh\necho \"$*\" >>" + home.path("slept") + "\n");
		home.mkdir("norvane");
		// The system log is a file of the test's: the stub is in NORVANE,
		// first on the script's PATH, whatever PATH the BBS gives.
		put_program("norvane/logger", "#!/bin/sh\necho \"$*\" >>" + home.path("logged") + "\n");
		put_norvane(home.path("norvane/norvane"));
		home.put("norvane/NORVANE.CFG", crlf(base_cfg()));
		home.put("norvane/LOCKDOOR.7", "SOMEONE ELSE\r\n");
		home.mkdir("doors/chess");
		put_program("doors/chess/chess", "#!/bin/sh\necho \"chess opened on $1\"\n");
		home.mkdir("bbs");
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
	// doorsys.sh with its NORVANE and DOOR set for this machine and the
	// settings in `set` changed, each line as a sysop edits it. Each setting
	// is made once, at the top: there the sysop finds them all.
	std::string script(const std::map<std::string, std::string> &set = {}) const
	{
		std::string s = read_file(NORVANE_SOURCE "/doc/examples/doorsys.sh");
		std::map<std::string, std::string> all = set;
		all.emplace("NORVANE", home.path("norvane"));
		all.emplace("DOOR", home.path("doors/chess"));
		const std::size_t body = s.find("\ntell() {\n");
		for (const char *name : {"NORVANE", "DOOR", "FORMAT", "COMM", "BBSID", "OPTIONS", "RUN", "PAUSE"}) {
			const std::string line = std::string("\n") + name + "=";
			EXPECT_LT(s.find(line), body) << name;
			EXPECT_EQ(s.find(line, body), std::string::npos) << name;
		}
		for (const auto &[name, value] : all) {
			std::size_t at = s.find("\n" + name + "=");
			if (at == std::string::npos)
				continue;
			std::size_t end = s.find('\n', at + 1);
			s.replace(at + 1, end - at - 1, name + "=" + value);
		}
		return s;
	}
	std::string command(const std::string &args, const std::string &script, const start &how = {}) const
	{
		put_program("doors/chess/doorsys.sh", script);
		std::string path = how.path ? how.path : "PATH=" + home.path("bin");
		std::string run = home.path("doors/chess/doorsys.sh") + " " + args;
		if (!how.via.empty())
			run = how.via + " '" + run + "'";
		return "cd " + home.path(how.from) + " && " + how.as + "env -i " + path + " TZ=UTC " + shifted_clock_words() + run;
	}
	// The script started by the BBS with these arguments; the caller sees
	// its standard output and error alike.
	outcome open(const std::string &args, const std::string &script, const start &how = {}) const
	{
		return shell(command(args, script, how) + " 2>&1");
	}
	// The same with its standard error apart, in `err`.
	outcome open_apart(const std::string &args, const std::string &script, std::string &err,
			   const start &how = {}) const
	{
		outcome o = shell(command(args, script, how) + " 2>" + home.path("stderr"));
		err = home.get("stderr");
		home.remove("stderr");
		return o;
	}
	std::string out(int k) const { return "doors/chess/node" + std::to_string(k); }
	// Node k's console.log, each run's first line with its time as <time>
	// once that is seen to be the date and the time of day.
	std::string console(int k) const
	{
		static const std::regex head(R"((^|\n)--- [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} node )");
		return std::regex_replace(home.get(out(k) + "/console.log"), head, "$1--- <time> node ");
	}
	std::string slept() const { return home.get("slept"); }
	std::string logged() const { return home.get("logged"); }
	// What the door says it was started on.
	std::string opened(int k, const std::string &file) const
	{
		return "chess opened on " + home.path(out(k)) + "/" + file + "\n";
	}
};

bool not_native()
{
	return windows_bin() || dos_bin();
}
const char *const not_native_reason = "doorsys.sh is for Linux BBSes";

// One caller per branch, on node 3 with door number 7. The refusals the
// shipped words cannot give come from other words.
struct row {
	const char *name;
	void (*setup)(lines &, const doorsys_bbs &);
	const char *sample;	// in place of enigma_a, if set
	const char *says;	// the script's own line for this outcome; "" for the door's
	const char *words;	// in place of the shipped option words, if set
	const char *door;	// the door number the BBS passes
	int code;		// norvane's exit code; -1 when the script runs none
	const char *why;	// console.log's line for a script that runs none, before " in NORVANE"
};

const row rows[] = {
	{"admitted", [](lines &, const doorsys_bbs &) {}, nullptr, "", nullptr, "7", 5, nullptr},
	{"Maximus NG's 31 lines have no alias for ASWAP", [](lines &, const doorsys_bbs &) {},
	 "maximus_ng/a_remote_fd7/node03/Door.Sys", "This door shows callers by their alias: please set one first.",
	 "LOCK ASWAP", "7", 40, nullptr},
	{"level too low", [](lines &l, const doorsys_bbs &) { l[14] = "10"; }, nullptr,
	 "Your security level does not allow this door.", nullptr, "7", 50, nullptr},
	{"level not the one", [](lines &, const doorsys_bbs &) {}, nullptr,
	 "Your security level does not allow this door.", "RESTRICT 10", "7", 60, nullptr},
	{"other conference", [](lines &, const doorsys_bbs &) {}, nullptr,
	 "This door cannot be opened from this conference.", "CONFS 9", "7", 70, nullptr},
	{"other node", [](lines &, const doorsys_bbs &) {}, nullptr, "This door cannot be opened from this node.",
	 "NODES 9", "7", 80, nullptr},
	{"on door 7's LOCK list", [](lines &, const doorsys_bbs &b) { b.home.put("norvane/LOCKDOOR.7", "JOHN\r\n"); },
	 nullptr, "Sorry, this door is closed to you.", nullptr, "7", 90, nullptr},
	{"on door 7's LOCK list in lower case, locked in lower case",
	 [](lines &, const doorsys_bbs &b) {
		 b.home.remove("norvane/LOCKDOOR.7");
		 b.home.put("norvane/lockdoor.7", "john doe\r\n");
	 },
	 nullptr, "Sorry, this door is closed to you.", "lock ASWAP", "7", 90, nullptr},
	{"on door 7's LOCK list, opening door 8",
	 [](lines &, const doorsys_bbs &b) {
		 b.home.put("norvane/LOCKDOOR.7", "JOHN\r\n");
		 b.home.put("norvane/LOCKDOOR.8", "MARY\r\n");
	 },
	 nullptr, "", nullptr, "8", 5, nullptr},
	{"not on door 7's OPEN list",
	 [](lines &, const doorsys_bbs &b) { b.home.put("norvane/OPENDOOR.7", "SOMEONE\r\n"); }, nullptr,
	 "Sorry, this door is closed to you.", "OPEN", "7", 100, nullptr},
	{"LOCK named and no LOCKDOOR.7", [](lines &, const doorsys_bbs &b) { b.home.remove("norvane/LOCKDOOR.7"); },
	 nullptr, setup_failed, nullptr, "7", -1, "LOCK needs LOCKDOOR.7"},
	{"lock named, LOCKDOOR.7 beside the door and beside DOOR.SYS, none in NORVANE",
	 [](lines &, const doorsys_bbs &b) {
		 b.home.remove("norvane/LOCKDOOR.7");
		 b.home.put("doors/chess/LOCKDOOR.7", "JOHN\r\n");
		 b.home.mkdir("drop/node3");
		 b.home.put("drop/node3/LOCKDOOR.7", "JOHN\r\n");
	 },
	 nullptr, setup_failed, "lock ASWAP", "7", -1, "LOCK needs LOCKDOOR.7"},
	{"LOCK named and a directory LOCKDOOR.7", [](lines &, const doorsys_bbs &b) {
		 b.home.remove("norvane/LOCKDOOR.7");
		 b.home.mkdir("norvane/LOCKDOOR.7");
	 },
	 nullptr, setup_failed, nullptr, "7", -1, "LOCK needs LOCKDOOR.7"},
	{"OPEN named and no OPENDOOR.7", [](lines &, const doorsys_bbs &) {}, nullptr, setup_failed, "ASWAP Open", "7",
	 -1, "OPEN needs OPENDOOR.7"},
	{"a door number that is none", [](lines &, const doorsys_bbs &) {}, nullptr, setup_failed, "ASWAP", "7x", 255,
	 nullptr},
	{"no NORVANE.CFG", [](lines &, const doorsys_bbs &b) { b.home.remove("norvane/NORVANE.CFG"); }, nullptr,
	 setup_failed, nullptr, "7", 255, nullptr},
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
		std::map<std::string, std::string> set;
		if (r.words)
			set["OPTIONS"] = words(r.words);
		outcome o = b.open("3 " + std::string(r.door) + " " + b.drop(3), b.script(set));
		bool in = r.code >= 0 && r.code < 8;
		std::string says = *r.says ? r.says : b.opened(3, "door.sys");
		EXPECT_EQ(o.out, says.back() == '\n' ? says : says + "\n");
		EXPECT_EQ(o.code, in ? 0 : r.code < 0 ? 255 : r.code);
		// A turned-away caller has time to read why; an admitted one waits for nothing.
		EXPECT_EQ(b.slept(), in ? "" : "5\n");
		// The run's lines stand under its time, node and door; a setup
		// fault's reason last.
		std::string log = b.console(3);
		const std::string head = "--- <time> node 3 door " + std::string(r.door) + "\n";
		if (r.why) {
			EXPECT_EQ(log, head + "Door setup failed: " + r.why + " in " + b.home.path("norvane") + "\n");
		} else if (std::string(r.door) == "7x") {
			EXPECT_EQ(log, head + "NORVANE_DOOR=7x is no door number - use 1 to 3 digits\n"
					      "Door setup failed: norvane ended with 255\n");
		} else {
			EXPECT_EQ(log.rfind(head + "Norvane - version 2.01\n", 0), 0u) << log;
		}
		if (r.code == 255) {
			const std::string end = "\nDoor setup failed: norvane ended with 255\n";
			EXPECT_EQ(log.substr(log.size() - std::min(log.size(), end.size())), end) << log;
		}
		if (r.code == 100) {
			EXPECT_NE(log.find("\nOPEN processed - caller name not found in OPEN table - rejected\n"),
				  std::string::npos)
				<< log;
		}
		EXPECT_EQ(b.logged(), "");
		if (r.code == 90) {
			EXPECT_NE(log.find("\nReading the caller from DOOR.SYS alone (NORVANE_INPUT)\n"), std::string::npos)
				<< log;
			EXPECT_NE(b.home.get(b.out(3) + "/NORVANE.LOG").find("LOCK Processed - John Doe barred access"),
				  std::string::npos);
		}
		// Norvane logs in the door's node directory, never in the BBS's,
		// which Mystic and WWIV 5 empty.
		std::vector<std::string> kept{"NORVANE.LOG", "console.log"};
		if (in)
			kept.push_back("door.sys");
		if (r.code < 0)
			kept = {"console.log"};
		EXPECT_EQ(b.home.list(b.out(3)), kept);
		if (in) {
			EXPECT_EQ(b.home.get(b.out(3) + "/door.sys"), admitted(caller, b.home.get(b.out(3) + "/door.sys")));
		}
		EXPECT_FALSE(b.home.has("drop/node3/NORVANE.LOG"));
		// The BBS's own files are only read.
		EXPECT_EQ(b.home.get("drop/node3/" + name), bytes);
	}
}

// FORMAT alone changed serves every format to every package's caller: the
// door gets the file Norvane writes when run by hand on the same DOOR.SYS
// with the same words and connection (run before the script and after it,
// so a minute that turns in between changes nothing). BBSDEV.DRP, whose
// logoff time moves with the second, is the next test's.
TEST(DoorsysScript, ServesEveryFormatToEveryPackagesCaller)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	for (const char *sample : samples) {
		for (int format = 0; format < 9; format++) {
			SCOPED_TRACE(std::string(sample) + " format " + std::to_string(format));
			doorsys_bbs b;
			std::string name = b.seat(3, sample, lines_of(sample));
			std::string bytes = b.home.get("drop/node3/" + name);
			node by_hand;
			by_hand.put(name, bytes);
			const std::vector<std::string> args{std::to_string(format), "out/", "LOCK", "SLIMIT", "20", "TLIMIT",
							    "60"};
			const std::map<std::string, std::string> env{
				{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "7"}, {"NORVANE_DROPCASE", "lower"},
				{"NORVANE_COMM", "stdio"}};
			result before = run_norvane(by_hand, args, b.home.path("norvane"), env, true);
			std::vector<std::string> made = by_hand.list();
			std::string first = made.size() == 1 ? by_hand.get("out/" + made[0]) : "";

			outcome o = b.open("3 7 " + b.drop(3), b.script({{"FORMAT", std::to_string(format)}}));
			result after = run_norvane(by_hand, args, b.home.path("norvane"), env, true);
			EXPECT_EQ(before.code, format);
			EXPECT_EQ(after.code, format);
			ASSERT_EQ(made.size(), 1u);
			EXPECT_EQ(o.out, b.opened(3, made[0]));
			EXPECT_EQ(o.code, 0);
			std::string got = b.home.get(b.out(3) + "/" + made[0]);
			EXPECT_TRUE(got == first || got == by_hand.get("out/" + made[0]));
			std::vector<std::string> kept{"NORVANE.LOG", "console.log", made[0]};
			std::sort(kept.begin(), kept.end());
			EXPECT_EQ(b.home.list(b.out(3)), kept);
			EXPECT_FALSE(b.home.has("drop/node3/NORVANE.LOG"));
			EXPECT_EQ(b.home.get("drop/node3/" + name), bytes);
		}
	}
}

// The doors of today, from the BBS's environment with a BBSDEV_DRP of its
// own in it: a door of format 9 is told of the node's BBSDEV.DRP through
// BBSDEV_DRP, a file the strict reader takes, for every package's caller;
// a door of any other format gets no BBSDEV_DRP at all. COMM reaches both
// files, socket:$4 with the fourth argument's handle; with no handle, or
// COMM empty, DOOR.SYS line 1 decides, and where that is a serial port,
// format 9 starts no door and console.log says what to set.
TEST(DoorsysScript, OpensTodaysDoorsOnTheirConnection)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	const std::string wwiv_local = "wwiv5/b_local_wfc/door.sys";
	struct today {
		std::string name, sample;
		int format;
		const char *comm;		// COMM as the sysop sets it; nullptr as shipped
		std::string handle;		// the fourth argument, if any
		const char *type, *param;	// BBSDEV.DRP lines 2 and 3, DOOR32.SYS lines 1 and 2; nullptr: no door
		const char *bbsid = nullptr;	// BBSID as the sysop sets it; nullptr as shipped
	};
	std::vector<today> cases;
	for (const char *sample : samples)
		cases.push_back({"as shipped", sample, 9, nullptr, "", "stdio", ""});
	cases.insert(cases.end(), {
		{"as shipped", enigma_a, 8, nullptr, "", "0", "0"},
		{"socket:$4 with a handle", enigma_a, 9, "socket:$4", "7", "socket", "7"},
		{"socket:$4 with a handle", enigma_a, 8, "socket:$4", "7", "2", "7"},
		{"socket:$4 with no handle, WWIV 5's console caller on COM0", wwiv_local, 9, "socket:$4", "", "local", ""},
		{"COMM empty, a caller on COM1:", enigma_a, 8, "", "", "1", "1"},
		{"COMM empty, a caller on COM1:", enigma_a, 9, "", "", nullptr, nullptr},
		{"BBSID set", "wwiv5/d_live_telnet/door.sys", 8, nullptr, "", "0", "0", "WWIV 5"},
		{"BBSID set", "wwiv5/d_live_telnet/door.sys", 9, nullptr, "", "stdio", "", "WWIV 5"},
	});
	for (const today &c : cases) {
		SCOPED_TRACE(c.name + ": " + c.sample + " format " + std::to_string(c.format));
		doorsys_bbs b;
		std::string name = b.seat(3, c.sample, lines_of(c.sample));
		b.put_program("doors/chess/today", "#!/bin/sh\necho \"today opened on $1, BBSDEV_DRP ${BBSDEV_DRP-unset}\"\n");
		std::map<std::string, std::string> set{{"FORMAT", std::to_string(c.format)}, {"RUN", "./today"}};
		if (c.comm)
			set["COMM"] = c.comm;
		if (c.bbsid)
			set["BBSID"] = std::string("\"") + c.bbsid + "\"";
		// What the BBS may have set of its own is not what the door gets.
		const std::string env = "PATH=" + b.home.path("bin") + " BBSDEV_DRP=" + b.drop(3) + "/bbsdev.drp" +
					" NORVANE_BBSID=Elsewhere";
		outcome o = b.open("3 7 " + b.drop(3) + (c.handle.empty() ? "" : " " + c.handle), b.script(set),
				   {"bbs", env.c_str(), "", ""});
		const std::string file = c.format == 9 ? "bbsdev.drp" : "door32.sys";
		const std::string at = b.home.path(b.out(3)) + "/" + file;
		if (!c.type) {
			EXPECT_EQ(o.out, setup_failed);
			EXPECT_EQ(o.code, 255);
			std::string log = b.console(3);
			EXPECT_NE(log.find("\n" + serial_refused + "Door setup failed: norvane ended with 255\n"), std::string::npos)
				<< log;
			EXPECT_EQ(b.home.list(b.out(3)), (std::vector<std::string>{"NORVANE.LOG", "console.log"}));
			continue;
		}
		EXPECT_EQ(o.out, "today opened on " + at + ", BBSDEV_DRP " + (c.format == 9 ? at : "unset") + "\n");
		EXPECT_EQ(o.code, 0);
		std::string got = b.home.get(b.out(3) + "/" + file);
		expect_connection(got, c.format, c.type, c.param);
		EXPECT_EQ(line_of(got, c.format == 9 ? 14 : 4), c.bbsid ? c.bbsid : "Norvane 2.01");
		EXPECT_EQ(b.home.list("drop/node3"), std::vector<std::string>{name});
	}
}

// Each package names DOOR.SYS its own way and starts the script its own
// way, as tests/bbs/README.md has them; with FORMAT=4 every package's
// caller gets PCBOARD.SYS.
TEST(DoorsysScript, TakesDoorSysAsEachPackageGivesIt)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	enum given { file, dir_slash, dir, bare };
	const struct {
		const char *name, *sample;
		given as;
		start how;
	} cases[] = {
		{"Synchronet's %f, exec from the door's directory", "synchronet/a_remote_dos/DOOR.SYS", file,
		 {"doors/chess", nullptr, "", ""}},
		{"ENiGMA½'s {dropFileDir}, an env: with no PATH", "enigma/d_live_three_words/node1/DOOR.SYS", dir,
		 {"doors/chess", "", "", ""}},
		{"WWIV 5's %R under bash -c", "wwiv5/d_live_telnet/door.sys", file, {"bbs", nullptr, tool("bash") + " -c", ""}},
		{"Mystic's %P under sh -c with an empty PATH", "mystic110/a_remote_unix/DOOR.SYS", dir_slash,
		 {"bbs", "PATH=", "/bin/sh -c", ""}},
		{"Maximus NG's %#", "maximus_ng/a_remote_fd7/node03/Door.Sys", dir, {}},
		{"a bare DOOR.SYS, started beside it", "vision3/a_native_workdir/DOOR.SYS", bare,
		 {"drop/node3", nullptr, "", ""}},
		{"a bare door.sys, started beside it with an empty PATH", "wwiv5/a_remote_telnet/door.sys", bare,
		 {"drop/node3", "PATH=", "", ""}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		doorsys_bbs b;
		std::string name = b.seat(3, c.sample, lines_of(c.sample));
		std::string bytes = b.home.get("drop/node3/" + name);
		const std::string arg[] = {b.drop(3) + "/" + name, b.drop(3) + "/", b.drop(3), name};
		outcome o = b.open("3 7 " + arg[c.as],
				   b.script({{"FORMAT", "4"}}), c.how);
		EXPECT_EQ(o.out, b.opened(3, "pcboard.sys"));
		EXPECT_EQ(o.code, 0);
		EXPECT_EQ(b.home.get(b.out(3) + "/pcboard.sys").size(), 128u);
		EXPECT_NE(b.console(3).find("\nReading the caller from DOOR.SYS alone (NORVANE_INPUT)\n"), std::string::npos)
			<< b.console(3);
		EXPECT_TRUE(b.home.has(b.out(3) + "/NORVANE.LOG"));
		EXPECT_EQ(b.home.list("drop/node3"), std::vector<std::string>{name});
		EXPECT_EQ(b.home.get("drop/node3/" + name), bytes);
	}
}

// The user the script runs as, as `id -un` names it: the test's own, or 65534.
std::string user_named(bool unprivileged_user)
{
	const passwd *pw = getpwuid(unprivileged_user ? 65534 : geteuid());
	return pw ? std::string(" as ") + pw->pw_name : "";
}

// What the system log gets when node 3's directory of door 7 cannot be
// written.
std::string unwritable(const doorsys_bbs &b, bool unprivileged_user)
{
	return "-t doorsys.sh node 3, door 7: " + b.home.path(b.out(3)) + "/ cannot be written" +
	       user_named(unprivileged_user) + ": give the door's directory to the user the BBS runs doors as\n";
}

// A setting or an argument the script cannot use starts no door, and the
// sysop finds why in the node's console.log, or in the system log where
// that cannot be written. The caller sees the one line, on standard output
// and standard error alike: no path, no shell's error. A drop directory
// that is not there must not leave norvane to read a DOOR.SYS where the BBS
// started the script.
TEST(DoorsysScript, OpensNoDoorOnABadSetting)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	const std::string usage_logged = "-t doorsys.sh " + std::string(usage).substr(19);
	const struct {
		const char *name;
		const char *setting, *value;	// the one setting changed, if any
		const char *args;		// after the script's name; "" for node 3, door 7 and drop/node3
		const char *says;
		const char *console;		// console.log as it ends; nullptr for none
		std::string logged;		// what the system log gets; @ for the test's directory
		const char *path = nullptr;	// as in start
		void (*setup)(const doorsys_bbs &) = nullptr;
	} cases[] = {
		{"no DOOR.SYS argument", nullptr, nullptr, "3 7", usage, nullptr, usage_logged},
		{"no DOOR.SYS argument, and an empty PATH", nullptr, nullptr, "3 7", usage, nullptr, usage_logged, "PATH="},
		{"FORMAT 10", "FORMAT", "10", "", setup_failed, "Door setup failed: FORMAT=10 is no format - use 0 to 9\n", ""},
		{"NORVANE not there", "NORVANE", "@/nowhere", "", setup_failed,
		 "Door setup failed: NORVANE=@/nowhere is no directory\n", ""},
		{"DOOR not there", "DOOR", "@/doors/none", "", in_syslog, nullptr,
		 "-t doorsys.sh node 3, door 7: DOOR=@/doors/none is no directory\n"},
		{"DOOR not there, and an empty PATH", "DOOR", "@/doors/none", "", in_syslog, nullptr,
		 "-t doorsys.sh node 3, door 7: DOOR=@/doors/none is no directory\n", "PATH="},
		{"the node's directory a file", nullptr, nullptr, "", in_syslog, nullptr, "<unwritable>", nullptr,
		 [](const doorsys_bbs &b) { b.home.put(b.out(3), ""); }},
		{"the node's console.log a directory", nullptr, nullptr, "", in_syslog, nullptr, "<unwritable>", nullptr,
		 [](const doorsys_bbs &b) { b.home.mkdir(b.out(3) + "/console.log"); }},
		{"the drop directory not there", nullptr, nullptr, "3 7 @/drop/node4", setup_failed,
		 "\nDoor setup failed: cannot change to @/drop/node4\n", ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		doorsys_bbs b;
		b.seat(3, enigma_a, lines_of(enigma_a));
		// The sysop's own DOOR.SYS where the BBS starts the script.
		b.home.put("bbs/DOOR.SYS", crlf(base_dsys()));
		// With an empty PATH from the BBS, the pause is found in NORVANE, first on
		// the script's own.
		b.put_program("norvane/sleep", b.home.get("bin/sleep"));
		if (c.setup)
			c.setup(b);
		std::map<std::string, std::string> set;
		if (c.setting)
			set[c.setting] = replaced(c.value, "@", b.home.dir);
		std::string args = *c.args ? replaced(c.args, "@", b.home.dir) : "3 7 " + b.drop(3);
		std::string err;
		outcome o = b.open_apart(args, b.script(set), err, {"bbs", c.path, "", ""});
		EXPECT_EQ(o.out, c.says);
		EXPECT_EQ(err, "");
		EXPECT_EQ(o.code, 255);
		EXPECT_EQ(b.slept(), "5\n");
		EXPECT_EQ(b.logged(), c.logged == "<unwritable>" ? unwritable(b, false) : replaced(c.logged, "@", b.home.dir));
		std::vector<std::string> in_door{"chess", "doorsys.sh"};
		if (c.console) {
			std::string log = b.console(3), end = replaced(c.console, "@", b.home.dir);
			EXPECT_EQ(log.rfind("--- <time> node 3 door 7\n", 0), 0u) << log;
			EXPECT_TRUE(log.size() >= end.size() && log.compare(log.size() - end.size(), end.size(), end) == 0)
				<< log;
			EXPECT_EQ(b.home.list(b.out(3)), std::vector<std::string>{"console.log"});
		}
		if (c.console || c.setup)
			in_door.push_back("node3");
		EXPECT_EQ(b.home.list("doors/chess"), in_door);
		EXPECT_FALSE(b.home.has("doors/none"));
		EXPECT_EQ(b.home.list("bbs"), std::vector<std::string>{"DOOR.SYS"});
		EXPECT_FALSE(b.home.has("drop/node3/NORVANE.LOG"));
	}
}

// Set up as root, run by the BBS as a user of its own: a door's directory,
// or its node's, or the node's console.log, that this user cannot write.
// The caller is told only that setup failed; the system log names the
// directory and who must own it; nothing is made or changed.
TEST(DoorsysScript, ADirectoryItCannotWriteGoesToTheSystemLog)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	std::optional<std::string> as = unprivileged();
	if (!as)
		GTEST_SKIP() << "running as root and setpriv is missing, so no directory can be kept from writing";
	const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
	const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
	const struct {
		const char *name;
		const char *locked;	// below the test's directory
		fs::perms perms;
		const char *console;	// node 3's console.log, as it was; nullptr: node 3 has no directory
	} cases[] = {
		{"the door's directory", "doors/chess", read | enter, nullptr},
		{"the node's directory", "doors/chess/node3", read | enter, ""},
		{"the node's console.log", "doors/chess/node3/console.log", read, "before\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		doorsys_bbs b;
		b.seat(3, enigma_a, lines_of(enigma_a));
		if (c.console)
			b.home.mkdir(b.out(3));
		if (c.console && *c.console)
			b.home.put(b.out(3) + "/console.log", c.console);
		std::string cmd = b.command("3 7 " + b.drop(3), b.script(), {"bbs", nullptr, "", *as});
		// Made by root, or, run as the test's own user, made read-only.
		open_to_all(b.home.dir);
		fs::permissions(b.home.path(c.locked), c.perms);
		outcome o = shell(cmd + " 2>" + b.home.path("stderr"));
		fs::permissions(b.home.path(c.locked), fs::perms::owner_all, fs::perm_options::add);
		EXPECT_EQ(o.out, in_syslog);
		EXPECT_EQ(b.home.get("stderr"), "");
		EXPECT_EQ(o.code, 255);
		EXPECT_EQ(b.slept(), "5\n");
		EXPECT_EQ(b.logged(), unwritable(b, geteuid() == 0));
		if (c.console) {
			EXPECT_EQ(b.home.list(b.out(3)),
				  *c.console ? std::vector<std::string>{"console.log"} : std::vector<std::string>{});
			EXPECT_EQ(b.console(3), c.console);
		} else {
			EXPECT_EQ(b.home.list("doors/chess"), (std::vector<std::string>{"chess", "doorsys.sh"}));
		}
	}
}

// Two nodes on one door at the same moment, each door waiting until both
// drop files are there: ENiGMA½'s live caller on node 1, by the directory,
// and WWIV 5's on node 2, by door.sys itself. Each keeps its own drop file,
// console.log and NORVANE.LOG.
TEST(DoorsysScript, GivesEachNodeItsOwnFilesAtOnce)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	doorsys_bbs b;
	const std::string enigma = "enigma/d_live_three_words/node1/DOOR.SYS", wwiv = "wwiv5/d_live_telnet/door.sys";
	b.seat(1, enigma, lines_of(enigma));
	b.seat(2, wwiv, lines_of(wwiv));
	// Ten seconds at most, for a loaded machine.
	b.put_program("doors/chess/both", "#!/bin/sh\nn=0\n"
					  "while [ ! -f node1/door.sys ] || [ ! -f node2/door.sys ]; do\n"
					  "\tn=$((n + 1))\n\t[ $n -lt 1000 ] || { echo alone; exit 1; }\n\t" +
					  tool("sleep") + " 0.01\ndone\necho \"chess opened on $1\"\n");
	std::string script = b.script({{"RUN", "./both"}});
	shell("(" + b.command("1 7 " + b.drop(1), script) + " >" + b.home.path("seen1") + " 2>&1 & " +
	      b.command("2 7 " + b.drop(2) + "/door.sys", script) + " >" + b.home.path("seen2") + " 2>&1 & wait)");
	EXPECT_EQ(b.home.get("seen1"), b.opened(1, "door.sys"));
	EXPECT_EQ(b.home.get("seen2"), b.opened(2, "door.sys"));
	const std::pair<const char *, const char *> shown[] = {{"Mary Ann O'Neil", "MaryAnn"}, {"Carol Chen", "CAROL"}};
	for (int k : {1, 2}) {
		SCOPED_TRACE(k);
		std::string dsys = b.home.get(b.out(k) + "/door.sys");
		EXPECT_EQ(line_of(dsys, 10), shown[k - 1].first);
		EXPECT_EQ(line_of(dsys, 36), shown[k - 1].second);
		std::string dir = b.home.path(b.out(k) + "/");
		EXPECT_NE(b.console(k).find("\nOutput file will be: " + dir + "door.sys \n"), std::string::npos)
			<< b.console(k);
		EXPECT_EQ(b.home.list(b.out(k)), (std::vector<std::string>{"NORVANE.LOG", "console.log", "door.sys"}));
		EXPECT_FALSE(b.home.has("drop/node" + std::to_string(k) + "/NORVANE.LOG"));
	}
	EXPECT_EQ(b.slept(), "");
	EXPECT_EQ(b.home.list("doors/chess"), (std::vector<std::string>{"both", "chess", "doorsys.sh", "node1", "node2"}));
}

// The last caller's drop file is still in the door's node directory: the
// door must not start on it, whether norvane never runs, ends at once with
// a code of its format's range and no file, or the file cannot be deleted.
TEST(DoorsysScript, StartsNoDoorWithoutANewDropFile)
{
	if (not_native())
		GTEST_SKIP() << not_native_reason;
	const struct {
		const char *name;
		const char *norvane;	// the program in norvane's place, if any
		fs::perms perms;
		const char *rm;		// the program in rm's place, if any
		int format;
		const char *file;	// the last caller's drop file
		const char *why;	// console.log's last line, after "Door setup failed: "; @ the node's directory
	} cases[] = {
		{"norvane not executable", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write, nullptr,
		 5, "door.sys", "norvane ended with 127"},
		{"a norvane that ends at once with 0", "#!/bin/sh\nexit 0\n", fs::perms::owner_all, nullptr, 5, "door.sys",
		 "norvane ended with 0"},
		{"a norvane that ends with its format's 4 and writes nothing", "#!/bin/sh\nexit 4\n", fs::perms::owner_all,
		 nullptr, 4, "pcboard.sys", "norvane ended with 4 but wrote no @/pcboard.sys"},
		{"a norvane that writes door.sys and ends with 3, not FORMAT's 5",
		 "#!/bin/sh\necho \"$2\" >\"$2door.sys\"\nexit 3\n", fs::perms::owner_all, nullptr, 5, "door.sys",
		 "norvane ended with 3"},
		{"the old drop file cannot be deleted", nullptr, fs::perms::none,
		 "#!/bin/sh\necho \"rm: cannot remove '$2': Operation not permitted\" >&2\nexit 1\n", 7, "sfdoors.dat",
		 "@/sfdoors.dat, the last caller's, cannot be deleted"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		doorsys_bbs b;
		b.seat(3, enigma_a, lines_of(enigma_a));
		b.home.mkdir(b.out(3));
		b.home.put(b.out(3) + "/" + c.file, read_file(bbs + enigma_a));
		if (c.norvane) {
			b.home.remove("norvane/norvane");
			b.home.put("norvane/norvane", c.norvane);
			fs::permissions(b.home.path("norvane/norvane"), c.perms);
		}
		if (c.rm) {
			b.home.remove("bin/rm");
			b.put_program("bin/rm", c.rm);
		}
		outcome o = b.open("3 7 " + b.drop(3), b.script({{"FORMAT", std::to_string(c.format)}}));
		EXPECT_EQ(o.out, setup_failed);
		EXPECT_EQ(o.code, 255);
		EXPECT_EQ(b.slept(), "5\n");
		std::string log = b.console(3);
		const std::string why = "Door setup failed: " + replaced(c.why, "@", b.home.path(b.out(3))) + "\n";
		EXPECT_EQ(log.rfind("--- <time> node 3 door 7\n", 0), 0u) << log;
		EXPECT_TRUE(log.size() > why.size() && log.compare(log.size() - why.size(), why.size(), why) == 0) << log;
		if (c.rm) {
			// Norvane never ran, and rm's reason is in the node's log.
			EXPECT_EQ(log, "--- <time> node 3 door 7\nrm: cannot remove '" + b.home.path(b.out(3)) + "/" + c.file +
					       "': Operation not permitted\n" + why);
			EXPECT_FALSE(b.home.has(b.out(3) + "/NORVANE.LOG"));
		} else if (c.format == 5 && std::string(c.why).find(" 3") != std::string::npos) {
			EXPECT_EQ(b.home.get(b.out(3) + "/" + c.file), b.home.path(b.out(3)) + "/\n");
		} else {
			EXPECT_FALSE(b.home.has(b.out(3) + "/" + c.file));
		}
	}
}

} // namespace
