/*
 * Decides from the LOCK and OPEN list files of a door whether the caller may enter. Both checks
 * build the file name from the door number, look for it on the path and scan it for user_dat.name,
 * but they read the answer in opposite ways. A LOCK list that is not found lets the caller pass,
 * while a missing OPEN list refuses. Refusals leave through fail() or end_run(), neither of which
 * may return.
 */
#include "access/lists.h"

#include <algorithm>
#include <string>

#include "driver/report.h"
#include "driver/run.h"
#include "platform/platform.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace {

constexpr int max_reads = 1000;		// lines past these are never read
constexpr std::size_t max_entry = 79;	// a longer line is cut, its rest is no entry

// Both list_end and read_all mean no match; read_all says that the line limit was reached before
// the end of the list was seen.
enum scan_end { listed, list_end, read_all };

scan_end scan_list(text_in &f)
{
	const std::string_view name = user_dat.name;
	for (int n = 0; n < max_reads; n++) {
		if (!read_line(f, fin))
			return list_end;
		if (fin.size() > max_entry)
			fin.resize(max_entry);
		if (on_list(fin, name))
			return listed;
	}
	return read_all;
}

// Without a door number no list can be chosen: let nobody in unchecked,
// before any list of a bare stem could be found.
void need_door_number(const char *what)
{
	std::string_view number = user_dat.door_number;
	// all_of is true for an empty range, so an empty number is refused just like a blank one.
	if (!std::all_of(number.begin(), number.end(), is_space))
		return;
	if (dsys_alone)
		fail(255, "No door number - set NORVANE_DOOR to use %s\n",
		     "No door number - set NORVANE_DOOR to use %s\n", what);
	fail(255, "USERINFO.DAT holds no door number - %s cannot be checked\n",
	     "USERINFO.DAT holds no door number - %s cannot be checked\n", what);
}

} // namespace

// A line matches when the name begins with it: "JOHN" names both "John Smith" and "Johnson", while
// "John Smith Jr" does not name "John Smith".
bool on_list(std::string_view line, std::string_view name)
{
	// Most lines of a long list differ in their first letter: compare first.
	if (line.size() > name.size())
		return false;
	for (std::size_t i = 0; i < line.size(); i++)
		if (to_upper(line[i]) != to_upper(name[i]))
			return false;
	// An empty line gets through the loop above and would match every name, so a line needs at
	// least one character that is not a space.
	for (char c : line)
		if (!is_space(c))
			return true;
	return false;
}

void check_lock()
{
	need_door_number("LOCK");
	std::string twitfile = std::string("LOCKDOOR.") + user_dat.door_number;
	std::string twf = find_on_path(twitfile, env_path());
	if (twf.empty()) {
		report("Cannot find %s in DOS path - ignoring LOCK command\n",
		       "Cannot find %s in DOS path - ignoring LOCK command\n", twitfile.c_str());
		return;
	}
	text_in twt;
	// A list that exists but cannot be opened refuses the caller, unlike one that is not found.
	if (!open_in(twt, twf))
		fail(255, "%s cannot be opened for reading\n", "%s cannot be opened for reading\n",
		     twitfile.c_str());
	switch (scan_list(twt)) {
	case listed:
		report("LOCK Processed - %s barred access to this door.\n",
		       "LOCK Processed - %s barred access to this door.\n", user_dat.name);
		drop_output();
		close_in(twt);
		// end_run() does not come back, so this case never falls into the next; the list is closed
		// by hand before it.
		end_run(90);
	case list_end:
		con_printf("LOCK processed - caller name not found in LOCK table - passed\n");
		break;
	// Passes the caller as list_end does, but without the message.
	case read_all:
		break;
	}
	close_in(twt);
}

void check_open()
{
	need_door_number("OPEN");
	std::string openfile = std::string("OPENDOOR.") + user_dat.door_number;
	std::string opf = find_on_path(openfile, env_path());
	if (opf.empty())
		fail(255, "Cannot find %s in DOS path - caller not permitted to use door\n",
		     "Cannot find %s in DOS path - caller not permitted to use door\n", openfile.c_str());
	text_in opn;
	if (!open_in(opn, opf))
		fail(255, "%s cannot be opened for reading\n", "%s cannot be opened for reading\n",
		     openfile.c_str());
	// Reaching the line limit counts as not listed, so a name further down is rejected here, where
	// LOCK would let it pass.
	if (scan_list(opn) != listed) {
		con_printf("OPEN processed - caller name not found in OPEN table - rejected\n");
		close_in(opn);
		drop_output();
		end_run(100);
	}
	report("OPEN Processed - %s permitted access to this door.\n",
	       "OPEN Processed - %s permitted access to this door.\n", user_dat.name);
	close_in(opn);
}
