// A caller's name and a list file -> LOCK and OPEN, checked against the list rule.
#include "fuzz.h"

#include "access/lists.h"
#include "driver/report.h"
#include "records/line.h"
#include "records/user_dat.h"

namespace {

// Turns the outcome of a check into a number: the code carried by the run_end it throws, or 0 when
// it simply returns.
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
	// The name stops at the first NUL or the line feed, whichever comes first; without a NUL,
	// find() gives npos and min() picks lf.
	store(user_dat.name, s.substr(0, std::min(lf, s.find('\0'))));
	store(user_dat.door_number, "7");
	put_file("LOCKDOOR.7", list);
	put_file("OPENDOOR.7", list);

	// The model gets the name as the record holds it, so both sides compare the same text.
	const bool on = listed(list, user_dat.name);
	must(ends_with(check_lock) == (on ? 90 : 0));
	must(ends_with(check_open) == (on ? 0 : 100));
	return 0;
}
