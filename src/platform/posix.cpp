// POSIX side of the platform layer.
#include "platform/shared.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

bool fill_in(text_in &f)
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

namespace {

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

// A FIFO with no reader fails the open with ENXIO instead of waiting for
// one; once open, writes wait as usual, so a slow reader loses nothing.
int open_nonblock(const char *path, int flags, mode_t mode)
{
	int fd = open(path, flags | O_NONBLOCK, mode);
	if (fd >= 0)
		fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	return fd;
}

} // namespace

// There is no compatibility mode here, nor any limit DOS's FILES= would lift.
int sys_open(open_how how, const std::string &path, int &h)
{
	struct stat st;
	switch (how) {
	case open_how::read:
	case open_how::read_compat:
		// Non-blocking, so a FIFO's open returns at once and is then refused.
		h = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		if (h >= 0 && (fstat(h, &st) != 0 || !S_ISREG(st.st_mode))) {
			close(h);
			h = -1;
			return dos_denied;
		}
		break;
	case open_how::create:
		h = open_nonblock(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
		break;
	case open_how::append:
		h = open_nonblock(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
		break;
	}
	if (h >= 0)
		return 0;
	return errno == ENOENT ? dos_no_file : dos_denied;
}

bool sys_close(int h)
{
	return close(h) == 0;
}

bool create_out(out_file &f, const std::string &path, bool text)
{
	f.text = text;
	f.data.clear();
	f.fd = open_file(open_how::create, path);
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

bool close_out(out_file &f)
{
	if (f.fd < 0)
		return false;
	bool ok = write_all(f.fd, f.data.data(), f.data.size());
	return close_file(f.fd) && ok;
}

void discard_out(out_file &f, const std::string &path)
{
	close_file(f.fd);
	if (f.regular)
		unlink(path.c_str());
}

ssize_t (*log_write_seam)(int fd, const void *p, std::size_t n) = write;

// One append write puts the record at the log's end whole, whatever other
// nodes append at the same moment. Should a full disk or a size limit take
// only part of it, that part is cut off again: the nodes take turns through
// a lock on one byte far past any real log's end, as on Windows, so no other
// node appends between the write and the cut, and the cut is made only while
// the part is still the last thing in the file.
bool sys_log_write(int h, const std::string &rec)
{
	struct flock turn {};
	turn.l_type = F_WRLCK;
	turn.l_whence = SEEK_SET;
	// The build asks for 64-bit offsets (_FILE_OFFSET_BITS=64) on 32-bit
	// Linux as well: without them no log grows past 2 GB, and no byte lies here.
	static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with -D_FILE_OFFSET_BITS=64");
	turn.l_start = static_cast<off_t>(std::int64_t{0x7fffffff} << 32);
	turn.l_len = 1;
	int got;
	do
		got = fcntl(h, F_SETLKW, &turn);
	while (got < 0 && errno == EINTR);
	ssize_t w;
	do
		w = log_write_seam(h, rec.data(), rec.size());
	while (w < 0 && errno == EINTR);
	bool ok = w == static_cast<ssize_t>(rec.size());
	if (w > 0 && !ok) {
		// The write left the handle at the part's end.
		off_t end = lseek(h, 0, SEEK_CUR);
		struct stat st;
		if (end >= w && fstat(h, &st) == 0 && st.st_size == end)
			static_cast<void>(ftruncate(h, end - w) == 0);
	}
	if (got == 0) {
		turn.l_type = F_UNLCK;
		fcntl(h, F_SETLK, &turn);
	}
	return ok;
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

bool is_file(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_dir(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

void clear_screen()
{
	// A redirected console is a file or a pipe: escapes there are noise.
	if (isatty(STDOUT_FILENO))
		std::fputs("\033[2J\033[H", stdout);
}

// A 32-bit time_t ends in 2038: 32-bit targets build with _TIME_BITS=64.
static_assert(sizeof(std::time_t) >= 8, "the clock needs a 64-bit time_t");

std::int64_t clock_now()
{
	return std::time(nullptr);
}

std::tm local_tm(std::int64_t t)
{
	std::time_t tt = t;
	std::tm tm{};
	localtime_r(&tt, &tm);
	return tm;
}

std::tm utc_tm(std::int64_t t)
{
	std::time_t tt = t;
	std::tm tm{};
	gmtime_r(&tt, &tm);
	return tm;
}

int command_line_cut()
{
	return 0;
}

void exit_process(int code)
{
	std::fflush(stdout);
	_exit(code);
}
