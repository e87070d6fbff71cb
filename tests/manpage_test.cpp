// The manual page's format and exit-code tables against the program's own,
// and its three renderings: the Linux page, the DOS and the Windows texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "driver/formats.h"
#include "dostext.h"
#include "e2e.h"

namespace {

namespace fs = std::filesystem;

// The two escapes the tables use: \- is a hyphen, \& nothing.
std::string unescape(const std::string &s)
{
	std::string out;
	for (std::size_t i = 0; i < s.size(); i++) {
		if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '-' || s[i + 1] == '&')) {
			if (s[++i] == '-')
				out += '-';
			continue;
		}
		out += s[i];
	}
	return out;
}

// The rows of the first table after the section heading, cut at tabs.
std::vector<std::vector<std::string>> table(const std::string &page, const std::string &section)
{
	std::size_t at = page.find("\n.SH " + section + "\n");
	std::size_t ts = page.find("\n.TS\n", at), te = page.find("\n.TE\n", ts);
	EXPECT_NE(at, std::string::npos) << section;
	std::istringstream in(page.substr(ts + 5, te - ts - 5));
	std::vector<std::vector<std::string>> rows;
	std::string line;
	std::getline(in, line);	// the column format
	std::getline(in, line);	// the heading
	while (std::getline(in, line)) {
		if (line == "_" || line.empty() || line.rfind("T}", 0) == 0 || line.find('\t') == std::string::npos)
			continue;
		std::vector<std::string> cells;
		std::istringstream row(line);
		for (std::string cell; std::getline(row, cell, '\t');)
			cells.push_back(unescape(cell));
		rows.push_back(cells);
	}
	return rows;
}

std::string trim(std::string s)
{
	s.erase(0, s.find_first_not_of(' '));
	s.erase(s.find_last_not_of(' ') + 1);
	return s;
}

const std::string page = read_file(NORVANE_SOURCE "/doc/norvane.1");

TEST(Manpage, FormatTableIsTheProgramsTable)
{
	std::vector<std::vector<std::string>> want;
	for (std::size_t i = 0; i < nformats; i++)
		want.push_back({std::to_string(i), bbsdrops[i], trim(bbsbase[i])});
	EXPECT_EQ(table(page, "FORMATS"), want);
}

// Every code the program can end with, taken from its sources, and no other.
TEST(Manpage, ExitCodesAreTheProgramsCodes)
{
	std::set<int> program;
	for (int i = 0; i < static_cast<int>(nformats); i++)
		program.insert(i);	// a good run ends with its format number
	static const std::regex call(R"(\b(?:fail|end_run)\(\s*([0-9]+)\s*[,)])");
	for (const auto &e : fs::recursive_directory_iterator(fs::path(NORVANE_SOURCE) / "src")) {
		std::string name = e.path().filename().string();
		if (e.path().extension() != ".cpp" || name.find("_test") != std::string::npos)
			continue;
		std::string text = read_file(e.path().string());
		for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
			program.insert(std::stoi((*m)[1]));
	}
	std::set<int> documented;
	for (const auto &row : table(page, "\"EXIT STATUS\"")) {
		std::smatch m;
		std::string code = row.at(0);
		if (std::regex_match(code, m, std::regex("([0-9]+)-([0-9]+)")))
			for (int c = std::stoi(m[1]); c <= std::stoi(m[2]); c++)
				documented.insert(c);
		else
			documented.insert(std::stoi(code));
	}
	EXPECT_EQ(documented, program);
}

int sh(const std::string &command)
{
	int st = std::system(command.c_str());
	return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

bool have(const char *tool)
{
	return sh(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0;
}

// The DOS or Windows text as the zips get it, or the Linux page as man shows
// it on a terminal; "" when it does not build.
std::string render(node &n, const std::string &platform)
{
	std::string out = n.path(platform + ".txt");
	std::string command =
		platform == "linux"
			? "groff -t -man -Tascii -P-c -P-b -P-u -ww " NORVANE_SOURCE "/doc/norvane.1 >" + out
			: "cmake -DGROFF=$(command -v groff) -DIN=" NORVANE_SOURCE "/doc/norvane.1 -DOUT=" + out +
				  " -DPLATFORM=" + platform + " -P " NORVANE_SOURCE "/cmake/mantext.cmake";
	EXPECT_EQ(sh(command + " 2>" + n.path("groff.log")), 0) << platform;
	EXPECT_EQ(n.get("groff.log"), "") << platform;
	return n.get(platform + ".txt");
}

const std::regex unix_path(R"((^|[\s"'(])(/(bbs|usr|etc|tmp|home|dev|opt|var|bin)\b|~/|\./[a-z]))");
const std::regex dos_path(R"([A-Za-z]:\\)");
// What groff leaves when a request or escape slips through: \- \f \( \* \&,
// a request at the start of a line, a word hyphenated at the end of one.
const std::regex leftover(R"(\\[-f(*&e]|(^|\n)\s*\.[A-Za-z]{1,2}(\s|$)|[A-Za-z]-\r?\n)");

TEST(Manpage, DosAndWindowsTextsHoldTheirOwnPathsOnly)
{
	if (!have("groff"))
		GTEST_SKIP() << "groff is missing: no manual to render";
	for (const std::string platform : {"dos", "windows"}) {
		SCOPED_TRACE(platform);
		node n;
		std::string text = render(n, platform);
		ASSERT_NE(text.find("NORVANE(1)"), std::string::npos);
		expect_dos_text(platform, text, 79);
		std::smatch m;
		EXPECT_FALSE(std::regex_search(text, m, unix_path)) << m.str();
		EXPECT_FALSE(std::regex_search(text, m, leftover)) << m.str();
		EXPECT_EQ(text.find("POSIX"), std::string::npos);
		for (const char *s : {"C:\\NORVANE", "IF ERRORLEVEL", "CALL", "LICENSE.TXT", "USERINFO.DAT"})
			EXPECT_NE(text.find(s), std::string::npos) << s;
	}
	node n;
	std::string dos = render(n, "dos"), win = render(n, "windows");
	for (const char *s : {"AUTOEXEC.BAT", "FILES=30", "SHARE", "8.3", "126 characters", "DOS 3.0"})
		EXPECT_NE(dos.find(s), std::string::npos) << s;
	for (const char *s : {"\"C:\\BBS Doors\\Chess\\\" TLIMIT 30", "\"C:\\BBS Doors\\Chess\\\\\"", ".CMD", "norvane.exe"})
		EXPECT_NE(win.find(s), std::string::npos) << s;
	EXPECT_EQ(win.find("FILES=30"), std::string::npos);
}

TEST(Manpage, LinuxPageHoldsNoDosPathAndManStaysSilent)
{
	if (!have("groff"))
		GTEST_SKIP() << "groff is missing: no manual to render";
	node n;
	std::string text = render(n, "linux");
	std::smatch m;
	EXPECT_FALSE(std::regex_search(text, m, dos_path)) << m.str();
	EXPECT_FALSE(std::regex_search(text, m, leftover)) << m.str();
	for (const char *s : {"/usr/share/doc/norvane/", "door.sh", "/bbs/norvane"})
		EXPECT_NE(text.find(s), std::string::npos) << s;
	if (!have("man"))
		GTEST_SKIP() << "man is missing: its warnings are not checked";
	EXPECT_EQ(sh("man --warnings -l " NORVANE_SOURCE "/doc/norvane.1 2>" + n.path("man.log") + " >/dev/null"), 0);
	EXPECT_EQ(n.get("man.log"), "");
}

// The messages of the README's troubleshooting table, each as far as its
// first path: that is where the renderings differ.
std::vector<std::pair<std::string, bool>> readme_messages()
{
	std::string readme = read_file(NORVANE_SOURCE "/README.md");
	std::size_t at = readme.find("\n## Troubleshooting\n");
	std::istringstream in(readme.substr(at, readme.find("\n## ", at + 1) - at));
	std::vector<std::pair<std::string, bool>> messages;
	for (std::string line; std::getline(in, line);) {
		if (line.rfind("| ", 0) != 0 || line.rfind("| Message", 0) == 0)
			continue;
		std::string cell = line.substr(2, line.find(" | ", 2) - 2);
		bool dos_only = line.find("DOS only") != std::string::npos;
		cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
		cell = cell.substr(0, cell.find(" (or "));
		for (std::size_t from = 0;;) {
			std::size_t to = cell.find(" / ", from);
			std::string part = cell.substr(from, to == std::string::npos ? std::string::npos : to - from);
			std::istringstream words(part);
			std::string kept;
			for (std::string w; words >> w && w.find_first_of("/\\") == std::string::npos;)
				kept += (kept.empty() ? "" : " ") + w;
			messages.emplace_back(kept, dos_only);
			if (to == std::string::npos)
				break;
			from = to + 3;
		}
	}
	return messages;
}

TEST(Manpage, EveryRenderingCarriesTheReadmesTroubleshooting)
{
	if (!have("groff"))
		GTEST_SKIP() << "groff is missing: no manual to render";
	auto messages = readme_messages();
	ASSERT_GT(messages.size(), 25u);
	for (const std::string platform : {"linux", "dos", "windows"}) {
		node n;
		std::string text = squeezed(render(n, platform));
		std::size_t from = text.find(" troubleshooting ");
		for (const auto &[message, dos_only] : messages) {
			bool shown = text.find(squeezed(message), from) != std::string::npos;
			EXPECT_EQ(shown, !dos_only || platform == "dos") << platform << ": " << message;
		}
	}
}

// The items of the README list that follows the line `intro`, each as one
// text without its marker ("- ", "3. ") and without Markdown's ** and `.
std::vector<std::string> readme_items(const std::string &intro)
{
	std::string readme = read_file(NORVANE_SOURCE "/README.md");
	std::size_t at = readme.find("\n" + intro + "\n");
	if (at == std::string::npos) {
		ADD_FAILURE() << "no list after " << intro;
		return {};
	}
	std::istringstream in(readme.substr(at + intro.size() + 2));
	std::vector<std::string> items;
	static const std::regex marker(R"(^(- |[0-9]+\. ))");
	for (std::string line; std::getline(in, line);) {
		if (line.empty() && !items.empty())
			break;
		std::smatch m;
		if (std::regex_search(line, m, marker))
			items.push_back(line.substr(m.length(0)));
		else if (!items.empty())
			items.back() += " " + line;
	}
	const std::pair<std::string, std::string> as_rendered[] = {{"**", ""}, {"`", ""}, {"½", "1/2"}};
	for (std::string &item : items)
		for (const auto &[from, to] : as_rendered)
			for (std::size_t p; (p = item.find(from)) != std::string::npos;)
				item.replace(p, from.size(), to);
	return items;
}

// What README and the manual both say of the packages and of setting a door
// up, word for word: each list in the manual's rendering for its system.
TEST(Manpage, CarriesTheReadmesWatchItemsAndRecipes)
{
	if (!have("groff"))
		GTEST_SKIP() << "groff is missing: no manual to render";
	const struct {
		const char *intro, *platform;
	} lists[] = {
		{"What to watch for:", "linux"},
		{"What to watch for on Windows:", "windows"},
		{"On Linux, for each door:", "linux"},
		{"On Windows (Synchronet, Mystic), for each door:", "windows"},
	};
	for (const auto &l : lists) {
		SCOPED_TRACE(l.intro);
		node n;
		std::string text = squeezed(render(n, l.platform));
		std::vector<std::string> items = readme_items(l.intro);
		EXPECT_GE(items.size(), 3u);
		for (const std::string &item : items)
			EXPECT_NE(text.find(squeezed(item)), std::string::npos) << item;
	}
}

// README's norvane command lines outside its Windows and DOS parts are typed
// at a Linux shell, which would turn C:\DOOR\ into other words.
TEST(Manpage, ReadmesShellCommandsHoldLinuxPaths)
{
	std::istringstream readme(read_file(NORVANE_SOURCE "/README.md"));
	bool elsewhere = false;
	int seen = 0;
	for (std::string l; std::getline(readme, l);) {
		if (l.rfind("## ", 0) == 0)
			elsewhere = l == "## Windows" || l == "## DOS";
		if (elsewhere || l.rfind("    norvane ", 0) != 0)
			continue;
		std::string command = l.substr(4, l.find("  ", 4) - 4);	// less a comment after two blanks
		EXPECT_EQ(command.find('\\'), std::string::npos) << command;
		seen++;
	}
	EXPECT_GT(seen, 8);
}

// The log records README names as ending without a line end: each made by
// a run and found so at the end of the log, and no log text of the
// program's own without a line end left off the list.
TEST(Manpage, ReadmeNamesTheRecordsWithoutALineEnd)
{
	std::string readme = read_file(NORVANE_SOURCE "/README.md");
	std::size_t at = readme.find("\n## NORVANE.LOG\n");
	ASSERT_NE(at, std::string::npos);
	std::istringstream section(readme.substr(at, readme.find("\n## ", at + 1) - at));
	std::set<std::string> listed;
	for (std::string l; std::getline(section, l);)
		if (l.size() > 4 && l.rfind("- \"", 0) == 0 && l.back() == '"')
			listed.insert(l.substr(3, l.size() - 4));

	const std::map<std::string, std::vector<std::string>> runs = {
		{"Invalid value for time following TLIMIT. Must be 1-999", {"TLIMIT", "x"}},
		{"Time limit value out of range. Must be 1-999", {"TLIMIT", "0"}},
		{"Invalid value for time following SLIMIT. Must be numeric", {"SLIMIT", "x"}},
		{"MINSEC security level out of range. Must be 1-9999", {"SLIMIT", "0"}},
		{"Invalid value for security level following RESTRICT. Must be numeric", {"RESTRICT", "x"}},
		{"Menu security level out of range. Must be 1-9999", {"RESTRICT", "0"}},
		{"Invalid value for time following CONFS. Must be numeric", {"CONFS", "x"}},
		{"Invalid value for time following NODES. Must be numeric", {"NODES", "x"}},
		{"Dropfile selction value invalid. See DOC for supported types", {}},
		{"SLIMIT Processed - JOHN DOE is below minimum security level for door", {"SLIMIT", "9000"}},
	};
	EXPECT_EQ(listed.size(), runs.size());
	for (const std::string &text : listed) {
		SCOPED_TRACE(text);
		auto run = runs.find(text);
		ASSERT_NE(run, runs.end());
		std::vector<std::string> args = {run->second.empty() ? "10" : "5", "out/"};
		args.insert(args.end(), run->second.begin(), run->second.end());
		node n;
		run_norvane(n, args);
		std::string log = n.get("NORVANE.LOG");
		EXPECT_TRUE(log.size() > text.size() && log.compare(log.size() - text.size(), text.size(), text) == 0)
			<< log;
	}

	static const std::regex logged(
		R"re((?:\bfail\(\s*[0-9]+\s*,|\breport\()\s*"(?:[^"\\]|\\.)*"\s*,\s*"((?:[^"\\]|\\.)*)")re");
	for (const auto &e : fs::recursive_directory_iterator(fs::path(NORVANE_SOURCE) / "src")) {
		std::string name = e.path().filename().string();
		if (e.path().extension() != ".cpp" || name.find("_test") != std::string::npos)
			continue;
		std::string text = read_file(e.path().string());
		for (std::sregex_iterator m(text.begin(), text.end(), logged), end; m != end; ++m) {
			std::string body = (*m)[1];
			if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\\n") == 0)
				continue;
			for (std::size_t s; (s = body.find("%s")) != std::string::npos;)
				body.replace(s, 2, "JOHN DOE");
			EXPECT_EQ(listed.count(body), 1u) << name << ": " << body;
		}
	}
}

} // namespace
