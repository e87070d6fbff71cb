// Built into NORVANE.COM and, for its tests, into the host's test binary.
#include "platform/dos/answers.h"

#include "platform/shared.h"

#include <cstring>

int open_refusal(std::uint32_t ax, std::uint32_t (*extended)())
{
	if (ax != dos_denied && ax != dos_sharing)
		return static_cast<int>(ax);
	return extended() == dos_sharing ? dos_sharing : dos_denied;
}

// One write at what is then the end of the file, so nodes that share the
// log on a network drive add whole records. The cut-back is made only while
// the part is still the last thing in the file: a record another node
// added after it is not for this run to take.
bool append_record(const log_calls &dos, int h, const char *rec, std::size_t n)
{
	std::int32_t start = dos.seek(h, 2, 0);
	std::size_t done = dos.write(h, rec, n);
	if (done == n)
		return true;
	if (done > 0 && start >= 0 && dos.seek(h, 2, 0) == start + static_cast<std::int32_t>(done) &&
	    dos.seek(h, 0, start) == start)
		dos.write(h, rec, 0);
	return false;
}

std::size_t write_through(write_call call, int h, const char *p, std::size_t n)
{
	std::size_t done = 0;
	do {
		std::size_t chunk = n - done > 0xfff0 ? 0xfff0 : n - done;
		std::int32_t wrote = call(h, p + done, chunk);
		if (wrote < 0)
			break;
		done += static_cast<std::size_t>(wrote);
		if (static_cast<std::size_t>(wrote) != chunk)
			break;
	} while (done < n);
	return done;
}

// DOS keeps the date and the time apart: a date read after midnight with a
// time read before it would be a day ahead.
void read_clock(dos_reply (*ask)(std::uint32_t ax), dos_reply &date, dos_reply &time)
{
	dos_reply again;
	do {
		date = ask(0x2a00);
		time = ask(0x2c00);
		again = ask(0x2a00);
	} while (date.cx != again.cx || date.dx != again.dx);
}

namespace {

unsigned word_at(far_byte at, unsigned seg, unsigned off)
{
	return at(seg, off) | static_cast<unsigned>(at(seg, off + 1)) << 8;
}

bool blank(char c)
{
	return c == ' ' || c == '\t';
}

// The command tail at PSP:80h: its text up to its CR (at most the 127
// characters to the PSP's end: a shell may fill them all), how much of it
// follows the blank after the program's name, and whether a word of it is
// a /C switch.
struct tail {
	char text[127];
	unsigned n = 0, length = 0;
	bool run_c = false;
};

tail tail_of(far_byte at, unsigned psp)
{
	tail t;
	unsigned max = at(psp, 0x80);
	if (max > 127)
		max = 127;
	for (; t.n < max && at(psp, 0x81 + t.n) != '\r'; t.n++)
		t.text[t.n] = static_cast<char>(at(psp, 0x81 + t.n));
	for (unsigned i = 0; i + 1 < t.n; i++)
		if (t.text[i] == '/' && (i == 0 || blank(t.text[i - 1])) && (t.text[i + 1] | 0x20) == 'c')
			t.run_c = true;
	t.length = t.n - (t.n > 0 && blank(t.text[0]));
	return t;
}

// Whether `shell` ran this program with `own`'s words, or what was left of
// them: they stand in its tail. A batch file's line does not.
bool ran_it(const tail &shell, const tail &own)
{
	unsigned from = 0;
	while (from < own.n && blank(own.text[from]))
		from++;
	unsigned k = own.n - from;
	for (unsigned i = 0; k > 0 && i + k <= shell.n; i++)
		if (std::memcmp(shell.text + i, own.text + from, k) == 0)
			return true;
	return false;
}

} // namespace

unsigned program_name_length(far_byte at, unsigned env, unsigned none)
{
	unsigned off = 0, n = 0;
	if (env == 0)
		return none;
	while (off < 0x8000 && at(env, off) != 0) {
		while (off < 0x8000 && at(env, off) != 0)
			off++;
		off++;
	}
	if (off >= 0x8000 || at(env, off + 1) != 1 || at(env, off + 2) != 0)
		return none;
	off += 3;
	while (n < 123 && at(env, off + n) != 0)
		n++;
	return n ? n : none;
}

unsigned line_cut_limit(far_byte at, unsigned psp, char *(*env)(const char *name))
{
	// Without its name, as long as DOS lets a name be.
	unsigned limit = 124 - program_name_length(at, word_at(at, psp, 0x2c), 79);
	tail own = tail_of(at, psp);
	if (own.length >= limit)
		return limit;
	// The program that started this one: a shell, a BBS, a door menu.
	unsigned parent = word_at(at, psp, 0x16);
	if (parent == 0)
		return 0;
	tail shell = tail_of(at, parent);
	if (!shell.run_c || !ran_it(shell, own))
		return 0;
	unsigned name = program_name_length(at, word_at(at, parent, 0x2c), 0);
	if (name == 0) {
		const char *comspec = env("COMSPEC");
		name = 79;
		if (comspec && *comspec && std::strlen(comspec) < name)
			name = static_cast<unsigned>(std::strlen(comspec));
	}
	return shell.length >= 124 - name ? limit : 0;
}
