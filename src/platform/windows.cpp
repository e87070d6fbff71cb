// Windows side of the platform layer: the C runtime's low-level files in
// binary mode (the DOS text rules are our own), Win32 for the log and the console.
#include "platform/shared.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

// The console gets the same bytes as on other systems: LF stays LF.
[[maybe_unused]] const int binary_stdout = _setmode(_fileno(stdout), _O_BINARY);

bool write_all(int fd, const char *p, std::size_t n)
{
	while (n > 0) {
		unsigned chunk = n > 0x40000000 ? 0x40000000u : static_cast<unsigned>(n);
		int w = _write(fd, p, chunk);
		if (w <= 0)
			return false;
		p += w;
		n -= static_cast<std::size_t>(w);
	}
	return true;
}

bool file_id(const std::string &path, BY_HANDLE_FILE_INFORMATION &info)
{
	HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
			       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (h == INVALID_HANDLE_VALUE)
		return false;
	bool ok = GetFileInformationByHandle(h, &info) != 0;
	CloseHandle(h);
	return ok;
}

} // namespace

bool fill_in(text_in &f)
{
	if (f.eof)
		return false;
	int n = _read(f.fd, f.buf, sizeof f.buf - 1);
	if (n <= 0) {
		// A read error counts as the end of the file.
		f.eof = true;
		return false;
	}
	f.pos = 0;
	f.len = static_cast<std::size_t>(n);
	f.buf[f.len] = '\0';	// a line scan may stop at the end of what was read
	return true;
}

// The log is opened by CreateFileA, which shares it with every other node,
// and is then held as a C runtime descriptor like every other file here.
// There is no compatibility mode here, nor any limit DOS's FILES= would lift.
int sys_open(open_how how, const std::string &path, int &h)
{
	struct _stat64 st;
	switch (how) {
	case open_how::read:
	case open_how::read_compat:
		h = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
		// CON, AUX and the like are devices: reading one could wait for ever.
		if (h >= 0 && (_fstat64(h, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)) {
			_close(h);
			h = -1;
			return dos_denied;
		}
		break;
	case open_how::create:
		h = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
			  _S_IREAD | _S_IWRITE);
		break;
	case open_how::append: {
		HANDLE fh = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
					nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
		if (fh == INVALID_HANDLE_VALUE)
			return dos_denied;
		h = _open_osfhandle(reinterpret_cast<intptr_t>(fh), _O_WRONLY | _O_BINARY);
		if (h < 0)
			CloseHandle(fh);
		break;
	}
	}
	if (h >= 0)
		return 0;
	return errno == ENOENT ? dos_no_file : dos_denied;
}

bool sys_close(int h)
{
	return _close(h) == 0;
}

// No 0600 here: access to the drop file follows the directory's ACL.
bool create_out(out_file &f, const std::string &path, bool text)
{
	f.text = text;
	f.data.clear();
	f.fd = open_file(open_how::create, path);
	if (f.fd < 0)
		return false;
	struct _stat64 st;
	// NUL, CON and the like are devices: they are never deleted.
	f.regular = _fstat64(f.fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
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
		_unlink(path.c_str());
}

// Nodes sharing the log take turns through a lock on one byte far past any
// real log's end, so each record goes in whole at the end: an append alone
// is not one piece on every file system that nodes share, nor under Wine.
bool sys_log_write(int h, const std::string &rec)
{
	HANDLE fh = reinterpret_cast<HANDLE>(_get_osfhandle(h));
	OVERLAPPED turn{};
	turn.OffsetHigh = 0x7fffffff;
	bool locked = LockFileEx(fh, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn) != 0;
	LARGE_INTEGER before;
	bool sized = GetFileSizeEx(fh, &before) != 0;
	OVERLAPPED end{};
	end.Offset = end.OffsetHigh = 0xffffffff;	// the end of the file, wherever it is now
	DWORD done = 0;
	bool ok = WriteFile(fh, rec.data(), static_cast<DWORD>(rec.size()), &done, &end) && done == rec.size();
	// A full disk took part of the record: that part is cut off again, while
	// it is still the last thing in the file.
	LARGE_INTEGER after;
	if (!ok && done > 0 && sized && GetFileSizeEx(fh, &after) && after.QuadPart == before.QuadPart + done &&
	    SetFilePointerEx(fh, before, nullptr, FILE_BEGIN))
		SetEndOfFile(fh);
	if (locked)
		UnlockFileEx(fh, 0, 1, 0, &turn);
	return ok;
}

bool file_exists(const std::string &name)
{
	return _access(name.c_str(), 0) == 0;
}

bool is_file(const std::string &path)
{
	DWORD a = GetFileAttributesA(path.c_str());
	return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_dir(const std::string &path)
{
	DWORD a = GetFileAttributesA(path.c_str());
	return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Names are case-insensitive here already: this only finds the case the
// name has on disk, so messages show an existing door.sys as it stands.
std::string dos_name(const std::string &path)
{
	WIN32_FIND_DATAA fd;
	HANDLE h = FindFirstFileA(path.c_str(), &fd);
	if (h == INVALID_HANDLE_VALUE)
		return path;
	FindClose(h);
	std::size_t cut = path.find_last_of("\\/:");
	cut = cut == std::string::npos ? 0 : cut + 1;
	// A wildcard or a short 8.3 alias matches other names: keep the name given.
	if (_stricmp(fd.cFileName, path.c_str() + cut) != 0)
		return path;
	return path.substr(0, cut) + fd.cFileName;
}

bool same_file(const std::string &a, const std::string &b)
{
	BY_HANDLE_FILE_INFORMATION ia, ib;
	return file_id(a, ia) && file_id(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
	       ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// The C runtime keeps descriptors 0 to 2 for the standard streams even when
// the process was started without them, so no file can take their place.
void guard_std_streams()
{
}

void clear_screen()
{
	// A redirected console is a file or a pipe: nothing to clear.
	HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD m;
	if (!GetConsoleMode(h, &m))
		return;
	if (SetConsoleMode(h, m | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
		std::fputs("\033[2J\033[H", stdout);
		return;
	}
	// Consoles older than Windows 10 know no escapes.
	std::fflush(stdout);
	CONSOLE_SCREEN_BUFFER_INFO ci;
	if (!GetConsoleScreenBufferInfo(h, &ci))
		return;
	DWORD cells = static_cast<DWORD>(ci.dwSize.X) * static_cast<DWORD>(ci.dwSize.Y), done;
	COORD home = {0, 0};
	FillConsoleOutputCharacterA(h, ' ', cells, home, &done);
	FillConsoleOutputAttribute(h, ci.wAttributes, cells, home, &done);
	SetConsoleCursorPosition(h, home);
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
	localtime_s(&tm, &tt);
	return tm;
}

std::tm utc_tm(std::int64_t t)
{
	std::time_t tt = t;
	std::tm tm{};
	gmtime_s(&tm, &tt);
	return tm;
}

int command_line_cut()
{
	return 0;
}

void exit_process(int code)
{
	std::fflush(stdout);
	ExitProcess(static_cast<UINT>(code));
}
