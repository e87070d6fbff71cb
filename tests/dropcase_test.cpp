// NORVANE_DROPCASE=lower: lower-case drop-file names for doors built for Linux.
#include <gtest/gtest.h>

#include <cctype>

#include "driver/formats.h"
#include "e2e.h"

namespace {

const std::map<std::string, std::string> lower = {{"NORVANE_DROPCASE", "lower"}};

// The cast keeps a char with its high bit set from reaching tolower as a negative value, which is
// undefined.
std::string lowered(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

// BBSDEV.DRP's logoff time moves with the clock between two runs: its line
// 11 is left out.
std::string steady(const std::string &file)
{
	if (file.compare(0, 5, "1.0\r\n") != 0)
		return file;
	std::size_t at = 0;
	for (int k = 1; k < 11 && at != std::string::npos; k++)
		at = file.find('\n', at) + 1;
	return file.substr(0, at) + file.substr(file.find('\n', at) + 1);
}

TEST(Dropcase, EveryFormatIsWrittenUnderItsLowerCaseName)
{
	// The base caller is on COM1, for which BBSDEV.DRP has no form.
	std::map<std::string, std::string> stdio = {{"NORVANE_COMM", "stdio"}}, low_stdio = lower;
	low_stdio["NORVANE_COMM"] = "stdio";
	for (std::size_t i = 0; i < nformats; i++) {
		SCOPED_TRACE(bbsdrops[i]);
		std::string x = std::to_string(i), name = lowered(bbsdrops[i]);
		node plain, low;
		result want = run_norvane(plain, {x, "out/"}, "", stdio);
		result got = run_norvane(low, {x, "out/"}, "", low_stdio);
		EXPECT_EQ(got.code, static_cast<int>(i));
		EXPECT_EQ(got.out, sign_on("out/" + name));
		EXPECT_EQ(low.list(), std::vector<std::string>{on_disk(name)});
		// Only the name changes: the same bytes as under the table's name.
		EXPECT_EQ(steady(low.get("out/" + on_disk(name))), steady(plain.get(std::string("out/") + bbsdrops[i])));
	}
}

TEST(Dropcase, OnlyTheWordLowerInAnyCaseCounts)
{
	struct row {
		const char *value;
		const char *file;
	} rows[] = {
		{"lower", "door.sys"}, {"LOWER", "door.sys"}, {"Lower", "door.sys"},
		{"", "DOOR.SYS"}, {"upper", "DOOR.SYS"}, {"lowercase", "DOOR.SYS"}, {" lower", "DOOR.SYS"},
		{"low", "DOOR.SYS"}, {"1", "DOOR.SYS"},
	};
	// The near misses pin a whole-word match: "lowercase" and "low" rule out prefixes either way,
	// " lower" rules out trimming.
	for (const row &r : rows) {
		SCOPED_TRACE(std::string("NORVANE_DROPCASE=") + r.value);
		node n;
		result got = run_norvane(n, {"5", "out/"}, "", {{"NORVANE_DROPCASE", r.value}});
		EXPECT_EQ(got.code, 5);
		EXPECT_EQ(got.out, sign_on(std::string("out/") + r.file));
		EXPECT_EQ(n.list(), std::vector<std::string>{on_disk(r.file)});
	}
}

TEST(Dropcase, AFailedRunDeletesTheLowerCaseFile)
{
	node n;
	n.write_inputs();
	n.remove("USERINFO.DAT");
	// The last argument keeps the inputs as they stand; without it run_norvane would write
	// USERINFO.DAT again and the run would succeed.
	result got = run_norvane(n, {"5", "out/"}, "", lower, true);
	EXPECT_EQ(got.code, 255);
	EXPECT_EQ(got.out, sign_on("out/door.sys") + "Cannot find USERINFO.DAT in current directory\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
}

TEST(Dropcase, TheAswapRefusalNamesTheLowerCaseFile)
{
	node n;
	n.udat[14] = "";
	result got = run_norvane(n, {"0", "out/", "ASWAP"}, "", lower);
	EXPECT_EQ(got.code, 40);
	EXPECT_EQ(got.out, sign_on("out/callinfo.bbs") +
				   "ASWAP failure! JOHN DOE does not have an alias set. callinfo.bbs NOT written\n");
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nASWAP failure! JOHN DOE does not have an alias set. callinfo.bbs NOT written\r\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
}

// Without the setting an existing door.sys is the one written (no stale
// second copy); with it the door needs door.sys itself.
TEST(Dropcase, AnExistingFileInAnotherCase)
{
	// For the default caller, format 5 gives back the BBS's DOOR.SYS byte for byte, so the input
	// doubles as the expected output.
	std::string fresh = crlf(base_dsys());
	{
		SCOPED_TRACE("table's names, door.sys already there");
		node n;
		n.put("out/door.sys", "stale\r\n");
		result got = run_norvane(n, {"5", "out/"});
		EXPECT_EQ(got.code, 5);
		// DOS's own lookup has the one name.
		EXPECT_EQ(got.out, sign_on(dos_bin() ? "out/DOOR.SYS" : "out/door.sys"));
		EXPECT_EQ(n.list(), std::vector<std::string>{"door.sys"});
		EXPECT_EQ(n.get("out/door.sys"), fresh);
	}
	{
		SCOPED_TRACE("lower, DOOR.SYS already there");
		node n;
		n.put("out/DOOR.SYS", "other door\r\n");
		result got = run_norvane(n, {"5", "out/"}, "", lower);
		EXPECT_EQ(got.code, 5);
		EXPECT_EQ(got.out, sign_on("out/door.sys"));
		if (windows_bin() || dos_bin()) {
			// One name, one file: it is the one written.
			EXPECT_EQ(n.list(), (std::vector<std::string>{"DOOR.SYS"}));
			EXPECT_EQ(n.get("out/DOOR.SYS"), fresh);
		} else {
			EXPECT_EQ(n.list(), (std::vector<std::string>{"DOOR.SYS", "door.sys"}));
			EXPECT_EQ(n.get("out/DOOR.SYS"), "other door\r\n");
			EXPECT_EQ(n.get("out/door.sys"), fresh);
		}
	}
}

// The BBS's own DOOR.SYS in the door directory is never the drop file.
TEST(Dropcase, OutputIntoTheNodeDirectory)
{
	// With ./ as output directory the inputs and the drop file share one directory, so the result
	// hangs on whether door.sys and DOOR.SYS are two files there.
	node n;
	result got = run_norvane(n, {"5", "./"}, "", lower);
	std::string bbs = crlf(base_dsys());
	EXPECT_EQ(n.get("DOOR.SYS"), bbs);
	if (windows_bin() || dos_bin()) {
		EXPECT_EQ(got.code, 255);
		// The refusal comes in place of the sign-on, not after it.
		EXPECT_EQ(got.out, "\n\nOutput file ./door.sys is the BBS's own DOOR.SYS - not overwritten\n");
		EXPECT_FALSE(n.has("door.sys"));
	} else {
		EXPECT_EQ(got.code, 5);
		EXPECT_EQ(got.out, sign_on("./door.sys"));
		EXPECT_EQ(n.get("door.sys"), bbs);
	}
}

} // namespace
