// End-to-end harness: a fresh node directory per case, the real binary run in it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The caller every case starts from; tests override single lines.
std::vector<std::string> base_dsys();	// 52 lines of DOOR.SYS
std::vector<std::string> base_udat();	// 18 lines of USERINFO.DAT
std::vector<std::string> base_cfg();	// 3 lines of NORVANE.CFG

// Lines joined, each ended by CR LF, as a DOS program writes them.
std::string crlf(const std::vector<std::string> &lines);

struct node {
	std::string dir;	// absolute, without trailing slash
	std::vector<std::string> dsys = base_dsys(), udat = base_udat(), cfg = base_cfg();

	node();			// a new temporary directory holding the base caller and out/
	~node();
	node(const node &) = delete;
	node &operator=(const node &) = delete;

	// Rewrites DOOR.SYS, USERINFO.DAT and NORVANE.CFG from the vectors.
	void write_inputs();
	void put(const std::string &name, const std::string &bytes) const;
	std::string get(const std::string &name) const;
	bool has(const std::string &name) const;
	void remove(const std::string &name) const;
	void mkdir(const std::string &name) const;
	// The names present in a subdirectory, sorted ("out" by default).
	std::vector<std::string> list(const std::string &sub = "out") const;
	std::string path(const std::string &name) const { return dir + "/" + name; }
};

// The binary under test: NORVANE_TEST_BIN when set (norvane.exe under Wine,
// NORVANE.COM under DOSBox), else the one built beside the tests.
std::string test_bin();
// What runs it: NORVANE_TEST_RUNNER's words, split on blanks, the first an
// absolute path (for Wine: "/usr/bin/env WINEPREFIX=... .../wine-run"; for
// an ARM build: "/usr/bin/qemu-arm-static"); unset, none, or in a
// cross-build's own tests the emulator it was built for.
std::vector<std::string> runner();
// True when that binary is the Windows one, or the DOS one: the few tests
// that cannot hold there skip with their reason, and differences get their own.
bool windows_bin();
bool dos_bin();

// The binary under test as `norvane` at `path`, for a script's PATH to find:
// a link to it, or where it needs its runner (an ARM build under qemu-user),
// a script that starts it through the runner.
void put_norvane(const std::string &path);

// The name a file the binary creates gets on the host: DOS has one case, its
// own upper case, whatever case the program asks for.
std::string on_disk(std::string name);

struct result {
	int code;		// exit status, or 128 + signal
	std::string out;	// everything written to standard output, DOS's CR LF as LF
};

// Runs norvane in the node directory with these arguments (argv[1] on) and
// this PATH; write_inputs() is called first unless `keep_inputs` is set.
// `in_child` runs in the new process just before norvane replaces it (limits,
// another user); a child it cannot set up exits 126.
result run_norvane(node &n, const std::vector<std::string> &args, const std::string &path_env = "",
		   const std::map<std::string, std::string> &env = {}, bool keep_inputs = false,
		   const std::function<void()> &in_child = {});

// The clock of a build that libfaketime shifts as a whole, which every run
// of norvane gets too: its settings as VAR='value' words, each followed by a
// blank, for a command line's `env -i`; "" on the real clock.
std::string shifted_clock_words();

// Why the clock of a run cannot be set here, or "" when it can. run_at sets
// it with libfaketime (LD_PRELOAD), which reaches a program that the dynamic
// loader starts: DOSBox, Wine, and the native program's dynamically linked
// twin in place of the static one; no static program or runner.
std::string clock_unsettable();
// As run_norvane on the node's inputs as they stand, with the run's clock at
// `secs` past 1970 UTC, standing still. Under DOSBox, which hangs on a clock
// that stands still, it runs on from `secs` at DOSBox's start.
result run_at(node &n, std::int64_t secs, const std::vector<std::string> &args,
	      std::map<std::string, std::string> env);

// TZ for the test's own process while it lives, then put back as it was.
class local_zone {
	std::string old;
	bool had;

public:
	explicit local_zone(const std::string &zone);
	~local_zone();
	local_zone(const local_zone &) = delete;
	local_zone &operator=(const local_zone &) = delete;
};

// The zones the tests of the clock run in: UTC, one with an offset and
// summer time by its name and in the form a Windows C runtime reads, and
// one with an offset of half an hour and no summer time.
extern const char *const zones[4];
// Why `zone` cannot be tested on this build, or "".
std::string zone_untestable(const std::string &zone);

// The native build beside the tests, run directly on the node's files as
// they stand: what the binary under test is compared with.
result run_native(node &n, const std::vector<std::string> &args, const std::string &path_env = "");

// Starts one norvane per argument list at the same moment, all in the one
// node directory (inputs as they stand), and waits for them all.
std::vector<result> run_together(node &n, const std::vector<std::vector<std::string>> &runs,
				 const std::string &path_env = "");

// NORVANE.LOG with every time text replaced by "<time>", CR LF kept.
std::string log_of(const node &n);

// The list of formats the usage screen and the format error show, each line
// ended by LF.
std::string format_list();

// The console lines every run prints once the drop file is created.
std::string sign_on(const std::string &dropname);
// The same for a run that reads the caller from DOOR.SYS alone (NORVANE_INPUT).
std::string sign_on_alone(const std::string &dropname);

// A whole file as bytes; "" when it cannot be read.
std::string read_file(const std::string &path);

// Lower case, every run of white space one blank: justified text compares as written.
std::string squeezed(const std::string &s);

// A full device (writes fail with ENOSPC) at `path`, a node of the test's
// own, so that a run that changed what it writes to changes only this copy
// and never the machine's /dev/full. False where none can be made (not
// root, a nodev mount).
bool make_full_device(const std::string &path);

// A door for DOS: 27 bytes that print "chess opened" (INT 21h function 9)
// and exit. DOS runs a file without the MZ mark as a .COM, whatever its name.
std::string chess_door();
