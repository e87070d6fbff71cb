// The run called again and again in one process, as the fuzzer and tests do.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "driver/run.h"
#include "e2e.h"

namespace {

std::size_t open_files()
{
	std::size_t n = 0;
	for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
		n++;
	return n;
}

int run_in(const node &n, std::vector<std::string> args)
{
	std::string cwd = std::filesystem::current_path();
	std::vector<char *> argv;
	std::string prog = "norvane";
	argv.push_back(prog.data());
	for (std::string &a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	if (chdir(n.dir.c_str()) != 0)
		throw std::runtime_error("chdir failed");
	int code = norvane_main(static_cast<int>(argv.size() - 1), argv.data());
	if (chdir(cwd.c_str()) != 0)
		throw std::runtime_error("chdir failed");
	return code;
}

TEST(InProcess, RunsLeaveNoFileOpen)
{
	node good, bad;
	good.write_inputs();
	bad.write_inputs();
	// USERINFO.DAT cannot be opened once NORVANE.CFG and DOOR.SYS are.
	bad.remove("USERINFO.DAT");
	bad.mkdir("USERINFO.DAT");
	std::size_t before = open_files();
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(run_in(good, {"5", "out/"}), 5);
		ASSERT_EQ(run_in(bad, {"5", "out/"}), 255);
		ASSERT_EQ(run_in(bad, {"9", "out/"}), 255);
	}
	EXPECT_EQ(open_files(), before);
}

} // namespace
