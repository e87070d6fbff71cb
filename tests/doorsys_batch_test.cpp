// The example batch file for a Windows BBS that writes DOOR.SYS alone,
// DOORSYS.BAT, run as Synchronet and Mystic for Windows run it: by its full
// path in a cmd of its own, from the BBS's folder, with no console input,
// and the node, the door number and the DOOR.SYS file (Synchronet's %f) or
// folder (Mystic's %P, with its trailing backslash) as its arguments. The
// callers are the packages' own DOOR.SYS files in tests/bbs/, with the line
// ends each writes on Windows: LF for Synchronet's native doors, CR LF for
// Mystic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "e2e.h"
#include "scripts.h"

namespace {

namespace fs = std::filesystem;

const char *const shipped_words = "LOCK SLIMIT 20 TLIMIT 60";
const char *const setup_failed = "Door setup failed: the sysop will find why in console.log.";

using lines = std::vector<std::string>;

std::string lf(const lines &l)
{
	std::string s;
	for (const std::string &x : l)
		s += x + "\n";
	return s;
}

// Where a package leaves DOOR.SYS for node 3, and what its command line
// hands the batch file for it.
struct package {
	const char *name;
	const char *sample;
	const char *folder;	// below the machine's top folder
	bool names_file;	// %f, the file; else %P, the folder and a backslash
	bool crlf;
};

const package synchronet{"Synchronet", "synchronet/a_remote_dos/DOOR.SYS", "SBBS/NODE3", true, false};
const package mystic{"Mystic", "mystic110/a_remote_unix/DOOR.SYS", "MYSTIC/TEMP3", false, true};
const package packages[] = {synchronet, mystic};

const char *const drop_names[] = {"CALLINFO.BBS", "DORINFO1.DEF", "CHAIN.TXT",  "DOOR.SYS",  "PCBOARD.SYS",
				  "DOOR.SYS",	  "DOOR.SYS",	  "SFDOORS.DAT", "DOOR32.SYS", "BBSDEV.DRP"};

// A Windows BBS below one folder, laid out as DOORSYS.BAT's comments have
// it: NORVANE\ with norvane.exe, NORVANE.CFG and the lists; the door and
// the batch file in DOORS\CHESS\; the BBS's own folder BBS\, where it starts
// the batch file; and the package's folder for DOOR.SYS.
struct win_bbs {
	node disk;

	win_bbs()
	{
		disk.mkdir("NORVANE");
		disk.put("NORVANE/norvane.exe", read_file(test_bin()));
		disk.put("NORVANE/NORVANE.CFG", crlf(base_cfg()));
		// LOCK, a shipped word, needs door 7's list: one that bars someone else.
		disk.put("NORVANE/LOCKDOOR.7", "SOMEONE ELSE\r\n");
		disk.mkdir("DOORS/CHESS");
		// The door says what it was given; CALL brings it back.
		disk.put("DOORS/CHESS/CHESS.BAT", "@ECHO OFF\r\nECHO chess opened on %~1\r\n");
		disk.mkdir("BBS");
	}
	std::string root() const { return "Z:" + replaced(disk.dir, "/", "\\"); }
	std::string win(const std::string &rel) const { return root() + "\\" + replaced(rel, "/", "\\"); }
	// The caller's lines as the package writes them on Windows.
	void seat(const package &p, const lines &l, const std::string &folder = "") const
	{
		std::string f = folder.empty() ? p.folder : folder;
		disk.mkdir(f);
		disk.put(f + "/DOOR.SYS", p.crlf ? crlf(l) : lf(l));
	}
	// What the package's command line gives as the third argument.
	std::string where(const package &p, const std::string &folder = "") const
	{
		std::string w = win(folder.empty() ? p.folder : folder);
		return p.names_file ? w + "\\DOOR.SYS" : w + "\\";
	}
	// The shipped file with its folders edited to this machine, the batch
	// door in place of CHESS.EXE, these further edits, and the pause written
	// down in SLEPT, not waited for.
	std::string script(const std::vector<std::pair<std::string, std::string>> &edits = {}, bool real_pause = false) const
	{
		std::string s = read_file(NORVANE_SOURCE "/doc/examples/windows/DOORSYS.BAT");
		s = edited(s, "SET NORVANE=C:\\NORVANE\r\n", "SET NORVANE=" + win("NORVANE") + "\r\n");
		s = edited(s, "SET DOOR=C:\\DOORS\\CHESS\r\n", "SET DOOR=" + win("DOORS/CHESS") + "\r\n");
		s = edited(s, "SET RUN=CHESS.EXE\r\n", "SET RUN=CHESS.BAT\r\n");
		if (!real_pause)
			s = edited(s, "ping -n %WAIT% 127.0.0.1 >NUL", ">>" + win("SLEPT") + " ECHO %WAIT%");
		for (const auto &[from, to] : edits)
			s = edited(s, from, to);
		return s;
	}
	// Started as the BBS starts it, by its full path in a cmd of its own
	// from the BBS's folder (or `from`), with the arguments as its command
	// line has them (START.BAT hands cmd that line); the caller sees what it
	// writes, CR LF as LF. `first` is a line of START.BAT's before it, the
	// BBS's own doing.
	outcome open(const std::string &script, const std::string &args, const std::string &from = "BBS",
		     const std::string &door = "DOORS/CHESS", const std::string &first = "") const
	{
		disk.put(door + "/DOORSYS.BAT", script);
		disk.put("START.BAT", "@ECHO OFF\r\n" + (first.empty() ? "" : first + "\r\n") + "\"" + win(door) +
					      "\\DOORSYS.BAT\" " + args + "\r\n");
		outcome o = shell("cd '" + disk.path(from) + "' && env -i PATH= " + std::getenv("NORVANE_TEST_RUNNER") +
				  " cmd /c '" + win("START.BAT") + "' </dev/null 2>&1");
		o.out = replaced(o.out, "\r\n", "\n");
		return o;
	}
	std::string out(int k) const { return "DOORS/CHESS/NODE" + std::to_string(k); }
	// A console.log below the machine's folder, LF for CR LF, each run's
	// first line with cmd's date and time as <time>.
	std::string log(const std::string &name) const
	{
		static const std::regex head("(^|\n)--- [^\n]+? node ");
		return std::regex_replace(replaced(disk.get(name), "\r\n", "\n"), head, "$1--- <time> node ");
	}
	std::string console(int k) const { return log(out(k) + "/console.log"); }
	std::string slept() const { return replaced(disk.get("SLEPT"), "\r\n", "\n"); }
};

bool no_wine()
{
	return !windows_bin() || !std::getenv("NORVANE_TEST_RUNNER");
}
const char *const no_wine_reason = "DOORSYS.BAT runs under Wine's cmd with norvane.exe";

// The native build on a copy of the caller's DOOR.SYS and of NORVANE's
// files, as the batch file has Norvane run: the drop file it writes.
std::string by_hand(const win_bbs &b, const package &p, int format)
{
	node ref;
	ref.remove("DOOR.SYS");
	ref.remove("USERINFO.DAT");
	for (const auto &e : fs::directory_iterator(b.disk.path("NORVANE")))
		if (e.path().filename() != "norvane.exe")
			fs::copy_file(e.path(), ref.path(e.path().filename().string()), fs::copy_options::overwrite_existing);
	ref.put("DOOR.SYS", b.disk.get(std::string(p.folder) + "/DOOR.SYS"));
	shell("cd " + ref.dir + " && env -i PATH=" + ref.dir + " NORVANE_INPUT=DOOR.SYS NORVANE_DOOR=7 " NORVANE_BIN " " +
	      std::to_string(format) + " out/ " + shipped_words + " >/dev/null 2>&1");
	return ref.get(std::string("out/") + drop_names[format]);
}

// The BBS's folder after a run: its DOOR.SYS as it wrote it, and nothing
// beside it (NORVANE.LOG is in the door's node folder).
void expect_bbs_folder_untouched(const win_bbs &b, const package &p, const std::string &dsys)
{
	EXPECT_EQ(b.disk.list(p.folder), std::vector<std::string>{"DOOR.SYS"});
	EXPECT_EQ(b.disk.get(std::string(p.folder) + "/DOOR.SYS"), dsys);
}

// One caller per exit-code branch, on node 3 with door number 7; the
// refusals the shipped words cannot give come from other words.
struct row {
	const char *name;
	void (*setup)(lines &, const win_bbs &);
	const char *says;	// the batch file's own line for this outcome
	const char *words;	// in place of the shipped option words, if set
	const char *door;	// the door number the BBS passes
	int code;		// norvane's exit code, or the batch file's 255
	const char *log;	// what console.log holds; <NORVANE> is that folder
};

// The caller's name as DOOR.SYS line 10 has it, for a list.
void list(const win_bbs &b, const std::string &name, const lines &l)
{
	b.disk.put(name, l[9] + "\r\n");
}

const row rows[] = {
	{"admitted", [](lines &, const win_bbs &) {}, nullptr, nullptr, "7", 5,
	 "Reading the caller from DOOR.SYS alone (NORVANE_INPUT)\n"},
	{"no alias for ASWAP", [](lines &l, const win_bbs &) { l[35] = ""; },
	 "This door shows callers by their alias: please set one first.", "LOCK ASWAP", "7", 40, "ASWAP failure!"},
	{"level too low", [](lines &l, const win_bbs &) { l[14] = "10"; }, "Your security level does not allow this door.",
	 nullptr, "7", 50, "SLIMIT Processed"},
	{"level not the one", [](lines &, const win_bbs &) {}, "Your security level does not allow this door.",
	 "RESTRICT 10", "7", 60, "RESTRICT Processed"},
	{"other conference", [](lines &, const win_bbs &) {}, "This door cannot be opened from this conference.",
	 "CONFS 9", "7", 70, "CONFS Processed"},
	{"other node", [](lines &, const win_bbs &) {}, "This door cannot be opened from this node.", "NODES 9", "7", 80,
	 "NODES Processed"},
	{"on door 7's LOCK list", [](lines &l, const win_bbs &b) { list(b, "NORVANE/LOCKDOOR.7", l); },
	 "Sorry, this door is closed to you.", nullptr, "7", 90, "barred access to this door."},
	{"on a LOCK list named in lower case",
	 [](lines &l, const win_bbs &b) {
		 b.disk.remove("NORVANE/LOCKDOOR.7");
		 list(b, "NORVANE/lockdoor.7", l);
	 },
	 "Sorry, this door is closed to you.", "lock ASWAP", "7", 90, "barred access to this door."},
	{"on door 7's LOCK list, put beside the door",
	 [](lines &l, const win_bbs &b) {
		 b.disk.remove("NORVANE/LOCKDOOR.7");
		 list(b, "DOORS/CHESS/LOCKDOOR.7", l);
	 },
	 setup_failed, nullptr, "7", 255,
	 "Door setup failed: LOCK needs LOCKDOOR.7 in <NORVANE>\n"},
	{"LOCK named, door 8 has no list", [](lines &l, const win_bbs &b) { list(b, "NORVANE/LOCKDOOR.7", l); },
	 setup_failed, nullptr, "8", 255, "Door setup failed: LOCK needs LOCKDOOR.8 in <NORVANE>\n"},
	{"a folder named as the list",
	 [](lines &, const win_bbs &b) {
		 b.disk.remove("NORVANE/LOCKDOOR.7");
		 b.disk.mkdir("NORVANE/LOCKDOOR.7");
	 },
	 setup_failed, nullptr, "7", 255, "Door setup failed: LOCK needs LOCKDOOR.7 in <NORVANE>\n"},
	{"not on door 7's OPEN list", [](lines &, const win_bbs &b) { b.disk.put("NORVANE/OPENDOOR.7", "SOMEONE\r\n"); },
	 "Sorry, this door is closed to you.", "OPEN", "7", 100, "OPEN processed - caller name not found"},
	{"OPEN named, no list", [](lines &, const win_bbs &) {}, setup_failed, "TLIMIT 60 Open", "7", 255,
	 "Door setup failed: OPEN needs OPENDOOR.7 in <NORVANE>\n"},
	{"lock named in lower case, no list", [](lines &, const win_bbs &b) { b.disk.remove("NORVANE/LOCKDOOR.7"); },
	 setup_failed, "lock", "7", 255, "Door setup failed: LOCK needs LOCKDOOR.7 in <NORVANE>\n"},
	{"a door number that is none", [](lines &, const win_bbs &) {}, setup_failed, "ASWAP", "7x", 255,
	 "NORVANE_DOOR=7x is no door number - use 1 to 3 digits\nDoor setup failed: norvane ended with 255\n"},
	{"no NORVANE.CFG", [](lines &, const win_bbs &b) { b.disk.remove("NORVANE/NORVANE.CFG"); }, setup_failed,
	 "ASWAP", "7", 255, "Cannot find NORVANE.CFG in DOS path\nDoor setup failed: norvane ended with 255\n"},
};

TEST(DoorsysBatch, BranchesOnTheExitCode)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	for (const package &p : packages)
		for (const row &r : rows) {
			SCOPED_TRACE(std::string(p.name) + ": " + r.name);
			win_bbs b;
			lines caller = lines_of(p.sample);
			r.setup(caller, b);
			b.seat(p, caller);
			const std::string dsys = b.disk.get(std::string(p.folder) + "/DOOR.SYS");
			std::vector<std::pair<std::string, std::string>> edits;
			if (r.words)
				edits.push_back({shipped_words, r.words});
			outcome o = b.open(b.script(edits), std::string("3 ") + r.door + " " + b.where(p));
			// The run's lines under its time, node and door.
			const std::string head = "--- <time> node 3 door " + std::string(r.door) + "\n";
			std::string log = b.console(3);
			EXPECT_EQ(log.rfind(head, 0), 0u) << log;
			log.erase(0, std::min(log.size(), head.size()));
			EXPECT_NE(log.find(replaced(r.log, "<NORVANE>", b.win("NORVANE"))),
				  std::string::npos)
				<< log;
			expect_bbs_folder_untouched(b, p, dsys);
			if (r.code < 8) {
				EXPECT_EQ(o.out, "chess opened on " + b.win(b.out(3)) + "\\DOOR.SYS\n");
				EXPECT_EQ(b.slept(), "");
				EXPECT_EQ(b.disk.get(b.out(3) + "/DOOR.SYS"), by_hand(b, p, 5));
				continue;
			}
			EXPECT_EQ(o.out, (r.says ? std::string(r.says) : setup_failed) + "\n");
			EXPECT_EQ(o.code, r.code);
			// A turned-away caller has time to read why.
			EXPECT_EQ(b.slept(), "6\n");
			// Norvane ran (its log is in the node's folder) only when the
			// batch file had no reason of its own to stop.
			bool ran = log.rfind("Door setup failed: ", 0) != 0;
			EXPECT_EQ(b.disk.list(b.out(3)),
				  ran ? (std::vector<std::string>{"NORVANE.LOG", "console.log"})
				      : std::vector<std::string>{"console.log"});
		}
}

// FORMAT alone changed serves every format: the drop file of that name,
// as Norvane run by hand writes it, and the door told where it is (with no
// fourth argument, DOOR32.SYS's connection is DOOR.SYS line 1's, as by
// hand; BBSDEV.DRP, whose logoff time moves with the second, is the next
// test's). Format
// 4 keeps the door shut for a caller on the LOCK list and for a LOCK with
// no list.
TEST(DoorsysBatch, ServesEveryFormat)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	for (const package &p : packages) {
		for (int format = 0; format < 9; format++) {
			SCOPED_TRACE(std::string(p.name) + ": format " + std::to_string(format));
			win_bbs b;
			b.seat(p, lines_of(p.sample));
			std::string f = std::to_string(format);
			std::string before = by_hand(b, p, format);
			outcome o = b.open(b.script({{"SET FORMAT=5\r\n", "SET FORMAT=" + f + "\r\n"}}), "3 7 " + b.where(p));
			std::string name = drop_names[format];
			EXPECT_EQ(o.out, "chess opened on " + b.win(b.out(3)) + "\\" + name + "\n");
			std::string got = b.disk.get(b.out(3) + "/" + name);
			// Norvane by hand before and after the batch file: the minute it
			// ran in is one of theirs.
			if (got != before) {
				EXPECT_EQ(got, by_hand(b, p, format));
			}
			std::vector<std::string> left{name, "NORVANE.LOG", "console.log"};
			std::sort(left.begin(), left.end());
			EXPECT_EQ(b.disk.list(b.out(3)), left);
			EXPECT_EQ(b.disk.list(p.folder), std::vector<std::string>{"DOOR.SYS"});
		}
		SCOPED_TRACE(p.name);
		win_bbs b;
		lines caller = lines_of(p.sample);
		b.seat(p, caller);
		b.disk.remove("NORVANE/LOCKDOOR.7");
		const std::string format4 = b.script({{"SET FORMAT=5\r\n", "SET FORMAT=4\r\n"}});
		outcome o = b.open(format4, "3 7 " + b.where(p));
		EXPECT_EQ(o.out, std::string(setup_failed) + "\n");
		EXPECT_NE(b.console(3).find("Door setup failed: LOCK needs LOCKDOOR.7 in " + b.win("NORVANE") + "\n"),
			  std::string::npos);
		list(b, "NORVANE/LOCKDOOR.7", caller);
		o = b.open(format4, "3 7 " + b.where(p));
		EXPECT_EQ(o.out, "Sorry, this door is closed to you.\n");
		EXPECT_EQ(o.code, 90);
		EXPECT_EQ(b.disk.list(b.out(3)), (std::vector<std::string>{"NORVANE.LOG", "console.log"}));
		EXPECT_EQ(b.disk.list(p.folder), std::vector<std::string>{"DOOR.SYS"});
	}
}

// The doors of today, the BBS having set a BBSDEV_DRP of its own: a door
// of format 9 is told of the node's BBSDEV.DRP through BBSDEV_DRP, a file
// the strict reader takes; a door of another format gets none. The socket
// handle, the fourth argument (Synchronet's %H, Mystic's %0), reaches both
// files; with none, DOOR.SYS line 1 decides, and where that is a serial
// port format 9 starts no door and console.log says what to set.
TEST(DoorsysBatch, OpensTodaysDoorsOnTheirConnection)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	const package sysop{"Synchronet's sysop", "synchronet/b_local_sysop/DOOR.SYS", "SBBS/NODE3", true, false};
	const struct {
		const char *name;
		const package &p;
		int format;
		const char *handle;		// the fourth argument, "" for none
		const char *type, *param;	// BBSDEV.DRP lines 2 and 3, DOOR32.SYS lines 1 and 2; nullptr: no door
		const char *bbsid = nullptr;	// BBSID as the sysop sets it; nullptr as shipped
	} cases[] = {
		{"Synchronet's %H", synchronet, 9, "1234", "socket", "1234"},
		{"Mystic's %0, BBSID set", mystic, 9, "5", "socket", "5", "Mystic"},
		{"Synchronet's %H, BBSID set", synchronet, 8, "1234", "2", "1234", "Synchronet"},
		{"Mystic's %0", mystic, 9, "5", "socket", "5"},
		{"Synchronet's %H", synchronet, 8, "1234", "2", "1234"},
		{"no handle, a caller at the console on COM0:", sysop, 9, "", "local", ""},
		{"no handle, a caller on COM1:", synchronet, 9, "", nullptr, nullptr},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.name) + ": format " + std::to_string(c.format));
		win_bbs b;
		b.seat(c.p, lines_of(c.p.sample));
		const std::string dsys = b.disk.get(std::string(c.p.folder) + "/DOOR.SYS");
		b.disk.put("DOORS/CHESS/TODAY.BAT", "@ECHO OFF\r\nECHO today opened on %~1, BBSDEV_DRP [%BBSDEV_DRP%]\r\n");
		std::string script = b.script({{"SET FORMAT=5\r\n", "SET FORMAT=" + std::to_string(c.format) + "\r\n"},
					       {"SET RUN=CHESS.BAT\r\n", "SET RUN=TODAY.BAT\r\n"},
					       {"SET BBSID=\r\n", std::string("SET BBSID=") + (c.bbsid ? c.bbsid : "") + "\r\n"}});
		std::string args = "3 7 " + b.where(c.p) + (*c.handle ? std::string(" ") + c.handle : "");
		// What the BBS may have set of its own is not what the door gets.
		outcome o = b.open(script, args, "BBS", "DOORS/CHESS",
				   "SET BBSDEV_DRP=" + b.win(c.p.folder) + "\\BBSDEV.DRP\r\nSET NORVANE_BBSID=Elsewhere");
		const std::string file = drop_names[c.format], at = b.win(b.out(3)) + "\\" + file;
		if (!c.type) {
			EXPECT_EQ(o.out, std::string(setup_failed) + "\n");
			EXPECT_EQ(o.code, 255);
			std::string log = b.console(3);
			EXPECT_NE(log.find("\n" + serial_refused + "Door setup failed: norvane ended with 255\n"), std::string::npos)
				<< log;
			EXPECT_EQ(b.disk.list(b.out(3)), (std::vector<std::string>{"NORVANE.LOG", "console.log"}));
			continue;
		}
		EXPECT_EQ(o.out, "today opened on " + at + ", BBSDEV_DRP [" + (c.format == 9 ? at : "") + "]\n");
		EXPECT_EQ(o.code, 0);
		std::string got = b.disk.get(b.out(3) + "/" + file);
		expect_connection(got, c.format, c.type, c.param);
		EXPECT_EQ(line_of(got, c.format == 9 ? 14 : 4), c.bbsid ? c.bbsid : "Norvane 2.01");
		expect_bbs_folder_untouched(b, c.p, dsys);
	}
}

// Settings and arguments it cannot use start no door and end with 255, and
// console.log says why under the run's first line: the node's, or, when the
// node's folder cannot be used, the one beside the batch file. The caller
// sees one line and no path. A DOOR.SYS folder that is not there, or one
// PUSHD cannot enter, must not send Norvane to the folder above it, nor
// leave it in the BBS's own, each with a DOOR.SYS of the sysop's.
TEST(DoorsysBatch, StartsNoDoorOnWhatItCannotUse)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	const std::string usage = "Door setup failed: DOORSYS.BAT needs the node, the door number and the DOOR.SYS "
				  "folder (DOORSYS.BAT 3 7 C:\\MYSTIC\\TEMP3\\).\n";
	const std::string unusable = "<ROOT>\\DOORS\\CHESS\\NODE3 cannot be written: give the door's folder to the "
				     "user the BBS runs doors as";
	enum logged { none, node3, beside };
	const struct {
		const char *name;
		std::vector<std::pair<std::string, std::string>> edits;
		std::string args;	// <DROP> is the package's DOOR.SYS argument
		std::string says;
		logged where;
		std::string why;	// console.log's last line, after "Door setup failed: "
		void (*setup)(const win_bbs &) = nullptr;
	} cases[] = {
		{"no DOOR.SYS argument", {}, "3 7", usage, beside,
		 "DOORSYS.BAT needs the node, the door number and the DOOR.SYS folder"},
		{"no arguments", {}, "", usage, beside, "DOORSYS.BAT needs the node, the door number and the DOOR.SYS folder"},
		{"FORMAT 10", {{"SET FORMAT=5\r\n", "SET FORMAT=10\r\n"}}, "3 7 <DROP>", setup_failed, node3,
		 "FORMAT=10 is no format - use 0 to 9"},
		{"FORMAT 55", {{"SET FORMAT=5\r\n", "SET FORMAT=55\r\n"}}, "3 7 <DROP>", setup_failed, node3,
		 "FORMAT=55 is no format - use 0 to 9"},
		{"NORVANE no folder", {{"\\NORVANE\r\n", "\\NOSUCH\r\n"}}, "3 7 <DROP>", setup_failed, node3,
		 "NORVANE=<ROOT>\\NOSUCH is not a folder"},
		{"no norvane.exe in NORVANE", {}, "3 7 <DROP>", setup_failed, node3, "<ROOT>\\NORVANE\\norvane.exe is not there",
		 [](const win_bbs &b) { b.disk.remove("NORVANE/norvane.exe"); }},
		{"DOOR no folder", {{"\\DOORS\\CHESS\r\n", "\\DOORS\\NOSUCH\r\n"}}, "3 7 <DROP>", setup_failed, beside,
		 "DOOR=<ROOT>\\DOORS\\NOSUCH is not a folder"},
		{"the node's folder a file", {}, "3 7 <DROP>", setup_failed, beside, unusable,
		 [](const win_bbs &b) { b.disk.put(b.out(3), ""); }},
		{"the node's console.log a folder", {}, "3 7 <DROP>", setup_failed, beside, unusable,
		 [](const win_bbs &b) { b.disk.mkdir(b.out(3) + "/console.log"); }},
		{"the node's console.log read-only", {}, "3 7 <DROP>", setup_failed, beside, unusable,
		 [](const win_bbs &b) {
			 b.disk.mkdir(b.out(3));
			 b.disk.put(b.out(3) + "/console.log", "");
			 fs::permissions(b.disk.path(b.out(3) + "/console.log"), fs::perms::owner_read);
		 }},
		{"the folder not there, no backslash", {}, "3 7 <ROOT>\\SBBS\\NODE9", setup_failed, node3,
		 "the DOOR.SYS folder <ROOT>\\SBBS\\NODE9 is not there"},
		{"the folder not there, a backslash", {}, "3 7 <ROOT>\\SBBS\\NODE9\\", setup_failed, node3,
		 "the DOOR.SYS folder <ROOT>\\SBBS\\NODE9\\ is not there"},
		{"the file's folder not there", {}, "3 7 <ROOT>\\SBBS\\NODE9\\DOOR.SYS", setup_failed, node3,
		 "the DOOR.SYS folder <ROOT>\\SBBS\\NODE9\\DOOR.SYS is not there"},
		{"a folder PUSHD cannot enter", {{"PUSHD \"%DROP%\" ", "PUSHD \"%DROP%\\NOSUCH\" "}}, "3 7 <DROP>",
		 setup_failed, node3, "cannot change to <ROOT>\\SBBS\\NODE3\\"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		win_bbs b;
		b.seat(synchronet, lines_of(synchronet.sample));
		// The sysop's own callers, where a lost batch file would look.
		b.disk.put("SBBS/DOOR.SYS", crlf(base_dsys()));
		b.disk.put("BBS/DOOR.SYS", crlf(base_dsys()));
		if (c.setup)
			c.setup(b);
		std::string args = replaced(replaced(c.args, "<DROP>", b.where(synchronet)), "<ROOT>", b.root());
		outcome o = b.open(b.script(c.edits), args);
		if (b.disk.has(b.out(3) + "/console.log"))
			fs::permissions(b.disk.path(b.out(3) + "/console.log"), fs::perms::owner_write, fs::perm_options::add);
		EXPECT_EQ(o.out, c.says.back() == '\n' ? c.says : c.says + "\n");
		EXPECT_EQ(o.code, 255);
		EXPECT_EQ(b.slept(), "6\n");
		const std::string node_dir = "NODE3", head = "--- <time> node " + std::string(c.args.empty() ? "" : "3") +
							     " door " + std::string(c.args.empty() ? "" : "7") + "\n";
		const std::string why = "Door setup failed: " + replaced(c.why, "<ROOT>", b.root()) + "\n";
		std::vector<std::string> in_door{"CHESS.BAT", "DOORSYS.BAT"};
		if (c.where == beside)
			in_door.push_back("console.log");
		if (c.where == node3 || c.setup)
			in_door.push_back(node_dir);
		std::sort(in_door.begin(), in_door.end());
		EXPECT_EQ(b.disk.list("DOORS/CHESS"), in_door);
		std::string log = b.log(c.where == beside ? "DOORS/CHESS/console.log" : b.out(3) + "/console.log");
		if (c.where == node3) {
			EXPECT_EQ(b.disk.list(b.out(3)), std::vector<std::string>{"console.log"});
		}
		EXPECT_EQ(log.rfind(head, 0), 0u) << log;
		EXPECT_TRUE(log.size() > why.size() && log.compare(log.size() - why.size(), why.size(), why) == 0) << log;
		// Nothing else there but what cmd itself said of PUSHD.
		if (std::string(c.name).find("PUSHD") == std::string::npos) {
			EXPECT_EQ(log, head + why);
		}
		EXPECT_EQ(b.disk.list("SBBS"), (std::vector<std::string>{"DOOR.SYS", "NODE3"}));
		EXPECT_EQ(b.disk.list("BBS"), (std::vector<std::string>{"DOOR.SYS"}));
	}
}

// A bare DOOR.SYS is the one in the folder the BBS starts it in.
TEST(DoorsysBatch, BareDoorSysIsTheBbssFolder)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	win_bbs b;
	b.seat(synchronet, lines_of(synchronet.sample));
	outcome o = b.open(b.script(), "3 7 DOOR.SYS", synchronet.folder);
	EXPECT_EQ(o.out, "chess opened on " + b.win(b.out(3)) + "\\DOOR.SYS\n");
	EXPECT_EQ(b.disk.get(b.out(3) + "/DOOR.SYS"), by_hand(b, synchronet, 5));
	EXPECT_EQ(b.disk.list(synchronet.folder), std::vector<std::string>{"DOOR.SYS"});
}

// The last caller's drop file is still there: deleted before Norvane runs,
// so a norvane that ends with the format's code and writes nothing opens no
// door; kept when it is read-only, and then Norvane is not even asked. A
// norvane.exe that cannot run ends the batch file with 255, not cmd's code.
TEST(DoorsysBatch, StartsNoDoorWithoutANewDropFile)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	const std::string old = crlf(base_dsys());
	{
		// SFDOORS.DAT: the format's own file, not DOOR.SYS, is the one to delete.
		win_bbs b;
		b.seat(mystic, lines_of(mystic.sample));
		b.disk.mkdir(b.out(3));
		b.disk.put(b.out(3) + "/SFDOORS.DAT", old);
		b.disk.remove("NORVANE/norvane.exe");
		ASSERT_TRUE(stand_in_exe(fs::path(test_bin()).parent_path().string(), b.disk.path("NORVANE/norvane.exe"), 7))
			<< "no C compiler for Windows beside " << test_bin();
		outcome o = b.open(b.script({{"SET FORMAT=5\r\n", "SET FORMAT=7\r\n"}}), "3 7 " + b.where(mystic));
		EXPECT_EQ(o.out, std::string(setup_failed) + "\n");
		EXPECT_EQ(o.code, 255);
		EXPECT_EQ(b.console(3), "--- <time> node 3 door 7\nDoor setup failed: norvane ended with 7 but wrote no " +
						b.win(b.out(3)) + "\\SFDOORS.DAT\n");
		EXPECT_EQ(b.disk.list(b.out(3)), std::vector<std::string>{"console.log"});
	}
	{
		// Whatever ends a norvane.exe that cannot be run is a setup failure: 255.
		win_bbs b;
		b.seat(mystic, lines_of(mystic.sample));
		b.disk.put("NORVANE/norvane.exe", "not a program\r\n");
		outcome o = b.open(b.script(), "3 7 " + b.where(mystic));
		EXPECT_EQ(o.out, std::string(setup_failed) + "\n");
		EXPECT_EQ(o.code, 255);
		std::string log = b.console(3);
		EXPECT_NE(log.find("\nDoor setup failed: norvane ended with "), std::string::npos) << log;
		EXPECT_EQ(b.disk.list(b.out(3)), std::vector<std::string>{"console.log"});
	}
	win_bbs b;
	b.seat(mystic, lines_of(mystic.sample));
	b.disk.mkdir(b.out(3));
	b.disk.put(b.out(3) + "/DOOR.SYS", old);
	fs::permissions(b.disk.path(b.out(3) + "/DOOR.SYS"), fs::perms::owner_read | fs::perms::group_read);
	outcome o = b.open(b.script(), "3 7 " + b.where(mystic));
	fs::permissions(b.disk.path(b.out(3) + "/DOOR.SYS"), fs::perms::owner_write, fs::perm_options::add);
	EXPECT_EQ(o.out, std::string(setup_failed) + "\n");
	EXPECT_EQ(b.disk.get(b.out(3) + "/DOOR.SYS"), old);
	std::string log = b.console(3);
	EXPECT_NE(log.find("Door setup failed: " + b.win(b.out(3)) + "\\DOOR.SYS, the last caller's, cannot be deleted\n"),
		  std::string::npos)
		<< log;
	EXPECT_EQ(b.disk.list(b.out(3)), (std::vector<std::string>{"DOOR.SYS", "console.log"}));
}

// Two nodes, each its own drop file, console.log and NORVANE.LOG; the door
// and the BBS's folders with blanks in their names, the BBS quoting %P.
TEST(DoorsysBatch, GivesEachNodeItsOwnFiles)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	win_bbs b;
	b.disk.mkdir("BBS DOORS");
	fs::rename(b.disk.path("DOORS/CHESS"), b.disk.path("BBS DOORS/CHESS"));
	b.seat(mystic, lines_of(mystic.sample), "MY BBS/TEMP3");
	b.seat(mystic, lines_of("mystic110/b_local_dos/DOOR.SYS"), "MY BBS/TEMP1");
	std::string script = edited(b.script(), "\\DOORS\\CHESS\r\n", "\\BBS DOORS\\CHESS\r\n");
	for (int k : {3, 1}) {
		std::string folder = "MY BBS/TEMP" + std::to_string(k);
		outcome o = b.open(script, std::to_string(k) + " 7 \"" + b.where(mystic, folder) + "\"", "BBS", "BBS DOORS/CHESS");
		std::string out = "BBS DOORS/CHESS/NODE" + std::to_string(k);
		EXPECT_EQ(o.out, "chess opened on " + b.win(out) + "\\DOOR.SYS\n");
		EXPECT_EQ(b.disk.list(out), (std::vector<std::string>{"DOOR.SYS", "NORVANE.LOG", "console.log"}));
		EXPECT_EQ(b.disk.list(folder), std::vector<std::string>{"DOOR.SYS"});
	}
	// Each node's own caller: John Doe on node 3, the sysop on node 1.
	EXPECT_EQ(line_of(b.disk.get("BBS DOORS/CHESS/NODE3/DOOR.SYS"), 10), "John Doe");
	EXPECT_EQ(line_of(b.disk.get("BBS DOORS/CHESS/NODE1/DOOR.SYS"), 10), "Pat Sysop");
}

// The pause as shipped: ping, under cmd with no console input, sends its
// PAUSE + 1 echoes, a second apart, to their end, and no key ends it. What
// ping did is read from its own account, not from the clock, which a
// loaded machine slows.
TEST(DoorsysBatch, PausesWithoutAKeyboard)
{
	if (no_wine())
		GTEST_SKIP() << no_wine_reason;
	win_bbs b;
	lines caller = lines_of(mystic.sample);
	b.seat(mystic, caller);
	list(b, "NORVANE/LOCKDOOR.7", caller);
	outcome o = b.open(b.script({{"SET PAUSE=5\r\n", "SET PAUSE=2\r\n"},
				     {"127.0.0.1 >NUL", "127.0.0.1 >>\"" + b.win("PINGED") + "\""}},
				    true),
			   "3 7 " + b.where(mystic));
	EXPECT_EQ(o.out, "Sorry, this door is closed to you.\n");
	std::string pinged = b.disk.get("PINGED");
	EXPECT_NE(pinged.find("Sent = 3,"), std::string::npos) << pinged;
	EXPECT_FALSE(b.disk.has("SLEPT"));
}

} // namespace
