// The door guard end to end: option words, caller checks and the LOCK/OPEN lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "e2e.h"

namespace {

// The console text of a run that got past its option words. It is the default for row::console and
// opens the longer expectations below; a run refused over its option words ends without it.
const std::string so = sign_on("out/DOOR.SYS");

// One log record as NORVANE.LOG holds it, with the start time masked.
std::string rec(const std::string &text)
{
	// The record opens with its own line break and a time line, so two records in a row are simply
	// two results of this function joined, as the rows with two log messages do.
	std::string s = "\r\n<time>\r\n";
	// Messages are written here with a bare line feed, as the console shows them, and get CR LF
	// for the log. A text without a final line feed stays without one: the log of an SLIMIT
	// refusal ends right after its last word.
	for (char c : text)
		s += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return s;
}

// A list of `count` lines of strangers with `name` on line `at` (1-based, 0: nowhere).
std::string list_of(int count, int at, const std::string &name)
{
	std::string s;
	// Counting starts at 1, so an `at` of 0 matches no line. list_of(3, 2, "JOHN") gives CALLER 1,
	// JOHN and CALLER 3. The CALLER lines are no prefix of the names tested, so the one placed
	// line decides the outcome.
	for (int i = 1; i <= count; i++)
		s += (i == at ? name : "CALLER " + std::to_string(i)) + "\r\n";
	return s;
}

// A list's stem with no door number: DOS and Windows drop a name's final dot.
std::string bare_stem(const std::string &stem)
{
	// Taking the number away from LOCKDOOR.7 leaves "LOCKDOOR.", the name that a lookup with an
	// empty door number would ask for. The rows put a list under that name to show that it is not
	// consulted.
	return dos_bin() || windows_bin() ? stem : stem + ".";
}

// One run of the program and all that is expected of it. The rows use designated initializers,
// which have to follow the order of these members, so a new member needs a default and a place
// that fits the existing rows. The defaults describe an admitted caller: exit code 5, the sign-on
// alone on the console, an empty log and a drop file equal to DOOR.SYS.
struct row {
	const char *name;
	std::vector<std::string> args;			// after the format 5 and out/
	// The keys index the node's default lines without a bounds check, so they have to lie between
	// 1 and the number of lines there; 0 would wrap round to a huge index.
	std::map<int, std::string> dsys = {}, udat = {};	// input lines, counted from 1
	// A name may hold a directory, which check creates first. "LOCKDOOR.7/keep" thus turns
	// LOCKDOOR.7 itself into a directory.
	std::map<std::string, std::string> files = {};	// further files in the node directory
	// The code also selects what is checked afterwards: 5 demands a drop file, while any other
	// value demands that none was left.
	int code = 5;
	std::string console = so;
	std::string log = "";
	// These apply on top of the row's own dsys edits. A line changed there and passed through as
	// it was needs no entry here.
	std::map<int, std::string> drop = {};		// the drop file's lines that differ from DOOR.SYS
	// Parts are separated by colons on all platforms, as check splits the text itself. A part need
	// not exist: "etc:bin" has no etc, so the search must get past it.
	std::string path = "";				// PATH, of directories in the node directory
	std::vector<std::string> sockets = {};		// names that exist but cannot be opened
	std::size_t udat_lines = 18;			// USERINFO.DAT cut to its first lines
};

// A name that exists but that no open can read, even for root.
void make_socket(const std::string &path)
{
	// Binding creates the name in the file system, and closing the descriptor does not remove it.
	// What stays behind is found by a search of the directory, but opening it as a file fails.
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un a{};
	a.sun_family = AF_UNIX;
	// copy writes no terminator. The structure was zeroed and its last byte is left out of the
	// count, so the name always ends in a zero. The path has to fit, since a longer one would be
	// cut and bind another name.
	path.copy(a.sun_path, sizeof a.sun_path - 1);
	// A failed assertion returns from this function alone. The caller goes on with its run, and
	// the failure is recorded with the path.
	ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0) << path;
	close(fd);
}

// Builds a node from the row, runs the program once and compares exit code, console, log, drop
// file and the given files. The comparisons are EXPECTs, so one mismatch does not hide the others.
void check(const row &r)
{
	SCOPED_TRACE(r.name);
	// Each row gets its own node, so the lists and logs of one row cannot decide the next.
	node n;
	for (const auto &[i, text] : r.dsys)
		n.dsys[static_cast<std::size_t>(i - 1)] = text;
	for (const auto &[i, text] : r.udat)
		n.udat[static_cast<std::size_t>(i - 1)] = text;
	// The cut comes after the edits, so an edited line beyond udat_lines is dropped again.
	// Resizing first would leave those edits indexing past the end.
	n.udat.resize(r.udat_lines);
	for (const auto &[name, bytes] : r.files) {
		// For a name without a directory the parent is the node directory itself, and
		// create_directories accepts one that exists.
		std::filesystem::create_directories(std::filesystem::path(n.path(name)).parent_path());
		n.put(name, bytes);
	}
	for (const std::string &s : r.sockets)
		make_socket(n.path(s));
	std::string path;
	for (std::size_t at = 0; at < r.path.size();) {
		// The loop splits by hand and puts the node directory before each part. For "etc:bin" the
		// first pass takes positions 0 to 2 and moves on to 4; the second finds no colon, takes
		// the rest up to 7 and moves to 8, which ends the loop. An empty path skips it.
		std::size_t end = r.path.find(':', at);
		end = end == std::string::npos ? r.path.size() : end;
		if (!path.empty())
			path += ':';
		path += n.path(r.path.substr(at, end - at));
		at = end + 1;
	}
	std::vector<std::string> args = {"5", "out/"};
	// The row's words follow the format and the output directory, in the row's order. That order
	// matters to the tests that show the checks running in an order of their own.
	args.insert(args.end(), r.args.begin(), r.args.end());

	result res = run_norvane(n, args, path);
	EXPECT_EQ(res.code, r.code);
	EXPECT_EQ(res.out, r.console);
	EXPECT_EQ(log_of(n), r.log);
	// An admitted caller must have exactly one output file. A refused one must have none, so a
	// file left by a run that was turned away late fails the row too.
	if (r.code == 5) {
		EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});
		std::vector<std::string> want = n.dsys;
		for (const auto &[i, text] : r.drop)
			want[static_cast<std::size_t>(i - 1)] = text;
		EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(want));
	} else {
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
	// The lists are input: the run must leave their bytes as they were, whether it admitted the
	// caller or not.
	for (const auto &[name, bytes] : r.files)
		EXPECT_EQ(n.get(name), bytes) << name;
}

// Words are judged before the sign-on, so a refusal here shows its message alone and exits with
// 255. A skipped word is noted first and the sign-on follows.
TEST(Access, OptionWords)
{
	// ASWAPX is refused while WAP is merely skipped, so an unknown word does not have one fixed
	// outcome. Log and console are spelled out separately because they differ: the ASWAPX message
	// has two leading line feeds on the console that the log lacks. A RESTRICT without a value is
	// reported as out of range, not as missing.
	const row rows[] = {
		{.name = "a refused word: nothing is created",
		 .args = {"aswapx"},
		 .code = 255,
		 .console = "\n\nInvalid Norvane command line option ASWAPX\n",
		 .log = rec("Invalid Norvane command line option ASWAPX\n")},
		{.name = "a refused value",
		 .args = {"T", "1000"},
		 .code = 255,
		 .console = "Time limit value out of range. Must be 1-999",
		 .log = rec("Time limit value out of range. Must be 1-999")},
		{.name = "RESTRICT with a letter",
		 .args = {"RESTRICT", "5x"},
		 .code = 255,
		 .console = "Invalid value for security level following RESTRICT. Must be numeric",
		 .log = rec("Invalid value for security level following RESTRICT. Must be numeric")},
		{.name = "trailing RESTRICT",
		 .args = {"LOCK", "RESTRICT"},
		 .code = 255,
		 .console = "Menu security level out of range. Must be 1-9999",
		 .log = rec("Menu security level out of range. Must be 1-9999")},
		{.name = "a skipped word is only shown",
		 .args = {"wap"},
		 .console = "Invalid option: WAP found... skipping\n" + so},
		{.name = "no alias plays no part without ASWAP",
		 .args = {"wap"},
		 .udat = {{15, ""}},
		 .console = "Invalid option: WAP found... skipping\n" + so},
	};
	// The rows are independent of each other, and a failing one does not stop the loop; its name
	// is in the trace.
	for (const row &r : rows)
		check(r);
}

// Each check has its own refusal code: ASWAP 40, SLIMIT 50, RESTRICT 60, CONFS 70 and NODES 80.
// The checks run in a fixed order whatever the order of the words, and the first refusal ends the
// run, so later checks print nothing. The rows fix ASWAP, TLIMIT, SLIMIT, CONFS, NODES, and SLIMIT
// before RESTRICT; none of them settles RESTRICT against CONFS.
TEST(Access, CallerChecks)
{
	// This message stands before those of the other checks, wherever ASWAP is on the command line.
	const std::string aswapped = "ASWAP performed on caller\n";
	const row rows[] = {
		{.name = "ASWAP shows the caller by the alias",
		 .args = {"ASWAP"},
		 .console = so + aswapped,
		 .drop = {{10, "Night Owl"}, {36, "JOHN DOE"}}},
		{.name = "ASWAP takes both names from USERINFO.DAT",
		 .args = {"ASWAP"},
		 .dsys = {{10, "J DOE"}, {36, "Owl"}},
		 .console = so + aswapped,
		 .drop = {{10, "Night Owl"}, {36, "JOHN DOE"}}},
		{.name = "an alias of blanks is an alias",
		 .args = {"ASWAP"},
		 .udat = {{15, "  "}},
		 .console = so + aswapped,
		 .drop = {{10, "  "}, {36, "JOHN DOE"}}},
		{.name = "ASWAP without an alias",
		 .args = {"ASWAP", "TLIMIT", "5"},
		 .dsys = {{10, "J DOE"}},
		 .udat = {{15, ""}},
		 .code = 40,
		 .console = so + "ASWAP failure! J DOE does not have an alias set. DOOR.SYS NOT written\n",
		 .log = rec("ASWAP failure! J DOE does not have an alias set. DOOR.SYS NOT written\n")},
		{.name = "TLIMIT below the time left",
		 .args = {"TLIMIT", "30"},
		 .console = so + "TLIMIT processed - caller has 30 minutes for door\n",
		 .drop = {{18, "1800"}, {19, "30"}}},
		{.name = "TLIMIT equal to the time left",
		 .args = {"TLIMIT", "45"},
		 .console = so + "TLIMIT processed but ignored. Caller only has 45 logon time left\n"},
		{.name = "TLIMIT above the time left",
		 .args = {"TLIMIT", "999"},
		 .dsys = {{18, "120"}, {19, "2"}},
		 .console = so + "TLIMIT processed but ignored. Caller only has 2 logon time left\n"},
		{.name = "SLIMIT at the level",
		 .args = {"SLIMIT", "50"},
		 .console = so + "SLIMIT processed - Caller security level above minimum for door - passed\n"},
		{.name = "SLIMIT above the level: no line end in the log",
		 .args = {"SLIMIT", "51"},
		 .code = 50,
		 .console = so + "SLIMIT Processed - JOHN DOE is below minimum security level for door\n",
		 .log = rec("SLIMIT Processed - JOHN DOE is below minimum security level for door")},
		{.name = "a level that is no number is 0",
		 .args = {"S", "1"},
		 .dsys = {{15, "X"}},
		 .code = 50,
		 .console = so + "SLIMIT Processed - JOHN DOE is below minimum security level for door\n",
		 .log = rec("SLIMIT Processed - JOHN DOE is below minimum security level for door")},
		{.name = "ASWAP runs first, so SLIMIT names the alias",
		 .args = {"SLIMIT", "60", "ASWAP"},
		 .code = 50,
		 .console = so + aswapped + "SLIMIT Processed - Night Owl is below minimum security level for door\n",
		 .log = rec("SLIMIT Processed - Night Owl is below minimum security level for door")},
		{.name = "RESTRICT matching",
		 .args = {"RESTRICT", "0050"},
		 .dsys = {{15, " 50"}},
		 .console = so + "RESTRICT Processed - Caller security level matches RESTRICT level - passed\n"},
		{.name = "RESTRICT below the level",
		 .args = {"RESTRICT", "10"},
		 .dsys = {{15, "100"}},
		 .code = 60,
		 .console = so + "RESTRICT Processed - JOHN DOE seclevel does not match RESTRICT - reject\n",
		 .log = rec("RESTRICT Processed - JOHN DOE seclevel does not match RESTRICT - reject\n")},
		{.name = "a level of 65636 never reads as 100 (it is kept as 6563)",
		 .args = {"RESTRICT", "100"},
		 .dsys = {{15, "65636"}},
		 .code = 60,
		 .console = so + "RESTRICT Processed - JOHN DOE seclevel does not match RESTRICT - reject\n",
		 .log = rec("RESTRICT Processed - JOHN DOE seclevel does not match RESTRICT - reject\n")},
		{.name = "CONFS with conference 0 listed",
		 .args = {"CONFS", "0", "1"},
		 .dsys = {{24, "1"}},
		 .console = so + "CONFS Processed - Caller entered door from conference 1 - passed. \n"},
		{.name = "CONFS matches whole words",
		 .args = {"CONFS", "0", "1"},
		 .dsys = {{24, "12"}},
		 .code = 70,
		 .console = so + "CONFS Processed - door entered from unauthorized conference 12 \n",
		 .log = rec("CONFS Processed - door entered from unauthorized conference 12 \n")},
		{.name = "an empty conference is in no list",
		 .args = {"CONFS", "1", "2"},
		 .dsys = {{24, ""}},
		 .code = 70,
		 .console = so + "CONFS Processed - door entered from unauthorized conference  \n",
		 .log = rec("CONFS Processed - door entered from unauthorized conference  \n")},
		{.name = "a trailing CONFS turns every caller away",
		 .args = {"CONFS"},
		 .code = 70,
		 .console = so + "CONFS Processed - door entered from unauthorized conference 2 \n",
		 .log = rec("CONFS Processed - door entered from unauthorized conference 2 \n")},
		{.name = "NODES 2: the node is written as read",
		 .args = {"NODES", "2"},
		 .dsys = {{4, "2"}},
		 .console = so + "NODES Processed - Caller entered door from node number 2 - passed. \n"},
		{.name = "node 1 in 11 1",
		 .args = {"NODES", "11", "1"},
		 .console = so + "NODES Processed - Caller entered door from node number 1 - passed. \n"},
		{.name = "node 1 not in 11 12",
		 .args = {"NODES", "11", "12"},
		 .code = 80,
		 .console = so + "NODES Processed - door entered from unauthorized node number 1 \n",
		 .log = rec("NODES Processed - door entered from unauthorized node number 1 \n")},
		{.name = "node 1 is not 01",
		 .args = {"NODES", "01"},
		 .code = 80,
		 .console = so + "NODES Processed - door entered from unauthorized node number 1 \n",
		 .log = rec("NODES Processed - door entered from unauthorized node number 1 \n")},
		{.name = "the first refusal in check order wins",
		 .args = {"CONFS", "9", "RESTRICT", "10", "SLIMIT", "60"},
		 .code = 50,
		 .console = so + "SLIMIT Processed - JOHN DOE is below minimum security level for door\n",
		 .log = rec("SLIMIT Processed - JOHN DOE is below minimum security level for door")},
		{.name = "every check passing, in check order",
		 .args = {"nodes", "1", "2", "confs", "1", "2", "3", "slimit", "20", "tlimit", "30", "aswap"},
		 .console = so + aswapped + "TLIMIT processed - caller has 30 minutes for door\n"
			    "SLIMIT processed - Caller security level above minimum for door - passed\n"
			    "CONFS Processed - Caller entered door from conference 2 - passed. \n"
			    "NODES Processed - Caller entered door from node number 1 - passed. \n",
		 .drop = {{10, "Night Owl"}, {18, "1800"}, {19, "30"}, {36, "JOHN DOE"}}},
	};
	for (const row &r : rows)
		check(r);
}

TEST(Access, NameLists)
{
	// Console and log both get this text, and the run goes on, so it can be followed by the
	// outcome of OPEN.
	const std::string lock_missing = "Cannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\n";
	// Passing LOCK is shown but not logged, unlike being admitted by OPEN.
	const std::string lock_pass = "LOCK processed - caller name not found in LOCK table - passed\n";
	const std::string barred = "LOCK Processed - JOHN DOE barred access to this door.\n";
	const std::string admitted = "OPEN Processed - JOHN DOE permitted access to this door.\n";
	// This refusal leaves the log empty, so the rows that expect it set no log.
	const std::string rejected = "OPEN processed - caller name not found in OPEN table - rejected\n";
	// 79 characters is the most that is kept of a list line. The entry is this name plus "BCD", so
	// it can match only once the surplus is cut off; a whole entry would be longer than the name
	// and no prefix of it.
	const std::string long_name(79, 'A');
	// The check for a number happens when LOCK is reached, not at the start: with TLIMIT on the
	// command line, its message still comes before this one.
	const std::string no_number = "USERINFO.DAT holds no door number - LOCK cannot be checked\n";
	// An entry matches if it is a prefix of the caller's name, in any case: "john" bars JOHN DOE,
	// but "JOHN DOE JR", "JOHNNY" and "JOHN DOE " with its final blank do not. An empty entry
	// would be a prefix of every name, so blank lines are tried on both lists. At most 1000 lines
	// are read. With 999, the next read meets the end and LOCK reports a pass; with 1200, the
	// reads run out first and LOCK admits silently, while OPEN rejects.
	const row rows[] = {
		{.name = "no LOCK list: noted, and the door opens",
		 .args = {"LOCK"},
		 .console = so + lock_missing,
		 .log = rec(lock_missing)},
		{.name = "barred by a lower-case prefix line",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "SOMEONE\r\njohn\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		{.name = "a mixed-case caller is barred too",
		 .args = {"LOCK"},
		 .udat = {{1, "John Doe"}},
		 .files = {{"LOCKDOOR.7", "JOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + "LOCK Processed - John Doe barred access to this door.\n",
		 .log = rec("LOCK Processed - John Doe barred access to this door.\n")},
		{.name = "not on the list",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "JOHN DOE \r\nJOHN DOE JR\r\nJOHN DOX"}},
		 .console = so + lock_pass},
		{.name = "a last line without its line end counts in full",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "SOMEONE\r\nJOHN DOE"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		{.name = "blank lines bar nobody",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "\r\n  \r\n\t\r\nSOMEONE\r\n"}},
		 .console = so + lock_pass},
		{.name = "an empty LOCK list",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", ""}},
		 .console = so + lock_pass},
		{.name = "the current directory comes before PATH",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "SOMEONE\r\n"}, {"bin/LOCKDOOR.7", "JOHN DOE\r\n"}},
		 .console = so + lock_pass,
		 .path = "bin"},
		{.name = "found along PATH, in any case",
		 .args = {"LOCK"},
		 .files = {{"bin/lockdoor.7", "JOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred),
		 .path = "etc:bin"},
		// A directory is no list: the search goes past it, as past a missing one.
		{.name = "a directory named like the list, then the list along PATH",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7/keep", ""}, {"bin/LOCKDOOR.7", "JOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred),
		 .path = "bin"},
		{.name = "directories named like the lists, and no lists",
		 .args = {"LOCK", "OPEN"},
		 .files = {{"LOCKDOOR.7/keep", ""}, {"OPENDOOR.7/keep", ""}},
		 .code = 255,
		 .console = so + lock_missing +
			    "Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n",
		 .log = rec(lock_missing) +
			rec("Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n")},
		{.name = "door 12",
		 .args = {"LOCK"},
		 .udat = {{14, "12"}},
		 .files = {{"LOCKDOOR.7", "JOHN DOE\r\n"}, {"LOCKDOOR.12", "JOHN\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		// DOS reads blanks in a name as padding: a blank beside the door
		// number must not let a barred caller past the list.
		{.name = "a blank after the door number",
		 .args = {"LOCK"},
		 .udat = {{14, "7 "}},
		 .files = {{"LOCKDOOR.7", "JOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		{.name = "a blank before the door number, the list along PATH",
		 .args = {"LOCK"},
		 .udat = {{14, " 7"}},
		 .files = {{"bin/LOCKDOOR.7", "JOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred),
		 .path = "bin"},
		// No door number, no list to choose: the caller is turned away, not let in.
		{.name = "USERINFO.DAT ends before the door number, beside a list of the bare stem",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", "JOHN DOE\r\n"}, {bare_stem("LOCKDOOR"), "SOMEONE\r\n"}},
		 .code = 255,
		 .console = so + no_number,
		 .log = rec(no_number),
		 .udat_lines = 13},
		{.name = "an empty USERINFO.DAT",
		 .args = {"LOCK"},
		 .code = 255,
		 .console = so + no_number,
		 .log = rec(no_number),
		 .udat_lines = 0},
		{.name = "a door number of blanks",
		 .args = {"TLIMIT", "30", "LOCK"},
		 .udat = {{14, " \t "}},
		 .code = 255,
		 .console = so + "TLIMIT processed - caller has 30 minutes for door\n" + no_number,
		 .log = rec(no_number)},
		{.name = "a door number that is a path finds no list",
		 .args = {"LOCK"},
		 .udat = {{14, "d/7"}},
		 .files = {{"LOCKDOOR.d/7", "JOHN DOE\r\n"}},
		 .console = so + "Cannot find LOCKDOOR.d/7 in DOS path - ignoring LOCK command\n",
		 .log = rec("Cannot find LOCKDOOR.d/7 in DOS path - ignoring LOCK command\n")},
		{.name = "past 1000 lines nothing is read, and nothing said",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", list_of(1200, 1001, "JOHN DOE")}}},
		{.name = "line 1000 is still read",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", list_of(1000, 1000, "JOHN DOE")}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		{.name = "a list of 999 lines ends before the 1000th read",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", list_of(999, 0, "")}},
		 .console = so + lock_pass},
		{.name = "a long line is cut to 79 characters",
		 .args = {"LOCK"},
		 .udat = {{1, long_name}},
		 .files = {{"LOCKDOOR.7", long_name + "BCD\r\n"}},
		 .code = 90,
		 .console = so + "LOCK Processed - " + long_name + " barred access to this door.\n",
		 .log = rec("LOCK Processed - " + long_name + " barred access to this door.\n")},
		{.name = "the rest of a long line is no entry",
		 .args = {"LOCK"},
		 .files = {{"LOCKDOOR.7", std::string(79, 'X') + "JOHN DOE\r\n"}},
		 .console = so + lock_pass},
		{.name = "ASWAP leaves the name the lists see",
		 .args = {"ASWAP", "LOCK"},
		 .files = {{"LOCKDOOR.7", "NIGHT OWL\r\nJOHN DOE\r\n"}},
		 .code = 90,
		 .console = so + "ASWAP performed on caller\n" + barred,
		 .log = rec(barred)},
		{.name = "admitted from line 2",
		 .args = {"OPEN"},
		 .files = {{"OPENDOOR.7", "SOMEONE\r\nJOHN DOE\r\n"}},
		 .console = so + admitted,
		 .log = rec(admitted)},
		{.name = "no OPEN list",
		 .args = {"OPEN"},
		 .code = 255,
		 .console = so + "Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n",
		 .log = rec("Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n")},
		{.name = "an empty OPEN list: refused, not logged",
		 .args = {"OPEN"},
		 .files = {{"OPENDOOR.7", ""}},
		 .code = 100,
		 .console = so + rejected},
		{.name = "blank lines admit nobody",
		 .args = {"OPEN"},
		 .files = {{"OPENDOOR.7", "\r\n   \r\nJOHN DOX\r\n"}},
		 .code = 100,
		 .console = so + rejected},
		{.name = "an OPEN entry past line 1000",
		 .args = {"OPEN"},
		 .files = {{"OPENDOOR.7", list_of(1200, 1100, "JOHN DOE")}},
		 .code = 100,
		 .console = so + rejected},
		{.name = "an OPEN entry on line 1000",
		 .args = {"OPEN"},
		 .files = {{"OPENDOOR.7", list_of(1200, 1000, "JOHN")}},
		 .console = so + admitted,
		 .log = rec(admitted)},
		// The bare stem names a list too (OPENDOOR. here, OPENDOOR on DOS and Windows):
		// without a door number it must not be the one that admits.
		{.name = "no door number and OPEN, beside a list of the bare stem",
		 .args = {"OPEN"},
		 .udat = {{14, ""}},
		 .files = {{bare_stem("OPENDOOR"), "JOHN DOE\r\n"}},
		 .code = 255,
		 .console = so + "USERINFO.DAT holds no door number - OPEN cannot be checked\n",
		 .log = rec("USERINFO.DAT holds no door number - OPEN cannot be checked\n")},
		{.name = "a door number that is a path finds no OPEN list",
		 .args = {"OPEN"},
		 .udat = {{14, "../"}},
		 .code = 255,
		 .console = so + "Cannot find OPENDOOR.../ in DOS path - caller not permitted to use door\n",
		 .log = rec("Cannot find OPENDOOR.../ in DOS path - caller not permitted to use door\n")},
		{.name = "on both lists: LOCK wins",
		 .args = {"OPEN", "LOCK"},
		 .files = {{"LOCKDOOR.7", "JOHN\r\n"}, {"OPENDOOR.7", "JOHN\r\n"}},
		 .code = 90,
		 .console = so + barred,
		 .log = rec(barred)},
		{.name = "passing both lists",
		 .args = {"LOCK", "OPEN", "TLIMIT", "30"},
		 .files = {{"LOCKDOOR.7", "JOHNNY\r\n"}, {"OPENDOOR.7", "JOHN\r\n"}},
		 .console = so + "TLIMIT processed - caller has 30 minutes for door\n" + lock_pass + admitted,
		 .log = rec(admitted),
		 .drop = {{18, "1800"}, {19, "30"}}},
		{.name = "no LOCK list, then no OPEN list",
		 .args = {"LOCK", "OPEN"},
		 .code = 255,
		 .console = so + lock_missing +
			    "Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n",
		 .log = rec(lock_missing) +
			rec("Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n")},
	};
	// Rows with the list in a PATH directory rely on check to create it, and those with a door
	// number like "d/7" show that an existing file of that name is still not taken as a list.
	for (const row &r : rows)
		check(r);
}

// A list that exists but cannot be opened is no missing list: LOCK refuses with 255 here, where it
// would let the caller go on if there were no list at all. OPEN gives the same code in both cases,
// so there the message tells them apart.
TEST(Access, UnreadableNameLists)
{
	// The skip has to come before the rows run, since make_socket would still create the name and
	// the run would then treat the list as absent.
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "the unreadable list is a Unix socket, which Windows and DOS do not see as a file";
	// The sockets are not in files, so the closing comparison of contents has nothing to read
	// back; these rows rest on the code, the messages and the absence of a drop file.
	const row rows[] = {
		{.name = "a LOCK list that cannot be read",
		 .args = {"LOCK"},
		 .code = 255,
		 .console = so + "LOCKDOOR.7 cannot be opened for reading\n",
		 .log = rec("LOCKDOOR.7 cannot be opened for reading\n"),
		 .sockets = {"LOCKDOOR.7"}},
		{.name = "an OPEN list that cannot be read",
		 .args = {"OPEN"},
		 .code = 255,
		 .console = so + "OPENDOOR.7 cannot be opened for reading\n",
		 .log = rec("OPENDOOR.7 cannot be opened for reading\n"),
		 .sockets = {"OPENDOOR.7"}},
	};
	for (const row &r : rows)
		check(r);
}

} // namespace
