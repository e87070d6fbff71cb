// The packages as a sysop gets them: the .deb unpacked into a scratch root,
// the DOS zip into C:\NORVANE, and each binary run on the example node.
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

// The zip's NORVANE.CFG is found along PATH from the node, as DOOR.BAT has it.
TEST(Package, DosZipUnpacksIntoNorvaneAndConvertsTheExampleNode)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!dos_bin() || !runner)
		GTEST_SKIP() << "the DOS zip needs NORVANE.COM and DOSBox";
	if (sh("command -v groff >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "groff is missing: no NORVANE.TXT for the DOS zip";
	node n;
	ASSERT_EQ(sh("cmake -DGROFF=$(command -v groff) -DSOURCE=" NORVANE_SOURCE " -DCOM=" + test_bin() +
		     " -DOUT=" + n.path("pkg") + " -P " NORVANE_SOURCE "/cmake/doszip.cmake >" + n.path("zip.log") + " 2>&1"),
		  0)
		<< n.get("zip.log");
	n.mkdir("NORVANE");
	ASSERT_EQ(sh("cd " + n.path("NORVANE") + " && cmake -E tar xf ../pkg/norvane-2.01-dos.zip"), 0);
	for (const char *f : {"NORVANE.COM", "NORVANE.TXT", "NORVANE.CFG", "DOOR.BAT", "NODE1/DOOR.SYS",
			      "NODE1/USERINFO.DAT", "NODE1/NORVANE.CFG"})
		EXPECT_TRUE(n.has(std::string("NORVANE/") + f)) << f;
	EXPECT_EQ(n.get("NORVANE/NORVANE.COM"), read_file(test_bin()));
	std::string manual = n.get("NORVANE/NORVANE.TXT");
	EXPECT_NE(manual.find("NORVANE(1)"), std::string::npos);
	for (std::size_t at = 0; (at = manual.find('\n', at)) != std::string::npos; at++)
		ASSERT_TRUE(at > 0 && manual[at - 1] == '\r') << "NORVANE.TXT has a line without CR at " << at;

	n.remove("NORVANE/NODE1/NORVANE.CFG");
	n.mkdir("NORVANE/NODE1/OUT");
	EXPECT_EQ(sh("cd " + n.path("NORVANE/NODE1") + " && env -i PATH=" + n.path("NORVANE") + " " + runner + " " +
		     n.path("NORVANE/NORVANE.COM") + " 5 OUT/ >" + n.path("console")),
		  5);
	EXPECT_EQ(n.get("console"), crlf({"Norvane - version 2.01", "Drop file converter and door guard for Wildcat! nodes",
					  "", "Wildcat DOOR.SYS and USERINFO.DAT found", "", "Output file will be: OUT/DOOR.SYS "}));
	EXPECT_EQ(n.get("NORVANE/NODE1/OUT/DOOR.SYS"), n.get("NORVANE/NODE1/DOOR.SYS"));
}

} // namespace
