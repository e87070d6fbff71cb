// DOOR.SYS bytes -> door_sys, compt, baudflag and minsleft, checked against
// the line model with its rule for the rest of a long conference list.
#include "fuzz.h"

#include "platform/platform.h"
#include "records/door_sys.h"
#include "records/line.h"

static_assert(total(dsys_widths) == sizeof(DSYS_REC));

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string path = scratch() + "/DOOR.SYS";
	std::string_view bytes(reinterpret_cast<const char *>(data), size);
	put_file(path, bytes);

	door_sys = {};
	std::memset(compt, 0x55, sizeof compt);
	baudflag = minsleft = -1;
	text_in f;
	must(open_in(f, path));
	read_dsys(f);
	must(f.fd < 0);

	line_feed in{dos_lines(bytes)};
	std::string want, port, rate, mins;
	for (std::size_t i = 0; i < std::size(dsys_widths); i++) {
		std::string line = in.take();
		// Lines with commas after line 23 are the rest of its list.
		while (i == 23 && line.find(',') != std::string::npos)
			line = in.take();
		member(want, dsys_widths[i], line);
		if (i == 0)
			port = line.substr(0, 4);
		if (i == 1)
			rate = line.substr(0, 15);
		if (i == 18)
			mins = line.substr(0, 15);
	}
	same_record(&door_sys, want, dsys_widths, "DOOR.SYS");

	must(compt[4] == '\0' && compt == port);
	std::int16_t code = 5;
	switch (clamped(rate, INT32_MIN, INT32_MAX)) {
	case 300: code = 1; break;
	case 1200: code = 2; break;
	case 2400: code = 0; break;
	case 9600: code = 3; break;
	case 19200: code = 4; break;
	}
	must(baudflag == code);
	must(minsleft == clamped(mins, INT16_MIN, INT16_MAX));
	return 0;
}
