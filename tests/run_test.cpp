// The run from command line to exit code: format 5 and every failure of the run control.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "e2e.h"

namespace {

// Runs the program in a node's directory and compares its exit code, console text, drop file and
// NORVANE.LOG with exact texts, so a changed space or newline fails a test. Tables of cases go
// through check, which gives every row a fresh node; the other tests drive a node by hand where
// they need several runs or look at modes and old files. The expected texts show the order of a
// run: arguments are judged first, then the output file is opened, then the sign-on appears, and
// after it come the complaints about missing inputs. Tests that remove or rename an input call
// write_inputs first and pass true as run_norvane's last argument.
const std::string usage_screen =
	"\n\nNorvane version 2.01 - drop file converter and door guard\n"
	"\nNorvane x path options\n"
	"\n x = id code for desired dropfile format\n"
	" path = output path (without filename) for drop file\n"
	" options = optional command triggers\n"
	"\nExample:\n"
	"Norvane 0 c:\\wildcat\\door\\ ASWAP\n"
	"See DOC file for command options/explanations\n"
	"\nSupported dropfile formats: \n" + format_list();

// Gives console text the line ends of the log: "a\nb\n" becomes "a\r\nb\r\n". Pass text with bare
// newlines only, since an existing "\r\n" would come out as "\r\r\n".
std::string dos(std::string s)
{
	std::string r;
	for (char c : s)
		r += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return r;
}

std::string expected_dsys(std::vector<std::string> lines, const std::string &secs, const std::string &mins)
{
	lines[17] = secs;
	lines[18] = mins;
	return crlf(lines);
}

struct row {
	const char *name;
	// Prepares the node before the run; an empty function is skipped.
	std::function<void(node &)> setup;
	std::vector<std::string> args;
	int code;
	std::string console;
	std::vector<std::string> out;	// files in out/ afterwards
	std::string log;		// NORVANE.LOG, time texts as <time>; "-" for no log at all
};

// The row's setup has to write the input files itself, because the run is started with true as its
// last argument and takes the node as setup left it. The listing of out/ is compared whole, so a
// drop file left behind by a failed run is caught as well as a missing one.
void check(const row &r)
{
	SCOPED_TRACE(r.name);
	node n;
	if (r.setup)
		r.setup(n);
	result got = run_norvane(n, r.args, "", {}, true);
	EXPECT_EQ(got.code, r.code);
	EXPECT_EQ(got.out, r.console);
	EXPECT_EQ(n.list(), r.out);
	if (r.log == "-")
		EXPECT_FALSE(n.has("NORVANE.LOG"));
	else
		EXPECT_EQ(log_of(n), r.log);
}

void inputs(node &n)
{
	n.write_inputs();
}

// Too few arguments or a format that starts with "?" gives the usage screen, whatever follows it.
// The "-" in each row also demands that no NORVANE.LOG is created, unlike the failures below,
// which are logged.
TEST(Run, UsageScreen)
{
	for (const row &r : std::vector<row>{
		     {"no arguments", inputs, {}, 255, usage_screen, {}, "-"},
		     {"format only", inputs, {"5"}, 255, usage_screen, {}, "-"},
		     {"question mark", inputs, {"?", "out/"}, 255, usage_screen, {}, "-"},
		     {"question mark first", inputs, {"?5", "out/", "ASWAP"}, 255, usage_screen, {}, "-"},
	     })
		check(r);
}

TEST(Run, FormatNumber)
{
	// The console and log forms differ: the console text starts with two newlines, the log entry
	// with an empty line and the time, and its lines end in CR LF.
	std::string nonnum = "\n\nNon-numeric specified as dropfile type  Norvane aborted\n";
	std::string nonnum_log = "\r\n<time>\r\nNon-numeric specified as dropfile type  Norvane aborted\r\n";
	// The list's closing sentence has no newline after it, on the console or in the log.
	auto invalid = [](const std::string &shown) {
		return "\n\nDropfile selection value (" + shown + ") invalid. Supported are:\n" + format_list() +
		       "Dropfile selction value invalid. See DOC for supported types";
	};
	auto invalid_log = [](const std::string &shown) {
		return "\r\n<time>\r\n" + dos("Dropfile selection value (" + shown + ") invalid. Supported are:\n" +
					      format_list()) +
		       "Dropfile selction value invalid. See DOC for supported types";
	};
	// Thirty digits are more than a 64-bit integer holds, and the message must still show them
	// all, so the number cannot be printed back from a machine integer.
	std::string thirty = "123456789012345678901234567890";
	// Leading digits decide the format and the rest is ignored: "5abc" and "0005" both run format
	// 5, while "0012x" is reported as 12. Text without a leading digit, such as "/?", "-1" or an
	// empty argument, counts as non-numeric; "/?" does not bring up the usage screen.
	for (const row &r : std::vector<row>{
		     {"slash question", inputs, {"/?", "out/"}, 255, nonnum, {}, nonnum_log},
		     {"negative", inputs, {"-1", "out/"}, 255, nonnum, {}, nonnum_log},
		     {"empty", inputs, {"", "out/"}, 255, nonnum, {}, nonnum_log},
		     {"ten", inputs, {"10", "out/"}, 255, invalid("10"), {}, invalid_log("10")},
		     {"twelve", inputs, {"12", "out/"}, 255, invalid("12"), {}, invalid_log("12")},
		     {"leading zeros dropped", inputs, {"0012x", "out/"}, 255, invalid("12"), {}, invalid_log("12")},
		     {"thirty digits", inputs, {thirty, "out/"}, 255, invalid(thirty), {}, invalid_log(thirty)},
		     {"trailing text", inputs, {"5abc", "out/"}, 5, sign_on("out/DOOR.SYS"), {"DOOR.SYS"}, ""},
		     {"leading zeros", inputs, {"0005", "out/"}, 5, sign_on("out/DOOR.SYS"), {"DOOR.SYS"}, ""},
	     })
		check(r);
}

TEST(Run, MissingAndUnusableFiles)
{
	// The returned function outlives this call, so it captures the pointer by value; that holds as
	// long as the names passed are string literals.
	auto without = [](const char *name) {
		return [name](node &n) {
			n.write_inputs();
			n.remove(name);
		};
	};
	std::string s = sign_on("out/DOOR.SYS");
	// Missing inputs are reported after the sign-on, when the output file has already been
	// created, so the empty listing proves that it was deleted again. An output that cannot be
	// opened is reported without any sign-on.
	for (const row &r : std::vector<row>{
		     {"no DOOR.SYS", without("DOOR.SYS"), {"5", "out/"}, 255,
		      s + "Cannot find DOOR.SYS in current directory\n", {},
		      "\r\n<time>\r\nCannot find DOOR.SYS in current directory\r\n"},
		     {"no USERINFO.DAT", without("USERINFO.DAT"), {"5", "out/"}, 255,
		      s + "Cannot find USERINFO.DAT in current directory\n", {},
		      "\r\n<time>\r\nCannot find USERINFO.DAT in current directory\r\n"},
		     {"no NORVANE.CFG", without("NORVANE.CFG"), {"5", "out/"}, 255,
		      s + "Cannot find NORVANE.CFG in DOS path\n", {},
		      "\r\n<time>\r\nCannot find NORVANE.CFG in DOS path\r\n"},
		     {"NORVANE.CFG is a directory",
		      [](node &n) {
			      n.write_inputs();
			      n.remove("NORVANE.CFG");
			      // A directory of the right name must count as not found rather than be opened as
			      // the configuration.
			      n.mkdir("NORVANE.CFG");
		      },
		      {"5", "out/"}, 255, s + "Cannot find NORVANE.CFG in DOS path\n", {},
		      "\r\n<time>\r\nCannot find NORVANE.CFG in DOS path\r\n"},
		     {"output directory missing", inputs, {"5", "nodir/"}, 255,
		      "\n\nCannot open output file nodir/DOOR.SYS\n", {},
		      "\r\n<time>\r\nCannot open output file nodir/DOOR.SYS\r\n"},
		     {"a file where the directory should be",
		      [](node &n) {
			      n.write_inputs();
			      // With a regular file named plain, the path plain/DOOR.SYS cannot be opened.
			      n.put("plain", "x");
		      },
		      {"5", "plain/"}, 255, "\n\nCannot open output file plain/DOOR.SYS\n", {},
		      "\r\n<time>\r\nCannot open output file plain/DOOR.SYS\r\n"},
	     })
		check(r);
}

TEST(Run, Format5WritesTheFull52Lines)
{
	node n;
	result r = run_norvane(n, {"5", "out/"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
	// 45 minutes left times 60 gives the 2700 seconds.
	EXPECT_EQ(n.get("out/DOOR.SYS"), expected_dsys(base_dsys(), "2700", "45"));
	EXPECT_EQ(n.get("NORVANE.LOG"), "");
	// Skipping only here lets the content checks above run on every platform.
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "the drop file's mode: no file modes on Windows or DOS";
	struct stat st;
	ASSERT_EQ(stat(n.path("out/DOOR.SYS").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A drop file left by an earlier door open is rewritten readable by its owner only.
TEST(Run, OldDropFileEndsWithOwnerOnlyMode)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "the drop file's mode: no file modes on Windows or DOS";
	// The last mode carries the setuid bit, which is why the check below masks with 07777 and not
	// 0777.
	for (mode_t old : {0644, 0666, 0600, 04600}) {
		SCOPED_TRACE(old);
		node n;
		n.put("out/DOOR.SYS", "old caller\r\n");
		ASSERT_EQ(chmod(n.path("out/DOOR.SYS").c_str(), old), 0);
		ASSERT_EQ(run_norvane(n, {"5", "out/"}).code, 5);
		EXPECT_EQ(n.get("out/DOOR.SYS"), expected_dsys(base_dsys(), "2700", "45"));
		struct stat st;
		ASSERT_EQ(stat(n.path("out/DOOR.SYS").c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 07777, 0600u);
	}
}

// The seconds are worked out from the minutes, which are first held to the range of a signed
// 16-bit number: 40000 becomes 32767, and 32767 * 60 = 1966020; -40000 becomes -32768, giving
// -1966080. The product itself is not limited to 16 bits. An empty line counts as 0.
TEST(Run, Format5TimeLinesComeFromMinutesLeft)
{
	struct {
		const char *mins, *secs_out, *mins_out;
	} rows[] = {{"60", "3600", "60"}, {"0", "0", "0"}, {"600", "36000", "600"}, {"-5", "-300", "-5"},
		    {"", "0", "0"}, {"32767", "1966020", "32767"}, {"40000", "1966020", "32767"},
		    {"-40000", "-1966080", "-32768"}};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.mins);
		node n;
		// A seconds value that fits none of the rows, so copying it through instead of computing
		// it would show.
		n.dsys[17] = "999999";
		n.dsys[18] = row.mins;
		ASSERT_EQ(run_norvane(n, {"5", "out/"}).code, 5);
		EXPECT_EQ(n.get("out/DOOR.SYS"), expected_dsys(n.dsys, row.secs_out, row.mins_out));
	}
}

TEST(Run, Format5KeepsEmptyAndOddMembersAsLines)
{
	node n;
	for (std::string &l : n.dsys)
		l = "";
	// A comma inside a line must not split it, nor may empty lines be dropped: either would change
	// the count of 52.
	n.dsys[22] = "1,2";
	n.dsys[23] = "3";
	ASSERT_EQ(run_norvane(n, {"5", "out/"}).code, 5);
	// Despite its name, this is what the program wrote; the expected text is built from the node's
	// lines, with both times 0 for the empty minutes.
	std::string want = n.get("out/DOOR.SYS");
	EXPECT_EQ(want, expected_dsys(n.dsys, "0", "0"));
	EXPECT_EQ(std::count(want.begin(), want.end(), '\n'), 52);
}

// The name is appended as typed; a directory of the path's name is pointed out,
// since the door would start on whatever older drop file lies inside it.
TEST(Run, PathWithoutTrailingSlashRunsIntoTheName)
{
	// The note names the separator of the system the program was built for.
	const std::string sep = windows_bin() || dos_bin() ? "\\" : "/";
	const std::string note = "Note: out is a directory - end the path with " + sep + " to write into it\n";
	node n;
	n.put("out/DOOR.SYS", "older\r\n");
	result r = run_norvane(n, {"5", "out"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("outDOOR.SYS") + note);
	// The log has the same note, its newline replaced by CR LF.
	EXPECT_EQ(log_of(n), "\r\n<time>\r\n" + note.substr(0, note.size() - 1) + "\r\n");
	EXPECT_EQ(n.get(on_disk("outDOOR.SYS")), crlf(n.dsys));
	// The older file in the directory must stay untouched, since the new one was written beside
	// the directory.
	EXPECT_EQ(n.get("out/DOOR.SYS"), "older\r\n");

	// No such directory, a plain file of the path's name, or a drive (its
	// colon ends the path as a separator does): nothing to point out.
	std::vector<std::string> paths = {"d", "f"};
	if (dos_bin())
		paths.push_back("C:");
	if (windows_bin())
		paths.push_back("Z:");	// Wine's drive of the host's files, the node directory among them
	for (const std::string &path : paths) {
		SCOPED_TRACE(path);
		node m;
		m.put("f", "a plain file\r\n");
		// Format 2 writes CHAIN.TXT, so "d" gives dCHAIN.TXT, while "C:" or "Z:" gives plain
		// CHAIN.TXT in the drive's current directory, the node.
		r = run_norvane(m, {"2", path});
		EXPECT_EQ(r.code, 2);
		EXPECT_EQ(r.out, sign_on(path + "CHAIN.TXT"));
		EXPECT_EQ(m.get("NORVANE.LOG"), "");
		EXPECT_TRUE(m.has(on_disk(path.back() == ':' ? "CHAIN.TXT" : path + "CHAIN.TXT")));
	}
}

TEST(Run, OlderDropFile)
{
	// Replaced on success, kept when the run fails before it is created,
	// and gone when the run fails after.
	node n;
	n.put("out/DOOR.SYS", "old");
	// Format 10 is refused before the output file is opened, so the old content survives.
	EXPECT_EQ(run_norvane(n, {"10", "out/"}).code, 255);
	EXPECT_EQ(n.get("out/DOOR.SYS"), "old");
	n.udat.clear();
	n.write_inputs();
	n.remove("USERINFO.DAT");
	// The missing USERINFO.DAT is noticed only after the output was created over the old file, and
	// the failed run then deletes it. A door started regardless finds no stale caller.
	EXPECT_EQ(run_norvane(n, {"5", "out/"}, "", {}, true).code, 255);
	EXPECT_FALSE(n.has("out/DOOR.SYS"));
}

// Every path here leads back to the node's own directory by a different spelling, so comparing the
// text of the names would not be enough. The refusal has to come before the file is opened for
// writing, which would already empty the BBS's copy.
TEST(Run, OutputThatIsTheBbsDoorSysIsRefused)
{
	for (const char *path : {"", "./", "../", "out/../"}) {
		SCOPED_TRACE(path);
		node n;
		std::string arg = path;
		// Under DOSBox the node is C:\, which has no parent.
		if (arg == "../" && dos_bin())
			continue;
		// A bare "../" would be the node's parent, so the node's own directory name is added: for
		// /tmp/x the argument becomes "../x/".
		if (arg == "../")
			arg = "../" + n.dir.substr(n.dir.rfind('/') + 1) + "/";
		std::string dropname = arg + "DOOR.SYS";
		n.write_inputs();
		std::string before = n.get("DOOR.SYS");
		result r = run_norvane(n, {"5", arg}, "", {}, true);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, "\n\nOutput file " + dropname + " is the BBS's own DOOR.SYS - not overwritten\n");
		EXPECT_EQ(log_of(n),
			  "\r\n<time>\r\nOutput file " + dropname + " is the BBS's own DOOR.SYS - not overwritten\r\n");
		EXPECT_EQ(n.get("DOOR.SYS"), before);
	}
}

// Here the output has the very name the input is looked up under. The run must still report
// DOOR.SYS as missing instead of reading the file it has just created, and must delete that file.
TEST(Run, OwnOutputIsNotTakenForAMissingDoorSys)
{
	node n;
	n.write_inputs();
	n.remove("DOOR.SYS");
	result r = run_norvane(n, {"5", "./"}, "", {}, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("./DOOR.SYS") + "Cannot find DOOR.SYS in current directory\n");
	EXPECT_FALSE(n.has("DOOR.SYS"));
}

TEST(Run, NamesAreFoundInAnyCase)
{
	node n;
	n.write_inputs();
	// The first element spells out std::pair so that the type of the list can be deduced; the
	// others follow it.
	for (auto [from, to] : {std::pair{"DOOR.SYS", "door.sys"}, {"USERINFO.DAT", "UserInfo.Dat"},
				{"NORVANE.CFG", "norvane.cfg"}})
		std::rename(n.path(from).c_str(), n.path(to).c_str());
	n.put("norvane.log", "old\r\n");
	n.put("out/door.sys", "stale");
	result r = run_norvane(n, {"5", "out/"}, "", {}, true);
	EXPECT_EQ(r.code, 5);
	// DOS's own lookup has the one name.
	EXPECT_EQ(r.out, sign_on(dos_bin() ? "out/DOOR.SYS" : "out/door.sys"));
	// The existing door.sys is rewritten under its own name, with no second file in another case
	// beside it.
	EXPECT_EQ(n.list(), std::vector<std::string>{"door.sys"});
	EXPECT_EQ(n.get("out/door.sys"), expected_dsys(base_dsys(), "2700", "45"));
	// A successful run adds nothing to the log it found.
	EXPECT_EQ(n.get("norvane.log"), "old\r\n");
	EXPECT_FALSE(n.has("NORVANE.LOG"));
}

TEST(Run, ConfigurationAlongPath)
{
	node n;
	n.write_inputs();
	n.remove("NORVANE.CFG");
	n.mkdir("a");
	n.mkdir("b");
	n.put("b/NORVANE.CFG", crlf(base_cfg()));
	// The search must get past a directory without the file and an empty entry, and then cope with
	// a trailing slash.
	EXPECT_EQ(run_norvane(n, {"5", "out/"}, n.path("a") + "::" + n.path("b") + "/", {}, true).code, 5);
	// A name with a directory in it is never searched for, so nothing
	// outside PATH is read by accident.
	EXPECT_EQ(run_norvane(n, {"5", "out/"}, n.path("a"), {}, true).code, 255);
}

// The second run must append: its entry is searched for after the end of the first one.
TEST(Run, Log)
{
	node n;
	n.dsys.clear();
	n.write_inputs();
	n.remove("DOOR.SYS");
	run_norvane(n, {"5", "out/"}, "", {}, true);
	run_norvane(n, {"10", "out/"}, "", {}, true);
	std::string one = "\r\n<time>\r\nCannot find DOOR.SYS in current directory\r\n";
	EXPECT_EQ(log_of(n).substr(0, one.size()), one);
	EXPECT_NE(log_of(n).find("\r\n<time>\r\nDropfile selection value (10)", one.size()), std::string::npos);

	// A log that cannot be opened costs only the logging.
	node m;
	// A directory under the log's name makes opening it fail.
	m.mkdir("NORVANE.LOG");
	result r = run_norvane(m, {"5", "out/"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, "Error opening NORVANE.LOG - no error logging wll be done.\n" + sign_on("out/DOOR.SYS"));
	r = run_norvane(m, {"5", "nodir/"});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "Error opening NORVANE.LOG - no error logging wll be done.\n"
			 "\n\nCannot open output file nodir/DOOR.SYS\n");
}

} // namespace

namespace {

// Writes to the full device fail although opening it succeeds, so the error appears after the
// sign-on and must still turn the exit code into 255.
TEST(Run, FailedWriteIsAFailure)
{
	if (dos_bin())
		GTEST_SKIP() << "DOSBox buffers its writes to a full device and tells DOS they went through "
				"(FullDiskUnderDos fills a real disk)";
	node n;
	std::string drop = n.path("out/DOOR.SYS");
	if (!make_full_device(drop))
		GTEST_SKIP() << "no device of the test's own can be made here (not root, or a nodev mount)";
	result r = run_norvane(n, {"5", "out/"});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot write output file out/DOOR.SYS\n");
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nCannot write output file out/DOOR.SYS\r\n");
	// Only a regular file is deleted or made private: the device stays as it was.
	struct stat st;
	// lstat looks at the entry itself, so a link put in the device's place would not pass.
	ASSERT_EQ(lstat(drop.c_str(), &st), 0);
	EXPECT_TRUE(S_ISCHR(st.st_mode));
	EXPECT_EQ(st.st_rdev, makedev(1, 7));
	EXPECT_EQ(st.st_mode & 07777, 0644u);
}

} // namespace

// NORVANE_LOG keeps the log out of a directory the BBS empties; unset or
// empty, the log stays beside the node's files.
TEST(Run, NorvaneLogNamesTheLogsDirectory)
{
	// The whole log has to match, which allows exactly one entry. The time reads like "Sat Jan 03
	// 13:54:58 2026", with a two-digit day; seconds may reach 60 for a leap second.
	static const std::regex stamp("\r\n[A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
				      "[0-9]{4}\r\nCannot find USERINFO.DAT in current directory\r\n");
	// The directory must work with and without its closing slash.
	for (const char *dir : {"logs", "logs/"}) {
		SCOPED_TRACE(dir);
		node n;
		n.mkdir("logs");
		n.write_inputs();
		n.remove("USERINFO.DAT");
		result r = run_norvane(n, {"5", "out/"}, "", {{"NORVANE_LOG", dir}}, true);
		EXPECT_EQ(r.code, 255);
		EXPECT_TRUE(std::regex_match(n.get("logs/" + on_disk("NORVANE.LOG")), stamp));
		EXPECT_FALSE(n.has("NORVANE.LOG"));
	}

	// A log there in another case is the one appended to, as it is beside
	// the node's files: no second log beside it.
	node other;
	other.mkdir("logs");
	other.put("logs/norvane.log", "\r\nEARLIER\r\n");
	other.write_inputs();
	other.remove("USERINFO.DAT");
	EXPECT_EQ(run_norvane(other, {"5", "out/"}, "", {{"NORVANE_LOG", "logs"}}, true).code, 255);
	EXPECT_EQ(other.list("logs"), std::vector<std::string>{"norvane.log"});
	std::string log = other.get("logs/norvane.log");
	EXPECT_EQ(log.substr(0, 11), "\r\nEARLIER\r\n");
	// The earlier entry is 11 bytes long: 2 + 7 + 2. The min keeps substr from throwing when the
	// log is shorter, so the test fails with the log shown instead.
	EXPECT_TRUE(std::regex_match(log.substr(std::min<std::size_t>(log.size(), 11)), stamp)) << log;

	node here;
	EXPECT_EQ(run_norvane(here, {"5", "out/"}, "", {{"NORVANE_LOG", ""}}).code, 5);
	EXPECT_TRUE(here.has("NORVANE.LOG"));

	// A directory that is not there costs the logging, not the run.
	node none;
	result r = run_norvane(none, {"5", "out/"}, "", {{"NORVANE_LOG", "gone"}});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, "Error opening NORVANE.LOG - no error logging wll be done.\n" + sign_on("out/DOOR.SYS"));
	EXPECT_FALSE(none.has("NORVANE.LOG"));
	EXPECT_EQ(none.get("out/DOOR.SYS"), crlf(none.dsys));
}
