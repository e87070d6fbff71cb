// The packages as a sysop gets them: the .deb unpacked into a scratch root,
// the DOS and Windows zips into C:\NORVANE, and each binary run on the
// example node from where the README says the files are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "dostext.h"
#include "e2e.h"

namespace {

namespace fs = std::filesystem;

int sh(const std::string &command)
{
	int st = std::system(command.c_str());
	return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

// The .deb built from this build into pkg/; "" when it cannot be.
std::string make_deb(node &n)
{
	EXPECT_EQ(sh("cd " + n.dir + " && " NORVANE_CPACK " -G DEB --config " NORVANE_BUILD
		     "/CPackConfig.cmake -B " + n.dir + "/pkg >cpack.log 2>&1"), 0)
		<< n.get("cpack.log");
	std::vector<std::string> debs;
	for (const auto &e : fs::directory_iterator(n.path("pkg")))
		if (e.path().extension() == ".deb")
			debs.push_back(e.path().string());
	EXPECT_EQ(debs.size(), 1u);
	return debs.size() == 1 ? debs[0] : "";
}

bool executable(const fs::path &p)
{
	return (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

TEST(Package, DebInstallsAndConvertsTheExampleNode)
{
	if (sh("command -v dpkg-deb >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "dpkg-deb is missing: no .deb to unpack";
	node n;
	std::string deb = make_deb(n);
	ASSERT_NE(deb, "");
	ASSERT_EQ(sh("dpkg-deb -x " + deb + " " + n.path("root")), 0);

	const std::string doc = "root/usr/share/doc/norvane/";
	for (const std::string &f : std::vector<std::string>{
		     "root/usr/bin/norvane", "root/usr/share/man/man1/norvane.1.gz", doc + "copyright",
		     doc + "changelog.gz", doc + "README.md.gz", doc + "examples/NORVANE.CFG", doc + "examples/DOOR.BAT",
		     doc + "examples/door.sh", doc + "examples/doorsys.sh", doc + "examples/norvane.logrotate",
		     "root/usr/share/lintian/overrides/norvane"})
		EXPECT_TRUE(n.has(f)) << f;
	// Copied from here, the scripts run as the BBS names them: door.sh 3.
	EXPECT_TRUE(executable(n.path(doc + "examples/door.sh")));
	EXPECT_TRUE(executable(n.path(doc + "examples/doorsys.sh")));
	// The static program's override only where the program is static.
	EXPECT_EQ(n.get("root/usr/share/lintian/overrides/norvane"),
		  read_file(NORVANE_SOURCE "/doc/lintian-overrides") +
			  (NORVANE_STATIC_LINK ? read_file(NORVANE_SOURCE "/doc/lintian-overrides-static") : ""));

	fs::copy(n.path(doc + "examples/node1"), n.path("node1"));
	n.mkdir("node1/out");
	EXPECT_EQ(sh("cd " + n.path("node1") + " && env -i PATH= ../root/usr/bin/norvane 5 out/ >console"), 5);
	EXPECT_EQ(n.get("node1/console"), sign_on("out/DOOR.SYS"));
	// The example's seconds are its minutes times 60, so the 52 lines come back unchanged.
	EXPECT_EQ(n.get("node1/out/DOOR.SYS"), n.get("node1/DOOR.SYS"));
}

// A static norvane holds glibc and GCC's runtime: Built-Using names their
// source packages at the versions dpkg has for the archives the compiler
// links, and the copyright file their terms.
TEST(Package, DebNamesWhatItsStaticProgramHolds)
{
	if (sh("command -v dpkg-deb >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "dpkg-deb and dpkg-query are missing: no .deb to read";
	node n;
	std::string deb = make_deb(n);
	ASSERT_NE(deb, "");
	ASSERT_EQ(sh("dpkg-deb -f " + deb + " Built-Using >" + n.path("field")), 0);
	std::string field = n.get("field");
	if (!field.empty() && field.back() == '\n')
		field.pop_back();
	if (!NORVANE_STATIC_LINK) {
		EXPECT_EQ(field, "");	// a dynamic program holds no other package's code
		return;
	}
	std::set<std::string> want;
	for (const char *archive : {"libc.a", "libstdc++.a", "libgcc.a"}) {
		ASSERT_EQ(sh(std::string("f=$(realpath \"$(" NORVANE_CXX " -print-file-name=") + archive +
			     ")\") && p=$(dpkg-query -S \"$f\" | sed 's/: .*//') && "
			     "dpkg-query -W -f='${source:Package} (= ${source:Version})' \"$p\" >" +
			     n.path("source")),
			  0)
			<< archive;
		want.insert(n.get("source"));
	}
	ASSERT_FALSE(field.empty());
	std::set<std::string> got;
	for (std::size_t at = 0; at <= field.size();) {
		std::size_t end = std::min(field.find(", ", at), field.size());
		got.insert(field.substr(at, end - at));
		at = end + 2;
	}
	EXPECT_EQ(got, want);
	EXPECT_EQ(want.size(), 2u);	// glibc and gcc-N

	// A Files paragraph for each: glibc's, and libstdc++'s and libgcc's.
	std::string copyright = read_file(NORVANE_SOURCE "/doc/copyright");
	for (const char *licence : {R"(LGPL-2\.1\+)", R"(GPL-3\+ with GCC-exception-3\.1 exception)"})
		EXPECT_TRUE(std::regex_search(copyright, std::regex(std::string(R"(\nFiles: [^\n]+\nCopyright: [^\n]+\nLicense: )") +
								    licence + "\n")))
			<< licence;
}

// The same tree packs into the same bytes whatever the builder's umask, zone
// and clock: the .deb's directories 0755 and its Installed-Size counted from
// the files, the DOS zip's times those of SOURCE_DATE_EPOCH and not local.
TEST(Package, DebAndDosZipAreTheSameWhateverTheUmaskZoneAndClock)
{
	if (sh("command -v dpkg-deb >/dev/null 2>&1 && command -v zip >/dev/null 2>&1 && command -v groff >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "dpkg-deb, zip and groff make the packages";
	node n;
	n.put("FAKE.COM", "\xb8\x00\x4c\xcd\x21");
	const std::string faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
	const std::vector<std::string> builders{
		"umask 022; export TZ=UTC",
		"umask 002; export TZ=Pacific/Kiritimati" +
			(access(faketime.c_str(), R_OK) == 0 ? "; export LD_PRELOAD=" + faketime + " FAKETIME=+400d" : "")};
	for (std::size_t i = 0; i < builders.size(); i++) {
		const std::string out = n.path("pkg" + std::to_string(i));
		ASSERT_EQ(sh("cd " + n.dir + " && (" + builders[i] + "; export SOURCE_DATE_EPOCH=1798984498; " NORVANE_CPACK
			     " -G DEB --config " NORVANE_BUILD "/CPackConfig.cmake -B " + out +
			     " && cmake -DGROFF=$(command -v groff) -DZIP=$(command -v zip) -DSOURCE=" NORVANE_SOURCE
			     " -DCOM=" + n.path("FAKE.COM") + " -DOUT=" + out + " -P " NORVANE_SOURCE
			     "/cmake/doszip.cmake) >" + n.path("log") + " 2>&1"),
			  0)
			<< builders[i] << "\n" << n.get("log");
	}
	for (const auto &e : fs::directory_iterator(n.path("pkg0")))
		if (e.is_regular_file() && (e.path().extension() == ".deb" || e.path().extension() == ".ZIP")) {
			const std::string name = e.path().filename().string();
			EXPECT_TRUE(n.has("pkg1/" + name)) << name;
			EXPECT_TRUE(n.get("pkg0/" + name) == n.get("pkg1/" + name)) << name << " differs";
		}
	ASSERT_EQ(sh("cd " + n.dir + " && TZ=UTC dpkg-deb -c pkg1/*.deb >listing && dpkg-deb -f pkg1/*.deb Installed-Size >size"), 0);
	std::istringstream listing(n.get("listing"));
	int kib = 0;
	for (std::string mode, owner, size, day, time, name; listing >> mode >> owner >> size >> day >> time >> name;) {
		if (mode[0] == 'd') {
			EXPECT_EQ(mode, "drwxr-xr-x") << name;
		}
		EXPECT_EQ(owner, "root/root") << name;
		EXPECT_EQ(day + " " + time, "2027-01-03 13:54") << name;
		kib += mode[0] == 'd' ? 1 : static_cast<int>((std::stol(size) + 1023) / 1024);
	}
	// dpkg-gencontrol counts DEBIAN/ as one more entry.
	EXPECT_EQ(n.get("size"), std::to_string(kib + 1) + "\n");
}

// A plain install, into any prefix, holds nothing of Debian's packaging.
TEST(Package, InstallIntoAPrefixLeavesTheLintianOverrideOut)
{
	node n;
	ASSERT_EQ(sh("cmake --install " NORVANE_BUILD " --prefix " + n.path("prefix") + " >" + n.path("install.log") +
		     " 2>&1"),
		  0)
		<< n.get("install.log");
	std::vector<std::string> debian_only;
	for (const auto &e : fs::recursive_directory_iterator(n.path("prefix")))
		if (e.path().string().find("lintian") != std::string::npos)
			debian_only.push_back(e.path().string());
	EXPECT_EQ(debian_only, std::vector<std::string>{});
	EXPECT_TRUE(executable(n.path("prefix/bin/norvane")));
	EXPECT_TRUE(executable(n.path("prefix/share/doc/norvane/examples/door.sh")));
}

// A licence's text in a Debian copyright file: the lines under the first
// License field of that name that has any, unindented, "." lines empty.
std::string dep5_licence(const std::string &copyright, const std::string &name)
{
	const std::string field = "\nLicense: " + name + "\n";
	std::string text;
	for (std::size_t at = copyright.find(field); at != std::string::npos && text.empty();
	     at = copyright.find(field, at + 1)) {
		std::istringstream in(copyright.substr(at + field.size()));
		for (std::string l; std::getline(in, l) && !l.empty() && (l[0] == ' ' || l[0] == '\t');)
			text += (l == " ." ? "" : l.substr(1)) + "\n";
	}
	return text;
}

// The GCC Runtime Library Exception as a text holds it, heading to last line.
std::string gcc_exception(const std::string &text)
{
	const std::string last = "requirements of the license of GCC.";
	std::size_t from = text.find("GCC RUNTIME LIBRARY EXCEPTION"), to = text.find(last, from);
	return from == std::string::npos || to == std::string::npos ? "" : text.substr(from, to + last.size() - from);
}

// The runtime terms that norvane.exe's LICENSE.TXT and the .deb's
// copyright carry, word for word as the toolchain's own packages give them.
TEST(Package, RuntimeTermsAreTheToolchainsOwn)
{
	const std::string mingw = read_file("/usr/share/doc/mingw-w64-x86-64-dev/copyright");
	const std::string mingw_gcc = read_file("/usr/share/doc/gcc-mingw-w64-base/copyright");
	const std::string gcc = read_file("/usr/share/doc/libstdc++6/copyright");
	if (mingw.empty() || mingw_gcc.empty() || gcc.empty())
		GTEST_SKIP() << "MinGW-w64 or g++ is not installed from Debian: no terms to compare with";
	const std::string notice = squeezed(read_file(NORVANE_SOURCE "/doc/windows-notice"));
	for (const char *licence : {"ZPL-2.1", "Keith-Marshall", "Lucent"}) {
		std::string text = dep5_licence(mingw, licence);
		ASSERT_NE(text, "") << licence;
		EXPECT_NE(notice.find(squeezed(text)), std::string::npos) << licence;
	}
	std::size_t holder = mingw.find("\nFiles: *\nCopyright: ");
	ASSERT_NE(holder, std::string::npos);
	holder += 21;
	std::string mingw_holder = mingw.substr(holder, mingw.find('\n', holder) - holder);
	EXPECT_NE(notice.find(squeezed("copyright (c) " + mingw_holder)), std::string::npos) << mingw_holder;
	ASSERT_NE(gcc_exception(mingw_gcc), "");
	EXPECT_NE(notice.find(squeezed(gcc_exception(mingw_gcc))), std::string::npos);

	std::string copyright = read_file(NORVANE_SOURCE "/doc/copyright");
	ASSERT_NE(gcc_exception(gcc), "");
	EXPECT_EQ(squeezed(gcc_exception(dep5_licence(copyright, "GPL-3+ with GCC-exception-3.1 exception"))),
		  squeezed(gcc_exception(gcc)));
	EXPECT_NE(dep5_licence(copyright, "LGPL-2.1+").find("/usr/share/common-licenses/LGPL-2.1"), std::string::npos);
}

// The names in a zip, as unzip lists them.
std::set<std::string> entries(node &n, const std::string &zip)
{
	EXPECT_EQ(sh("unzip -Z1 " + zip + " >" + n.path("entries")), 0);
	std::set<std::string> names;
	std::istringstream in(n.get("entries"));
	for (std::string line; std::getline(in, line);)
		names.insert(line);
	return names;
}

// NORV201.ZIP built around `com` into pkg/, and unpacked with plain unzip into NORVANE/.
std::string make_dos_zip(node &n, const std::string &com)
{
	if (sh("command -v groff >/dev/null 2>&1 && command -v zip >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1") != 0)
		return "groff, zip and unzip make and read the DOS zip";
	EXPECT_EQ(sh("cmake -DGROFF=$(command -v groff) -DZIP=$(command -v zip) -DSOURCE=" NORVANE_SOURCE " -DCOM=" + com +
		     " -DOUT=" + n.path("pkg") + " -P " NORVANE_SOURCE "/cmake/doszip.cmake >" + n.path("zip.log") + " 2>&1"),
		  0)
		<< n.get("zip.log");
	n.mkdir("NORVANE");
	EXPECT_EQ(sh("cd " + n.path("NORVANE") + " && unzip -q ../pkg/NORV201.ZIP"), 0);
	return "";
}

// The layout a sysop unpacks with PKUNZIP -d: flat, 8.3 upper-case names,
// the example node in NODE1, the texts readable on an 80-column DOS screen.
TEST(Package, DosZipIsFlatWithDosNamesAndTexts)
{
	node n;
	n.put("FAKE.COM", "\xb8\x00\x4c\xcd\x21");
	if (std::string why = make_dos_zip(n, n.path("FAKE.COM")); !why.empty())
		GTEST_SKIP() << why;
	EXPECT_EQ(entries(n, n.path("pkg/NORV201.ZIP")),
		  (std::set<std::string>{"FILE_ID.DIZ", "NORVANE.COM", "NORVANE.TXT", "LICENSE.TXT", "NORVANE.CFG", "DOOR.BAT",
					 "NODE1/DOOR.SYS", "NODE1/USERINFO.DAT", "NODE1/NORVANE.CFG"}));
	// zip -k: made on MS-DOS, so unpackers keep the names as they are.
	EXPECT_EQ(sh("unzip -Zv " + n.path("pkg/NORV201.ZIP") + " | grep -q 'file system or operating system of origin:.*MS-DOS'"), 0);

	std::string diz = n.get("NORVANE/FILE_ID.DIZ");
	expect_dos_text("FILE_ID.DIZ", diz, 45);
	EXPECT_LE(std::count(diz.begin(), diz.end(), '\n'), 10);
	EXPECT_NE(diz.find("Norvane 2.01"), std::string::npos);

	std::string licence = n.get("NORVANE/LICENSE.TXT");
	expect_dos_text("LICENSE.TXT", licence, 79);
	for (const char *s : {"Copyright (c) 2026 the Norvane developers", "Permission is hereby granted",
			      "Copyright (c) 1994-2009 Red Hat, Inc.", "Copyright (c) 2012, 2013 ARM Ltd"})
		EXPECT_NE(licence.find(s), std::string::npos) << s;

	std::string manual = n.get("NORVANE/NORVANE.TXT");
	expect_dos_text("NORVANE.TXT", manual, 79);
	for (const char *s : {"NORV201.ZIP", "PATH C:\\DOS;C:\\NORVANE", "FILES=30", "CALL CHESS.BAT"})
		EXPECT_NE(manual.find(s), std::string::npos) << s;
}

// The zip's NORVANE.CFG is found along PATH from the node, as DOOR.BAT has it.
TEST(Package, DosZipUnpacksIntoNorvaneAndConvertsTheExampleNode)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!dos_bin() || !runner)
		GTEST_SKIP() << "the DOS zip needs NORVANE.COM and DOSBox";
	node n;
	if (std::string why = make_dos_zip(n, test_bin()); !why.empty())
		GTEST_SKIP() << why;
	EXPECT_EQ(n.get("NORVANE/NORVANE.COM"), read_file(test_bin()));

	n.remove("NORVANE/NODE1/NORVANE.CFG");
	n.mkdir("NORVANE/NODE1/OUT");
	EXPECT_EQ(sh("cd " + n.path("NORVANE/NODE1") + " && env -i PATH=" + n.path("NORVANE") + " " + runner + " " +
		     n.path("NORVANE/NORVANE.COM") + " 5 OUT\\\\ >" + n.path("console")),
		  5);
	EXPECT_EQ(n.get("console"), crlf({"Norvane - version 2.01", "Drop file converter and door guard for Wildcat! nodes",
					  "", "Wildcat DOOR.SYS and USERINFO.DAT found", "", "Output file will be: OUT\\DOOR.SYS "}));
	EXPECT_EQ(n.get("NORVANE/NODE1/OUT/DOOR.SYS"), n.get("NORVANE/NODE1/DOOR.SYS"));
}

// The zip set up as its manual says: unpacked into C:\NORVANE, which is on
// the PATH, the door in C:\DOORS\CHESS with a directory per node, and the
// BBS calling the zip's DOOR.BAT from node 3's directory, C:\BBS\NODE3.
TEST(Package, DosZipDoorBatOpensTheDoorFromTheNode)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!dos_bin() || !runner)
		GTEST_SKIP() << "the DOS zip's DOOR.BAT needs NORVANE.COM and DOSBox";
	for (bool barred : {false, true}) {
		SCOPED_TRACE(barred ? "a caller on the LOCK list" : "an admitted caller");
		node n;
		if (std::string why = make_dos_zip(n, test_bin()); !why.empty())
			GTEST_SKIP() << why;
		n.mkdir("BBS/NODE3");
		for (const char *f : {"DOOR.SYS", "USERINFO.DAT"})
			fs::copy_file(n.path(std::string("NORVANE/NODE1/") + f), n.path(std::string("BBS/NODE3/") + f));
		n.mkdir("DOORS/CHESS/NODE3");
		n.put("DOORS/CHESS/CHESS.EXE", chess_door());
		if (barred)
			n.put("NORVANE/LOCKDOOR.7", "JOHN DOE\r\n");
		// DOSBox's CALL does not come back inside COMMAND /C: a shell of its own runs DOOR.BAT.
		n.put("BBS.BAT", "@ECHO OFF\r\nCD \\BBS\\NODE3\r\n%COMSPEC% /C C:\\NORVANE\\DOOR.BAT 3\r\n"
				 "CD >C:\\HERE.TXT\r\n");
		sh("cd " + n.dir + " && env -i PATH=" + n.path("NORVANE") + " " + runner + " BBS.BAT >" + n.path("console"));
		std::string console = n.get("console");
		EXPECT_EQ(n.get("HERE.TXT"), "C:\\BBS\\NODE3\r\n");
		if (barred) {
			EXPECT_NE(console.find("Sorry, this door is closed to you.\r\n"), std::string::npos) << console;
			EXPECT_EQ(console.find("chess opened"), std::string::npos) << console;
			EXPECT_EQ(n.list("DOORS/CHESS/NODE3"), std::vector<std::string>{});
			EXPECT_NE(n.get("BBS/NODE3/NORVANE.LOG").find("LOCK Processed - JOHN DOE barred access to this door."),
				  std::string::npos);
		} else {
			EXPECT_NE(console.find("chess opened\r\n"), std::string::npos) << console;
			// ASWAP: the alias on line 10, the name on line 36.
			std::vector<std::string> lines;
			std::istringstream in(n.get("BBS/NODE3/DOOR.SYS"));
			for (std::string l; std::getline(in, l);)
				lines.push_back(l.substr(0, l.size() - 1));
			ASSERT_EQ(lines.size(), 52u);
			lines[9] = "Night Owl";
			lines[35] = "JOHN DOE";
			EXPECT_EQ(n.get("DOORS/CHESS/NODE3/DOOR.SYS"), crlf(lines));
		}
	}
}

// Unpacked into C:\NORVANE of the Wine prefix, as the README says, and run
// there from the example node by cmd as C:\NORVANE\NORVANE 5 OUT\, its NORVANE.CFG
// the one beside the program, found along PATH.
TEST(Package, WindowsZipUnpacksIntoNorvaneAndConvertsTheExampleNode)
{
	const char *runner = std::getenv("NORVANE_TEST_RUNNER");
	if (!windows_bin() || !runner)
		GTEST_SKIP() << "the Windows zip needs norvane.exe and Wine";
	fs::path build = fs::path(test_bin()).parent_path();
	std::smatch m;
	std::string words = runner;
	if (!fs::exists(build / "CPackConfig.cmake") || !std::regex_search(words, m, std::regex("WINEPREFIX=(\\S+)")))
		GTEST_SKIP() << "no Windows build directory or Wine prefix beside " << test_bin();
	node n;
	ASSERT_EQ(sh("cd " + n.dir + " && " NORVANE_CPACK " -G ZIP --config " + (build / "CPackConfig.cmake").string() +
		     " -B " + n.dir + "/pkg >cpack.log 2>&1"),
		  0)
		<< n.get("cpack.log");
	const std::string zip = n.path("pkg/norvane-2.01-win64.zip");
	EXPECT_EQ(entries(n, zip), (std::set<std::string>{"norvane.exe", "NORVANE.TXT", "LICENSE.TXT", "NORVANE.CFG",
							   "DOOR.BAT", "DOORSYS.BAT", "NODE1/", "NODE1/DOOR.SYS", "NODE1/USERINFO.DAT",
							   "NODE1/NORVANE.CFG"}));

	const fs::path top = fs::path(m[1].str()) / "drive_c" / "NORVANE";
	fs::remove_all(top);
	fs::create_directories(top);
	ASSERT_EQ(sh("cd " + top.string() + " && unzip -q " + zip), 0);
	expect_dos_text("NORVANE.TXT", read_file((top / "NORVANE.TXT").string()), 79);
	std::string licence = read_file((top / "LICENSE.TXT").string());
	expect_dos_text("LICENSE.TXT", licence, 79);
	// The MIT licence, then the terms of the runtime code norvane.exe holds.
	licence.erase(std::remove(licence.begin(), licence.end(), '\r'), licence.end());
	EXPECT_EQ(licence, read_file(NORVANE_SOURCE "/LICENSE") + read_file(NORVANE_SOURCE "/doc/windows-notice"));
	// The zip's DOOR.BAT is the one for cmd, not the DOS one.
	EXPECT_EQ(read_file((top / "DOOR.BAT").string()), read_file(NORVANE_SOURCE "/doc/examples/windows/DOOR.BAT"));
	EXPECT_EQ(read_file((top / "DOORSYS.BAT").string()), read_file(NORVANE_SOURCE "/doc/examples/windows/DOORSYS.BAT"));
	fs::remove(top / "NODE1" / "NORVANE.CFG");
	fs::create_directory(top / "NODE1" / "OUT");
	int code = sh("cd " + (top / "NODE1").string() + " && env -i PATH=" + top.string() + " " + runner +
		      " cmd /c 'C:\\NORVANE\\NORVANE' 5 'OUT\\' >" + n.path("console"));
	std::string drop = read_file((top / "NODE1" / "OUT" / "DOOR.SYS").string());
	std::string dsys = read_file((top / "NODE1" / "DOOR.SYS").string());
	fs::remove_all(top);
	std::string console = n.get("console");
	console.erase(std::remove(console.begin(), console.end(), '\r'), console.end());
	EXPECT_EQ(code, 5);
	EXPECT_EQ(console, sign_on("OUT\\DOOR.SYS"));
	EXPECT_EQ(drop, dsys);
}

} // namespace
