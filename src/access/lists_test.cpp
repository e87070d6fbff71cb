// Whether one LOCK/OPEN list line names the caller.
#include "access/lists.h"

#include <gtest/gtest.h>

namespace {

// One call of on_list and the answer it must give; name only labels the row in a failure.
struct row {
	const char *name;
	const char *line;
	const char *caller;
	bool listed;
};

TEST(Lists, LineNamesCaller)
{
	// The high-byte row ends in \xc9 against \xe9: its t becomes T, but those last bytes must stay
	// different, so folding beyond a to z would fail it. Two blanks against two blanks would match
	// as a prefix, yet must name nobody.
	const row rows[] = {
		{"whole name", "JOHN DOE", "JOHN DOE", true},
		{"a line is a name prefix", "JOHN", "JOHNNY B", true},
		{"the line is upper-cased", "john doe", "JOHN DOE", true},
		{"so is the caller's name", "JOHN DOE", "John Doe", true},
		{"a different name", "JOHN DOX", "JOHN DOE", false},
		{"a trailing blank counts", "JOHN DOE ", "JOHN DOE", false},
		{"a line longer than the name", "JOHN DOE JR", "JOHN DOE", false},
		{"a leading blank counts", " JOHN", "JOHN DOE", false},
		{"an empty line names nobody", "", "JOHN DOE", false},
		{"nor does a line of white space", " \t ", "JOHN DOE", false},
		{"white space against a blank name", "  ", "  ", false},
		{"only a to z change case", "\xe9T\xc9", "\xe9t\xe9", false},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(on_list(r.line, r.caller), r.listed);
	}
}

} // namespace
