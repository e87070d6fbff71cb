// The DOOR.SYS files that BBS packages write (tests/bbs, kept byte for byte;
// its README holds what is true of each caller), as the tests read them.
#pragma once

#include <cctype>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e.h"

inline const std::string bbs = NORVANE_SOURCE "/tests/bbs/";
inline const std::map<std::string, std::string> alone = {{"NORVANE_INPUT", "DOOR.SYS"}, {"NORVANE_DOOR", "7"}};

// One caller as a package wrote DOOR.SYS for it, and what is true of that
// caller as the package tells it. Every one of them writes GR on line 20
// for an ANSI caller.
struct sample {
	const char *file;		// under tests/bbs, as the package names it
	const char *name, *alias;	// who the package says the caller is, and by which alias
	const char *node, *user;
	int minutes;
	char port;			// '0': at the local console
	bool mnp;
	std::vector<std::string> began;	// what line 44 can mean: a 12-hour time two things
};

inline const sample samples[] = {
	// Line 10 is the alias unless the door has "real name" set; line 36 the chat handle.
	{"synchronet/a_remote_dos/DOOR.SYS", "Night Owl", "NightOwl", "3", "42", 45, '1', true, {"14:30"}},
	{"synchronet/a_gap_31line/DOOR.SYS", "Night Owl", "", "3", "42", 45, '1', false, {}},
	{"synchronet/b_local_sysop/DOOR.SYS", "Pat Sysop", "Sysop", "1", "1", 600, '0', true, {"14:30"}},
	// Fixed minutes, line 44 on a 12-hour clock, and always COM1:.
	{"enigma/a_remote/node3/DOOR.SYS", "John Doe", "NightOwl", "3", "42", 256, '1', true, {"02:30", "14:30"}},
	{"enigma/b_sysop/node1/DOOR.SYS", "Pat Sysop", "pat", "1", "1", 256, '1', true, {"09:00", "21:00"}},
	// COM0 and COM1 without the colon; the minute under way counted as spent.
	{"wwiv5/a_remote_telnet/door.sys", "John Doe", "NIGHT OWL", "3", "42", 44, '1', true, {"14:35"}},
	{"wwiv5/b_local_wfc/door.sys", "Pat Sysop", "SYSOP", "1", "1", 599, '0', true, {"14:35"}},
	{"mystic110/a_remote_unix/DOOR.SYS", "John Doe", "Night Owl", "3", "42", 45, '1', true, {"14:30"}},
	{"mystic110/b_local_dos/DOOR.SYS", "Pat Sysop", "Sysop", "1", "1", 600, '0', true, {"09:00", "21:00"}},
	// 31 lines, no alias; on Unix the socket number as the port; the sysop user 0.
	{"maximus_ng/a_remote_fd7/node03/Door.Sys", "John Doe", "", "3", "42", 45, '7', false, {}},
	{"maximus_ng/b_local/node01/Door.Sys", "Pat Sysop", "", "1", "0", 600, '0', false, {}},
	// Fixed minutes, line 44 always 00:00, and COM1: for the sysop too.
	{"vision3/a_native_workdir/DOOR.SYS", "John Doe", "NightOwl", "3", "42", 255, '1', true, {"00:00"}},
	{"vision3/b_sysop_dos_temp1/DOOR.SYS", "Pat Sysop", "Sysop", "1", "1", 255, '1', true, {"00:00"}},
	// From running BBSes: a three-word name and a 12-hour 03:17 for 15:17; WWIV's
	// line 44 the time the door opened.
	{"enigma/d_live_three_words/node1/DOOR.SYS", "Mary Ann O'Neil", "MaryAnn", "1", "3", 256, '1', true,
	 {"03:17", "15:17"}},
	{"wwiv5/d_live_telnet/door.sys", "Carol Chen", "CAROL", "1", "4", 28, '1', true, {"15:39"}},
};

inline void PrintTo(const sample &s, std::ostream *os)
{
	*os << s.file;
}

inline std::string base_name(const std::string &path)
{
	return path.substr(path.rfind('/') + 1);
}

// A test's name for a sample: its package and caller ("wwiv5_a_remote_telnet").
inline std::string test_name(const std::string &file)
{
	std::string name = file.substr(0, file.find('/', file.find('/') + 1));
	for (char &c : name)
		if (!std::isalnum(static_cast<unsigned char>(c)))
			c = '_';
	return name;
}

// A node holding the sample's DOOR.SYS under the package's own name, and
// NORVANE.CFG; no USERINFO.DAT.
inline void put_sample(node &n, const sample &s)
{
	n.put(base_name(s.file), read_file(bbs + s.file));
	n.put("NORVANE.CFG", crlf(n.cfg));
}

inline const sample &sample_of(const std::string &file)
{
	for (const sample &s : samples)
		if (s.file == file)
			return s;
	throw std::runtime_error("no sample " + file);
}
