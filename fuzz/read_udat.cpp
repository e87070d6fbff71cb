// USERINFO.DAT bytes -> user_dat, timp, datp, datetime and the ASWAP flag,
// checked against the line model.
#include "fuzz.h"

#include "access/options.h"
#include "platform/platform.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace {

// Takes the next word off the front of s, leaving s at the blank after it; the result is empty
// once only blanks are left.
std::string_view word(std::string_view &s)
{
	while (!s.empty() && is_space(s[0]))
		s.remove_prefix(1);
	std::size_t n = 0;
	while (n < s.size() && !is_space(s[n]))
		n++;
	std::string_view w = s.substr(0, n);
	s.remove_prefix(n);
	return w;
}

} // namespace

static_assert(total(udat_widths) == sizeof(USR_REC));

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string path = scratch() + "/USERINFO.DAT";
	std::string_view bytes(reinterpret_cast<const char *>(data), size);
	put_file(path, bytes);

	// Both ways in: ASWAP asked for or not.
	const std::int16_t asked = size % 2 ? 1 : 0;
	user_dat = {};
	// Eight blanks and a NUL are also what the checks below expect when door_entered lacks the
	// word.
	std::memcpy(timp, "        ", 9);
	std::memcpy(datp, "        ", 9);
	// The filler holds no NUL, so the memchr check below fails unless the reader ends the text
	// itself.
	std::memset(datetime, 0x55, sizeof datetime);
	alias = asked;
	text_in f;
	must(open_in(f, path));
	read_udat(f);
	must(f.fd < 0);

	line_feed in{dos_lines(bytes)};
	std::string want;
	for (std::size_t i = 0; i < std::size(udat_widths); i++) {
		std::string line = in.take();
		// A one-byte flag has no room for a NUL, and member() would keep no character of it at
		// width 1.
		if (udat_widths[i] == 1)
			want += line.empty() ? '\0' : line[0];
		else
			member(want, udat_widths[i], line);
	}
	same_record(&user_dat, want, udat_widths, "USERINFO.DAT");

	// The first word is the time, the second the date, but datetime puts the date first: "9:15
	// 1/2/99" gives timp "9:15", datp "1/2/99" and datetime "1/2/99 9:15".
	std::string_view entered(user_dat.door_entered);
	std::string_view w1 = word(entered), w2 = word(entered);
	std::string t = w1.empty() ? "        " : std::string(w1.substr(0, 8));
	std::string d = w2.empty() ? "        " : std::string(w2.substr(0, 8));
	must(std::memchr(timp, '\0', sizeof timp) && timp == t);
	must(std::memchr(datp, '\0', sizeof datp) && datp == d);
	must(std::memchr(datetime, '\0', sizeof datetime) && datetime == d + " " + t);
	// ASWAP asked for without an alias name must turn 1 into 2, the value check_aswap() refuses.
	must(alias == (asked && user_dat.alias_name[0] == '\0' ? 2 : asked));
	return 0;
}
