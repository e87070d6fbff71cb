// What the DOS side makes of DOS's answers, apart from the INT 21h calls
// that get them: the host tests give these each answer DOS can give, which
// DOSBox, with no SHARE, a gentler shell, a clock that never passes midnight
// in a run and writes that are never short on a mounted directory, cannot.
#pragma once

#include <cstddef>
#include <cstdint>

// A deny-none open refused with `ax`: SHARE's refusal reaches AX as 5
// (access denied) on MS-DOS, and only the extended error (59h), asked
// through `extended` for 5 and 32 alone, tells it from a file that may not
// be read. The error the open reports.
int open_refusal(std::uint32_t ax, std::uint32_t (*extended)());

// The DOS calls a log record's append makes on handle `h`: function 42h
// (AL = 0 from the start, 2 from the end; the new position or -1) and 40h
// (the bytes that reached the file; a write of 0 ends the file where the
// handle stands).
struct log_calls {
	std::int32_t (*seek)(int h, std::uint32_t how, std::int32_t to);
	std::size_t (*write)(int h, const char *p, std::size_t n);
};

// Appends the record at the log's end; true when all of it went in. What
// a full disk let through of it is cut off again, unless another node has
// added to the log after it.
bool append_record(const log_calls &dos, int h, const char *rec, std::size_t n);

// Function 40h once: what of `n` bytes reached the file, or -1 when DOS
// reports an error. A call of 0 bytes ends the file where the handle stands.
using write_call = std::int32_t (*)(int h, const char *p, std::size_t n);

// `n` bytes in calls of at most 65,520, so a full disk stops it where its
// room ended; what reached the file. A write of 0 bytes is made too: it is
// how a file is cut back.
std::size_t write_through(write_call call, int h, const char *p, std::size_t n);

// What INT 21h 2Ah (the date) and 2Ch (the time) leave in CX and DX.
struct dos_reply {
	std::uint32_t cx, dx;
};

// The date and the time of day of one moment, through `ask` (AX = 2A00h or
// 2C00h): the date on both sides of the time, all three again when midnight
// passed between them.
void read_clock(dos_reply (*ask)(std::uint32_t ax), dos_reply &date, dos_reply &time);

// The command line's check, before main: C, for dosrt.c.
extern "C" {
// The byte at seg:off of DOS's memory.
typedef unsigned char (*far_byte)(unsigned seg, unsigned off);

// The length of the program's name, which DOS puts after the environment
// at segment `env` (its empty text, a count of 1, then the name): `none`
// when no name is there.
unsigned program_name_length(far_byte at, unsigned env, unsigned none);

// 0 when the command tail of the program at `psp` came whole, else the
// limit its message names: 124 less the program's name. DOS's shells cut a
// longer line at 125 characters expanded (127 typed), the word that started
// the program and its blank included, and that word may be as long as the
// full name: a tail of the limit or longer may have lost its end. So may a
// shorter one when a shell run with /C started the program, its words in
// the shell's own tail (not a batch file's line), and that tail is as long
// for the shell's name: the shell's line was cut, or the shell cut it as
// it ran it. `env` looks up COMSPEC, the shell's name when its own is not
// there.
unsigned line_cut_limit(far_byte at, unsigned psp, char *(*env)(const char *name));
}
