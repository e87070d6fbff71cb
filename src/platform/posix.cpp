// POSIX side of the platform layer.
#include "platform/platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fill(text_in &f)
{
	if (f.eof)
		return false;
	ssize_t n;
	do
		n = read(f.fd, f.buf, sizeof f.buf - 1);
	while (n < 0 && errno == EINTR);
	if (n <= 0) {
		// A read error counts as the end of the file.
		f.eof = true;
		return false;
	}
	f.pos = 0;
	f.len = static_cast<std::size_t>(n);
	f.buf[f.len] = '\0';
	return true;
}

bool write_all(int fd, const char *p, std::size_t n)
{
	while (n > 0) {
		ssize_t w = write(fd, p, n);
		if (w < 0 && errno == EINTR)
			continue;
		if (w <= 0)
			return false;
		p += w;
		n -= static_cast<std::size_t>(w);
	}
	return true;
}

void append_dos(std::string &dst, const char *p, std::size_t n)
{
	for (const char *end = p + n; p < end;) {
		const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
		if (!lf) {
			dst.append(p, static_cast<std::size_t>(end - p));
			break;
		}
		dst.append(p, static_cast<std::size_t>(lf - p));
		dst += "\r\n";
		p = lf + 1;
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
	std::string big;
	const char *s = small;
	if (static_cast<std::size_t>(n) >= sizeof small) {
		big.resize(static_cast<std::size_t>(n) + 1);
		std::vsnprintf(big.data(), big.size(), fmt, ap);
		s = big.data();
	}
	if (text)
		append_dos(dst, s, static_cast<std::size_t>(n));
	else
		dst.append(s, static_cast<std::size_t>(n));
}

int logfd = -1;

} // namespace

bool open_in(text_in &f, const std::string &path)
{
	f.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	f.pos = f.len = 0;
	f.eof = false;
	struct stat st;
	if (f.fd >= 0 && fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
		close(f.fd);
		f.fd = -1;
	}
	return f.fd >= 0;
}

bool read_line(text_in &f, std::string &line)
{
	line.clear();
	bool got = false;	// a CR alone is no line
	bool cut = false;	// a NUL ends the text; the rest of the line is dropped
	for (;;) {
		if (f.pos == f.len && !fill(f))
			return got;
		const char *p = f.buf + f.pos, *end = f.buf + f.len;
		// LOCK and OPEN lists run to a thousand lines: scan with the library,
		// which stops at the NUL after the bytes read as at one inside them.
		const char *q = p + std::strcspn(p, "\n\r\x1a");
		if (q > p)
			got = true;
		if (!cut)
			line.append(p, static_cast<std::size_t>(q - p));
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

void close_in(text_in &f)
{
	if (f.fd >= 0)
		close(f.fd);
	f.fd = -1;
}

bool create_out(out_file &f, const std::string &path, bool text)
{
	f.text = text;
	f.data.clear();
	f.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (f.fd < 0)
		return false;
	struct stat st;
	f.regular = fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode);
	// The drop file carries the caller's password. A file that already has
	// the mode is left alone: the change costs a journal write per door open.
	if (f.regular && (st.st_mode & 07777) != 0600)
		fchmod(f.fd, 0600);
	return true;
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

bool close_out(out_file &f)
{
	if (f.fd < 0)
		return false;
	bool ok = write_all(f.fd, f.data.data(), f.data.size());
	if (close(f.fd) != 0)
		ok = false;
	f.fd = -1;
	return ok;
}

void discard_out(out_file &f, const std::string &path)
{
	if (f.fd >= 0)
		close(f.fd);
	f.fd = -1;
	if (f.regular)
		unlink(path.c_str());
}

bool open_log(const std::string &path)
{
	logfd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
	return logfd >= 0;
}

void log_append(const std::string &text)
{
	if (logfd < 0)
		return;
	std::string rec;
	rec.reserve(text.size() + 16);
	append_dos(rec, text.data(), text.size());
	write_all(logfd, rec.data(), rec.size());
}

void close_log()
{
	if (logfd >= 0)
		close(logfd);
	logfd = -1;
}

bool file_exists(const std::string &name)
{
	return access(name.c_str(), F_OK) == 0;
}

std::string dos_name(const std::string &path)
{
	if (access(path.c_str(), F_OK) == 0)
		return path;
	std::size_t slash = path.rfind('/');
	std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
	const char *base = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
	DIR *d = opendir(dir.c_str());
	if (!d)
		return path;
	std::string best;
	while (dirent *e = readdir(d)) {
		if (strcasecmp(e->d_name, base) == 0 && (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0))
			best = e->d_name;
	}
	closedir(d);
	if (best.empty())
		return path;
	return slash == std::string::npos ? best : path.substr(0, slash + 1) + best;
}

namespace {

// The search wants files; a directory of the same name does not hide one.
bool is_file(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

std::string find_on_path(const std::string &name, const char *path_text)
{
	// A name that holds a path of its own is never searched for.
	if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
		return "";
	std::string hit = dos_name(name);
	if (is_file(hit))
		return hit;
	for (const char *p = path_text ? path_text : ""; *p;) {
		const char *sep = std::strchr(p, ':');
		std::size_t n = sep ? static_cast<std::size_t>(sep - p) : std::strlen(p);
		if (n > 0) {
			std::string dir(p, n);
			if (dir.back() != '/')
				dir += '/';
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

bool same_file(const std::string &a, const std::string &b)
{
	struct stat sa, sb;
	return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
	       sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void guard_std_streams()
{
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
			open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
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

void clear_screen()
{
	// A redirected console is a file or a pipe: escapes there are noise.
	if (isatty(STDOUT_FILENO))
		std::fputs("\033[2J\033[H", stdout);
}

std::int32_t clock_now()
{
	return static_cast<std::int32_t>(std::time(nullptr));
}

std::string time_text(std::int32_t t)
{
	static const char days[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
	static const char months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
					 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	std::time_t tt = t;
	std::tm tm{};
	localtime_r(&tt, &tm);
	char buf[64];
	std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %4d\n", days[tm.tm_wday % 7],
		      months[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
	return buf;
}

const char *env_path()
{
	return std::getenv("PATH");
}
