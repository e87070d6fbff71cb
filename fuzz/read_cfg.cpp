// NORVANE.CFG bytes -> cfg_dat, checked against the line model.
#include "fuzz.h"

#include "platform/platform.h"
#include "records/cfg.h"

// The comparison walks the raw record by these widths, so they must add up to its size without
// padding: 3 * 80 = 240 bytes.
static_assert(total(cfg_widths) == sizeof(NV_CFG));

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string path = scratch() + "/NORVANE.CFG";
	std::string_view bytes(reinterpret_cast<const char *>(data), size);
	put_file(path, bytes);

	cfg_dat = {};
	text_in f;
	must(open_in(f, path));
	read_cfg(f);
	must(f.fd < 0);

	line_feed in{dos_lines(bytes)};
	std::string want;
	// Past the last line take() gives empty text, so missing lines must read as members full of
	// NULs.
	for (std::size_t w : cfg_widths)
		member(want, w, in.take());
	same_record(&cfg_dat, want, cfg_widths, "NORVANE.CFG");
	return 0;
}
