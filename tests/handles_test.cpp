// The files a run holds open at once, and what it says when DOS will not
// open one: the platform layer's open seam fails a chosen file on demand,
// as DOS does with too few FILES= (error 4) or under SHARE (error 32).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "inprocess.h"
#include "platform/shared.h"

namespace {

// The opens of a file, as the program names it, fail with its codes in
// turn (0: that one opens as usual); every open of any file is noted.
struct planted_fault {
	std::map<std::string, std::vector<int>> codes;
	std::map<std::string, std::size_t> next;
	std::vector<std::pair<open_how, std::string>> tried;
};
planted_fault fault;

int faulty_open(open_how how, const std::string &path, int &h)
{
	fault.tried.emplace_back(how, path);
	auto it = fault.codes.find(path);
	if (it != fault.codes.end() && fault.next[path] < it->second.size()) {
		int code = it->second[fault.next[path]++];
		if (code != 0)
			return code;
	}
	return sys_open(how, path, h);
}

struct console_run {
	int code;
	std::string out;
};

// norvane_main in the node's directory with an empty PATH and `env` set,
// the console captured, `path` failing as `codes` say, and each file of
// `more` as its own.
console_run run_in(const node &n, std::vector<std::string> args, const std::string &path = "",
		   std::vector<int> codes = {}, const std::map<std::string, std::string> &env = {},
		   std::map<std::string, std::vector<int>> more = {})
{
	fault = {std::move(more), {}, {}};
	if (!path.empty())
		fault.codes[path] = std::move(codes);
	open_seam = faulty_open;
	held_files = {};
	const char *old_path = std::getenv("PATH");
	std::string saved = old_path ? old_path : "";
	setenv("PATH", "", 1);
	for (const auto &[k, v] : env)
		setenv(k.c_str(), v.c_str(), 1);
	testing::internal::CaptureStdout();
	int code = run_in_process(n, std::move(args));
	std::string out = testing::internal::GetCapturedStdout();
	for (const auto &kv : env)
		unsetenv(kv.first.c_str());
	setenv("PATH", saved.c_str(), 1);
	open_seam = sys_open;
	return {code, out};
}

// NORVANE_INPUT=DOOR.SYS: the caller from DOOR.SYS alone, door 7 unless said.
std::map<std::string, std::string> alone(const char *door = "7")
{
	std::map<std::string, std::string> env = {{"NORVANE_INPUT", "DOOR.SYS"}};
	if (door)
		env["NORVANE_DOOR"] = door;
	return env;
}

const std::string too_many = "Too many files open - set FILES=30 or more in CONFIG.SYS\n";

std::string rec(std::string body)
{
	body.pop_back();
	return "\r\n<time>\r\n" + body + "\r\n";
}

TEST(Handles, AtMostThreeOpenOnEveryPath)
{
	struct row {
		const char *name;
		std::vector<std::string> args;
		int code;
		std::function<void(node &)> setup = {};
		std::string fails = {};		// opened through the seam with `codes`
		std::vector<int> codes = {};
		std::map<std::string, std::string> env = {};
	};
	const auto put = [](const char *name, const char *bytes) {
		return [=](node &n) { n.put(name, bytes); };
	};
	const auto drop = [](const char *name) { return [=](node &n) { n.remove(name); }; };
	static const bool own_device = [] {
		node probe;
		return make_full_device(probe.path("full"));
	}();
	for (const row &c : std::vector<row>{
		     {"good run", {"5", "out/"}, 5},
		     {"PCBOARD.SYS, TLIMIT", {"4", "out/", "T", "30"}, 4},
		     {"SLIMIT refused", {"5", "out/", "SLIMIT", "9000"}, 50},
		     {"RESTRICT refused", {"5", "out/", "RESTRICT", "10"}, 60},
		     {"LOCK: barred", {"5", "out/", "LOCK"}, 90, put("LOCKDOOR.7", "JOHN DOE\r\n")},
		     {"LOCK passed, OPEN admits", {"5", "out/", "LOCK", "OPEN"}, 5,
		      [](node &n) {
			      n.put("LOCKDOOR.7", "SOMEONE\r\n");
			      n.put("OPENDOOR.7", "JOHN DOE\r\n");
		      }},
		     {"OPEN: not listed", {"5", "out/", "OPEN"}, 100, put("OPENDOOR.7", "SOMEONE\r\n")},
		     {"LOCK list missing, OPEN list missing", {"5", "out/", "LOCK", "OPEN"}, 255},
		     {"LOCK without a door number", {"5", "out/", "LOCK"}, 255,
		      [](node &n) {
			      n.udat.resize(13);
			      n.write_inputs();
		      }},
		     {"LOCK list unopenable", {"5", "out/", "LOCK"}, 255, put("LOCKDOOR.7", "X\r\n"), "LOCKDOOR.7",
		      {dos_denied}},
		     {"OPEN list unopenable", {"5", "out/", "OPEN"}, 255, put("OPENDOOR.7", "X\r\n"), "OPENDOOR.7",
		      {dos_too_many}},
		     {"DOOR.SYS missing", {"5", "out/"}, 255, drop("DOOR.SYS")},
		     {"USERINFO.DAT missing", {"5", "out/"}, 255, drop("USERINFO.DAT")},
		     {"NORVANE.CFG missing", {"5", "out/"}, 255, drop("NORVANE.CFG")},
		     {"NORVANE.CFG unopenable", {"5", "out/"}, 255, {}, "NORVANE.CFG", {dos_denied}},
		     {"DOOR.SYS unopenable", {"5", "out/"}, 255, {}, "DOOR.SYS", {dos_denied}},
		     {"DOOR.SYS unopenable the second time", {"5", "out/"}, 255, {}, "DOOR.SYS", {0, dos_denied}},
		     {"USERINFO.DAT unopenable", {"5", "out/"}, 255, {}, "USERINFO.DAT", {dos_denied}},
		     {"bad option", {"5", "out/", "FOO"}, 255},
		     {"bad format", {"10", "out/"}, 255},
		     {"drop file cannot be created", {"5", "nowhere/"}, 255},
		     {"log unopenable", {"5", "out/", "LOCK"}, 5, {}, "NORVANE.LOG", {dos_denied}},
		     // A full device of the test's own, where one can be made (root, no nodev mount).
		     {"drop file cannot be written", {"5", "out/"}, own_device ? 255 : 5,
		      [](node &n) { make_full_device(n.path("out/DOOR.SYS")); }},
		     {"DOOR.SYS alone: good run", {"5", "out/"}, 5, {}, {}, {}, alone()},
		     {"DOOR.SYS alone: ASWAP without an alias", {"5", "out/", "ASWAP"}, 40,
		      [](node &n) {
			      n.dsys.resize(31);
			      n.write_inputs();
		      },
		      {}, {}, alone()},
		     {"DOOR.SYS alone: LOCK barred", {"5", "out/", "LOCK"}, 90, put("LOCKDOOR.7", "JOHN DOE\r\n"), {}, {},
		      alone()},
		     {"DOOR.SYS alone: LOCK passed, OPEN admits", {"0", "out/", "LOCK", "OPEN"}, 0,
		      [](node &n) {
			      n.put("LOCKDOOR.12", "SOMEONE\r\n");
			      n.put("OPENDOOR.12", "JOHN DOE\r\n");
		      },
		      {}, {}, alone("12")},
		     {"DOOR.SYS alone: OPEN not listed", {"5", "out/", "OPEN"}, 100, put("OPENDOOR.7", "SOMEONE\r\n"), {},
		      {}, alone()},
		     {"DOOR.SYS alone: LOCK without a door number", {"5", "out/", "LOCK"}, 255,
		      put("LOCKDOOR.", "JOHN DOE\r\n"), {}, {}, alone(nullptr)},
		     {"DOOR.SYS alone: OPEN list unopenable", {"5", "out/", "OPEN"}, 255, put("OPENDOOR.7", "X\r\n"),
		      "OPENDOOR.7", {dos_too_many}, alone()},
		     {"DOOR.SYS alone: NORVANE_DOOR not a number", {"5", "out/"}, 255, {}, {}, {}, alone("x")},
		     {"DOOR.SYS alone: NORVANE_INPUT not known", {"5", "out/"}, 255, {}, {}, {},
		      {{"NORVANE_INPUT", "DOOR"}}},
		     {"DOOR.SYS alone: DOOR.SYS missing", {"5", "out/"}, 255, drop("DOOR.SYS"), {}, {}, alone()},
		     {"DOOR.SYS alone: NORVANE.CFG unopenable", {"5", "out/"}, 255, {}, "NORVANE.CFG", {dos_denied},
		      alone()},
		     {"DOOR.SYS alone: DOOR.SYS unopenable", {"5", "out/"}, 255, {}, "DOOR.SYS", {dos_denied}, alone()},
	     }) {
		SCOPED_TRACE(c.name);
		node n;
		n.write_inputs();
		if (c.setup)
			c.setup(n);
		console_run r = run_in(n, c.args, c.fails, c.codes, c.env);
		EXPECT_EQ(r.code, c.code) << r.out;
		EXPECT_LE(held_files.peak, 3);
		EXPECT_EQ(held_files.now, 0);
		for (const auto &tried : fault.tried)
			EXPECT_TRUE(c.env.empty() || tried.second != "USERINFO.DAT");
	}
}

// Where DOOR.SYS is alone, USERINFO.DAT is not opened, nor DOOR.SYS a
// second time: every other open is the same. The next run in the same
// process, without NORVANE_INPUT, opens USERINFO.DAT again.
TEST(Handles, DoorSysAloneOpensNoUserinfoDat)
{
	const auto opens = [](const std::map<std::string, std::string> &env) {
		node n;
		n.write_inputs();
		n.put("OPENDOOR.7", "JOHN DOE\r\n");
		console_run r = run_in(n, {"5", "out/", "OPEN"}, "", {}, env);
		EXPECT_EQ(r.code, 5) << r.out;
		return fault.tried;
	};
	const auto both = opens({});
	auto want = both;
	auto user_dat = std::find_if(want.begin(), want.end(), [](const auto &t) { return t.second == "USERINFO.DAT"; });
	ASSERT_NE(user_dat, want.end());
	ASSERT_TRUE(user_dat != want.begin() && (user_dat - 1)->second == "DOOR.SYS");
	want.erase(user_dat - 1, user_dat + 1);
	EXPECT_EQ(opens(alone()), want);
	EXPECT_EQ(opens({}), both);
}

TEST(Handles, TooManyFilesNamedAfterTheFilesOwnMessage)
{
	struct row {
		const char *fails;
		std::vector<int> codes;
		std::vector<std::string> args;
		std::string message;	// the file's own, on the console after the sign-on
	};
	for (const row &c : std::vector<row>{
		     {"NORVANE.CFG", {dos_too_many}, {"5", "out/"}, "NORVANE.CFG cannot be opened for reading\n"},
		     {"DOOR.SYS", {dos_too_many}, {"5", "out/"}, "Cannot open DOOR.SYS for reading\n"},
		     {"DOOR.SYS", {0, dos_too_many}, {"5", "out/"}, "Cannot open DOOR.SYS for reading\n"},
		     {"USERINFO.DAT", {dos_too_many}, {"5", "out/"}, "Cannot open USERINFO.DAT for reading\n"},
		     {"LOCKDOOR.7", {dos_too_many}, {"5", "out/", "LOCK"}, "LOCKDOOR.7 cannot be opened for reading\n"},
		     {"OPENDOOR.7", {dos_too_many}, {"5", "out/", "OPEN"}, "OPENDOOR.7 cannot be opened for reading\n"},
		     // SHARE refused the first open, and the compatibility-mode one found no handle.
		     {"LOCKDOOR.7", {dos_sharing, dos_too_many}, {"5", "out/", "LOCK"},
		      "LOCKDOOR.7 cannot be opened for reading\n"},
	     }) {
		SCOPED_TRACE(c.fails + std::string(" ") + std::to_string(c.codes.size()));
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "JOHN DOE\r\n");
		n.put("OPENDOOR.7", "JOHN DOE\r\n");
		console_run r = run_in(n, c.args, c.fails, c.codes);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + c.message + too_many);
		EXPECT_EQ(log_of(n), rec(c.message) + rec(too_many));
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}

	// The drop file's create: nothing was created, so nothing is deleted.
	node n;
	n.put("out/CHAIN.TXT", "older\r\n");
	console_run r = run_in(n, {"2", "out/"}, "out/CHAIN.TXT", {dos_too_many});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "\n\nCannot open output file out/CHAIN.TXT\n" + too_many);
	EXPECT_EQ(log_of(n), rec("Cannot open output file out/CHAIN.TXT\n") + rec(too_many));
	EXPECT_EQ(n.get("out/CHAIN.TXT"), "older\r\n");
}

TEST(Handles, TooManyFilesForTheLogIsToldOnTheConsoleOnce)
{
	const std::string no_log = "Error opening NORVANE.LOG - no error logging wll be done.\n";
	node n;
	n.write_inputs();
	console_run r = run_in(n, {"5", "out/"}, "NORVANE.LOG", {dos_too_many});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, no_log + too_many + sign_on("out/DOOR.SYS"));
	EXPECT_FALSE(n.has("NORVANE.LOG"));
	EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});

	// A failure of another kind, before any other file is opened, does not repeat it.
	const std::string non_numeric = "\n\nNon-numeric specified as dropfile type  Norvane aborted\n";
	r = run_in(n, {"x", "out/"}, "NORVANE.LOG", {dos_too_many});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, no_log + too_many + non_numeric);

	// Any other reason is no lack of handles.
	r = run_in(n, {"x", "out/"}, "NORVANE.LOG", {dos_denied});
	EXPECT_EQ(r.out, no_log + non_numeric);
}

TEST(Handles, SharingViolationRetriedInCompatibilityMode)
{
	const std::string lock_pass = "LOCK processed - caller name not found in LOCK table - passed\n";
	const std::string admitted = "OPEN Processed - JOHN DOE permitted access to this door.\n";
	struct row {
		const char *fails;
		std::string message;	// on the console after the sign-on, when both opens fail
	};
	for (const row &c : std::vector<row>{
		     {"NORVANE.CFG", "NORVANE.CFG cannot be opened for reading\n"},
		     {"DOOR.SYS", "Cannot open DOOR.SYS for reading\n"},
		     {"USERINFO.DAT", "Cannot open USERINFO.DAT for reading\n"},
		     {"LOCKDOOR.7", "LOCKDOOR.7 cannot be opened for reading\n"},
		     {"OPENDOOR.7", lock_pass + "OPENDOOR.7 cannot be opened for reading\n"},
	     }) {
		SCOPED_TRACE(c.fails);
		const std::vector<std::string> args = {"5", "out/", "LOCK", "OPEN"};
		node plain, held, twice;
		for (node *n : {&plain, &held, &twice}) {
			n->write_inputs();
			n->put("LOCKDOOR.7", "SOMEONE\r\n");
			n->put("OPENDOOR.7", "JOHN DOE\r\n");
		}
		console_run want = run_in(plain, args);
		ASSERT_EQ(want.code, 5);
		ASSERT_EQ(want.out, sign_on("out/DOOR.SYS") + lock_pass + admitted);

		// Refused once: opened in compatibility mode, and the run goes on as ever.
		console_run r = run_in(held, args, c.fails, {dos_sharing});
		EXPECT_EQ(r.code, 5);
		EXPECT_EQ(r.out, want.out);
		EXPECT_EQ(held.get("out/DOOR.SYS"), plain.get("out/DOOR.SYS"));
		EXPECT_EQ(log_of(held), log_of(plain));
		std::vector<open_how> hows;
		for (const auto &[how, path] : fault.tried)
			if (path == c.fails)
				hows.push_back(how);
		std::vector<open_how> want_hows = {open_how::read, open_how::read_compat};
		if (std::string(c.fails) == "DOOR.SYS")	// opened for its read after USERINFO.DAT's
			want_hows.push_back(open_how::read);
		EXPECT_EQ(hows, want_hows);

		// Refused in both modes: the file's own message, and no word of handles.
		r = run_in(twice, args, c.fails, {dos_sharing, dos_sharing});
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + c.message);
		EXPECT_EQ(twice.list(), std::vector<std::string>{});
	}

	// Files opened for writing get no second try.
	for (const char *name : {"out/DOOR.SYS", "NORVANE.LOG"}) {
		SCOPED_TRACE(name);
		node n;
		n.write_inputs();
		run_in(n, {"5", "out/"}, name, {dos_sharing});
		std::size_t tries = 0;
		for (const auto &tried : fault.tried)
			tries += tried.second == name;
		EXPECT_EQ(tries, 1u);
	}
}

// A good run holds three files at its peak, the log, the drop file and one
// input or list, and no more; a file opened on its second try is one file.
TEST(Handles, PeakOfThreeWithARetriedOpenCountedOnce)
{
	for (const char *retried : {"", "NORVANE.CFG", "DOOR.SYS", "LOCKDOOR.7", "OPENDOOR.7"}) {
		SCOPED_TRACE(retried);
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "SOMEONE\r\n");
		n.put("OPENDOOR.7", "JOHN DOE\r\n");
		console_run r = run_in(n, {"5", "out/", "LOCK", "OPEN"}, retried, {dos_sharing});
		EXPECT_EQ(r.code, 5) << r.out;
		EXPECT_EQ(held_files.peak, 3);
		EXPECT_EQ(held_files.now, 0);
	}
}

// Neither file opens: the configuration is opened first, and its message
// is the one the sysop gets, as it was when every input was opened at once.
TEST(Handles, ConfigurationsMessageWinsOverDoorSys)
{
	for (int code : {dos_denied, dos_too_many}) {
		SCOPED_TRACE(code);
		node n;
		n.write_inputs();
		console_run r = run_in(n, {"5", "out/"}, "NORVANE.CFG", {code}, {}, {{"DOOR.SYS", {code, code}}});
		EXPECT_EQ(r.code, 255);
		std::string msg = "NORVANE.CFG cannot be opened for reading\n";
		EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + msg + (code == dos_too_many ? too_many : ""));
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	}
}

// Error 5 that is no sharing conflict (a read-only directory entry, a
// device): no second try in compatibility mode, and the file's own message.
TEST(Handles, AccessDeniedIsNotRetried)
{
	node n;
	n.write_inputs();
	console_run r = run_in(n, {"5", "out/"}, "USERINFO.DAT", {dos_denied});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot open USERINFO.DAT for reading\n");
	std::size_t tries = 0;
	for (const auto &tried : fault.tried)
		tries += tried.second == "USERINFO.DAT";
	EXPECT_EQ(tries, 1u);
}

// HOLD.COM: opens HOLD until DOS has no handle left (error 4), closes the
// last of them again as the byte at 0x6D says, runs NORVANE.COM with its
// own command tail, and ends with NORVANE.COM's exit code (254 when it
// could not set that up). Assembled from:
//
//	movw $0x400, %sp; movb $0x4a, %ah; movw $0x40, %bx; int $0x21	1 KB is enough
//	xorw %cx, %cx
//   1:	movw $0x3d00, %ax; movw $hold, %dx; int $0x21; jc 2f
//	pushw %ax; incw %cx; jmp 1b
//   2:	cmpw $4, %ax; jne fail
//	movb free, %dl; xorb %dh, %dh; cmpw %dx, %cx; jb fail
//   3:	testw %dx, %dx; jz 4f; popw %bx; movb $0x3e, %ah; int $0x21; decw %dx; jmp 3b
//   4:	movw %cs, block+4; movw %cs, block+8; movw %cs, block+12; movw %sp, saved
//	movw $0x4b00, %ax; movw $prog, %dx; movw $block, %bx; int $0x21
//	cli; movw %cs, %ax; movw %ax, %ss; movw %ax, %ds; movw %ax, %es; movw saved, %sp; sti
//	jc fail; movb $0x4d, %ah; int $0x21; movb $0x4c, %ah; int $0x21
// fail: movw $0x4cfe, %ax; int $0x21
// free: .byte 3; hold: .asciz "HOLD"; prog: .asciz "NORVANE.COM"
// block: .word 0, 0x80, 0, 0x5c, 0, 0x6c, 0; saved: .word 0
std::string hold_com(unsigned char free)
{
	static const unsigned char bytes[] = {
		0xbc, 0x00, 0x04, 0xb4, 0x4a, 0xbb, 0x40, 0x00, 0xcd, 0x21, 0x31, 0xc9, 0xb8, 0x00, 0x3d, 0xba,
		0x6e, 0x01, 0xcd, 0x21, 0x72, 0x04, 0x50, 0x41, 0xeb, 0xf2, 0x83, 0xf8, 0x04, 0x75, 0x49, 0x8a,
		0x16, 0x6d, 0x01, 0x30, 0xf6, 0x39, 0xd1, 0x72, 0x3f, 0x85, 0xd2, 0x74, 0x08, 0x5b, 0xb4, 0x3e,
		0xcd, 0x21, 0x4a, 0xeb, 0xf4, 0x8c, 0x0e, 0x83, 0x01, 0x8c, 0x0e, 0x87, 0x01, 0x8c, 0x0e, 0x8b,
		0x01, 0x89, 0x26, 0x8d, 0x01, 0xb8, 0x00, 0x4b, 0xba, 0x73, 0x01, 0xbb, 0x7f, 0x01, 0xcd, 0x21,
		0xfa, 0x8c, 0xc8, 0x8e, 0xd0, 0x8e, 0xd8, 0x8e, 0xc0, 0x8b, 0x26, 0x8d, 0x01, 0xfb, 0x72, 0x08,
		0xb4, 0x4d, 0xcd, 0x21, 0xb4, 0x4c, 0xcd, 0x21, 0xb8, 0xfe, 0x4c, 0xcd, 0x21, 0x03, 0x48, 0x4f,
		0x4c, 0x44, 0x00, 0x4e, 0x4f, 0x52, 0x56, 0x41, 0x4e, 0x45, 0x2e, 0x43, 0x4f, 0x4d, 0x00, 0x00,
		0x00, 0x80, 0x00, 0x00, 0x00, 0x5c, 0x00, 0x00, 0x00, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00,
	};
	std::string com(reinterpret_cast<const char *>(bytes), sizeof bytes);
	com[0x6d] = static_cast<char>(free);
	return com;
}

// NORVANE.COM itself with few handles left, as a BBS that holds most of
// its 20 leaves it: DOS's own error 4 reaches the file's message, and a
// run with both lists needs three handles, no more.
TEST(Handles, DosProgramRunsOnThreeFreeHandles)
{
	if (!dos_bin() || !std::getenv("NORVANE_TEST_RUNNER"))
		GTEST_SKIP() << "the handle table is NORVANE.COM's, under DOSBox";
	const std::string norvane = test_bin();
	for (int free : {3, 2}) {
		SCOPED_TRACE(free);
		node n;
		n.write_inputs();
		n.put("LOCKDOOR.7", "SOMEONE\r\n");
		n.put("OPENDOOR.7", "JOHN DOE\r\n");
		n.put("HOLD", "");
		n.put("NORVANE.COM", read_file(norvane));
		n.put("HOLD.COM", hold_com(static_cast<unsigned char>(free)));
		setenv("NORVANE_TEST_BIN", n.path("HOLD.COM").c_str(), 1);
		result r = run_norvane(n, {"5", "out/", "LOCK", "OPEN"}, "", {}, true);
		setenv("NORVANE_TEST_BIN", norvane.c_str(), 1);
		const std::string so = sign_on("out/DOOR.SYS");
		if (free == 3) {
			EXPECT_EQ(r.code, 5);
			EXPECT_EQ(r.out, so + "LOCK processed - caller name not found in LOCK table - passed\n" +
						 "OPEN Processed - JOHN DOE permitted access to this door.\n");
			EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(n.dsys));
		} else {
			const std::string msg = "NORVANE.CFG cannot be opened for reading\n";
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(r.out, so + msg + too_many);
			EXPECT_EQ(log_of(n), rec(msg) + rec(too_many));
			EXPECT_EQ(n.list(), std::vector<std::string>{});
		}
	}
}

// A full disk under the log: the run goes on as it would, and says once
// that what it meant to log is lost.
TEST(Handles, LogThatCannotBeWrittenIsToldOnce)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "the log is a full device, which Wine and DOSBox do not pass on";
	node n;
	n.write_inputs();
	if (!make_full_device(n.path("NORVANE.LOG")))
		GTEST_SKIP() << "no device of the test's own can be made here (not root, or a nodev mount)";
	result r = run_norvane(n, {"5", "out/", "LOCK", "OPEN"}, "", {}, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot find LOCKDOOR.7 in DOS path - ignoring LOCK command\n" +
				 "Error writing NORVANE.LOG - this record is lost\n" +
				 "Cannot find OPENDOOR.7 in DOS path - caller not permitted to use door\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});

	// Nothing to log: nothing to say.
	r = run_norvane(n, {"5", "out/"}, "", {}, true);
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
}

} // namespace
