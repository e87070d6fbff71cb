// A strict reader of BBSDEV.DRP 1.0, as the doors of today read it: a file
// it refuses opens no door. Whatever a door checks, it checks too.
#pragma once

#include <cstdint>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

struct bbsdev_file {
	std::string refused;		// why a strict door refuses the file; "" when it takes it
	std::vector<std::string> lines;	// the 19 lines, without their CR LF
	std::int64_t logoff = 0;	// line 11, in seconds past 1970 UTC
};

// Line 11's `YYYY-MM-DDTHH:MM:SSZ` in seconds past 1970; false when it is no
// such moment.
inline bool bbsdev_time(const std::string &text, std::int64_t &secs)
{
	static const std::regex form("([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})Z");
	std::smatch m;
	if (!std::regex_match(text, m, form))
		return false;
	std::tm tm{};
	tm.tm_year = std::stoi(m[1]) - 1900;
	tm.tm_mon = std::stoi(m[2]) - 1;
	tm.tm_mday = std::stoi(m[3]);
	tm.tm_hour = std::stoi(m[4]);
	tm.tm_min = std::stoi(m[5]);
	tm.tm_sec = std::stoi(m[6]);
	std::tm back = tm;
	secs = timegm(&back);
	// timegm carries a day 31 of June into July: such a text is no date.
	return back.tm_mday == tm.tm_mday && back.tm_mon == tm.tm_mon && back.tm_hour == tm.tm_hour &&
	       back.tm_min == tm.tm_min && back.tm_sec == tm.tm_sec;
}

namespace bbsdev_rules {

// Well-formed UTF-8 with no control character (C0, DEL, C1) in it.
inline bool clean_utf8(const std::string &s)
{
	for (std::size_t i = 0; i < s.size();) {
		unsigned char b = static_cast<unsigned char>(s[i]);
		std::size_t n = b < 0x80 ? 0 : b >= 0xc2 && b <= 0xdf ? 1 : b >= 0xe0 && b <= 0xef ? 2 : b >= 0xf0 && b <= 0xf4 ? 3 : 9;
		if (n == 9 || i + n >= s.size() || b < 0x20 || b == 0x7f)
			return false;
		std::uint32_t cp = n == 0 ? b : b & (0x3f >> n);
		for (std::size_t k = 1; k <= n; k++) {
			unsigned char c = static_cast<unsigned char>(s[i + k]);
			if ((c & 0xc0) != 0x80)
				return false;
			cp = cp << 6 | (c & 0x3f);
		}
		static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
		if (cp < least[n] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff || (cp >= 0x80 && cp <= 0x9f))
			return false;
		i += n + 1;
	}
	return true;
}

inline bool trimmed_text(const std::string &s)
{
	return !s.empty() && s.front() != ' ' && s.back() != ' ';
}

inline bool number(const std::string &s, std::uint64_t lo, std::uint64_t hi)
{
	if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0') ||
	    s.find_first_not_of("0123456789") != std::string::npos)
		return false;
	std::uint64_t v = std::stoull(s);
	return v >= lo && v <= hi;
}

} // namespace bbsdev_rules

// The file as a strict door reads it at the moment `now`: 19 lines each
// ended by CR LF, UTF-8 without a byte-order mark, no control character in
// any field, every line of its own form, the logoff time not yet past.
inline bbsdev_file read_bbsdev(const std::string &bytes, std::int64_t now)
{
	using namespace bbsdev_rules;
	bbsdev_file f;
	if (bytes.compare(0, 3, "\xef\xbb\xbf") == 0) {
		f.refused = "a byte-order mark";
		return f;
	}
	for (std::size_t at = 0; at < bytes.size();) {
		std::size_t end = bytes.find("\r\n", at);
		if (end == std::string::npos) {
			f.refused = "a last line without CR LF";
			return f;
		}
		f.lines.push_back(bytes.substr(at, end - at));
		at = end + 2;
	}
	if (f.lines.size() != 19) {
		f.refused = std::to_string(f.lines.size()) + " lines, not 19";
		return f;
	}
	for (std::size_t i = 0; i < 19; i++)
		if (!clean_utf8(f.lines[i])) {
			f.refused = "line " + std::to_string(i + 1) + " is no clean UTF-8";
			return f;
		}
	const std::vector<std::string> &l = f.lines;
	const auto yn = [](const std::string &s) { return s == "Y" || s == "N"; };
	const bool socket = l[1] == "socket";
	const struct {
		bool ok;
		const char *what;
	} rules[] = {
		{l[0] == "1.0", "line 1 is no version 1.0"},
		{l[1] == "local" || l[1] == "stdio" || socket, "line 2 is no connection type"},
		{socket ? number(l[2], 0, 999999999) : l[2].empty(), "line 3 does not go with line 2"},
		{trimmed_text(l[3]), "line 4, the alias, is empty or not trimmed"},
		{trimmed_text(l[4]), "line 5, the key, is empty or not trimmed"},
		{number(l[5], 1, 65535), "line 6 is no screen width"},
		{number(l[6], 1, 65535), "line 7 is no screen height"},
		{yn(l[7]) && yn(l[8]), "lines 8 and 9 are not Y or N"},
		{std::regex_match(l[9], std::regex("([0-9]+(\\.[0-9]+)*)?")), "line 10 is no CTerm version"},
		{bbsdev_time(l[10], f.logoff), "line 11 is no UTC time"},
		{f.logoff >= now, "line 11, the logoff time, is past"},
		{std::regex_match(l[11], std::regex("[A-Za-z0-9._:+()-]{1,40}")), "line 12 is no character set"},
		{std::regex_match(l[12], std::regex("[a-z]{2,3}(-[A-Z]{2})?")), "line 13 is no language"},
		{!l[13].empty(), "line 14, the BBS software, is empty"},
		{trimmed_text(l[14]), "line 15, the BBS's name, is empty or not trimmed"},
		{trimmed_text(l[15]), "line 16, the sysop's name, is empty or not trimmed"},
		{number(l[16], 0, 4294967295u) && number(l[17], 0, 4294967295u), "lines 17 and 18 are not unsigned"},
		{yn(l[18]), "line 19 is not Y or N"},
	};
	for (const auto &r : rules)
		if (!r.ok) {
			f.refused = r.what;
			return f;
		}
	return f;
}
