// DOS's clock as the run's seconds: DOS keeps local time and knows no zone,
// so the seconds count that local time from 1970 as if it were UTC, and the
// calendar turns them back. Pure code, so the host tests run it too. DOS's
// calendar runs to 2107, past 32 bits of seconds: 64 bits, split without a
// 64-bit division (the DOS build has no helpers for one).
#pragma once

#include <cstdint>
#include <ctime>

// A date and time of day from INT 21h 2Ah and 2Ch (year 1980 on).
std::int64_t dos_seconds(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
			 unsigned second);
// The date and time of day that `t` counts; 1970-01-01 for a time before it.
std::tm dos_tm(std::int64_t t);
// TZ's standard offset in seconds west of UTC, as DOS C runtimes and POSIX
// write it: a name of three letters or more (or one in <>), then
// [+|-]hh[:mm[:ss]] and perhaps the summer zone after it. EST5EDT gives
// 18000, CET-1CEST -3600, NVT-5:30 -19800. False, `west` left as it was,
// for what gives no offset: none, or a zone's name (America/New_York).
bool tz_west(const char *tz, std::int32_t &west);
