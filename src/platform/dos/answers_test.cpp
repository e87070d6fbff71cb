// NORVANE.COM's decisions on DOS's answers, given each answer DOS can give:
// DOSBox has no SHARE, and its writes to a mounted directory are never short.
#include "platform/dos/answers.h"

#include <gtest/gtest.h>

#include <string>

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
