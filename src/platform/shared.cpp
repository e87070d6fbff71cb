// The parts of the platform layer that make no OS call of their own: DOS text rules,
// formatting into the drop file, the file search and the time text.
#include "platform/shared.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every LF of `dst` from `at` on as CR LF, in place.
void dos_from(std::string &dst, std::size_t at)
{
	auto lfs = static_cast<std::size_t>(std::count(dst.begin() + static_cast<std::ptrdiff_t>(at), dst.end(), '\n'));
	std::size_t from = dst.size();
	dst.resize(from + lfs);
	for (std::size_t to = dst.size(); to > from;) {
		char c = dst[--from];
		dst[--to] = c;
		if (c == '\n')
			dst[--to] = '\r';
	}
}

__attribute__((format(printf, 3, 0)))
void vappend(std::string &dst, bool text, const char *fmt, va_list ap)
{
	char small[1024];
	va_list aq;
	va_copy(aq, ap);
	int n = std::vsnprintf(small, sizeof small, fmt, aq);
	va_end(aq);
	if (n < 0)
		return;
	auto len = static_cast<std::size_t>(n);
	std::size_t at = dst.size();
	if (len < sizeof small) {
		dst.append(small, len);
	} else {
		// Formatted straight into the drop file's text: NORVANE.COM's heap
		// holds no second copy of a long write.
		dst.resize(at + len + 1);
		std::vsnprintf(&dst[at], len + 1, fmt, ap);
		dst.resize(at + len);
	}
	if (text)
		dos_from(dst, at);
}

bool dir_sep(char c)
{
#if defined(_WIN32) || defined(NORVANE_DOS)
	return c == '\\' || c == '/';
#else
	return c == '/';
#endif
}

int logh = -1;
bool out_of_handles;

} // namespace

int (*open_seam)(open_how how, const std::string &path, int &h) = sys_open;
held_count held_files;

int open_file(open_how how, const std::string &path)
{
	int h = -1;
	int err = open_seam(how, path, h);
	// With SHARE loaded, a file that another program holds open in
	// compatibility mode, as most older programs open their files, opens
	// in that mode only.
	if (err == dos_sharing && how == open_how::read)
		err = open_seam(open_how::read_compat, path, h);
	out_of_handles = err == dos_too_many;
	if (err != 0)
		return -1;
	held_files.peak = std::max(held_files.peak, ++held_files.now);
	return h;
}

bool close_file(int &h)
{
	if (h < 0)
		return true;
	bool ok = sys_close(h);
	h = -1;
	held_files.now--;
	return ok;
}

bool no_handle_left()
{
	bool was = out_of_handles;
	out_of_handles = false;
	return was;
}

bool open_in(text_in &f, const std::string &path)
{
	f.fd = open_file(open_how::read, path);
	f.pos = f.len = 0;
	f.eof = false;
	return f.fd >= 0;
}

void close_in(text_in &f)
{
	close_file(f.fd);
}

bool open_log(const std::string &path)
{
	logh = open_file(open_how::append, path);
	return logh >= 0;
}

bool log_append(const std::string &text)
{
	if (logh < 0)
		return true;
	std::string rec;
	rec.reserve(text.size() + 16);
	append_dos(rec, text.data(), text.size());
	return sys_log_write(logh, rec);
}

void close_log()
{
	close_file(logh);
}

void append_dos(std::string &dst, const char *p, std::size_t n)
{
	std::size_t at = dst.size();
	dst.append(p, n);
	dos_from(dst, at);
}

bool read_line(text_in &f, std::string &line)
{
	line.clear();
	f.cut_comma = false;
	bool got = false;	// a CR alone is no line
	bool cut = false;	// a NUL ends the text; the rest of the line is dropped
	for (;;) {
		if (f.pos == f.len && !fill_in(f))
			return got;
		const char *p = f.buf + f.pos, *end = f.buf + f.len;
		// LOCK and OPEN lists run to a thousand lines: scan with the library,
		// which stops at the NUL after the bytes read as at one inside them.
		const char *q = p + std::strcspn(p, "\n\r\x1a");
		if (q > p)
			got = true;
		if (!cut) {
			auto n = static_cast<std::size_t>(q - p);
			std::size_t room = line_keep - std::min(line.size(), line_keep);
			if (n > room && std::memchr(p + room, ',', n - room))
				f.cut_comma = true;
			line.append(p, std::min(n, room));
		}
		f.pos = static_cast<std::size_t>(q - f.buf);
		if (q == end)
			continue;
		f.pos++;
		switch (*q) {
		case '\n':
			return true;
		case '\r':	// CR LF, the usual line end, in one step
			if (q + 1 < end && q[1] == '\n') {
				f.pos++;
				return true;
			}
			break;
		case 26:
			f.eof = true;
			f.pos = f.len;
			return got;
		case '\0':
			got = cut = true;
			break;
		}
	}
}

void out_printf(out_file &f, const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vappend(f.data, f.text, fmt, ap);
	va_end(ap);
}

void out_write(out_file &f, const void *bytes, std::size_t n)
{
	if (f.text)
		append_dos(f.data, static_cast<const char *>(bytes), n);
	else
		f.data.append(static_cast<const char *>(bytes), n);
}

std::string find_on_path(const std::string &given, const char *path_text)
{
	// A name that holds a path of its own is never searched for.
	if (given.empty() || given.find_first_of("/\\:") != std::string::npos)
		return "";
	// DOS takes blanks in a name for padding, so door number "7 " finds
	// LOCKDOOR.7 there; here too, or a LOCK list would be passed over.
	std::string name;
	for (char c : given)
		if (c != ' ')
			name += c;
	if (name.empty())
		return "";
	std::string hit = dos_name(name);
	if (is_file(hit))
		return hit;
	for (const char *p = path_text ? path_text : ""; *p;) {
		const char *sep = std::strchr(p, path_sep);
		std::size_t n = sep ? static_cast<std::size_t>(sep - p) : std::strlen(p);
		if (n > 0) {
			std::string dir(p, n);
			if (!dir_sep(dir.back()))
#ifdef NORVANE_DOS
				dir += '\\';
#else
				dir += '/';
#endif
			hit = dos_name(dir + name);
			if (is_file(hit))
				return hit;
		}
		p += n;
		if (*p)
			p++;
	}
	return "";
}

void con_printf(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	std::vprintf(fmt, ap);
	va_end(ap);
}

void con_write(const std::string &text)
{
	std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string time_text(std::int64_t t)
{
	static const char days[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
	static const char months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
					 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	std::tm tm = local_tm(t);
	char buf[64];
	// A clock the C library cannot convert leaves -1 in every field (Windows):
	// the names are then wrong, but never read from outside their tables.
	std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %4d\n", days[static_cast<unsigned>(tm.tm_wday) % 7],
		      months[static_cast<unsigned>(tm.tm_mon) % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
		      tm.tm_year + 1900);
	return buf;
}

namespace {

wall_clock clock_of(const std::tm &tm)
{
	return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

wall_clock local_clock(std::int64_t t)
{
	return clock_of(local_tm(t));
}

wall_clock utc_clock(std::int64_t t)
{
	return clock_of(utc_tm(t));
}

const char *env_path()
{
	return std::getenv("PATH");
}

const char *env_dropcase()
{
	return std::getenv("NORVANE_DROPCASE");
}

const char *env_input()
{
	return std::getenv("NORVANE_INPUT");
}

const char *env_door()
{
	return std::getenv("NORVANE_DOOR");
}

const char *env_log()
{
	return std::getenv("NORVANE_LOG");
}

const char *env_comm()
{
	return std::getenv("NORVANE_COMM");
}

const char *env_encoding()
{
	return std::getenv("NORVANE_ENCODING");
}

const char *env_bbsid()
{
	return std::getenv("NORVANE_BBSID");
}

const char *env_lang()
{
	return std::getenv("LANG");
}

bool ends_in_sep(const std::string &path)
{
#if defined(_WIN32) || defined(NORVANE_DOS)
	if (!path.empty() && path.back() == ':')
		return true;
#endif
	return !path.empty() && dir_sep(path.back());
}
