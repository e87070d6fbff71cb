// What DOOR32.SYS and BBSDEV.DRP tell a door beyond the caller: how it talks
// to the caller, the BBS software, the character set and the language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the door talks to the caller: its own console (local), standard I/O
// joined to the caller by the BBS (stdio), a socket or a serial port.
enum class link_kind : unsigned char { unset, local, stdio, socket, serial };

struct comm_link {
	link_kind kind = link_kind::unset;
	std::uint32_t handle = 0;	// the socket's or port's number
};

// The settings of formats 8 and 9, read before the option words; no other
// format reads them.
extern comm_link comm;		// NORVANE_COMM
extern bool utf8_in;		// NORVANE_ENCODING=UTF-8; otherwise the texts are IBM437
extern std::string bbsid;	// NORVANE_BBSID, or empty

// local, stdio, socket:N or serial:N in any case, N 1 to 9 digits. False,
// `l` left as it was, for any other text.
bool read_comm(std::string_view v, comm_link &l);
// IBM437 or UTF-8 in any case; false for any other text.
bool read_encoding(std::string_view v, bool &utf8);
// 1 to 60 printable ASCII characters: it goes on a line of its own.
bool usable_bbsid(std::string_view v);
// Every setting back to unset, for a second run in one process.
void reset_link();

// NORVANE_COMM, else DOOR.SYS line 1: COM0 (with or without its colon) is
// the local console, COMn serial port n; a line that names no port is local.
comm_link caller_link();
// NORVANE_BBSID, else the BBS that left the caller's files.
const char *bbs_software();
// A caller's alias: none, or only blanks, gives the name the drop file shows.
bool has_alias();
const char *door_alias();
// DOOR.SYS line 20 is RIP: the caller's terminal draws RIP graphics.
bool rip_caller();

// LANG as a language tag: two or three lower-case letters, then perhaps _
// and two upper-case ones, then perhaps . or @ and anything ("de_DE.UTF-8"
// gives "de-DE", "es" gives "es"); any other text, or none, "en-US". The
// tag is built in `tag`.
const char *lang_tag(const char *lang, char (&tag)[7]);
