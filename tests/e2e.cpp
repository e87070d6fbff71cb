#include "e2e.h"

#include <algorithm>
#include <cctype>
#include <elf.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <semaphore.h>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Element i is line i + 1 of the file, and tests alter single lines by index: 0 is the port, 35
// the alias. The caller and the alias agree with base_udat.
std::vector<std::string> base_dsys()
{
	return {
		"COM1:", "14400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE",
		"Springfield, IL", "217-555-0142", "217-555-0199", "SECRET1", "50", "112", "12-18-26",
		"2700", "45", "GR", "24", "N", "1,2,3,7", "2", "12-31-27", "42", "Z", "17", "230", "120",
		"2048", "04-12-71", "C:\\WC30\\", "C:\\WC30\\GEN\\", "Pat Sysop", "Night Owl", "02:00",
		"Y", "Y", "N", "7", "0", "12-20-26", "21:14", "20:02", "50", "3", "880", "7420",
		"Likes chess doors", "31", "212",
	};
}

// Index 13 is the door number, which picks LOCKDOOR.7 for LOCK, and index 14 the alias that ASWAP
// needs.
std::vector<std::string> base_udat()
{
	return {
		"JOHN DOE", "14400", "8", "Y", "Y", "21:14 12-22-26", "21:31 12-22-26", "45", "", "2",
		"MAIN", "REGULAR", "0", "7", "Night Owl", "N", "3", "120",
	};
}

std::vector<std::string> base_cfg()
{
	return {"Moonlit Harbor BBS", "Pat", "Sysop"};
}

// The last line gets its CR LF too, and an empty string becomes an empty line rather than
// vanishing.
std::string crlf(const std::vector<std::string> &lines)
{
	std::string s;
	for (const std::string &l : lines)
		s += l + "\r\n";
	return s;
}

node::node()
{
	// mkdtemp writes the final name over the X's, so it needs this writable buffer, and dir can be
	// set only afterwards.
	std::string tmpl = (fs::temp_directory_path() / "norvane-e2e-XXXXXX").string();
	if (!mkdtemp(tmpl.data()))
		throw std::runtime_error("mkdtemp failed");
	dir = tmpl;
	mkdir("out");
}

node::~node()
{
	std::error_code ec;
	// A directory without owner write or search permission can't be emptied, so the rights come
	// back first. The error_code forms keep the destructor from throwing.
	fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
	fs::remove_all(dir, ec);
}

void node::write_inputs()
{
	put("DOOR.SYS", crlf(dsys));
	put("USERINFO.DAT", crlf(udat));
	put("NORVANE.CFG", crlf(cfg));
}

void node::put(const std::string &name, const std::string &bytes) const
{
	std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
	f << bytes;
	// A failed open is caught here as well, because writing to an unopened stream sets its fail
	// state.
	if (!f)
		throw std::runtime_error("cannot write " + name);
}

// A file that can't be opened reads as an empty string, the same as an empty file; use has() or
// list() where the difference matters.
std::string read_file(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

// Each run of blanks and line ends becomes one space, dropped at the start but kept at the end: "
// A\r\n  B " gives "a b ".
std::string squeezed(const std::string &s)
{
	std::string out;
	for (char c : s) {
		bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
		if (blank && (out.empty() || out.back() == ' '))
			continue;
		out += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return out;
}

bool make_full_device(const std::string &path)
{
	if (mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 7)) != 0)
		return false;
	// Creating the node isn't enough, since a mount may forbid opening devices; the trial open
	// finds that out. The chmod restores mode bits that the umask took from mknod. On failure
	// nothing is left at the path.
	int fd = open(path.c_str(), O_WRONLY);
	if (fd >= 0 && close(fd) == 0 && chmod(path.c_str(), 0644) == 0)
		return true;
	unlink(path.c_str());
	return false;
}

std::string chess_door()
{
	// The literal is split because a hex escape takes in every hex digit that follows, and the c
	// of "chess" is one. The explicit length keeps the zero byte inside and drops just the
	// terminator.
	static const char bytes[] = "\xb4\x09\xba\x0c\x01\xcd\x21\xb8\x00\x4c\xcd\x21"
				    "chess opened\r\n$";
	return std::string(bytes, sizeof bytes - 1);
}

std::string node::get(const std::string &name) const
{
	return read_file(path(name));
}

bool node::has(const std::string &name) const
{
	std::error_code ec;
	// symlink_status doesn't follow links, so a dangling link counts as present.
	return fs::exists(fs::symlink_status(path(name), ec));
}

void node::remove(const std::string &name) const
{
	fs::remove(path(name));
}

void node::mkdir(const std::string &name) const
{
	fs::create_directories(path(name));
}

std::vector<std::string> node::list(const std::string &sub) const
{
	std::vector<std::string> names;
	for (const auto &e : fs::directory_iterator(path(sub)))
		names.push_back(e.path().filename().string());
	// Directory order is unspecified; sorting lets tests compare whole vectors. Upper case sorts
	// first: DOOR.SYS before door.sys.
	std::sort(names.begin(), names.end());
	return names;
}

namespace {

// The words, split on blanks.
std::vector<std::string> words_of(const char *text)
{
	std::vector<std::string> words;
	std::istringstream in(text ? text : "");
	for (std::string w; in >> w;)
		words.push_back(w);
	return words;
}

// A cross-build's own programs run under its emulator (qemu-user for ARM).
std::vector<std::string> native_runner()
{
	return words_of(NORVANE_EMULATOR);
}

} // namespace

std::vector<std::string> runner()
{
	return std::getenv("NORVANE_TEST_RUNNER") ? words_of(std::getenv("NORVANE_TEST_RUNNER")) : native_runner();
}

namespace {

// The clock the tests themselves run on, when libfaketime sets it for the
// whole build (a distribution's second build, days ahead): its preload and
// settings, for norvane to run on the same clock. What `env` sets wins. Not
// the semaphore that shares the clock's state, which a run as another user
// cannot open: libfaketime then ends the run. Each run keeps its own.
std::map<std::string, std::string> shifted_clock(const std::map<std::string, std::string> &env)
{
	std::map<std::string, std::string> clock;
	const char *preload = std::getenv("LD_PRELOAD");
	if (!preload || !std::strstr(preload, "libfaketime") || env.count("LD_PRELOAD"))
		return clock;
	clock["LD_PRELOAD"] = preload;
	for (char **e = environ; *e; e++) {
		std::string kv = *e;
		std::size_t eq = kv.find('=');
		if (eq != std::string::npos && (kv.starts_with("FAKETIME") || kv.starts_with("DONT_FAKE_MONOTONIC")) &&
		    !kv.starts_with("FAKETIME_SHARED="))
			clock[kv.substr(0, eq)] = kv.substr(eq + 1);
	}
	return clock;
}

} // namespace

std::string shifted_clock_words()
{
	std::string words;
	for (const auto &[k, v] : shifted_clock({}))
		words += k + "='" + v + "' ";
	return words;
}

namespace {

// argv (runner, binary, arguments) and envp for one run, kept alive by the
// strings they point into. Every run is in UTC unless `env` names a TZ.
struct command {
	std::vector<std::string> args, envs;
	std::vector<char *> argv, envp;

	command(std::vector<std::string> head, const std::vector<std::string> &a, const std::string &path_env,
		const std::map<std::string, std::string> &env)
		: args(std::move(head)), envs{"PATH=" + path_env}
	{
		args.insert(args.end(), a.begin(), a.end());
		if (!env.count("TZ"))
			envs.push_back("TZ=UTC");
		for (const auto &[k, v] : shifted_clock(env))
			if (!env.count(k))
				envs.push_back(k + "=" + v);
		for (const auto &[k, v] : env)
			envs.push_back(k + "=" + v);
		for (std::string &s : args)
			argv.push_back(s.data());
		argv.push_back(nullptr);
		for (std::string &s : envs)
			envp.push_back(s.data());
		envp.push_back(nullptr);
	}
};

// libfaketime shares its clock through a semaphore and shared memory named
// after the first process it starts in, which removes them at its exit;
// norvane ends with _exit, which leaves them in /dev/shm.
void forget_clock(const command &c, pid_t pid)
{
	for (const std::string &e : c.envs)
		if (e.starts_with("LD_PRELOAD=") && e.find("libfaketime") != std::string::npos) {
			sem_unlink(("/faketime_sem_" + std::to_string(pid)).c_str());
			shm_unlink(("/faketime_shm_" + std::to_string(pid)).c_str());
			return;
		}
}

// The run's wait status, its clock forgotten while it is still a zombie:
// once reaped, its pid may name another test's process at once, and the
// names then that process's own clock.
int reap(const command &c, pid_t pid)
{
	siginfo_t info{};
	waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
	forget_clock(c, pid);
	int st = 0;
	waitpid(pid, &st, 0);
	return st;
}

// The runner's words, then the binary under test.
std::vector<std::string> under_test(const std::string &bin)
{
	std::vector<std::string> head = runner();
	head.push_back(bin);
	return head;
}

int exit_code(int st)
{
	// Death by a signal maps to 128 plus its number, as in a shell: signal 11 gives 139.
	return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

} // namespace

std::string test_bin()
{
	const char *bin = std::getenv("NORVANE_TEST_BIN");
	// An empty variable counts as unset.
	return bin && *bin ? bin : NORVANE_BIN;
}

namespace {

bool bin_ends_in(const char *ext)
{
	std::string bin = test_bin();
	// The comparison minds case: .exe selects Windows and .COM selects DOS, but .com selects
	// neither.
	return bin.size() > 4 && bin.compare(bin.size() - 4, 4, ext) == 0;
}

// DOS ends every console line in CR LF. The tests expect LF, so CR LF is
// read as LF and a bare LF is marked, which no expected text matches.
std::string console_of(std::string out)
{
	if (!dos_bin())
		return out;
	std::string lf;
	// For example, "a\r\nb\n" becomes "a\nb<LF without CR>\n".
	for (std::size_t i = 0; i < out.size(); i++) {
		if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')
			continue;
		if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r'))
			lf += "<LF without CR>";
		lf += out[i];
	}
	return lf;
}

} // namespace

bool windows_bin()
{
	return bin_ends_in(".exe");
}

bool dos_bin()
{
	return bin_ends_in(".COM");
}

void put_norvane(const std::string &path)
{
	std::vector<std::string> words = runner();
	if (words.empty()) {
		fs::create_symlink(test_bin(), path);
		return;
	}
	words.push_back(test_bin());
	std::string script = "#!/bin/sh\nexec";
	for (const std::string &w : words)
		script += " '" + w + "'";
	std::ofstream(path, std::ios::binary) << script << " \"$@\"\n";
	fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
				      fs::perms::others_read | fs::perms::others_exec);
}

std::string on_disk(std::string name)
{
	if (dos_bin())
		for (char &c : name)
			c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return name;
}

namespace {

result run_one(node &n, const command &c, const std::function<void()> &in_child)
{
	int fds[2];
	if (pipe(fds) != 0)
		throw std::runtime_error("pipe failed");

	pid_t pid = fork();
	if (pid == 0) {
		dup2(fds[1], 1);
		close(fds[0]);
		close(fds[1]);
		if (chdir(n.dir.c_str()) != 0)
			_exit(127);
		if (in_child)
			in_child();
		execve(c.argv[0], c.argv.data(), c.envp.data());
		_exit(127);
	}
	close(fds[1]);
	result r{0, ""};
	char buf[4096];
	ssize_t got;
	while ((got = read(fds[0], buf, sizeof buf)) > 0)
		r.out.append(buf, static_cast<std::size_t>(got));
	close(fds[0]);
	r.code = exit_code(reap(c, pid));
	return r;
}

} // namespace

result run_norvane(node &n, const std::vector<std::string> &args, const std::string &path_env,
		   const std::map<std::string, std::string> &env, bool keep_inputs,
		   const std::function<void()> &in_child)
{
	if (!keep_inputs)
		n.write_inputs();
	result r = run_one(n, command(under_test(test_bin()), args, path_env, env), in_child);
	r.out = console_of(r.out);
	return r;
}

namespace {

const char faketime_lib[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// True for a program that names an interpreter (the dynamic loader), and
// for a script, whose interpreter is such a program. Little-endian ELF.
bool dynamically_linked(const std::string &path)
{
	std::string f = read_file(path);
	if (f.compare(0, 2, "#!") == 0)
		return true;
	if (f.size() < 64 || f.compare(0, 4, "\x7f" "ELF") != 0)
		return false;
	auto word = [&](std::uint64_t at, int n) {
		std::uint64_t v = 0;
		for (int i = n; i-- > 0;)
		{
			std::uint64_t k = at + static_cast<unsigned>(i);
			v = v << 8 | static_cast<unsigned char>(k < f.size() ? f[static_cast<std::size_t>(k)] : 0);
		}
		return v;
	};
	bool wide = f[4] == ELFCLASS64;
	std::uint64_t phoff = wide ? word(32, 8) : word(28, 4), size = word(wide ? 54 : 42, 2),
		      count = word(wide ? 56 : 44, 2);
	for (std::uint64_t i = 0; i < count; i++)
		if (word(phoff + i * size, 4) == PT_INTERP)
			return true;
	return false;
}

// A runner's word as the file it names: absolute, or found along PATH.
std::string program_file(const std::string &word)
{
	if (word.find('/') != std::string::npos)
		return word;
	std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
	for (std::string dir; std::getline(path, dir, ':');)
		if (!dir.empty() && access((dir + "/" + word).c_str(), X_OK) == 0)
			return dir + "/" + word;
	return "";
}

// The native program's dynamically linked twin stands in for the static one.
std::string clock_bin()
{
	return test_bin() == NORVANE_BIN && NORVANE_STATIC_LINK ? NORVANE_DYNAMIC_BIN : test_bin();
}

} // namespace

std::string clock_unsettable()
{
	if (access(faketime_lib, R_OK) != 0)
		return std::string("no ") + faketime_lib + " (libfaketime)";
	std::vector<std::string> progs;
	for (const std::string &w : runner())
		if (w.find('=') == std::string::npos)
			progs.push_back(program_file(w));
	if (progs.empty())
		progs.push_back(clock_bin());
	for (const std::string &p : progs)
		if (!p.empty() && !dynamically_linked(p))
			return p + " is statically linked: libfaketime cannot set its clock";
	return "";
}

result run_at(node &n, std::int64_t secs, const std::vector<std::string> &args,
	      std::map<std::string, std::string> env)
{
	env["LD_PRELOAD"] = faketime_lib;
	env["FAKETIME_FMT"] = "%s";
	env["FAKETIME"] = (dos_bin() ? "@" : "") + std::to_string(secs);
	// Only the wall clock; Wine's server keeps the real one.
	env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1";
	env["FAKETIME_SKIP_CMDS"] = "wineserver";
#ifdef NORVANE_SANITIZED
	// The sanitizers' runtime wants to be the first library loaded.
	env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
#endif
	result r = run_one(n, command(under_test(clock_bin()), args, "", env), {});
	r.out = console_of(r.out);
	return r;
}

local_zone::local_zone(const std::string &zone) : had(std::getenv("TZ") != nullptr)
{
	if (had)
		old = std::getenv("TZ");
	setenv("TZ", zone.c_str(), 1);
	tzset();
}

local_zone::~local_zone()
{
	if (had)
		setenv("TZ", old.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();
}

const char *const zones[4] = {"UTC", "America/New_York", "EST5EDT", "NVT-5:30"};

std::string zone_untestable(const std::string &zone)
{
	if (windows_bin() && zone.find('/') != std::string::npos)
		return "the Windows C runtime reads TZ in its own form only (EST5EDT, NVT-5:30), and " + zone +
		       " as a zone \"Am\" at UTC with US summer time";
	return "";
}

result run_native(node &n, const std::vector<std::string> &args, const std::string &path_env)
{
	std::vector<std::string> head = native_runner();
	head.push_back(NORVANE_BIN);
	return run_one(n, command(head, args, path_env, {}), {});
}

std::vector<result> run_together(node &n, const std::vector<std::vector<std::string>> &runs,
				 const std::string &path_env)
{
	// Every child waits on the gate until all are forked; closing it starts them.
	int gate[2];
	if (pipe(gate) != 0)
		throw std::runtime_error("pipe failed");
	std::string con = n.dir + ".console";
	fs::create_directories(con);
	std::vector<pid_t> pids;
	const command clock(under_test(test_bin()), {}, path_env, {});
	for (std::size_t i = 0; i < runs.size(); i++) {
		command c(under_test(test_bin()), runs[i], path_env, {});
		std::string out = con + "/" + std::to_string(i);
		pid_t pid = fork();
		if (pid == 0) {
			close(gate[1]);
			char b;
			while (read(gate[0], &b, 1) > 0)
				;
			int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			if (fd < 0 || dup2(fd, 1) < 0 || chdir(n.dir.c_str()) != 0)
				_exit(127);
			execve(c.argv[0], c.argv.data(), c.envp.data());
			_exit(127);
		}
		pids.push_back(pid);
	}
	close(gate[0]);
	close(gate[1]);
	std::vector<result> results;
	for (std::size_t i = 0; i < pids.size(); i++) {
		int st = reap(clock, pids[i]);
		std::ifstream f(con + "/" + std::to_string(i), std::ios::binary);
		std::ostringstream s;
		s << f.rdbuf();
		results.push_back({exit_code(st), console_of(s.str())});
	}
	fs::remove_all(con);
	return results;
}

std::string log_of(const node &n)
{
	// The pattern takes in the CR LF, so a stamp with another line end stays visible and fails the
	// comparison.
	static const std::regex stamp("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|"
				      "Nov|Dec) [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\r\n");
	return std::regex_replace(n.get("NORVANE.LOG"), stamp, "<time>\r\n");
}

std::string format_list()
{
	return "0  - CALLINFO.BBS ( Wildcat 2.xx )\n"
	       "1  - DORINFO1.DEF ( RBBS-PC, QBBS )\n"
	       "2  - CHAIN.TXT ( WWIV )\n"
	       "3  - DOOR.SYS ( GAP & Older DOOR.SYS )\n"
	       "4  - PCBOARD.SYS ( PcBoard V14 )\n"
	       "5  - DOOR.SYS ( WC3 & Newer DOOR.SYS )\n"
	       "6  - DOOR.SYS ( DOOR.SYS for use with the DOORWAY program )\n"
	       "7  - SFDOORS.DAT ( Spitfire )\n"
	       "8  - DOOR32.SYS ( Door32 and socket doors )\n"
	       "9  - BBSDEV.DRP ( BBSDEV.DRP 1.0 doors )\n";
}

namespace {

// The inputs text brings its own line end, so the added one makes a blank line; the blank after
// the file name is part of the expected output.
std::string sign_on_reading(const char *inputs, const std::string &dropname)
{
	return std::string("Norvane - version 2.01\n"
			   "Drop file converter and door guard for Wildcat! nodes\n\n") +
	       inputs + "\nOutput file will be: " + dropname + " \n";
}

} // namespace

std::string sign_on(const std::string &dropname)
{
	return sign_on_reading("Wildcat DOOR.SYS and USERINFO.DAT found\n", dropname);
}

std::string sign_on_alone(const std::string &dropname)
{
	return sign_on_reading("Reading the caller from DOOR.SYS alone (NORVANE_INPUT)\n", dropname);
}
