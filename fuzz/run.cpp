// One input -> a whole run in-process, in a private directory: the command
// line, DOOR.SYS, USERINFO.DAT, NORVANE.CFG, a LOCK/OPEN list and the
// environment, in sections split by byte 0x1E (a missing section is a
// missing file). The first list byte says where the list goes: bit 0
// LOCKDOOR.n, bit 1 OPENDOOR.n. The environment's lines are NORVANE_INPUT,
// NORVANE_DOOR, NORVANE_COMM, NORVANE_ENCODING, NORVANE_BBSID and LANG in
// that order; a missing line leaves it unset.
#include "fuzz.h"

#include <ctime>
#include <filesystem>
#include <set>

#include "../tests/bbsdev.h"

#include "access/options.h"
#include "driver/formats.h"
#include "driver/run.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace fs = std::filesystem;

namespace {

const char *const inputs[] = {"DOOR.SYS", "USERINFO.DAT", "NORVANE.CFG"};
const int lines_of[] = {36, 12, 30, 35, 0, 52, 6, 32, 11, 19};	// 0: the 128-byte PCBOARD.SYS

std::vector<std::string_view> split(std::string_view s, char sep)
{
	std::vector<std::string_view> parts;
	for (;;) {
		std::size_t at = s.find(sep);
		parts.push_back(s.substr(0, at));
		if (at == std::string_view::npos)
			return parts;
		s.remove_prefix(at + 1);
	}
}

// Only names inside the private directory: letters, digits, . _ - and one
// trailing slash, never "..".
bool safe_path(const std::string &p)
{
	std::string_view s(p);
	if (!s.empty() && s.back() == '/')
		s.remove_suffix(1);
	if ((s.empty() && !p.empty()) || s.size() > 16 || s.find("..") != std::string_view::npos)
		return false;
	for (char c : s)
		if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
			return false;
	return true;
}

bool alnum(const std::string &s)
{
	for (char c : s)
		if (!std::isalnum(static_cast<unsigned char>(c)))
			return false;
	return true;
}

// Every file under the directory, "out/DOOR.SYS" style.
std::set<std::string> files()
{
	std::set<std::string> names;
	for (const auto &e : fs::recursive_directory_iterator("."))
		if (!e.is_directory())
			names.insert(e.path().lexically_relative(".").string());
	return names;
}

std::string slurp(const std::string &name)
{
	std::string s;
	if (FILE *f = std::fopen(name.c_str(), "rb")) {
		char buf[4096];
		std::size_t n;
		while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
			s.append(buf, n);
		std::fclose(f);
	}
	return s;
}

// The format the run must have taken: leading digits, 0 to 9; -1 otherwise.
int format_of(const std::string &x)
{
	std::size_t i = 0;
	while (i + 1 < x.size() && x[i] == '0' && std::isdigit(static_cast<unsigned char>(x[i + 1])))
		i++;
	std::size_t n = 0;
	while (i + n < x.size() && std::isdigit(static_cast<unsigned char>(x[i + n])))
		n++;
	return n == 1 ? x[i] - '0' : -1;
}

bool documented(int code)
{
	return (code >= 0 && code <= 9) || code == 40 || code == 50 || code == 60 || code == 70 ||
	       code == 80 || code == 90 || code == 100 || code == 255;
}

// Every record opens with an empty line and the time text; no bare LF.
void check_log()
{
	if (!fs::exists("NORVANE.LOG"))
		return;
	std::string log = slurp("NORVANE.LOG");
	must(log.empty() || (log.size() >= 28 && log.compare(0, 2, "\r\n") == 0 && log.compare(26, 2, "\r\n") == 0));
	for (std::size_t i = 0; i < log.size(); i++)
		must(log[i] != '\n' || (i > 0 && log[i - 1] == '\r'));
}

// The environment section's lines, in order.
const char *const settings[] = {"NORVANE_INPUT", "NORVANE_DOOR", "NORVANE_COMM", "NORVANE_ENCODING", "NORVANE_BBSID",
				 "LANG"};
const std::size_t nsettings = std::size(settings);

// NORVANE_INPUT=DOOR.SYS in any case: the caller from DOOR.SYS alone.
bool alone_mode(const std::vector<std::string> &env)
{
	return !env.empty() && upper(env[0]) == "DOOR.SYS";
}

// NORVANE_DOOR with its blanks dropped.
std::string door_setting(const std::vector<std::string> &env)
{
	std::string door;
	if (env.size() > 1)
		for (char c : env[1])
			if (c != ' ')
				door += c;
	return door;
}

// What a caller who got a drop file must have passed: the name compared
// with the lists and the door number are USERINFO.DAT's, or where DOOR.SYS
// is alone its line 10 and NORVANE_DOOR's digits.
void check_admitted(const std::string &name, const std::string &door)
{
	long long level = clamped(door_sys.seclevel, INT16_MIN, INT16_MAX);
	must(alias != 2);
	must(minsec <= 0 || level >= minsec);
	must(onesec < 0 || level == onesec);
	must(!conck || conflim.find(" " + std::string(door_sys.conf_from) + " ") != std::string::npos);
	must(!nodelck || nodelim.find(" " + std::string(door_sys.node) + " ") != std::string::npos);
	must(timelim <= 0 || minsleft <= timelim);
	const std::string lock = "LOCKDOOR." + door, open = "OPENDOOR." + door;
	// LOCK admits nobody whose door number names no list.
	must(!twitck || door.find_first_not_of(" \t\n\v\f\r") != std::string::npos);
	must(!twitck || !fs::exists(lock) || !listed(slurp(lock), name));
	must(!openck || (fs::exists(open) && listed(slurp(open), name)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	return enter_scratch();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	for (const auto &e : fs::directory_iterator("."))
		fs::remove_all(e.path());
	fs::create_directory("out");

	std::vector<std::string_view> part = split({reinterpret_cast<const char *>(data), size}, '\x1e');
	std::vector<std::string> args = {"norvane"};
	for (std::string_view w : split(part[0], '\n'))
		if (args.size() < 2000)
			args.emplace_back(w.substr(0, w.find('\0')));
	if (args.size() == 2 && args[1].empty())
		args.pop_back();
	if (args.size() > 2 && !safe_path(args[2]))
		args[2] = "out/";

	std::vector<std::string> env;
	if (part.size() > 5)
		for (std::string_view v : split(part[5], '\n'))
			if (env.size() < nsettings)
				env.emplace_back(v.substr(0, v.find('\0')));
	for (std::size_t i = 0; i < nsettings; i++) {
		if (i < env.size())
			setenv(settings[i], env[i].c_str(), 1);
		else
			unsetenv(settings[i]);
	}
	const bool alone = alone_mode(env);

	std::vector<std::pair<std::string, std::string>> wrote;
	for (std::size_t i = 0; i < 3 && i + 1 < part.size(); i++)
		wrote.emplace_back(inputs[i], part[i + 1]);
	if (part.size() > 4 && !part[4].empty()) {
		std::vector<std::string> u = dos_lines(part[2]);
		std::string door = alone ? door_setting(env) : u.size() > 13 ? u[13].substr(0, 3) : "";
		if (alnum(door)) {
			if (part[4][0] & 1)
				wrote.emplace_back("LOCKDOOR." + door, part[4].substr(1));
			if (part[4][0] & 2)
				wrote.emplace_back("OPENDOOR." + door, part[4].substr(1));
		}
	}
	for (const auto &[name, bytes] : wrote)
		put_file(name, bytes);

	std::vector<char *> argv;
	for (std::string &a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	const bool usage = args.size() < 3 || args[1][0] == '?';
	const int form = usage ? -1 : format_of(args[1]);
	const std::string drop = usage || form < 0 ? "" : args[2] + bbsdrops[form];

	const std::time_t before = std::time(nullptr);
	int code = norvane_main(static_cast<int>(args.size()), argv.data());

	must(documented(code));
	terminated(&cfg_dat, cfg_widths);
	terminated(&door_sys, dsys_widths);
	terminated(&user_dat, udat_widths);
	if (usage)
		must(code == 255 && !fs::exists("NORVANE.LOG"));
	// The inputs are read, never written.
	for (const auto &[name, bytes] : wrote)
		must(slurp(name) == bytes);
	check_log();

	std::set<std::string> left = files();
	for (const auto &w : wrote)
		left.erase(w.first);
	left.erase("NORVANE.LOG");
	if (code >= 0 && code <= 9) {
		must(code == form);
		must(left.size() == 1 && *left.begin() == fs::path(drop).lexically_normal().string());
		std::string out = slurp(drop);
		if (lines_of[code] == 0) {
			must(out.size() == 128);
		} else {
			std::size_t lf = 0, cr = 0;
			for (char c : out) {
				lf += c == '\n';
				cr += c == '\r';
			}
			must(lf == static_cast<std::size_t>(lines_of[code]) && cr == lf);
			must(out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0);
			for (std::size_t i = 0; i < out.size(); i++)
				must(out[i] != '\n' || out[i - 1] == '\r');
		}
		// Whatever the caller's files hold, a strict door takes the file.
		if (code == 9) {
			bbsdev_file f = read_bbsdev(out, before);
			if (!f.refused.empty())
				std::fprintf(stderr, "BBSDEV.DRP refused: %s\n", f.refused.c_str());
			must(f.refused.empty());
		}
		must((fs::status(drop).permissions() & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write));
		if (alone) {
			// Nothing of a USERINFO.DAT beside DOOR.SYS is taken.
			std::vector<std::string> d = dos_lines(part[1]);
			const std::string name = d.size() > 9 ? d[9].substr(0, 79) : "", door = door_setting(env);
			must(door.size() <= 3 && door.find_first_not_of("0123456789") == std::string::npos);
			must(user_dat.name == name && user_dat.door_number == door);
			check_admitted(name, door);
		} else {
			check_admitted(user_dat.name, user_dat.door_number);
		}
	} else {
		// A refused or failed run leaves no drop file behind.
		must(left.empty());
	}
	return 0;
}
