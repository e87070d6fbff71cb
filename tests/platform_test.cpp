// What differs between the POSIX and the Windows build, seen from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e.h"

namespace {

mode_t mode_of(const node &n, const std::string &name)
{
	struct stat st{};
	stat(n.path(name).c_str(), &st);
	return st.st_mode & 07777;
}

TEST(Platform, DropFileIsPrivate)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "no file modes there: the drop file's access follows its directory";
	node n;
	n.put("out/DOOR.SYS", "old\r\n");
	chmod(n.path("out/DOOR.SYS").c_str(), 0644);
	EXPECT_EQ(run_norvane(n, {"5", "out/"}).code, 5);
	EXPECT_EQ(mode_of(n, "out/DOOR.SYS"), 0600u);
	n.mkdir("new");
	EXPECT_EQ(run_norvane(n, {"5", "new/"}).code, 5);
	EXPECT_EQ(mode_of(n, "new/DOOR.SYS"), 0600u);
}

// A backslash separates directories on Windows and DOS only; elsewhere it is part of the name.
TEST(Platform, BackslashInTheOutputPath)
{
	node n;
	result r = run_norvane(n, {"5", "out\\"});
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out\\DOOR.SYS"));
	if (windows_bin() || dos_bin()) {
		EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});
	} else {
		EXPECT_EQ(n.list(), std::vector<std::string>{});
		EXPECT_TRUE(n.has("out\\DOOR.SYS"));
	}
}

// PATH is split on ':' or ';' as the system has it; a directory may end in its separator.
TEST(Platform, ConfigurationFoundAlongPath)
{
	node n;
	n.write_inputs();
	n.remove("NORVANE.CFG");
	n.mkdir("a");
	n.mkdir("b");
	n.put("b/norvane.cfg", crlf(base_cfg()));
	std::string path = n.path("a") + ":" + n.path("b") + "/";
	result r = run_norvane(n, {"5", "out/"}, path, {}, true);
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
	n.remove("b/norvane.cfg");
	r = run_norvane(n, {"5", "out/"}, path, {}, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot find NORVANE.CFG in DOS path\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
}

} // namespace
