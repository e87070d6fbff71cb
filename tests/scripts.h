// Running the shipped door examples as a BBS runs them: a command under a
// shell, the example's text edited for the test's machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "bbsdev.h"
#include "e2e.h"

inline std::string replaced(std::string s, const std::string &from, const std::string &to)
{
	for (std::size_t i = 0; (i = s.find(from, i)) != std::string::npos; i += to.size())
		s.replace(i, from.size(), to);
	return s;
}

// An example edited for this test's machine. An edit that finds nothing to
// change fails the test, so none goes stale unseen.
inline std::string edited(const std::string &s, const std::string &from, const std::string &to)
{
	EXPECT_NE(s.find(from), std::string::npos) << from;
	return replaced(s, from, to);
}

struct outcome {
	int code;
	std::string out;
};

inline outcome shell(const std::string &command)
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

// Line n (from 1) of a file, without its CR LF; "" past its end.
inline std::string line_of(const std::string &file, int n)
{
	std::istringstream in(file);
	std::string l;
	for (int i = 0; i < n; i++)
		if (!std::getline(in, l))
			return "";
	if (!l.empty() && l.back() == '\r')
		l.pop_back();
	return l;
}

// A package's DOOR.SYS in tests/bbs/ by its lines, less the empty ones at
// its end.
inline std::vector<std::string> lines_of(const std::string &sample)
{
	std::string file = read_file(NORVANE_SOURCE "/tests/bbs/" + sample);
	std::vector<std::string> l;
	for (int n = 1; n <= 52; n++)
		l.push_back(line_of(file, n));
	while (!l.empty() && l.back().empty())
		l.pop_back();
	return l;
}

// A Windows program at `exe` that ends with `code` and does nothing else: a
// norvane that says it wrote a drop file and wrote none. It is built with
// the C compiler the Windows build in `build` found; false when there is none.
inline bool stand_in_exe(const std::string &build, const std::string &exe, int code)
{
	namespace fs = std::filesystem;
	std::string compiler;
	if (fs::is_directory(build + "/CMakeFiles"))
		for (const auto &e : fs::directory_iterator(build + "/CMakeFiles")) {
			std::ifstream found((e.path() / "CMakeCCompiler.cmake").string());
			for (std::string l; compiler.empty() && std::getline(found, l);)
				if (l.rfind("set(CMAKE_C_COMPILER \"", 0) == 0)
					compiler = l.substr(22, l.rfind('"') - 22);
		}
	if (compiler.empty())
		return false;
	const std::string c = exe + ".c";
	std::ofstream(c) << "int main(void) { return " << code << "; }\n";
	bool built = shell("'" + compiler + "' -s -o '" + exe + "' '" + c + "' 2>&1").code == 0;
	fs::remove(c);
	return built;
}

// Root removes any file from a directory it may write, so a file that
// cannot be removed needs a program run as the unprivileged user 65534:
// the words to put before it, "" when the test is not root, and nothing
// when that cannot be done here.
inline std::optional<std::string> unprivileged()
{
	if (geteuid() != 0)
		return "";
	if (access("/usr/bin/setpriv", X_OK) != 0)
		return std::nullopt;
	// On a build's shifted clock the user cannot open the semaphore that
	// root's libfaketime shares: the command after it sets its own clock.
	return "/usr/bin/env -u LD_PRELOAD -u FAKETIME_SHARED /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
}

// Everything below `dir` open to every user, as a BBS's shared tree is.
inline void open_to_all(const std::string &dir)
{
	const std::filesystem::perms all = std::filesystem::perms::all;
	std::filesystem::permissions(dir, all);
	for (const auto &e : std::filesystem::recursive_directory_iterator(dir))
		if (!e.is_symlink())
			std::filesystem::permissions(e.path(), all);
}

// Norvane's console line for format 9 when DOOR.SYS line 1 names a serial
// port and nothing else names the connection.
inline const std::string serial_refused = "Cannot write BBSDEV.DRP: a serial port has no BBSDEV.DRP form - set "
					  "NORVANE_COMM to local, stdio or socket:N\n";

// The connection a door of format 8 or 9 was given in its drop file `got`:
// DOOR32.SYS lines 1 and 2, or BBSDEV.DRP lines 2 and 3 in a file the
// strict reader takes at the moment `now`.
inline void expect_connection(const std::string &got, int format, const std::string &type, const std::string &param,
			      std::int64_t now = std::time(nullptr))
{
	int first = 1;
	if (format == 9) {
		bbsdev_file f = read_bbsdev(got, now);
		EXPECT_EQ(f.refused, "") << got;
		first = 2;
	}
	EXPECT_EQ(line_of(got, first), type);
	EXPECT_EQ(line_of(got, first + 1), param);
}
