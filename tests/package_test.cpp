// The .deb as a sysop gets it: unpacked into a scratch root, its binary run on the example node.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

int sh(const std::string &command)
{
	int st = std::system(command.c_str());
	return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

TEST(Package, DebInstallsAndConvertsTheExampleNode)
{
	if (sh("command -v dpkg-deb >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "dpkg-deb is missing: no .deb to unpack";
	node n;
	ASSERT_EQ(sh("cd " + n.dir + " && " NORVANE_CPACK " -G DEB --config " NORVANE_BUILD
		     "/CPackConfig.cmake -B " + n.dir + "/pkg >cpack.log 2>&1"), 0)
		<< n.get("cpack.log");
	std::vector<std::string> debs;
	for (const auto &e : fs::directory_iterator(n.path("pkg")))
		if (e.path().extension() == ".deb")
			debs.push_back(e.path().string());
	ASSERT_EQ(debs.size(), 1u);
	ASSERT_EQ(sh("dpkg-deb -x " + debs[0] + " " + n.path("root")), 0);

	const std::string doc = "root/usr/share/doc/norvane/";
	for (const std::string &f : std::vector<std::string>{
		     "root/usr/bin/norvane", "root/usr/share/man/man1/norvane.1.gz", doc + "copyright",
		     doc + "changelog.gz", doc + "examples/NORVANE.CFG", doc + "examples/DOOR.BAT",
		     doc + "examples/door.sh"})
		EXPECT_TRUE(n.has(f)) << f;

	fs::copy(n.path(doc + "examples/node1"), n.path("node1"));
	n.mkdir("node1/out");
	EXPECT_EQ(sh("cd " + n.path("node1") + " && env -i PATH= ../root/usr/bin/norvane 5 out/ >console"), 5);
	EXPECT_EQ(n.get("node1/console"), sign_on("out/DOOR.SYS"));
	// The example's seconds are its minutes times 60, so the 52 lines come back unchanged.
	EXPECT_EQ(n.get("node1/out/DOOR.SYS"), n.get("node1/DOOR.SYS"));
}

} // namespace
