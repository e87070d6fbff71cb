// Shared by the fuzz targets: a scratch directory, the BBS's line rules as a
// model to check the readers against, and the check that aborts on a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// A broken property aborts, so libFuzzer keeps the input as a crash.
#define must(cond)                                                                             \
	do {                                                                                   \
		if (!(cond)) {                                                                 \
			std::fprintf(stderr, "property broken: %s (%s:%d)\n", #cond, __FILE__, \
				     __LINE__);                                                \
			std::abort();                                                          \
		}                                                                              \
	} while (0)

// A directory of this process's own, made on first use and removed at exit.
inline char scratch_dir[] = "/tmp/norvane-fuzz-XXXXXX";

inline const std::string &scratch()
{
	static const std::string dir = [] {
		if (!mkdtemp(scratch_dir))
			std::abort();
		std::atexit([] {
			std::error_code ec;
			std::filesystem::remove_all(scratch_dir, ec);
		});
		return std::string(scratch_dir);
	}();
	return dir;
}

// For the targets that run in the scratch directory, with no PATH to search.
inline int enter_scratch()
{
	if (chdir(scratch().c_str()) != 0)
		std::abort();
	setenv("PATH", "", 1);
	return 0;
}

inline void put_file(const std::string &path, std::string_view bytes)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	if (fd < 0)
		std::abort();
	for (std::size_t done = 0; done < bytes.size();) {
		ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
		if (w <= 0)
			std::abort();
		done += static_cast<std::size_t>(w);
	}
	close(fd);
}

// The lines a BBS text file holds: Ctrl-Z ends the file, CR is dropped, LF
// ends a line, a NUL cuts the rest of its line; a last piece without LF is a
// line when it holds anything but CRs.
inline std::vector<std::string> dos_lines(std::string_view bytes)
{
	bytes = bytes.substr(0, bytes.find('\x1a'));
	std::vector<std::string> lines;
	while (!bytes.empty()) {
		std::size_t lf = bytes.find('\n');
		std::string_view piece = bytes.substr(0, lf);
		bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
		if (lf == std::string_view::npos && piece.find_first_not_of('\r') == std::string_view::npos)
			break;
		std::string line;
		for (char c : piece) {
			if (c == '\0')
				break;
			if (c != '\r')
				line += c;
		}
		lines.push_back(line);
	}
	return lines;
}

// The number a text starts with, held to lo..hi: strtoll stops at its own
// bounds, so a number of any length ends up at the nearer one.
inline long long clamped(const std::string &s, long long lo, long long hi)
{
	long long v = std::strtoll(s.c_str(), nullptr, 10);
	return v < lo ? lo : v > hi ? hi : v;
}

inline std::string upper(std::string_view s)
{
	std::string u(s);
	for (char &c : u)
		if (c >= 'a' && c <= 'z')
			c = static_cast<char>(c - 'a' + 'A');
	return u;
}

// The list rule: of the first 1000 physical lines, each cut to 79
// characters, a line that is not blank names every caller whose name begins
// with it, in any case.
inline bool listed(std::string_view list, std::string_view name)
{
	std::vector<std::string> lines = dos_lines(list);
	for (std::size_t i = 0; i < lines.size() && i < 1000; i++) {
		std::string_view line = std::string_view(lines[i]).substr(0, 79);
		if (line.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos &&
		    upper(name).rfind(upper(line), 0) == 0)
			return true;
	}
	return false;
}

// Reads the model's lines one by one; past the end every line is empty.
struct line_feed {
	std::vector<std::string> lines;
	std::size_t next = 0;
	bool more() const { return next < lines.size(); }
	std::string take() { return more() ? lines[next++] : std::string(); }
};

// The bytes a record member of width `w` must hold for `text`.
inline void member(std::string &rec, std::size_t w, std::string_view text)
{
	std::string m(text.substr(0, w - 1));
	m.resize(w, '\0');
	rec += m;
}

// The member widths of the three records, in line order.
inline constexpr std::size_t cfg_widths[] = {80, 80, 80};
inline constexpr std::size_t dsys_widths[] = {
	16, 16, 2,  4,  16, 16, 16, 16, 16, 80, 80, 16, 16, 16, 5,  16, 16, 16,
	16, 16, 16, 2,  255, 4, 16, 6,  16, 16, 16, 16, 16, 16, 80, 80, 80, 80,
	16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 80, 16, 16,
};
inline constexpr std::size_t udat_widths[] = {80, 5, 5, 2, 5, 15, 15, 5, 5, 5, 5, 16, 5, 4, 80, 1, 16, 16};
static_assert(std::size(cfg_widths) == 3 && std::size(dsys_widths) == 52 && std::size(udat_widths) == 18);

template <std::size_t N>
constexpr std::size_t total(const std::size_t (&widths)[N])
{
	std::size_t n = 0;
	for (std::size_t w : widths)
		n += w;
	return n;
}

// Every member but a one-byte flag ends in a NUL within its width.
template <std::size_t N>
void terminated(const void *rec, const std::size_t (&widths)[N])
{
	const char *p = static_cast<const char *>(rec);
	for (std::size_t w : widths) {
		must(w == 1 || std::memchr(p, '\0', w));
		p += w;
	}
}

// Compares a record with its model member by member, naming the first that differs.
template <std::size_t N>
void same_record(const void *got, const std::string &want, const std::size_t (&widths)[N], const char *what)
{
	terminated(got, widths);
	const char *p = static_cast<const char *>(got);
	std::size_t off = 0;
	for (std::size_t i = 0; i < N; off += widths[i], i++) {
		if (std::memcmp(p + off, want.data() + off, widths[i]) != 0) {
			std::fprintf(stderr, "%s line %zu differs from the model\n", what, i + 1);
			std::abort();
		}
	}
	must(off == want.size());
}
