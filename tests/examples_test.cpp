// The installed door examples, run as a BBS runs them: door.sh under a
// shell with the native build, the Windows DOOR.BAT under cmd with the
// Windows build and the DOS one under DOSBox's COMMAND.COM with the DOS
// build; and the example node, which every build must convert to the
// native build's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "e2e.h"
#include "scripts.h"

namespace {

namespace fs = std::filesystem;

// One caller per exit-code branch of the examples. The refusals their own
// option words cannot give come from other words, as a sysop would set them.
struct row {
	const char *name;
	void (*setup)(node &);
	const char *says;	// the example's own line for this outcome
	const char *words;	// in place of the examples' option words, if set
	int code;		// norvane's exit code
};

const char *const shipped_words = "LOCK ASWAP SLIMIT 20 TLIMIT 60";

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

const char *const setup_failed = "Door setup failed: the sysop will find why in NORVANE.LOG.\n";
// door.sh's line when norvane did not run at all: the shell's reason is in console.log.
const char *const not_run = "Door setup failed: norvane did not run; the sysop will find why in console.log.\n";

// A second caller, for a second node: MARY JONES, shown as Queen Bee.
void mary(node &n)
{
	n.dsys[9] = n.udat[0] = "MARY JONES";
	n.dsys[35] = n.udat[14] = "Queen Bee";
}

// The drop file the admitted caller's door gets: the alias in line 10.
std::string admitted_dsys()
{
	std::vector<std::string> lines = base_dsys();
	lines[9] = "Night Owl";
	lines[35] = "JOHN DOE";
	return crlf(lines);
}

const fs::path examples = fs::path(NORVANE_SOURCE) / "doc" / "examples";

// An example's text with the row's option words in place of the shipped ones.
std::string example(const char *name, const char *words)
{
	std::string s = read_file((examples / name).string());
	return words ? edited(s, shipped_words, words) : s;
}

// Seats the caller of n's vectors on a node as the examples' comments have
// it: DOOR.SYS and USERINFO.DAT in the node's directory, NORVANE.CFG and the
// LOCK and OPEN lists in Norvane's.
void seat(node &n, const std::string &node_dir, const std::string &norvane_dir)
{
	n.write_inputs();
	if (n.cfg.empty())
		n.remove("NORVANE.CFG");
	n.mkdir(node_dir);
	n.mkdir(norvane_dir);
	for (const char *f : {"DOOR.SYS", "USERINFO.DAT"})
		fs::rename(n.path(f), n.path(node_dir + "/" + f));
	for (const char *f : {"NORVANE.CFG", "LOCKDOOR.7", "OPENDOOR.7"})
		if (n.has(f))
			fs::rename(n.path(f), n.path(norvane_dir + "/" + f));
}

// A Linux BBS below one directory, as door.sh lays it out: norvane/ with
// NORVANE.CFG and the lists, the door in doors/chess/, and the BBS's node
// directories nodeN/.
struct linux_bbs {
	node home;

	linux_bbs()
	{
		// The door names its caller from line 10 of the drop file it is given.
		home.mkdir("doors/chess");
		home.put("doors/chess/chess", "#!/bin/sh\necho \"chess opened for $(sed -n 10p \"$1\" | tr -d '\\r')\"\n");
		fs::permissions(home.path("doors/chess/chess"), fs::perms::owner_all);
		// The script's PATH: only what it and the door run, never the
		// machine's own directories, where an installed norvane would be.
		home.mkdir("tools");
		for (const char *tool : {"mkdir", "rm", "sed", "tr"})
			fs::create_symlink(fs::path("/bin") / tool, home.path(std::string("tools/") + tool));
	}
	// The tools, with the build under test as norvane or without one.
	std::string path(bool with_norvane = true) const
	{
		if (with_norvane && !home.has("tools/norvane"))
			put_norvane(home.path("tools/norvane"));
		if (!with_norvane && home.has("tools/norvane"))
			home.remove("tools/norvane");
		return home.path("tools");
	}
	void seat(int k) { ::seat(home, "nodes/node" + std::to_string(k), "norvane"); }
	std::string script(const char *words = nullptr) const
	{
		std::string s = edited(example("door.sh", words), "NORVANE=/bbs/norvane", "NORVANE=" + home.path("norvane"));
		return edited(s, "DOOR=/bbs/doors/chess", "DOOR=" + home.path("doors/chess"));
	}
	// The script run by the BBS in node k's directory as "door.sh k" (or
	// with no number); the caller sees its standard output and error alike.
	outcome open(int k, const std::string &script, const std::string &path, bool numbered = true,
		     const std::string &as = "") const
	{
		home.put("door.sh", script);
		return shell("cd " + home.path("nodes/node" + std::to_string(k)) + " && " + as + "env -i PATH=" + path + " " +
			     shifted_clock_words() + "/bin/sh " + home.path("door.sh") + (numbered ? " " + std::to_string(k) : "") +
			     " 2>&1");
	}
	std::string console(int k) const { return home.get("doors/chess/node" + std::to_string(k) + "/console.log"); }
};

TEST(Examples, ShellScriptBranchesOnTheExitCode)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		linux_bbs b;
		r.setup(b.home);
		b.seat(3);
		outcome o = b.open(3, b.script(r.words), b.path());
		// The caller sees the script's own line, Norvane's go to the node's log.
		EXPECT_EQ(o.out, std::string(r.says) + "\n");
		EXPECT_EQ(o.code, r.code < 8 ? 0 : r.code);
		std::string log = b.console(3);
		EXPECT_EQ(log.rfind("Norvane - version 2.01\n", 0), 0u) << log;
		if (r.code == 90) {
			EXPECT_NE(log.find("\nLOCK Processed - JOHN DOE barred access to this door.\n"), std::string::npos)
				<< log;
		}
		if (r.code < 8)
			EXPECT_EQ(b.home.get("doors/chess/node3/door.sys"), admitted_dsys());
		else
			EXPECT_EQ(b.home.list("doors/chess/node3"), std::vector<std::string>{"console.log"});
	}
}

TEST(Examples, ShellScriptGivesEachNodeItsOwnDropFile)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	linux_bbs b;
	b.seat(1);
	mary(b.home);
	b.seat(2);
	// The sysop's output directory with its own / gets no second one.
	std::string script = edited(b.script(), "OUT=$DOOR/node$1\n", "OUT=$DOOR/node$1/\n");
	EXPECT_EQ(b.open(1, script, b.path()).out, "chess opened for Night Owl\n");
	EXPECT_EQ(b.open(2, script, b.path()).out, "chess opened for Queen Bee\n");
	for (int k : {1, 2}) {
		std::string dir = b.home.path("doors/chess/node" + std::to_string(k) + "/");
		EXPECT_NE(b.console(k).find("\nOutput file will be: " + dir + "door.sys \n"), std::string::npos)
			<< b.console(k);
	}
	EXPECT_EQ(line_of(b.home.get("doors/chess/node1/door.sys"), 10), "Night Owl");
	EXPECT_EQ(line_of(b.home.get("doors/chess/node2/door.sys"), 10), "Queen Bee");
	// A BBS that names no node gets no directory shared by every node.
	outcome none = b.open(1, script, b.path(), false);
	EXPECT_EQ(none.out, "Door setup failed: door.sh needs the node number (door.sh 3).\n");
	EXPECT_EQ(none.code, 255);
	EXPECT_EQ(b.home.list("doors/chess"), (std::vector<std::string>{"chess", "node1", "node2"}));
}

// The last caller's drop file is still in the door's node directory and
// norvane never runs, or the file cannot be removed: the door must not
// start on that file, and the sysop is sent where the reason is.
TEST(Examples, ShellScriptStartsNoDoorWithoutANewDropFile)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	const struct {
		const char *name;
		fs::perms perms;
		int code;
	} norvanes[] = {
		{"norvane not executable", fs::perms::owner_read | fs::perms::owner_write, 0},
		{"a norvane that ends at once with 0", fs::perms::owner_all, 0},
		{"a norvane that ends at once with 9, BBSDEV.DRP's code", fs::perms::owner_all, 9},
	};
	for (const auto &stub : norvanes) {
		SCOPED_TRACE(stub.name);
		linux_bbs b;
		b.seat(3);
		b.home.mkdir("doors/chess/node3");
		b.home.put("doors/chess/node3/door.sys", crlf(base_dsys()));
		b.home.put("norvane/norvane", "#!/bin/sh\nexit " + std::to_string(stub.code) + "\n");
		fs::permissions(b.home.path("norvane/norvane"), stub.perms);
		outcome o = b.open(3, b.script(), b.path(false));
		EXPECT_EQ(o.out, not_run);
		EXPECT_EQ(o.code, 255);
		EXPECT_FALSE(b.home.has("doors/chess/node3/door.sys"));
	}

	// The old file stays: norvane is not run and the door not started.
	std::optional<std::string> as = unprivileged();
	if (!as)
		GTEST_SKIP() << "running as root and setpriv is missing, so no file can be kept from removal";
	linux_bbs b;
	b.seat(3);
	b.home.mkdir("doors/chess/node3");
	b.home.put("doors/chess/node3/door.sys", crlf(base_dsys()));
	b.home.put("doors/chess/node3/console.log", "");
	open_to_all(b.home.dir);
	fs::permissions(b.home.path("doors/chess/node3"), fs::perms::owner_read | fs::perms::owner_exec |
								 fs::perms::group_read | fs::perms::group_exec |
								 fs::perms::others_read | fs::perms::others_exec);
	outcome o = b.open(3, b.script(), b.path(), true, *as);
	EXPECT_EQ(o.out, not_run);
	EXPECT_EQ(o.code, 255);
	EXPECT_EQ(b.home.get("doors/chess/node3/door.sys"), crlf(base_dsys()));
	std::string log = b.console(3);
	EXPECT_NE(log.find("door.sys"), std::string::npos) << log;
	EXPECT_EQ(log.find("Norvane"), std::string::npos) << log;
	fs::permissions(b.home.path("doors/chess/node3"), fs::perms::owner_all, fs::perm_options::add);
}

// The Wildcat! kits set to the doors of today: a caller on COM1: gets
// DOOR32.SYS's serial port 1, a caller at the console BBSDEV.DRP, and a
// caller on COM1: no BBSDEV.DRP and no door, the reason in NORVANE.LOG.
struct today {
	const char *name;
	int format;
	const char *port;		// DOOR.SYS line 1
	const char *type, *param;	// as expect_connection has them; nullptr: no door
};
const today todays[] = {
	{"a caller on COM1:", 8, "COM1:", "1", "1"},
	{"a caller at the console", 9, "COM0:", "local", ""},
	{"a caller on COM1:", 9, "COM1:", nullptr, nullptr},
};

// Format 9's refusal as NORVANE.LOG keeps it, without its line end.
std::string logged_refusal()
{
	return serial_refused.substr(0, serial_refused.size() - 1);
}

// door.sh with its format number and its drop file's name changed, as its
// comments say, for a door that says what it was given; the BBS has a
// BBSDEV_DRP of its own, which a door of format 8 must not see.
TEST(Examples, ShellScriptOpensTodaysDoors)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "door.sh is for Linux BBSes";
	for (const today &t : todays) {
		SCOPED_TRACE(std::string(t.name) + ": format " + std::to_string(t.format));
		linux_bbs b;
		b.home.dsys[0] = t.port;
		b.seat(3);
		b.home.put("doors/chess/chess", "#!/bin/sh\necho \"chess opened on $1, BBSDEV_DRP ${BBSDEV_DRP-unset}\"\n");
		const std::string file = t.format == 9 ? "bbsdev.drp" : "door32.sys";
		std::string script = edited(b.script(), "norvane 5 ", "norvane " + std::to_string(t.format) + " ");
		script = edited(script, "\nFILE=door.sys\n", "\nFILE=" + file + "\n");
		outcome o = b.open(3, script, b.path() + " BBSDEV_DRP=" + b.home.path("nodes/node3/bbsdev.drp"));
		const std::string at = b.home.path("doors/chess/node3/" + file);
		if (!t.type) {
			EXPECT_EQ(o.out, setup_failed);
			EXPECT_EQ(o.code, 255);
			EXPECT_NE(b.home.get("nodes/node3/NORVANE.LOG").find(logged_refusal()), std::string::npos);
			EXPECT_EQ(b.home.list("doors/chess/node3"), std::vector<std::string>{"console.log"});
			continue;
		}
		EXPECT_EQ(o.out, "chess opened on " + at + ", BBSDEV_DRP " + (t.format == 9 ? at : "unset") + "\n");
		EXPECT_EQ(o.code, 0);
		expect_connection(b.home.get("doors/chess/node3/" + file), t.format, t.type, t.param);
	}
}

// DOOR.BAT's machine: NORVANE holds NORVANE.CFG and the lists (and
// NORVANE.COM), DOORS\CHESS the door and DOOR.BAT with a directory per
// node, BBS\NODEn each node's own files, BBS\BBS.BAT the BBS opening the
// door. Under DOSBox the test's directory is drive C: and the DOS DOOR.BAT
// runs as shipped; under Wine's cmd it is a directory on Z:, where the
// Windows DOOR.BAT runs with its door's folder edited to match and its
// door an ECHO of the caller's name.
struct dos_bbs {
	node disk;
	bool dos = dos_bin();

	dos_bbs()
	{
		disk.mkdir("DOORS/CHESS");
		disk.mkdir("NORVANE");
		// The program beside NORVANE.CFG, the only directory on the PATH.
		disk.put(dos ? "NORVANE/NORVANE.COM" : "NORVANE/norvane.exe", read_file(test_bin()));
		if (dos) {
			disk.put("DOORS/CHESS/CHESS.EXE", chess_door());
			// A program that ends with 5, as a run that wrote format 5 does.
			disk.put("SET5.COM", "\xb8\x05\x4c\xcd\x21");
		}
	}
	// The machine's top directory as DOS names it.
	std::string root() const { return dos ? "C:" : "Z:" + replaced(disk.dir, "/", "\\"); }
	void seat(int k)
	{
		::seat(disk, "BBS/NODE" + std::to_string(k), "NORVANE");
		disk.mkdir("DOORS/CHESS/NODE" + std::to_string(k));
	}
	std::string door_bat(const char *words = nullptr) const
	{
		if (dos)
			return example("DOOR.BAT", words);
		std::string bat = read_file((examples / "windows" / "DOOR.BAT").string());
		if (words)
			bat = edited(bat, shipped_words, words);
		bat = edited(bat, "SET DOORDIR=C:\\DOORS\\CHESS", "SET DOORDIR=" + root() + "\\DOORS\\CHESS");
		return edited(bat, "CHESS.EXE NODE%~1\\DOOR.SYS",
			      "SET WHO=\r\nFOR /F \"skip=9 delims=\" %%L IN (NODE%~1\\DOOR.SYS) DO IF NOT DEFINED WHO SET WHO=%%L\r\n"
			      "ECHO chess opened for %WHO%");
	}
	// A line of BBS.BAT that leaves ERRORLEVEL 5 behind.
	std::string errorlevel_5() const { return dos ? "C:\\SET5" : "CMD /C EXIT 5"; }
	// The line of BBS.BAT that opens the door for a node: CALL under cmd.
	// DOSBox's CALL does not come back from a batch file inside COMMAND /C,
	// so there a COMMAND /C of its own runs it; DOS keeps one current
	// directory for all programs, so BBS.BAT still sees where DOOR.BAT left it.
	std::string open(const std::string &k) const
	{
		return (dos ? "%COMSPEC% /C " : "CALL ") + root() + "\\DOORS\\CHESS\\DOOR.BAT" + (k.empty() ? "" : " " + k);
	}
	// Runs BBS.BAT of these lines, which then writes its current directory
	// to HERE.TXT; the console as LF lines. Without Norvane, the program is
	// gone from NORVANE. `as` goes before the runner.
	outcome run(const std::vector<std::string> &lines, bool with_norvane = true, const std::string &as = "") const
	{
		std::string bat = "@ECHO OFF\r\n";
		for (const std::string &l : lines)
			bat += l + "\r\n";
		disk.put("BBS/BBS.BAT", bat + "CD >" + root() + "\\HERE.TXT\r\n");
		if (!with_norvane)
			disk.remove(dos ? "NORVANE/NORVANE.COM" : "NORVANE/norvane.exe");
		// Another user may not reach the runner where it stands (a clone in a
		// private directory): that user runs a copy of it beside the disk.
		std::string runner = std::getenv("NORVANE_TEST_RUNNER"), copy;
		if (!as.empty()) {
			copy = disk.dir + ".runner";
			fs::create_directories(copy);
			fs::copy_file(runner, copy + "/run", fs::copy_options::overwrite_existing);
			fs::permissions(copy, fs::perms::all);
			fs::permissions(copy + "/run", fs::perms::all);
			runner = copy + "/run";
		}
		outcome o = shell("cd " + disk.dir + " && " + as + "env -i PATH=" + disk.path("NORVANE") + " " + runner +
				  (dos ? " BBS/BBS.BAT" : " cmd /c BBS\\\\BBS.BAT"));
		if (!copy.empty())
			fs::remove_all(copy);
		o.out = replaced(o.out, "\r\n", "\n");
		return o;
	}
	std::string here() const { return disk.get("HERE.TXT"); }
	std::string node_dir(int k) const { return root() + "\\BBS\\NODE" + std::to_string(k); }
};

// DOOR.BAT runs under COMMAND.COM (DOSBox) and cmd (Wine) alike.
bool no_batch_runner()
{
	return !std::getenv("NORVANE_TEST_RUNNER") || (!dos_bin() && !windows_bin());
}
const char *const no_batch_reason = "DOOR.BAT needs DOSBox and NORVANE.COM, or Wine and norvane.exe";

// Every branch of DOOR.BAT for the caller on node 3, the BBS back in the
// node's directory after each.
void batch_branches()
{
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		dos_bbs m;
		r.setup(m.disk);
		m.seat(3);
		m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat(r.words));
		outcome o = m.run({"CD " + m.node_dir(3), m.open("3")});
		// The DOS door names nobody.
		std::string says = r.code < 8 && m.dos ? "chess opened" : r.says;
		EXPECT_NE(o.out.find(says + "\n"), std::string::npos) << o.out;
		EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");
		if (r.code < 8) {
			EXPECT_EQ(m.disk.get("DOORS/CHESS/NODE3/DOOR.SYS"), admitted_dsys());
		} else {
			EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
			EXPECT_EQ(m.disk.list("DOORS/CHESS/NODE3"), std::vector<std::string>{});
		}
	}
}

// DOOR.BAT with its format number and its drop file's name changed as its
// comments say: the DOS one's door is CHESS.EXE on that file; the Windows
// one's an ECHO of the file and of BBSDEV_DRP, the BBS having set one of
// its own. Under DOSBox BBSDEV.DRP's logoff time is DOS's local time,
// which NORVANE.COM takes for UTC without TZ, so there it is not compared
// with the host's clock.
TEST(Examples, BatchFileOpensTodaysDoors)
{
	if (no_batch_runner())
		GTEST_SKIP() << no_batch_reason;
	for (const today &t : todays) {
		SCOPED_TRACE(std::string(t.name) + ": format " + std::to_string(t.format));
		dos_bbs m;
		m.disk.dsys[0] = t.port;
		m.seat(3);
		const std::string f = std::to_string(t.format), file = t.format == 9 ? "BBSDEV.DRP" : "DOOR32.SYS";
		std::string bat;
		if (m.dos) {
			bat = edited(m.door_bat(), "NORVANE 5 ", "NORVANE " + f + " ");
			bat = edited(bat, "NODE%1\\DOOR.SYS", "NODE%1\\" + file);
			bat = edited(bat, "DEL DOOR.SYS", "DEL " + file);
		} else {
			bat = read_file((examples / "windows" / "DOOR.BAT").string());
			bat = edited(bat, "SET DOORDIR=C:\\DOORS\\CHESS", "SET DOORDIR=" + m.root() + "\\DOORS\\CHESS");
			bat = edited(bat, "norvane 5 ", "norvane " + f + " ");
			bat = edited(bat, "NEQ 5 ", "NEQ " + f + " ");
			bat = edited(bat, "NODE%~1\\DOOR.SYS", "NODE%~1\\" + file);
			bat = edited(bat, "CHESS.EXE NODE%~1\\" + file, "ECHO chess opened on NODE%~1\\" + file + " [%BBSDEV_DRP%]");
		}
		m.disk.put("DOORS/CHESS/DOOR.BAT", bat);
		std::vector<std::string> lines{"CD " + m.node_dir(3), m.open("3")};
		if (!m.dos)
			lines.insert(lines.begin(), "SET BBSDEV_DRP=" + m.node_dir(3) + "\\BBSDEV.DRP");
		outcome o = m.run(lines);
		EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");
		if (!t.type) {
			EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
			EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
			EXPECT_NE(m.disk.get("BBS/NODE3/NORVANE.LOG").find(logged_refusal()), std::string::npos);
			EXPECT_EQ(m.disk.list("DOORS/CHESS/NODE3"), std::vector<std::string>{});
			continue;
		}
		const std::string at = m.root() + "\\DOORS\\CHESS\\NODE3\\" + file;
		std::string says = m.dos ? "chess opened" : "chess opened on NODE3\\" + file + " [" + (t.format == 9 ? at : "") + "]";
		EXPECT_NE(o.out.find(says + "\n"), std::string::npos) << o.out;
		expect_connection(m.disk.get("DOORS/CHESS/NODE3/" + file), t.format, t.type, t.param,
				  m.dos ? 0 : std::time(nullptr));
	}
}

// The Windows DOOR.BAT as shipped but for the option words and its door's
// folder, on a node of this test's own under Wine's cmd.
TEST(Examples, BatchFileUnderWindows)
{
	if (!windows_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "DOOR.BAT under cmd needs the Windows build and Wine";
	batch_branches();
}

// DOOR.BAT as shipped but for the option words, on a C: drive laid out as
// its comments say.
TEST(Examples, BatchFileUnderDos)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "DOOR.BAT under COMMAND.COM needs NORVANE.COM and DOSBox";
	batch_branches();
}

TEST(Examples, BatchFileGivesEachNodeItsOwnDropFile)
{
	if (no_batch_runner())
		GTEST_SKIP() << no_batch_reason;
	dos_bbs m;
	m.seat(1);
	mary(m.disk);
	m.seat(2);
	m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat());
	outcome o = m.run({"CD " + m.node_dir(1), m.open("1"), "CD " + m.node_dir(2), m.open("2"), m.open("")});
	EXPECT_EQ(line_of(m.disk.get("DOORS/CHESS/NODE1/DOOR.SYS"), 10), "Night Owl");
	EXPECT_EQ(line_of(m.disk.get("DOORS/CHESS/NODE2/DOOR.SYS"), 10), "Queen Bee");
	if (!m.dos) {
		EXPECT_NE(o.out.find("chess opened for Night Owl\n"), std::string::npos) << o.out;
		EXPECT_NE(o.out.find("chess opened for Queen Bee\n"), std::string::npos) << o.out;
	}
	// Opened with no node number, it runs nothing and says why.
	EXPECT_NE(o.out.find("Door setup failed: DOOR.BAT needs the node number (DOOR.BAT 3).\n"), std::string::npos)
		<< o.out;
	EXPECT_EQ(m.here(), m.node_dir(2) + "\r\n");
}

// The last caller's drop file is still in the door's node directory, the
// ERRORLEVEL of an earlier program says 5, and NORVANE never runs.
TEST(Examples, BatchFileStartsNoDoorWithoutANewDropFile)
{
	if (no_batch_runner())
		GTEST_SKIP() << no_batch_reason;
	dos_bbs m;
	m.seat(3);
	m.disk.put("DOORS/CHESS/NODE3/DOOR.SYS", crlf(base_dsys()));
	m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat());
	outcome o = m.run({"CD " + m.node_dir(3), m.errorlevel_5(), m.open("3")}, false);
	EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
	EXPECT_FALSE(m.disk.has("DOORS/CHESS/NODE3/DOOR.SYS"));
	EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");

	// An old file that DEL cannot remove: read-only under cmd; under
	// DOSBox, which deletes whatever the host lets it, in a directory it
	// may not write.
	std::optional<std::string> as = m.dos ? unprivileged() : std::string();
	if (!as)
		GTEST_SKIP() << "running as root and setpriv is missing, so no file can be kept from removal";
	dos_bbs k;
	k.seat(3);
	const std::string old = crlf(base_dsys());
	k.disk.put("DOORS/CHESS/NODE3/DOOR.SYS", old);
	k.disk.put("DOORS/CHESS/DOOR.BAT", k.door_bat());
	const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
	const std::string held = k.dos ? "DOORS/CHESS/NODE3" : "DOORS/CHESS/NODE3/DOOR.SYS";
	if (k.dos)
		open_to_all(k.disk.dir);
	fs::permissions(k.disk.path(held), k.dos ? read_only | fs::perms::owner_exec | fs::perms::group_exec |
							  fs::perms::others_exec
						 : read_only);
	o = k.run({"CD " + k.node_dir(3), k.errorlevel_5(), k.open("3")}, false, *as);
	fs::permissions(k.disk.path(held), fs::perms::owner_all, fs::perm_options::add);
	EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
	EXPECT_EQ(k.disk.get("DOORS/CHESS/NODE3/DOOR.SYS"), old);
	EXPECT_EQ(k.here(), k.node_dir(3) + "\r\n");
}

// The last caller's drop file is read-only, so DEL leaves it: the door
// must not start on it, and Norvane is not even asked.
TEST(Examples, WindowsBatchFileStartsNoDoorOnAFileItCannotDelete)
{
	if (!windows_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "the Windows DOOR.BAT runs under Wine's cmd";
	dos_bbs m;
	m.seat(3);
	m.disk.put("DOORS/CHESS/NODE3/DOOR.SYS", crlf(base_dsys()));
	fs::permissions(m.disk.path("DOORS/CHESS/NODE3/DOOR.SYS"), fs::perms::owner_read | fs::perms::group_read);
	m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat());
	outcome o = m.run({"CD " + m.node_dir(3), m.errorlevel_5(), m.open("3")});
	EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
	EXPECT_EQ(m.disk.get("DOORS/CHESS/NODE3/DOOR.SYS"), crlf(base_dsys()));
	EXPECT_FALSE(m.disk.has("BBS/NODE3/NORVANE.LOG"));
	EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");
}

// A norvane.exe that ends with 5 and writes nothing: the code alone must
// not start the door, on no file at all.
TEST(Examples, WindowsBatchFileStartsNoDoorOnAnExitCodeAlone)
{
	if (!windows_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "the Windows DOOR.BAT runs under Wine's cmd";
	dos_bbs m;
	m.seat(3);
	m.disk.remove("NORVANE/norvane.exe");
	ASSERT_TRUE(stand_in_exe(fs::path(test_bin()).parent_path().string(), m.disk.path("NORVANE/norvane.exe"), 5))
		<< "no C compiler for Windows beside " << test_bin();
	m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat());
	outcome o = m.run({"CD " + m.node_dir(3), m.open("3")});
	EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
	EXPECT_EQ(m.disk.list("DOORS/CHESS/NODE3"), std::vector<std::string>{});
	EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");
}

// A node on a drive of its own (D:, the directory of BBS.BAT): DOOR.BAT
// changes drive before directory to reach the door, and back again.
TEST(Examples, BatchFileGoesBackToTheNodesDrive)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "a second drive is DOSBox's; Wine's drives are its prefix's";
	dos_bbs m;
	m.seat(3);
	std::string bat = edited(m.door_bat(), "SET NODEDRV=C:", "SET NODEDRV=D:");
	m.disk.put("DOORS/CHESS/DOOR.BAT", edited(bat, "SET NODEDIR=\\BBS\\NODE%1", "SET NODEDIR=\\NODE%1"));
	outcome o = m.run({"D:", "CD \\NODE3", m.open("3")});
	EXPECT_NE(o.out.find("chess opened\n"), std::string::npos) << o.out;
	EXPECT_EQ(m.disk.get("DOORS/CHESS/NODE3/DOOR.SYS"), admitted_dsys());
	EXPECT_EQ(m.here(), "D:\\NODE3\r\n");
}

// The node's directory of the door is missing (or too long for CD):
// DOOR.BAT stays in the drive's root, where the DOOR.SYS beside it is no
// drop file of the door's, and deletes nothing there or in the BBS's node.
TEST(Examples, BatchFileDeletesNothingWhereCdCannotGo)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "DOOR.BAT under COMMAND.COM needs NORVANE.COM and DOSBox";
	dos_bbs m;
	m.seat(3);
	fs::remove_all(m.disk.path("DOORS/CHESS/NODE3"));
	m.disk.put("DOOR.SYS", "the root's own\r\n");
	const std::string bbs = m.disk.get("BBS/NODE3/DOOR.SYS");
	m.disk.put("DOORS/CHESS/DOOR.BAT", m.door_bat());
	outcome o = m.run({"CD " + m.node_dir(3), m.open("3")});
	EXPECT_NE(o.out.find(setup_failed), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
	EXPECT_EQ(m.disk.get("DOOR.SYS"), "the root's own\r\n");
	EXPECT_EQ(m.disk.get("BBS/NODE3/DOOR.SYS"), bbs);
	EXPECT_EQ(m.here(), m.node_dir(3) + "\r\n");
}

// The environment as DOS leaves DOOR.BAT's settings when it has no room
// for them: FreeCOM and DOSBox store none that does not fit, MS-DOS 4.00
// stores it empty or cut short. The nodes are in C:\NODEn, so a DOORDIR
// left empty would send DOOR.BAT to C:\NODE3 to delete the BBS's own
// DOOR.SYS there. DOSBox cannot cut a value: the cut ones are DOOR.BAT with
// its line edited to what MS-DOS 4.00 left. The last row fills DOSBox's
// environment for real: FILL.BAT takes all the room there is, as a long
// PATH would, and then frees 44 bytes, room for every setting but DOORDIR,
// and goes on into DOOR.BAT (DOSBox ignores COMMAND.COM's /E:). Each time
// DOOR.BAT says why, changes no file and starts no door.
TEST(Examples, BatchFileChangesNothingWithoutItsSettings)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "DOOR.BAT under COMMAND.COM needs NORVANE.COM and DOSBox";
	const std::string no_room = "Door setup failed: out of environment space for DOOR.BAT's settings.\n";
	auto no_door = [](const std::string &dir) { return "Door setup failed: no CHESS.EXE in " + dir + " - check DOORDIR.\n"; };
	const struct {
		const char *name;
		std::string from, to;	// DOOR.BAT's line and what DOS left of it
		std::string says;
	} cases[] = {
		{"DOORDIR empty", "SET DOORDIR=\\DOORS\\CHESS", "SET DOORDIR=", no_room},
		{"DOORDIR cut short", "SET DOORDIR=\\DOORS\\CHESS", "SET DOORDIR=\\DOORS\\CH", no_door("C:\\DOORS\\CH")},
		{"DOORDIR cut to a directory that is there", "SET DOORDIR=\\DOORS\\CHESS", "SET DOORDIR=\\DOORS",
		 no_door("C:\\DOORS")},
		{"DOORDRV empty", "SET DOORDRV=C:", "SET DOORDRV=", no_room},
		{"NODEDIR empty", "SET NODEDIR=\\NODE%1", "SET NODEDIR=", no_room},
		{"NODEDRV empty", "SET NODEDRV=C:", "SET NODEDRV=", no_room},
		{"the environment full", "", "", no_room},
	};
	for (const auto &r : cases) {
		SCOPED_TRACE(r.name);
		dos_bbs m;
		::seat(m.disk, "NODE3", "NORVANE");
		m.disk.mkdir("BBS");
		m.disk.mkdir("DOORS/CHESS/NODE3");
		const std::string bbs = m.disk.get("NODE3/DOOR.SYS"), last = crlf(base_dsys());
		m.disk.put("DOORS/CHESS/NODE3/DOOR.SYS", last);
		std::string bat = edited(m.door_bat(), "SET NODEDIR=\\BBS\\NODE%1", "SET NODEDIR=\\NODE%1");
		if (!r.from.empty())
			bat = edited(bat, r.from, r.to);
		m.disk.put("DOORS/CHESS/DOOR.BAT", bat);
		std::vector<std::string> lines = {"CD \\NODE3", m.open("3")};
		if (r.from.empty()) {
			std::string fill = "@ECHO OFF\r\nSET KK=" + std::string(40, 'K') + "\r\n";
			for (int k = 7; k >= 0; k--)
				fill += "SET K" + std::to_string(k) + "=" + std::string(std::size_t{1} << k, 'K') + "\r\n";
			m.disk.put("FILL.BAT", fill + "SET KK=\r\nECHO filled\r\nC:\\DOORS\\CHESS\\DOOR.BAT 3\r\n");
			lines[1] = "%COMSPEC% /C C:\\FILL.BAT";
		}
		outcome o = m.run(lines);
		EXPECT_NE(o.out.find(r.says), std::string::npos) << o.out;
		EXPECT_EQ(o.out.find("chess opened"), std::string::npos) << o.out;
		if (r.from.empty()) {
			// DOSBox's word for the one setting it had no room for.
			std::string after = o.out.substr(o.out.find("filled\n"));
			EXPECT_EQ(after, "filled\nNot enough environment space left.\n" + r.says) << o.out;
		}
		EXPECT_EQ(m.disk.get("NODE3/DOOR.SYS"), bbs);
		EXPECT_EQ(m.disk.get("DOORS/CHESS/NODE3/DOOR.SYS"), last);
		EXPECT_FALSE(m.disk.has("NODE3/NORVANE.LOG"));
		EXPECT_EQ(m.here(), "C:\\NODE3\r\n");
	}
}

// A line without the blanks and tabs it is indented with.
std::string unindented(const std::string &l)
{
	std::size_t at = l.find_first_not_of(" \t");
	return at == std::string::npos ? "" : l.substr(at);
}

// The lines a document shows of an example are in the file, in that order
// ("..." stands for the lines it leaves out).
void expect_quoted(const std::vector<std::string> &shown, const char *file)
{
	std::vector<std::string> lines;
	std::istringstream in(replaced(example(file, nullptr), "\r\n", "\n"));
	for (std::string l; std::getline(in, l);)
		lines.push_back(unindented(l));
	EXPECT_GT(shown.size(), 10u);
	auto it = lines.begin();
	for (const std::string &l : shown) {
		if (l == "...")
			continue;
		it = std::find(it, lines.end(), l);
		ASSERT_NE(it, lines.end()) << "not in " << file << ", or not in this order: " << l;
		++it;
	}
}

// The README quotes the examples as they are.
TEST(Examples, ReadmeQuotesTheScriptsAsTheyAre)
{
	const std::string readme = read_file((fs::path(NORVANE_SOURCE) / "README.md").string());
	const struct {
		const char *heading, *file;
	} quotes[] = {
		{"### From a DOS batch file\n", "DOOR.BAT"},
		{"### From a shell script on a Linux node\n", "door.sh"},
		{"### From a Windows batch file\n", "windows/DOOR.BAT"},
		{"### The example script: doorsys.sh\n", "doorsys.sh"},
		{"### BBSes for Windows that write DOOR.SYS alone: DOORSYS.BAT\n", "windows/DOORSYS.BAT"},
	};
	for (const auto &q : quotes) {
		SCOPED_TRACE(q.file);
		std::size_t at = readme.find(q.heading);
		ASSERT_NE(at, std::string::npos);
		std::istringstream section(readme.substr(at, readme.find("\n#", at + 1) - at));
		std::vector<std::string> shown;
		for (std::string l; std::getline(section, l);)
			if (l.rfind("    ", 0) == 0)
				shown.push_back(unindented(l));
		EXPECT_GT(shown.size(), 20u);
		expect_quoted(shown, q.file);
	}
}

// The manual's excerpts of door.sh and doorsys.sh (the Linux page), of
// DOOR.BAT (the DOS text) and of DOORSYS.BAT (the Windows text), as the
// page's source spells them.
TEST(Examples, ManualQuotesTheScriptsAsTheyAre)
{
	const std::string page = read_file((fs::path(NORVANE_SOURCE) / "doc" / "norvane.1").string());
	const struct {
		const char *intro, *file;
	} quotes[] = {
		{"The example door.sh", "door.sh"},
		{"The example DOOR.BAT", "DOOR.BAT"},
		{"The example doorsys.sh", "doorsys.sh"},
		{"Otherwise it deletes the last caller's drop file", "windows/DOORSYS.BAT"},
	};
	for (const auto &q : quotes) {
		SCOPED_TRACE(q.file);
		std::size_t at = page.find(q.intro);
		ASSERT_NE(at, std::string::npos);
		std::size_t from = page.find("\n.EX\n", at) + 5, to = page.find("\n.EE\n", from);
		ASSERT_LT(from, to);
		std::istringstream excerpt(page.substr(from, to - from));
		std::vector<std::string> shown;
		for (std::string l; std::getline(excerpt, l);) {
			for (const auto &[escape, text] : std::vector<std::pair<std::string, std::string>>{
				     {"\\(rs", "\\"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\-", "-"}, {"\\&", ""}})
				l = replaced(l, escape, text);
			shown.push_back(unindented(l));
		}
		expect_quoted(shown, q.file);
	}
}

// DOOR.BAT's lines as COMMAND.COM expands them, with the longest node and
// door directories it is good for (64 and 56 characters, node 999): each
// stays under the 125 at which MS-DOS 4.00 cuts an expanded batch line,
// and the NORVANE line's tail under the 102 at which NORVANE.COM, as
// C:\NORVANE\NORVANE.COM, takes it for cut. DEL gets the bare name, in the
// directory DOOR.BAT has entered: MS-DOS 4.00's DEL takes no directory
// over 64 characters and FreeCOM's no name over 79, where DOSBox's takes
// the longer path, so only the text shows it.
TEST(Examples, BatchFileLinesFitDosWithLongDirectories)
{
	auto dir = [](std::size_t length) {
		std::string d;
		while (d.size() < length)
			d += "\\DOORDIRS";
		d.resize(length);
		return d;
	};
	const std::pair<std::string, std::string> vars[] = {
		{"%NODEDRV%", "C:"}, {"%NODEDIR%", dir(64)}, {"%DOORDRV%", "C:"}, {"%DOORDIR%", dir(56)}, {"%1", "999"}};
	std::istringstream bat(replaced(example("DOOR.BAT", nullptr), "\r\n", "\n"));
	std::size_t longest = 0, norvane = 0, del = 0;
	for (std::string l; std::getline(bat, l);) {
		if (std::size_t at = l.find("DEL "); at != std::string::npos && l.rfind("REM ", 0) != 0) {
			del++;
			EXPECT_EQ(l.find_first_of("\\/:%", at), std::string::npos) << l;
		}
		for (const auto &[name, value] : vars)
			l = replaced(l, name, value);
		EXPECT_LE(l.size(), 125u) << l;
		longest = std::max(longest, l.size());
		if (l.rfind("NORVANE ", 0) == 0) {
			norvane++;
			EXPECT_LT(l.size() - 8, 124u - std::string("C:\\NORVANE\\NORVANE.COM").size()) << l;
		}
	}
	EXPECT_EQ(norvane, 1u);
	EXPECT_EQ(del, 1u);
	EXPECT_GT(longest, 90u);	// the NORVANE line with its full output path
}

// The longest door directory DOOR.BAT is good for, with node 999: its
// node's directory is 64 characters, all that DOS's CD and DEL take. Two
// callers in a row each get the door, the second on a drop file of its
// own once DOOR.BAT has deleted the first one's. DOSBox's DEL takes longer
// paths than MS-DOS 4.00's and FreeCOM's, so this shows DOOR.BAT's lines
// at the limit, not that DEL by a longer path fails there.
TEST(Examples, BatchFileWithTheLongestDoorDirectory)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "DOOR.BAT under COMMAND.COM needs NORVANE.COM and DOSBox";
	dos_bbs m;
	m.seat(999);
	const std::string door = "DOORS/CHESS/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFG";
	ASSERT_EQ(door.size() + 1 + std::string("/NODE999").size(), 64u);
	m.disk.mkdir(door + "/NODE999");
	m.disk.put(door + "/CHESS.EXE", chess_door());
	node second;
	mary(second);
	second.write_inputs();
	m.disk.put("BBS/NODE999/SECOND.SYS", second.get("DOOR.SYS"));
	m.disk.put("BBS/NODE999/SECOND.DAT", second.get("USERINFO.DAT"));
	m.disk.put("DOORS/CHESS/DOOR.BAT", edited(m.door_bat(), "SET DOORDIR=\\DOORS\\CHESS",
						   "SET DOORDIR=\\" + replaced(door, "/", "\\")));
	// DOSBox's COMMAND /C gives a shell little room beyond what it inherits:
	// BBS.BAT holds the long value first, as a COMMAND.COM with /E: would
	// have room for it. No line redirects, since DOSBox's COMMAND.COM sends
	// the rest of the output to the screen after one that did.
	outcome o = m.run({"SET DOORDIR=\\" + replaced(door, "/", "\\"), "CD " + m.node_dir(999), m.open("999"),
			   "COPY SECOND.SYS DOOR.SYS", "COPY SECOND.DAT USERINFO.DAT", m.open("999")});
	EXPECT_EQ(o.out.find(setup_failed), std::string::npos) << o.out;
	std::size_t first = o.out.find("chess opened\n");
	ASSERT_NE(first, std::string::npos) << o.out;
	EXPECT_NE(o.out.find("chess opened\n", first + 1), std::string::npos) << o.out;
	EXPECT_EQ(line_of(m.disk.get(door + "/NODE999/DOOR.SYS"), 10), "Queen Bee");
	EXPECT_EQ(m.here(), m.node_dir(999) + "\r\n");
}

// The Windows manual quotes the Windows DOOR.BAT as it is: the example
// lines, indented past the text, of its CALLING IT FROM A DOOR.
TEST(Examples, WindowsManualQuotesItsBatchFileAsItIs)
{
	node n;
	const std::string text = n.path("NORVANE.TXT");
	if (shell("command -v groff >/dev/null && cmake -DGROFF=$(command -v groff) -DIN=" NORVANE_SOURCE
		  "/doc/norvane.1 -DOUT=" + text + " -DPLATFORM=windows -P " NORVANE_SOURCE "/cmake/mantext.cmake")
		    .code != 0)
		GTEST_SKIP() << "groff is missing: no Windows manual to read";
	std::string manual = replaced(read_file(text), "\r\n", "\n");
	std::size_t at = manual.find("\nCALLING IT FROM A DOOR\n");
	ASSERT_NE(at, std::string::npos);
	std::istringstream section(manual.substr(at, manual.find("\n\n", manual.find("\n          POPD\n", at) + 1) - at));
	std::vector<std::string> shown;
	for (std::string l; std::getline(section, l);)
		if (l.rfind("          ", 0) == 0)
			shown.push_back(unindented(l));
	EXPECT_GT(shown.size(), 8u);
	expect_quoted(shown, "windows/DOOR.BAT");
}

// The example node converted by the binary under test and by the native
// build: the same exit code, console, log and bytes for every format, with
// and without the alias and a time cap, and the same refusal.
TEST(Examples, ExampleNodeAsTheNativeBuildConvertsIt)
{
	if (test_bin() == NORVANE_BIN)
		GTEST_SKIP() << "the binary under test is the native build";
	std::vector<std::vector<std::string>> runs;
	for (int format = 0; format < 10; format++) {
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
