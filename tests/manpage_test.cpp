// The manual page's format and exit-code tables against the program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "driver/formats.h"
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

} // namespace
