// DOS side of the platform layer: INT 21h handles for the files, the log and
// the console's device test, the BIOS for the screen clear, function 60h
// (TRUENAME) for the same-file test. Names are 8.3 and DOS's own lookup
// ignores case; there are no file modes.
#include "platform/dos/answers.h"
#include "platform/shared.h"

#include "platform/dos/calendar.h"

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

// Function 40h once; answers.cpp makes the calls.
std::int32_t write_once(int h, const char *p, std::size_t n)
{
	regs r;
	r.ax = 0x4000;
	r.bx = static_cast<std::uint32_t>(h);
	r.cx = static_cast<std::uint32_t>(n);
	r.dx = near(p);
	if (!dos(r))
		return -1;
	return static_cast<std::int32_t>(r.ax);
}

// What of `n` bytes reached the file; a full disk writes fewer than asked,
// and 0 bytes end the file at the handle.
std::size_t write_some(int h, const char *p, std::size_t n)
{
	return write_through(write_once, h, p, n);
}

bool write_all(int h, const char *p, std::size_t n)
{
	return write_some(h, p, n) == n;
}

// Function 42h: the handle moved to `to` from the start (AL = 0) or the end
// (AL = 2); the new position, or -1.
std::int32_t seek(int h, std::uint32_t how, std::int32_t to)
{
	regs r;
	r.ax = 0x4200 | how;
	r.bx = static_cast<std::uint32_t>(h);
	r.cx = static_cast<std::uint32_t>(to) >> 16;
	r.dx = static_cast<std::uint32_t>(to) & 0xffff;
	if (!dos(r))
		return -1;
	return static_cast<std::int32_t>(r.dx << 16 | r.ax);
}

// Function 59h: why the last call failed, as DOS tells it since 3.0. It
// loses CL, DX, SI, DI, BP, DS and ES, which are kept here.
std::uint32_t extended_error()
{
	std::uint32_t ax = 0x5900, bx = 0;
	asm volatile("pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\tint $0x21\n\tpopw %%es\n\tpopw %%ds\n\tpopl %%ebp"
		     : "+a"(ax), "+b"(bx)
		     :
		     : "ecx", "edx", "esi", "edi", "memory", "cc");
	return ax & 0xffff;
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

// Function 3Dh opens, 3Ch creates or empties; DOS's error code comes back in AX.
int sys_open(open_how how, const std::string &path, int &h)
{
	regs r;
	switch (how) {
	case open_how::read:
		r.ax = 0x3d00 | deny_none;
		break;
	case open_how::read_compat:
		r.ax = 0x3d00;	// mode 00h: no sharing bits
		break;
	case open_how::create:
		r.ax = 0x3c00;	// CX = 0: normal attributes
		break;
	case open_how::append:
		r.ax = 0x3d01 | deny_none;
		break;
	}
	r.dx = near(path.c_str());
	bool ok = dos(r);
	// "at": the log is created only when it does not exist; a read-only
	// log is not opened at all.
	if (!ok && how == open_how::append && r.ax == dos_no_file) {
		r = {};
		r.ax = 0x3c00;
		r.dx = near(path.c_str());
		ok = dos(r);
	}
	if (!ok && how == open_how::read)
		return open_refusal(r.ax, extended_error);
	if (!ok)
		return static_cast<int>(r.ax);
	h = static_cast<int>(r.ax);
	// A device would be read from the keyboard, the port or nothing: no input file.
	if ((how == open_how::read || how == open_how::read_compat) && is_device(h)) {
		sys_close(h);
		return dos_denied;
	}
	return 0;
}

bool sys_close(int h)
{
	regs r;
	r.ax = 0x3e00;
	r.bx = static_cast<std::uint32_t>(h);
	return dos(r);
}

// No 0600 here: DOS knows no owner and no file modes.
bool create_out(out_file &f, const std::string &path, bool text)
{
	f.text = text;
	f.data.clear();
	f.fd = open_file(open_how::create, path);
	// NUL, CON and the like are devices: they are written, never deleted.
	f.regular = f.fd >= 0 && !is_device(f.fd);
	return f.fd >= 0;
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
	if (f.regular) {
		regs r;
		r.ax = 0x4100;
		r.dx = near(path.c_str());
		dos(r);
	}
}

// answers.cpp decides what of a short write is cut off again.
bool sys_log_write(int h, const std::string &rec)
{
	static constexpr log_calls calls = {seek, write_some};
	return append_record(calls, h, rec.data(), rec.size());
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

// The date (2Ah) and the time (2Ch) as answers.cpp reads them.
std::int64_t clock_now()
{
	dos_reply date, time;
	read_clock(
		[](std::uint32_t ax) {
			regs r{};
			r.ax = ax;
			dos(r);
			return dos_reply{r.cx, r.dx};
		},
		date, time);
	return dos_seconds(date.cx, date.dx >> 8, date.dx & 0xff, time.cx >> 8, time.cx & 0xff, time.dx >> 8);
}

std::tm local_tm(std::int64_t t)
{
	return dos_tm(t);
}

// DOS's clock is local time: TZ's standard offset, where it gives one, turns
// it into UTC. Summer time is not taken, so a summer logoff time comes an
// hour late, never early.
std::tm utc_tm(std::int64_t t)
{
	std::int32_t west = 0;
	tz_west(std::getenv("TZ"), west);
	return dos_tm(t + west);
}

// dosrt.c decides it as it splits the command tail, before main.
extern "C" int dos_line_cut;

int command_line_cut()
{
	return dos_line_cut;
}

// The runtime's exit flushes the console and ends through INT 21h 4Ch.
void exit_process(int code)
{
	std::exit(code);
}
