/*
 * Parses the link, encoding and software-name settings, and answers what the writers ask about the
 * caller's link, BBS, alias and graphics. An accepted setting sits in a global here and wins over
 * the drop-file records, so both settings and records must be filled before the queries run.
 * read_comm and read_encoding touch their output argument just when the whole text is accepted.
 * reset_link clears the globals between runs.
 */
#include "writers/link.h"

#include <cstring>

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"

comm_link comm;
bool utf8_in;
std::string bbsid;

namespace {

// 1 to 9 digits, which no 32-bit count outgrows; leading zeros dropped.
bool handle_of(std::string_view s, std::uint32_t &n)
{
	if (s.empty() || s.size() > 9)
		return false;
	n = 0;
	for (char c : s) {
		// A refusal here leaves the digits read so far in `n` ("12x" leaves 12), so callers hand
		// in a value they can throw away.
		if (!is_digit(c))
			return false;
		n = n * 10 + static_cast<std::uint32_t>(c - '0');
	}
	return true;
}

// One copy of the comparison for every word here: NORVANE.COM's 64 KB has
// no room for one at each.
[[gnu::noinline]] bool is_word(std::string_view v, const char *word)
{
	return same_letters(v, word);
}

bool lower(char c)
{
	return c >= 'a' && c <= 'z';
}

bool upper(char c)
{
	return c >= 'A' && c <= 'Z';
}

} // namespace

bool read_comm(std::string_view v, comm_link &l)
{
	static const struct {
		const char *word;
		link_kind kind;
	} words[] = {
		{"local", link_kind::local}, {"stdio", link_kind::stdio},
		{"socket", link_kind::socket}, {"serial", link_kind::serial},
	};
	std::size_t colon = v.find(':');
	for (const auto &w : words) {
		// A socket or a port has its number after the colon; the others have none.
		bool numbered = w.kind == link_kind::socket || w.kind == link_kind::serial;
		// The colon must be there exactly when the kind takes a number: "socket" and "local:1"
		// both match a word, yet fall through to the refusal.
		if (!is_word(v.substr(0, colon), w.word) || numbered != (colon != std::string_view::npos))
			continue;
		comm_link got{w.kind, 0};
		if (numbered && !handle_of(v.substr(colon + 1), got.handle))
			return false;
		l = got;
		return true;
	}
	return false;
}

bool read_encoding(std::string_view v, bool &utf8)
{
	bool u = is_word(v, "UTF-8");
	if (!u && !is_word(v, "IBM437"))
		return false;
	utf8 = u;
	return true;
}

bool usable_bbsid(std::string_view v)
{
	if (v.empty() || v.size() > 60)
		return false;
	for (char c : v)
		if (c < ' ' || c > '~')
			return false;
	return true;
}

void reset_link()
{
	comm = {};
	utf8_in = false;
	bbsid.clear();
}

comm_link caller_link()
{
	if (comm.kind != link_kind::unset)
		return comm;
	std::string_view port = door_sys.com_port;
	if (!port.empty() && port.back() == ':')
		port.remove_suffix(1);
	comm_link l{link_kind::serial, 0};
	// The length test comes first because substr(3) throws on a shorter text. "COM1:" has lost its
	// colon by now and gives port 1; "COM0" gives 0 and so the local console.
	if (port.size() < 4 || !is_word(port.substr(0, 3), "COM") || !handle_of(port.substr(3), l.handle) ||
	    l.handle == 0)
		return {link_kind::local, 0};
	return l;
}

const char *bbs_software()
{
	// The pointer is into `bbsid` itself and lasts until that string is next changed.
	if (!bbsid.empty())
		return bbsid.c_str();
	return dsys_alone ? "Norvane 2.01" : "Wildcat!";
}

bool has_alias()
{
	for (const char *p = user_dat.alias_name; *p; p++)
		if (!is_space(*p))
			return true;
	return false;
}

const char *door_alias()
{
	return has_alias() ? user_dat.alias_name : door_sys.name;
}

bool rip_caller()
{
	return is_word(door_sys.grmode, "RIP");
}

const char *lang_tag(const char *lang, char (&tag)[7])
{
	std::size_t n = 0;
	// Counting goes on to a fourth letter so that "deut" is told from a three-letter code and
	// refused.
	if (lang)
		while (n < 4 && lower(lang[n]))
			n++;
	if (n < 2 || n > 3)
		return "en-US";
	std::memcpy(tag, lang, n);
	// Each test runs only if the one before held, so nothing past the terminating NUL is read. The
	// longest result, "ast-ES" with its NUL, fills the 7 bytes of `tag`.
	if (lang[n] == '_' && upper(lang[n + 1]) && upper(lang[n + 2])) {
		tag[n] = '-';
		std::memcpy(tag + n + 1, lang + n + 1, 2);
		n += 3;
	}
	tag[n] = '\0';
	// `n` now stands past what was copied: at the '.' of "de_DE.UTF-8", but still at the '_' of
	// "de_de", which is refused.
	if (lang[n] && lang[n] != '.' && lang[n] != '@')
		return "en-US";
	return tag;
}
