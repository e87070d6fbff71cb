// A caller's name and a list file -> LOCK and OPEN, checked against the rule:
// of the first 1000 physical lines, each cut to 79 characters, a line that
// is not blank names every caller whose name begins with it, in any case.
#include "fuzz.h"

#include "access/lists.h"
#include "driver/report.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace {

std::string upper(std::string_view s)
{
	std::string u(s);
	for (char &c : u)
		if (c >= 'a' && c <= 'z')
			c = static_cast<char>(c - 'a' + 'A');
	return u;
}

bool names(std::string_view line, std::string_view name)
{
	if (line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos)
		return false;
	return upper(name).rfind(upper(line), 0) == 0;
}

int ends_with(void (*check)())
{
	try {
		check();
	} catch (const run_end &e) {
		return e.code;
	}
	return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	return enter_scratch();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	std::string_view s(reinterpret_cast<const char *>(data), size);
	std::size_t lf = s.find('\n');
	if (lf == std::string_view::npos)
		return 0;
	std::string_view list = s.substr(lf + 1);
	user_dat = {};
	store(user_dat.name, s.substr(0, std::min(lf, s.find('\0'))));
	store(user_dat.door_number, "7");
	put_file("LOCKDOOR.7", list);
	put_file("OPENDOOR.7", list);

	std::vector<std::string> lines = dos_lines(list);
	bool listed = false;
	for (std::size_t i = 0; i < lines.size() && i < 1000; i++)
		listed = listed || names(std::string_view(lines[i]).substr(0, 79), user_dat.name);

	must(ends_with(check_lock) == (listed ? 90 : 0));
	must(ends_with(check_open) == (listed ? 0 : 100));
	return 0;
}
