// Bytes split into words at line feeds -> the option state, or a refusal.
#include "fuzz.h"

#include "access/options.h"
#include "driver/report.h"

namespace {

bool flag(std::int16_t v)
{
	return v == 0 || v == 1;
}

// " w1 w2 ... " as the checks expect it.
bool list_form(const std::string &lim)
{
	// A single blank passes too, as front and back may be the same character.
	return !lim.empty() && lim.front() == ' ' && lim.back() == ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	// Three fixed words stand for program, format and path, so the input's words begin at argv[3],
	// where the options start.
	std::vector<std::string> words = {"norvane", "5", "out/"};
	std::string_view s(reinterpret_cast<const char *>(data), size);
	while (!s.empty() && words.size() < 4000) {
		std::size_t lf = s.find('\n');
		std::string_view w = s.substr(0, lf);
		words.emplace_back(w.substr(0, w.find('\0')));
		s = lf == std::string_view::npos ? std::string_view() : s.substr(lf + 1);
	}
	// Pointers are taken only once words is complete, because a growing vector would move its
	// strings.
	std::vector<char *> argv;
	for (std::string &w : words)
		argv.push_back(w.data());
	argv.push_back(nullptr);
	const int argc = static_cast<int>(words.size());

	// The option state is global and outlives one input, so each input starts from a reset.
	reset_options();
	int code = -1;
	try {
		get_options(argc, argv.data());
	} catch (const run_end &e) {
		code = e.code;
	}
	// A refusal must carry 255, and the half-set options it leaves are not checked.
	if (code != -1) {
		must(code == 255);
		return 0;
	}
	must(opts == (argc > 3 ? 1 : 0));
	must(timelim >= 0 && timelim <= 999);
	must(minsec >= 0 && minsec <= 9999);
	must(onesec == -1 || (onesec >= 1 && onesec <= 9999));
	must(flag(alias) && flag(conck) && flag(nodelck) && flag(twitck) && flag(openck));
	must(!conck || list_form(conflim));
	must(!nodelck || list_form(nodelim));
	// With its switch off, a list must still hold the default "ALL".
	must(conck || conflim == "ALL");
	must(nodelck || nodelim == "ALL");
	return 0;
}
