// The name split and the local test that several writers share.
#include "writers/caller.h"

#include <gtest/gtest.h>

#include "records/door_sys.h"
#include "records/line.h"

namespace {

// Blanks and tabs both part words, and runs of them count as one. A third word is ignored, so
// "MARY ELLEN SMITH" gives "ELLEN" as the last name.
TEST(Caller, NameSplitsIntoItsFirstTwoWords)
{
	struct {
		const char *name, *first, *last;
	} rows[] = {
		{"MARY SMITH", "MARY", "SMITH"},
		{"MARY", "MARY", ""},
		{"MARY ELLEN SMITH", "MARY", "ELLEN"},
		{"   MARY   SMITH  ", "MARY", "SMITH"},
		{"MARY\tSMITH", "MARY", "SMITH"},
		{"", "", ""},
		{"   ", "", ""},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.name);
		// Old text in both buffers shows that a missing word empties its buffer and does not leave
		// the previous caller's name.
		store(ufnm, "STALE");
		store(ulnm, "STALE");
		store(door_sys.name, r.name);
		split_name();
		EXPECT_STREQ(ufnm, r.first);
		EXPECT_STREQ(ulnm, r.last);
	}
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
