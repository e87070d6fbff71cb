// The run from command line to exit code: format 5 and every failure of the run control.
#include <gtest/gtest.h>

#include "e2e.h"

namespace {

std::string expected_dsys(std::vector<std::string> lines, const std::string &secs, const std::string &mins)
{
	lines[17] = secs;
	lines[18] = mins;
	return crlf(lines);
}

TEST(Run, Format5WritesTheFull52Lines)
{
	node n;
	result r = run_norvane(n, {"5", "out/"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
	EXPECT_EQ(n.get("out/DOOR.SYS"), expected_dsys(base_dsys(), "2700", "45"));
	EXPECT_TRUE(n.has("NORVANE.LOG"));
	EXPECT_EQ(n.get("NORVANE.LOG"), "");
}

} // namespace
