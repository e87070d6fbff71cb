// What the DOS side makes of DOS's answers, apart from the INT 21h calls
// that get them: the host tests give these each answer DOS can give, which
// DOSBox, with no SHARE and writes that are never short on a mounted
// directory, cannot.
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
