/*
 * Applies the chosen options to a caller whose records are already read. ASWAP and TLIMIT change
 * the data, while the later checks only admit or refuse. A check whose option is off returns at
 * once, and a refusal ends the run through fail() with an exit code of its own, so the code after
 * it counts on fail() not returning.
 */
#include "access/options.h"

#include <string>

#include "access/lists.h"
#include "driver/report.h"
#include "driver/run.h"
#include "platform/platform.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace {

std::int16_t seclevel()
{
	return read_num16(door_sys.seclevel);
}

// Whole words only: node 1 is not in " 11 12 ", and an empty node never matches.
bool in_list(const std::string &lim, const char *word)
{
	// An empty word makes a key of two blanks, which a list with single blanks cannot hold. The
	// list must itself begin and end with a blank, or its outer words would never match.
	std::string key = " ";
	key += word;
	key += ' ';
	return lim.find(key) != std::string::npos;
}

// Only door_sys is changed: user_dat.name keeps the real name, which the LOCK and OPEN lists are
// compared with.
void check_aswap()
{
	if (alias == 1) {
		store(door_sys.name, user_dat.alias_name);
		store(door_sys.u_alias, user_dat.name);
		con_printf("ASWAP performed on caller\n");
	} else if (alias == 2) {
		fail(40, "ASWAP failure! %s does not have an alias set. %s NOT written\n",
		     "ASWAP failure! %s does not have an alias set. %s NOT written\n", door_sys.name,
		     drop_file().c_str());
	}
}

// Lowers the minutes but never raises them: a limit of 30 turns 45 into 30 and leaves 20 alone. A
// limit of 0 is off.
void check_tlimit()
{
	if (timelim <= 0)
		return;
	if (timelim < minsleft) {
		minsleft = timelim;
		con_printf("TLIMIT processed - caller has %d minutes for door\n", minsleft);
	} else {
		con_printf("TLIMIT processed but ignored. Caller only has %d logon time left\n", minsleft);
	}
}

// A level equal to the minimum passes: with minsec 50, level 50 goes on and 49 ends with code 50.
void check_slimit()
{
	if (minsec <= 0)
		return;
	if (seclevel() < minsec)
		fail(50, "SLIMIT Processed - %s is below minimum security level for door\n",
		     "SLIMIT Processed - %s is below minimum security level for door", door_sys.name);
	con_printf("SLIMIT processed - Caller security level above minimum for door - passed\n");
}

// Off is a negative value here, not 0 as for SLIMIT.
void check_restrict()
{
	if (onesec < 0)
		return;
	if (seclevel() != onesec)
		fail(60, "RESTRICT Processed - %s seclevel does not match RESTRICT - reject\n",
		     "RESTRICT Processed - %s seclevel does not match RESTRICT - reject\n", door_sys.name);
	con_printf("RESTRICT Processed - Caller security level matches RESTRICT level - passed\n");
}

// The switch is tested first because the default "ALL" has no blanks around it and would match no
// conference.
void check_confs()
{
	if (conck != 1)
		return;
	if (!in_list(conflim, door_sys.conf_from))
		fail(70, "CONFS Processed - door entered from unauthorized conference %s \n",
		     "CONFS Processed - door entered from unauthorized conference %s \n", door_sys.conf_from);
	con_printf("CONFS Processed - Caller entered door from conference %s - passed. \n",
		   door_sys.conf_from);
}

void check_nodes()
{
	if (nodelck != 1)
		return;
	if (!in_list(nodelim, door_sys.node))
		fail(80, "NODES Processed - door entered from unauthorized node number %s \n",
		     "NODES Processed - door entered from unauthorized node number %s \n", door_sys.node);
	con_printf("NODES Processed - Caller entered door from node number %s - passed. \n",
		   door_sys.node);
}

} // namespace

// The first refusal decides the exit code: a caller with too low a level on a wrong node gets 50,
// not 80. ASWAP comes first, so later refusals that print door_sys.name show the alias. A caller
// on both lists is barred by LOCK before OPEN is looked at.
void check_caller()
{
	check_aswap();
	check_tlimit();
	check_slimit();
	check_restrict();
	check_confs();
	check_nodes();
	if (twitck == 1)
		check_lock();
	if (openck == 1)
		check_open();
}
