// Format 9: BBSDEV.DRP 1.0, 19 lines of UTF-8 without a byte-order mark.
#include "writers/writers.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/report.h"
#include "driver/run.h"
#include "platform/platform.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"
#include "writers/link.h"
#include "writers/utf8.h"

namespace {

// A member's text in UTF-8, read in the caller's character set.
std::string utf8_of(std::string_view s, std::size_t width)
{
	return utf8_in ? std::string(uncut_utf8(s, width)) : ibm437_utf8(s);
}

// The text lines a strict door refuses the file without, as the messages
// name them, and what held each when it is empty.
const char *const needed[][2] = {
	{"line 4, the alias", "DOOR.SYS line 10 holds none"},
	{"line 5, the caller's key", "DOOR.SYS line 26 holds none"},
	{"line 15, the BBS's name", "NORVANE.CFG line 1 holds none"},
	{"line 16, the sysop's name", "NORVANE.CFG lines 2 and 3 hold none"},
};

long unsigned_num(const char *text)
{
	long v = read_num(text);
	return v < 0 ? 0 : v;
}

} // namespace

void make_bbsdev()
{
	const DSYS_REC &d = door_sys;
	const NV_CFG &c = cfg_dat;
	comm_link l = caller_link();
	// The format's serial types name a host descriptor in a form its readers do not share.
	if (l.kind == link_kind::serial)
		fail(255, "Cannot write BBSDEV.DRP: %s\n", "Cannot write BBSDEV.DRP: %s\n",
		     "a serial port has no BBSDEV.DRP form - set NORVANE_COMM to local, stdio or socket:N");
	const char *alias = door_alias();
	std::string text[] = {
		utf8_of(alias, sizeof user_dat.alias_name),
		utf8_of(d.user_number, sizeof d.user_number),
		utf8_of(c.bbs, sizeof c.bbs),
		utf8_of(c.sfirst, sizeof c.sfirst) + " " + utf8_of(c.slast, sizeof c.slast),
	};
	// The first line that cannot be written ends the run, as any late failure does.
	for (std::size_t i = 0; i < 4; i++) {
		if (utf8_in && !valid_utf8(text[i]))
			fail(255, "Cannot write BBSDEV.DRP: %s, is not UTF-8 - set NORVANE_ENCODING=IBM437\n",
			     "Cannot write BBSDEV.DRP: %s, is not UTF-8 - set NORVANE_ENCODING=IBM437\n", needed[i][0]);
		text[i] = field_text(text[i]);
		if (text[i].empty())
			fail(255, "Cannot write BBSDEV.DRP: %s, would be empty - %s\n",
			     "Cannot write BBSDEV.DRP: %s, would be empty - %s\n", needed[i][0], needed[i][1]);
	}

	char handle[16] = "";
	if (l.kind == link_kind::socket)
		std::snprintf(handle, sizeof handle, "%lu", static_cast<unsigned long>(l.handle));
	long rows = read_num(d.page_length);
	// With no minutes left the logoff time is now: a strict door ends the call at once.
	wall_clock off = utc_clock(t + std::int64_t{minsleft > 0 ? minsleft : 0} * 60);
	char logoff[40];
	std::snprintf(logoff, sizeof logoff, "%04d-%02d-%02dT%02d:%02d:%02dZ", off.year, off.month, off.day,
		      off.hour, off.minute, off.second);
	char lang[7];
	out_printf(doorout, "1.0\n%s\n%s\n%s\n%s\n80\n%ld\n%c\n%c\n\n%s\n%s\n%s\n%s\n%s\n%s\n%ld\n%ld\nN\n",
		   l.kind == link_kind::socket ? "socket" : l.kind == link_kind::stdio ? "stdio" : "local",	// 2
		   handle,					// 3
		   text[0].c_str(),				// 4
		   text[1].c_str(),				// 5
		   rows >= 1 && rows <= 65535 ? rows : 24,	// 7
		   user_dat.ansi[0] == 'Y' ? 'Y' : 'N',		// 8
		   rip_caller() ? 'Y' : 'N',			// 9
		   logoff,					// 11
		   utf8_in ? "UTF-8" : "IBM437",		// 12
		   lang_tag(env_lang(), lang),			// 13
		   bbs_software(),				// 14
		   text[2].c_str(),				// 15
		   text[3].c_str(),				// 16
		   unsigned_num(d.seclevel),			// 17
		   unsigned_num(d.node));			// 18
}
