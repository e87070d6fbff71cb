/*
 * Converts, checks, trims and cleans drop-file text, with no state beyond a constant table. Text
 * in IBM437 goes through ibm437_utf8. Text that is already UTF-8 needs uncut_utf8 before
 * valid_utf8, since a character cut by a full member would fail the check. field_text comes last,
 * because it finds C1 controls by their two-byte UTF-8 form.
 */
#include "writers/utf8.h"

#include <cstdint>

namespace {

// IBM437's characters 128 to 255.
const std::uint16_t ibm437[128] = {
	0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7,
	0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee, 0x00ec, 0x00c4, 0x00c5,
	0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9,
	0x00ff, 0x00d6, 0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192,
	0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa, 0x00ba,
	0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
	0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
	0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510,
	0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f,
	0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567,
	0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b,
	0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
	0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4,
	0x03a6, 0x0398, 0x03a9, 0x03b4, 0x221e, 0x03c6, 0x03b5, 0x2229,
	0x2261, 0x00b1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00f7, 0x2248,
	0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0,
};

// Where char is signed, a byte such as 0x81 is negative; unconverted, it would pass for ASCII and
// never reach the table.
unsigned char byte(char c)
{
	return static_cast<unsigned char>(c);
}

char unit(unsigned v)
{
	return static_cast<char>(v);
}

} // namespace

std::string ibm437_utf8(std::string_view s)
{
	// Sized once: on DOS a text grown a byte at a time splits the small heap.
	std::size_t n = 0;
	for (char c : s)
		n += byte(c) < 0x80 ? 1 : ibm437[byte(c) - 0x80] < 0x800 ? 2 : 3;
	std::string out;
	out.reserve(n);
	for (char c : s) {
		if (byte(c) < 0x80) {
			out += c;
			continue;
		}
		// 0x81 is entry 1, U+00FC, and becomes c3 bc. 0xc4 is entry 68, U+2500, and takes three
		// bytes: e2 94 80.
		unsigned u = ibm437[byte(c) - 0x80];
		if (u < 0x800) {
			out += unit(0xc0 | u >> 6);
		} else {
			out += unit(0xe0 | u >> 12);
			out += unit(0x80 | (u >> 6 & 0x3f));
		}
		out += unit(0x80 | (u & 0x3f));
	}
	return out;
}

bool valid_utf8(std::string_view s)
{
	for (std::size_t i = 0; i < s.size();) {
		unsigned char b = byte(s[i]);
		// `n` is the number of bytes due after the lead. 4 marks a byte that cannot lead: a stray
		// continuation, c0, c1, or f5 and up.
		std::size_t n = b < 0x80 ? 0 : b >= 0xc2 && b <= 0xdf ? 1 : b >= 0xe0 && b <= 0xef ? 2 : b >= 0xf0 && b <= 0xf4 ? 3 : 4;
		if (n == 4 || s.size() - i - 1 < n)
			return false;
		// The second byte's range keeps out overlong forms, surrogates and
		// what lies past U+10FFFF.
		unsigned char lo = b == 0xe0 ? 0xa0 : b == 0xf0 ? 0x90 : 0x80;
		unsigned char hi = b == 0xed ? 0x9f : b == 0xf4 ? 0x8f : 0xbf;
		for (std::size_t k = 1; k <= n; k++) {
			unsigned char c = byte(s[i + k]);
			// In e0 80 af the second byte is below a0, so the overlong slash is refused; in ed a0
			// 80 it is above 9f, which refuses the surrogate.
			if (k == 1 ? c < lo || c > hi : (c & 0xc0) != 0x80)
				return false;
		}
		i += n + 1;
	}
	return true;
}

std::string_view uncut_utf8(std::string_view s, std::size_t width)
{
	// A text shorter than width - 1 did not fill its member, so an incomplete ending is not the
	// member's doing and stays.
	if (s.size() + 1 < width)
		return s;
	std::size_t lead = s.size(), cont = 0;
	while (lead > 0 && cont < 3 && (byte(s[lead - 1]) & 0xc0) == 0x80) {
		lead--;
		cont++;
	}
	// Nothing precedes the continuation bytes, or the text is empty, so there is no lead byte to
	// look at.
	if (lead == 0)
		return s;
	unsigned char b = byte(s[lead - 1]);
	std::size_t need = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
	// With width 8, "abcde" e2 82 has a lead that needs two bytes and finds one, so five bytes are
	// kept. A whole character, or stray bytes after ASCII, goes back unchanged.
	return need > cont ? s.substr(0, lead - 1) : s;
}

std::string field_text(std::string_view s)
{
	std::string out;
	out.reserve(s.size());
	for (std::size_t i = 0; i < s.size(); i++) {
		unsigned char b = byte(s[i]);
		if (b < 0x20 || b == 0x7f) {
			// c2 85 turns into one blank, not two, as the second byte is skipped; c2 a0 is outside
			// the range and is copied.
			out += ' ';
		} else if (b == 0xc2 && i + 1 < s.size() && byte(s[i + 1]) < 0xa0) {
			out += ' ';	// U+0080 to U+009F
			i++;
		} else {
			out += s[i];
		}
	}
	std::size_t first = out.find_first_not_of(' ');
	if (first == std::string::npos)
		return "";
	out.erase(out.find_last_not_of(' ') + 1);
	out.erase(0, first);
	return out;
}
