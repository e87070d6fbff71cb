// The name split and the local test that several writers share.
#include "writers/caller.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"

namespace {

// A Wildcat! run keeps the second word alone as the last name, as its doors
// may have stored their callers; where DOOR.SYS is alone the last name is
// the whole rest of the name, as those packages' own writers give it.
TEST(Caller, NameSplitsIntoTheFirstWordAndTheNext)
{
	struct {
		const char *name, *first, *last, *rest;
	} rows[] = {
		{"MARY SMITH", "MARY", "SMITH", "SMITH"},
		{"MARY", "MARY", "", ""},
		{"MARY ELLEN SMITH", "MARY", "ELLEN", "ELLEN SMITH"},
		{"Mary Ann O'Neil", "Mary", "Ann", "Ann O'Neil"},
		{"   MARY   SMITH  ", "MARY", "SMITH", "SMITH  "},
		{"MARY\tSMITH", "MARY", "SMITH", "SMITH"},
		{"MARY \t ANN  O'NEIL", "MARY", "ANN", "ANN  O'NEIL"},
		{"", "", "", ""},
		{"   ", "", "", ""},
	};
	for (bool alone : {false, true}) {
		dsys_alone = alone;
		for (const auto &r : rows) {
			SCOPED_TRACE(std::string(r.name) + (alone ? " (DOOR.SYS alone)" : ""));
			store(ufnm, "STALE");
			store(ulnm, "STALE");
			store(door_sys.name, r.name);
			split_name();
			EXPECT_STREQ(ufnm, r.first);
			EXPECT_STREQ(ulnm, alone ? r.rest : r.last);
		}
	}
	dsys_alone = false;
}

// Five characters are compared: "COM0" fails at the missing colon, while "COM0:X" passes because
// nothing after the colon is looked at.
TEST(Caller, OnlyComZeroWithItsColonIsLocal)
{
	struct {
		const char *port;
		bool local;
	} rows[] = {
		{"COM0:", true}, {"COM0:X", true}, {"COM0", false}, {"com0:", false},
		{"COM1:", false}, {"0", false}, {"", false},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.port);
		store(door_sys.com_port, r.port);
		EXPECT_EQ(local_caller(), r.local);
	}
}

} // namespace
