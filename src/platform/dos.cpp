// DOS side of the platform layer: INT 21h handles for the files, the log and
// the console's device test, the BIOS for the screen clear, function 60h
// (TRUENAME) for the same-file test. Names are 8.3 and DOS's own lookup
// ignores case; there are no file modes.
#include "platform/shared.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct regs {
	std::uint32_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
};

// INT 21h, DS = ES = the program's one segment; false when DOS reports an
// error (carry set), its code then in ax.
bool dos(regs &r)
{
	bool carry;
	asm volatile("int $0x21"
		     : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), "=@ccc"(carry)
		     :
		     : "memory");
	r.ax &= 0xffff;
	r.bx &= 0xffff;
	r.cx &= 0xffff;
	r.dx &= 0xffff;
	return !carry;
}

std::uint32_t near(const void *p)
{
	return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

constexpr std::uint32_t deny_none = 0x40;	// other nodes may open the file as well
constexpr std::uint32_t no_file = 2;		// the error of an open whose file does not exist

int open_handle(const std::string &path, std::uint32_t access)
{
	regs r;
	r.ax = 0x3d00 | access | deny_none;
	r.dx = near(path.c_str());
	return dos(r) ? static_cast<int>(r.ax) : -static_cast<int>(r.ax) - 1;
}

void close_handle(int h)
{
	regs r;
	r.ax = 0x3e00;
	r.bx = static_cast<std::uint32_t>(h);
	dos(r);
}

// IOCTL 4400h: bit 7 of the device word marks a device (CON, NUL, PRN, ...).
bool is_device(int h, std::uint32_t *word = nullptr)
{
	regs r;
	r.ax = 0x4400;
	r.bx = static_cast<std::uint32_t>(h);
	if (!dos(r))
		return false;
	if (word)
		*word = r.dx;
	return (r.dx & 0x80) != 0;
}

// One write of at most 65,535 bytes; a full disk writes fewer than asked.
bool write_all(int h, const char *p, std::size_t n)
{
	while (n > 0) {
		std::size_t chunk = n > 0xfff0 ? 0xfff0 : n;
		regs r;
		r.ax = 0x4000;
		r.bx = static_cast<std::uint32_t>(h);
		r.cx = static_cast<std::uint32_t>(chunk);
		r.dx = near(p);
		if (!dos(r) || r.ax != chunk)
			return false;
		p += chunk;
		n -= chunk;
	}
	return true;
}

bool attributes(const std::string &path, std::uint32_t &attr)
{
	regs r;
	r.ax = 0x4300;
	r.dx = near(path.c_str());
	if (!dos(r))
		return false;
	attr = r.cx;
	return true;
}

// Function 60h: the one canonical form of a name, drive and full path.
bool truename(const std::string &path, char (&out)[128])
{
	regs r;
	r.ax = 0x6000;
	r.si = near(path.c_str());
	r.di = near(out);
	return dos(r);
}

int logh = -1;

} // namespace

bool fill_in(text_in &f)
{
	if (f.eof)
		return false;
	regs r;
	r.ax = 0x3f00;
	r.bx = static_cast<std::uint32_t>(f.fd);
	r.cx = sizeof f.buf - 1;
	r.dx = near(f.buf);
	if (!dos(r) || r.ax == 0) {
		// A read error counts as the end of the file.
		f.eof = true;
		return false;
	}
	f.pos = 0;
	f.len = r.ax;
	f.buf[f.len] = '\0';
	return true;
}

bool open_in(text_in &f, const std::string &path)
{
	f.fd = open_handle(path, 0);
	f.pos = f.len = 0;
	f.eof = false;
	// A device would be read from the keyboard, the port or nothing: no input file.
	if (f.fd >= 0 && is_device(f.fd)) {
		close_handle(f.fd);
		f.fd = -1;
	}
	if (f.fd < 0)
		f.fd = -1;
	return f.fd >= 0;
}

void close_in(text_in &f)
{
	if (f.fd >= 0)
		close_handle(f.fd);
	f.fd = -1;
}

// No 0600 here: DOS knows no owner and no file modes.
bool create_out(out_file &f, const std::string &path, bool text)
{
	f.text = text;
	f.data.clear();
	regs r;
	r.ax = 0x3c00;
	r.cx = 0;	// normal attributes
	r.dx = near(path.c_str());
	if (!dos(r)) {
		f.fd = -1;
		return false;
	}
	f.fd = static_cast<int>(r.ax);
	// NUL, CON and the like are devices: they are written, never deleted.
	f.regular = !is_device(f.fd);
	return true;
}

bool close_out(out_file &f)
{
	if (f.fd < 0)
		return false;
	bool ok = write_all(f.fd, f.data.data(), f.data.size());
	regs r;
	r.ax = 0x3e00;
	r.bx = static_cast<std::uint32_t>(f.fd);
	if (!dos(r))
		ok = false;
	f.fd = -1;
	return ok;
}

void discard_out(out_file &f, const std::string &path)
{
	if (f.fd >= 0)
		close_handle(f.fd);
	f.fd = -1;
	if (f.regular) {
		regs r;
		r.ax = 0x4100;
		r.dx = near(path.c_str());
		dos(r);
	}
}

// "at": the log is opened for writing, and created only when it does not
// exist; a read-only log is not opened at all.
bool open_log(const std::string &path)
{
	logh = open_handle(path, 1);
	if (logh == -static_cast<int>(no_file) - 1) {
		regs r;
		r.ax = 0x3c00;
		r.cx = 0;
		r.dx = near(path.c_str());
		logh = dos(r) ? static_cast<int>(r.ax) : -1;
	}
	if (logh < 0)
		logh = -1;
	return logh >= 0;
}

// Each record goes to what is then the end of the file, in one write, so
// nodes that share the log on a network drive add whole records.
void log_append(const std::string &text)
{
	if (logh < 0)
		return;
	std::string rec;
	rec.reserve(text.size() + 16);
	append_dos(rec, text.data(), text.size());
	regs r;
	r.ax = 0x4202;
	r.bx = static_cast<std::uint32_t>(logh);
	dos(r);
	write_all(logh, rec.data(), rec.size());
}

void close_log()
{
	if (logh >= 0)
		close_handle(logh);
	logh = -1;
}

bool file_exists(const std::string &name)
{
	std::uint32_t attr;
	return attributes(name, attr);
}

bool is_file(const std::string &path)
{
	std::uint32_t attr;
	return attributes(path, attr) && !(attr & 0x10);
}

bool is_dir(const std::string &path)
{
	std::uint32_t attr;
	return attributes(path, attr) && (attr & 0x10);
}

// DOS's own lookup ignores case: the name as given finds the file.
std::string dos_name(const std::string &path)
{
	return path;
}

bool same_file(const std::string &a, const std::string &b)
{
	char ta[128], tb[128];
	return file_exists(a) && file_exists(b) && truename(a, ta) && truename(b, tb) && std::strcmp(ta, tb) == 0;
}

// DOS gives every program its five standard handles.
void guard_std_streams()
{
}

void clear_screen()
{
	// Redirected output is a file or another device: nothing to clear.
	std::uint32_t word = 0;
	if (!is_device(1, &word) || !(word & 0x02))
		return;
	std::fflush(stdout);
	std::uint32_t ax = 0x0f00, bx = 0;
	asm volatile("int $0x10" : "+a"(ax), "+b"(bx) : : "cc");
	std::uint32_t cols = (ax >> 8) & 0xff, page = bx & 0xff00;
	if (cols == 0)
		cols = 80;
	// Some BIOSes lose BP in function 06h.
	asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
		     :
		     : "a"(0x0600u), "b"(0x0700u), "c"(0u), "d"(0x1800u | (cols - 1))
		     : "memory", "cc");
	asm volatile("int $0x10" : : "a"(0x0200u), "b"(page), "d"(0u) : "cc");
}

// The clock's seconds count DOS's local time as if it were UTC (dosrt.c).
std::tm local_tm(std::int32_t t)
{
	static const unsigned char mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	std::tm tm{};
	auto s = static_cast<std::uint32_t>(t < 0 ? 0 : t);
	std::uint32_t days = s / 86400, secs = s % 86400;
	tm.tm_hour = static_cast<int>(secs / 3600);
	tm.tm_min = static_cast<int>(secs / 60 % 60);
	tm.tm_sec = static_cast<int>(secs % 60);
	tm.tm_wday = static_cast<int>((days + 4) % 7);
	auto leap_year = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
	int year = 1970;
	for (std::uint32_t n; days >= (n = leap_year(year) ? 366 : 365); year++)
		days -= n;
	bool leap = leap_year(year);
	tm.tm_yday = static_cast<int>(days);
	int mon = 0;
	for (; mon < 11; mon++) {
		std::uint32_t n = mdays[mon] + (mon == 1 && leap ? 1 : 0);
		if (days < n)
			break;
		days -= n;
	}
	tm.tm_mon = mon;
	tm.tm_mday = static_cast<int>(days) + 1;
	tm.tm_year = year - 1900;
	return tm;
}

// The runtime's exit flushes the console and ends through INT 21h 4Ch.
void exit_process(int code)
{
	std::exit(code);
}
