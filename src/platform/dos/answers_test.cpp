// NORVANE.COM's decisions on DOS's answers, given each answer DOS can give:
// DOSBox has no SHARE, and its writes to a mounted directory are never short.
#include "platform/dos/answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::uint32_t extended_answer;
int extended_asked;

std::uint32_t extended()
{
	extended_asked++;
	return extended_answer;
}

TEST(DosAnswers, SharingRefusalIsToldByTheExtendedError)
{
	const struct {
		const char *name;
		std::uint32_t ax, extended;
		int error, asked;
	} rows[] = {
		{"SHARE's refusal as 32", 32, 32, 32, 1},
		{"access denied, and 59h says so", 5, 5, 5, 1},
		{"SHARE's refusal as 5, 59h says 32", 5, 32, 32, 1},
		{"5, and 59h says something else", 5, 0x24, 5, 1},
		{"no such file: 59h is not asked", 2, 32, 2, 0},
		{"no handle left", 4, 32, 4, 0},
	};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		extended_answer = c.extended;
		extended_asked = 0;
		EXPECT_EQ(open_refusal(c.ax, extended), c.error);
		EXPECT_EQ(extended_asked, c.asked);
	}
}

// The log as DOS holds it: a disk with `room` bytes left, and another
// node's record that lands right after this run's first write when `other`.
struct disk {
	std::string file, other;
	std::size_t room = 0;
	std::int32_t pos = 0;
} d;

std::int32_t fake_seek(int, std::uint32_t how, std::int32_t to)
{
	d.pos = how == 2 ? static_cast<std::int32_t>(d.file.size()) + to : to;
	return d.pos;
}

std::size_t fake_write(int, const char *p, std::size_t n)
{
	auto at = static_cast<std::size_t>(d.pos);
	if (n == 0) {
		d.file.resize(at);
		return 0;
	}
	std::size_t k = std::min(n, d.room);
	d.file.replace(at, k, p, k);
	d.room -= k;
	d.pos += static_cast<std::int32_t>(k);
	d.file += d.other;
	d.other.clear();
	return k;
}

TEST(DosAnswers, LogRecordGoesInWholeOrNotAtAll)
{
	const std::string older = "\r\nOLDER\r\n", rec = "\r\nTue Dec 22 04:35:49 2026\r\nFAILED\r\n";
	const std::string other = "\r\nOTHER NODE\r\n";
	const struct {
		const char *name;
		std::size_t room;
		std::string other;
		bool ok;
		std::string log;
	} rows[] = {
		{"room for all of it", 100, "", true, older + rec},
		{"a short write is cut off again", 10, "", false, older},
		{"another node followed the short write", 10, other, false, older + rec.substr(0, 10) + other},
		{"no room at all", 0, "", false, older},
	};
	static constexpr log_calls calls = {fake_seek, fake_write};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		d = {older, c.other, c.room, 0};
		EXPECT_EQ(append_record(calls, 5, rec.data(), rec.size()), c.ok);
		EXPECT_EQ(d.file, c.log);
	}
}

} // namespace

namespace {

// Function 40h on a disk with `room` bytes left: each call's byte count.
std::vector<std::size_t> calls_40h;
std::size_t room_40h;

std::int32_t fake_40h(int, const char *, std::size_t n)
{
	calls_40h.push_back(n);
	std::size_t k = std::min(n, room_40h);
	room_40h -= k;
	return static_cast<std::int32_t>(k);
}

std::int32_t failing_40h(int, const char *, std::size_t n)
{
	calls_40h.push_back(n);
	return -1;
}

// A write of 0 bytes reaches DOS, which ends the file there: the log's
// cut-back depends on it. A longer one goes in pieces DOS can take, and
// stops where the disk is full.
TEST(DosAnswers, WritesReachDosInPiecesAndZeroBytesToo)
{
	const std::string big(0x20010, 'x');
	const struct {
		const char *name;
		std::size_t n, room;
		write_call call;
		std::size_t done;
		std::vector<std::size_t> calls;
	} rows[] = {
		{"0 bytes: one call, to end the file", 0, 100, fake_40h, 0, {0}},
		{"a record", 40, 100, fake_40h, 40, {40}},
		{"more than one call takes", big.size(), SIZE_MAX, fake_40h, big.size(), {0xfff0, 0xfff0, 0x30}},
		{"a full disk ends it", big.size(), 0x10000, fake_40h, 0x10000, {0xfff0, 0xfff0}},
		{"an error ends it", 40, 100, failing_40h, 0, {40}},
	};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		calls_40h.clear();
		room_40h = c.room;
		EXPECT_EQ(write_through(c.call, 5, big.data(), c.n), c.done);
		EXPECT_EQ(calls_40h, c.calls);
	}
}

// DOS's answers to 2Ah and 2Ch in turn, as DOS would give them with the
// clock passing midnight (or not) between two of them.
std::vector<dos_reply> replies;
std::vector<std::uint32_t> asked;

dos_reply fake_clock(std::uint32_t ax)
{
	std::size_t k = asked.size();
	asked.push_back(ax);
	return k < replies.size() ? replies[k] : dos_reply{0, 0};
}

constexpr dos_reply date(unsigned y, unsigned m, unsigned day)
{
	return {y, m << 8 | day};
}

constexpr dos_reply clock(unsigned h, unsigned m, unsigned s)
{
	return {h << 8 | m, s << 8};
}

// A time read before midnight with the date of the day after would stamp
// the log a day ahead: midnight between the calls reads all three again.
TEST(DosAnswers, ClockReadsAgainWhenMidnightPassesBetweenItsCalls)
{
	const struct {
		const char *name;
		std::vector<dos_reply> replies;
		dos_reply date, time;
		std::size_t calls;
	} rows[] = {
		{"no midnight", {date(2026, 12, 22), clock(4, 35, 49), date(2026, 12, 22)}, date(2026, 12, 22),
		 clock(4, 35, 49), 3},
		{"midnight after the time, in the month",
		 {date(2026, 12, 22), clock(23, 59, 59), date(2026, 12, 23), date(2026, 12, 23), clock(0, 0, 0),
		  date(2026, 12, 23)},
		 date(2026, 12, 23), clock(0, 0, 0), 6},
		{"midnight of the month's end",
		 {date(2026, 2, 28), clock(23, 59, 59), date(2026, 3, 1), date(2026, 3, 1), clock(0, 0, 1),
		  date(2026, 3, 1)},
		 date(2026, 3, 1), clock(0, 0, 1), 6},
		{"midnight of the year's end",
		 {date(2026, 12, 31), clock(23, 59, 59), date(2027, 1, 1), date(2027, 1, 1), clock(0, 0, 0),
		  date(2027, 1, 1)},
		 date(2027, 1, 1), clock(0, 0, 0), 6},
	};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		replies = c.replies;
		asked.clear();
		dos_reply got_date{}, got_time{};
		read_clock(fake_clock, got_date, got_time);
		EXPECT_EQ(asked.size(), c.calls);
		for (std::size_t k = 0; k < asked.size(); k++)
			EXPECT_EQ(asked[k], k % 3 == 1 ? 0x2c00u : 0x2a00u) << k;
		EXPECT_EQ(got_date.cx, c.date.cx);
		EXPECT_EQ(got_date.dx, c.date.dx);
		EXPECT_EQ(got_time.cx, c.time.cx);
		EXPECT_EQ(got_time.dx, c.time.dx);
	}
}

} // namespace
