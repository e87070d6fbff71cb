// NORVANE.COM's decisions on DOS's answers, given each answer DOS can give:
// DOSBox has no SHARE, and its writes to a mounted directory are never short.
#include "platform/dos/answers.h"

#include <gtest/gtest.h>

#include <map>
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

namespace {

// DOS's memory as the command line's check reads it: a few segments.
std::map<unsigned, std::vector<unsigned char>> memory;

unsigned char fake_byte(unsigned seg, unsigned off)
{
	auto it = memory.find(seg);
	return it != memory.end() && off < it->second.size() ? it->second[off] : 0;
}

// An environment of two texts, then the count and the program's name when
// it has one, as DOS 3.0 and later put it there.
std::vector<unsigned char> environment(const char *name)
{
	std::string env = std::string("PATH=C:\\NORVANE") + '\0' + "COMSPEC=C:\\COMMAND.COM" + '\0' + '\0';
	if (name)
		env += std::string("\1\0", 2) + name + '\0';
	return {env.begin(), env.end()};
}

// A PSP whose parent is at `parent`, its environment at `env`, and its
// command tail `text` after a blank, with the length DOS put before it.
std::vector<unsigned char> psp(unsigned parent, unsigned env, const std::string &text, int length = -1)
{
	std::vector<unsigned char> p(0x100, 0);
	p[0x16] = parent & 0xff;
	p[0x17] = parent >> 8 & 0xff;
	p[0x2c] = env & 0xff;
	p[0x2d] = env >> 8 & 0xff;
	std::string tail = text.empty() ? "" : " " + text;
	p[0x80] = static_cast<unsigned char>(length >= 0 ? length : static_cast<int>(tail.size()));
	for (std::size_t i = 0; i < tail.size() && 0x81 + i < p.size(); i++)
		p[0x81 + i] = static_cast<unsigned char>(tail[i]);
	if (0x81 + tail.size() < p.size())
		p[0x81 + tail.size()] = '\r';
	return p;
}

// `head` and as many 1s as make it `length` characters.
std::string padded(const std::string &head, std::size_t length)
{
	std::string s = head;
	while (s.size() + 2 <= length)
		s += " 1";
	s.resize(length, '1');
	return s;
}

TEST(DosAnswers, ProgramNameIsReadAfterTheEnvironment)
{
	const std::string long_name(150, 'N');
	const std::string endless(0x9000, 'E');
	const struct {
		const char *name;
		std::vector<unsigned char> env;
		unsigned seg;
		unsigned length;
	} rows[] = {
		{"the name after the environment", environment("D:\\NORVANE.COM"), 0x0f00, 14},
		{"an empty environment, then the name", {0, 1, 0, 'N', 'V', '.', 'C', 'O', 'M', 0}, 0x0f00, 6},
		{"no name: DOS 2 puts none", environment(nullptr), 0x0f00, 79},
		{"no count of 1 before it", {'A', '=', '1', 0, 0, 2, 0, 'N', 0}, 0x0f00, 79},
		{"an empty name", environment(""), 0x0f00, 79},
		{"no environment segment", environment("D:\\NORVANE.COM"), 0, 79},
		{"an environment that does not end", {endless.begin(), endless.end()}, 0x0f00, 79},
		{"a name past what DOS allows is taken at 123", environment(long_name.c_str()), 0x0f00, 123},
	};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		memory = {{0x0f00, c.env}};
		EXPECT_EQ(program_name_length(fake_byte, c.seg, 79), c.length);
	}
}

char *comspec;

char *fake_env(const char *name)
{
	return std::string(name) == "COMSPEC" ? comspec : nullptr;
}

// NORVANE.COM as C:\NORVANE\NORVANE.COM (a limit of 102) at segment 0x1000,
// started by a shell at 0x0800, a COMMAND.COM run with /C or another. The
// shell's tails are those the kernels gave: MS-DOS 4.00's COMMAND.COM cuts
// what follows its /C once A:\COMMAND.COM, /C and it pass 127 characters, so
// its own tail is whole and NORVANE's is 86 to 89 characters long, under
// the limit; a tail that fills what DOS holds (126, or 127 in the length)
// may have been cut by whatever started the shell. A shell with no name
// after its environment is counted as COMSPEC names it, or as 79.
TEST(DosAnswers, ALineCutBeforeNorvaneGotItIsTold)
{
	const std::string prog = "C:\\NORVANE\\NORVANE.COM", words = padded("5 OUT\\ NODES 1", 140) + " LOCK";
	// A shell's tail of `length` characters that ran the program with
	// `words`, `head` before them; and what it left of the words.
	struct line {
		std::string shell, own;
	};
	auto behind = [&](const std::string &head, std::size_t length) {
		std::string shell = (head + words).substr(0, length);
		return line{shell, shell.substr(head.size())};
	};
	const std::string c = "/C " + prog + " ";
	const line batch_file = {"/C C:\\DOORS\\CHESS\\DOOR.BAT 3", ""};
	char a_comspec[] = "A:\\COMMAND.COM", empty[] = "";
	const char *own_name = "C:\\NORVANE\\NORVANE.COM", *shell_name = "A:\\COMMAND.COM";
	const struct {
		const char *name;
		line tails;	// the shell's and NORVANE's, after their blanks
		int shell_length;	// the length DOS gave the shell's, when not its own
		const char *own_name, *shell_name;
		char *comspec;
		unsigned limit;
	} rows[] = {
		{"a short line from a batch file", {batch_file.shell, words.substr(0, 40)}, -1, own_name, shell_name,
		 a_comspec, 0},
		{"its own tail at the limit", {batch_file.shell, words.substr(0, 102)}, -1, own_name, shell_name,
		 a_comspec, 102},
		{"its own tail under the limit", {batch_file.shell, words.substr(0, 101)}, -1, own_name, shell_name,
		 a_comspec, 0},
		{"no name of its own: counted as 79", {batch_file.shell, words.substr(0, 45)}, -1, nullptr, shell_name,
		 a_comspec, 45},
		{"no name of its own, 44 characters", {batch_file.shell, words.substr(0, 44)}, -1, nullptr, shell_name,
		 a_comspec, 0},
		{"/C, a tail of 126", behind(c, 125), -1, own_name, shell_name, a_comspec, 102},
		{"/C, 127 in the length", behind(c, 126), 127, own_name, shell_name, a_comspec, 102},
		{"/C, cut inside the shell", {(c + words).substr(0, 116), words.substr(0, 86)}, -1, own_name,
		 shell_name, a_comspec, 102},
		{"/c in lower case", behind("/c " + prog + " ", 125), -1, own_name, shell_name, a_comspec, 102},
		{"/C with a switch before it", behind("/E:512 " + c, 125), -1, own_name, shell_name, a_comspec, 102},
		{"/C, the shell's limit for its name", behind(c, 110), -1, own_name, shell_name, a_comspec, 102},
		{"/C, under the shell's limit", behind(c, 109), -1, own_name, shell_name, a_comspec, 0},
		{"/C, a short line", behind(c, 40), -1, own_name, shell_name, a_comspec, 0},
		{"no /C: an interactive shell's long tail", behind("C:\\DOS /E:512 /P /K " + prog + " ", 125), -1,
		 own_name, shell_name, a_comspec, 0},
		{"/C inside a word is no switch", behind("C:/C/D " + prog + " ", 125), -1, own_name, shell_name,
		 a_comspec, 0},
		{"a batch file's line behind a long /C", {padded(batch_file.shell, 125), words.substr(0, 60)}, -1,
		 own_name, shell_name, a_comspec, 0},
		{"a shell without its name: COMSPEC's", behind(c, 110), -1, own_name, nullptr, a_comspec, 102},
		{"a shell without its name, under COMSPEC's limit", behind(c, 109), -1, own_name, nullptr, a_comspec,
		 0},
		{"a shell without its name or COMSPEC: 79", behind(c, 45), -1, own_name, nullptr, nullptr, 102},
		{"an empty COMSPEC counts as none", behind(c, 45), -1, own_name, nullptr, empty, 102},
		{"a shell without its name or COMSPEC, 44 characters", behind(c, 44), -1, own_name, nullptr, nullptr,
		 0},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.name);
		memory = {{0x1000, psp(0x0800, 0x0f00, r.tails.own)},
			  {0x0f00, environment(r.own_name)},
			  {0x0800, psp(0x0800, 0x0700, r.tails.shell, r.shell_length)},
			  {0x0700, environment(r.shell_name)}};
		comspec = r.comspec;
		EXPECT_EQ(line_cut_limit(fake_byte, 0x1000, fake_env), r.limit);
	}
}

} // namespace
