// The run called again and again in one process, as the fuzzer and tests do.
#include <gtest/gtest.h>

#include <filesystem>

#include "inprocess.h"

namespace {

std::size_t open_files()
{
	std::size_t n = 0;
	for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
		n++;
	return n;
}

TEST(InProcess, RunsLeaveNoFileOpen)
{
	node good, bad;
	good.write_inputs();
	bad.write_inputs();
	// USERINFO.DAT cannot be opened, though NORVANE.CFG and DOOR.SYS could be.
	bad.remove("USERINFO.DAT");
	bad.mkdir("USERINFO.DAT");
	std::size_t before = open_files();
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(run_in_process(good, {"5", "out/"}), 5);
		ASSERT_EQ(run_in_process(bad, {"5", "out/"}), 255);
		ASSERT_EQ(run_in_process(bad, {"10", "out/"}), 255);
	}
	EXPECT_EQ(open_files(), before);
}

} // namespace
