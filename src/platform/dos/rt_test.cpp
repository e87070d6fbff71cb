// The DOS build's C runtime, built here under nv_ names, against the host's
// C library: formatted output and input, the string functions, the heap.
#include "platform/dos/rt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-zero-length"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

namespace {

using snprintf_fn = int (*)(char *, std::size_t, const char *, ...);

// Carries the arguments inside a lambda without captures, which converts to a plain function
// pointer, so that both libraries get the same variadic call, with the same argument types.
struct fmt_row {
	const char *fmt;
	int (*call)(snprintf_fn f, char *buf, std::size_t n);
};

// The format is used twice, as the text to show on a failure and as the literal in the call. It
// needs at least one argument after the format.
#define ROW(fmt, ...) \
	fmt_row { fmt, [](snprintf_fn f, char *b, std::size_t n) { return f(b, n, fmt, __VA_ARGS__); } }
// For a format without arguments, where ROW would leave a comma before the closing parenthesis.
#define ROW0(fmt) \
	fmt_row { fmt, [](snprintf_fn f, char *b, std::size_t n) { return f(b, n, fmt); } }

// A variable of the type that %s takes. It lives at namespace scope, so the lambdas can name it
// without a capture.
const char *null_text = nullptr;

// The host's output is the expected value, so a row may only use what both libraries define alike.
// For example, %hd of 70000 keeps the low 16 bits and gives 4464, and %hhd of 300 gives 44.
const fmt_row fmt_rows[] = {
	// What the program itself formats.
	ROW("%s %s %02d %02d:%02d:%02d %4d\n", "Tue", "Dec", 3, 4, 5, 9, 2026),
	ROW("%zu  - %s (%s)\n", std::size_t{7}, "SFDOORS.DAT", " Spitfire "),
	ROW("%ld\n%d\n", 2700L, 45),
	ROW("%ld\n%d\n", -60L * 32768, -32768),
	ROW("%u\n%s\n%c\n%d\n", 65535u, "JOHN DOE", '1', -1),
	ROW("%s BAUD,%s\n", "9600", "N,8,1"),
	ROW("Dropfile selection value (%d) invalid. Supported are:\n", 8),
	ROW("Invalid %s command line option %s\n", "Norvane", "ASWAPX"),
	ROW("%s %s", "12-22-26", "20:07"),
	ROW0("no conversion at all"),
	ROW0("100%% sure"),
	// Integers: sizes, signs, bases, flags, widths and precisions.
	ROW("%d %i", 0, -0),
	ROW("%d %d", INT_MAX, INT_MIN),
	ROW("%u %u", 0u, UINT_MAX),
	ROW("%ld %ld", LONG_MAX, LONG_MIN),
	ROW("%lu", ULONG_MAX),
	ROW("%lld %lld", LLONG_MAX, LLONG_MIN),
	ROW("%llu %llx %llo", ULLONG_MAX, ULLONG_MAX, ULLONG_MAX),
	ROW("%llu", 4294967296ull),
	ROW("%llu", 12345678901234567ull),
	ROW("%jd %zd %td", INTMAX_MIN, static_cast<std::ptrdiff_t>(-5), static_cast<std::ptrdiff_t>(77)),
	ROW("%zu %tu %tx", static_cast<std::size_t>(-5), static_cast<std::ptrdiff_t>(-5), static_cast<std::ptrdiff_t>(-1)),
	ROW("%hd %hu %hhd %hhu", 70000, 70000, 300, 300),
	ROW("%x %X %o", 0xbeefu, 0xbeefu, 8u),
	ROW("%#x %#X %#o %#o %#x", 255u, 255u, 8u, 0u, 0u),
	ROW("[%5d] [%-5d] [%05d] [%+d] [% d] [%+5d]", 42, 42, 42, 42, 42, -42),
	ROW("[%05d] [%-05d] [%+05d] [% 05d]", -42, -42, 42, 42),
	ROW("[%.3d] [%.0d] [%.0d] [%5.3d] [%-5.3d] [%05.3d]", 7, 0, 1, 7, -7, 7),
	ROW("[%#08x] [%#.5o] [%#5.0o]", 255u, 8u, 0u),
	ROW("[%*d] [%-*d] [%*d]", 6, 1, 6, 2, -6, 3),
	ROW("[%.*d] [%.*d]", 4, 5, -1, 5),
	ROW("[%02d] [%4d] [%4d]", 123, 12345, -999),
	// Characters and texts.
	ROW("[%c] [%3c] [%-3c]", 'A', 'B', 'C'),
	ROW("[%s] [%8s] [%-8s] [%.2s] [%8.3s] [%-8.3s]", "abc", "abc", "abc", "abc", "abcdef", "abcdef"),
	ROW("[%s] [%.0s] [%*s] [%.*s]", "", "gone", 4, "x", 2, "xyz"),
	ROW("[%s] [%10s] [%.3s]", null_text, null_text, null_text),
	ROW("[%s]", "a much longer text than the buffers that the truncation rows below give to it"),
	ROW("%p %p", static_cast<void *>(nullptr), reinterpret_cast<void *>(std::uintptr_t{0x1234})),
	ROW("%d%%%d", 1, 2),
};

TEST(DosRuntime, FormatsAsTheCLibrary)
{
	for (const fmt_row &r : fmt_rows) {
		SCOPED_TRACE(r.fmt);
		// 256 is the whole buffer, 0 must write nothing, 1 leaves room for the terminator only,
		// and 5 and 17 keep 4 and 16 characters of a longer text.
		for (std::size_t n : {std::size_t{256}, std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{17}}) {
			SCOPED_TRACE(n);
			char want[256], got[256];
			// The known filler makes a write past the terminator or past n show up as a
			// difference.
			std::memset(want, '#', sizeof want);
			std::memset(got, '#', sizeof got);
			int wn = r.call(std::snprintf, want, n);
			int gn = r.call(nv_snprintf, got, n);
			// The count is that of the full text, even where n cut it short.
			EXPECT_EQ(gn, wn);
			// The explicit length compares all 256 bytes instead of stopping at the first null.
			EXPECT_EQ(std::string(got, sizeof got), std::string(want, sizeof want));
		}
	}
}

TEST(DosRuntime, NotAConversionIsShownAsWritten)
{
	char buf[32];
	// Compared with fixed texts, since the C standard leaves an unknown conversion undefined and
	// the host's answer proves nothing.
	EXPECT_EQ(nv_snprintf(buf, sizeof buf, "a%yb"), 4);
	EXPECT_STREQ(buf, "a%yb");
	// Here the format ends right after the %. vformat steps back by one so that its loop lands on
	// the terminator again and stops there.
	EXPECT_EQ(nv_snprintf(buf, sizeof buf, "end%"), 4);
	EXPECT_STREQ(buf, "end%");
}

TEST(DosRuntime, CountsWhatWasWritten)
{
	char want[64], got[64];
	// -1 is no possible count, so a store that never happens is noticed.
	int wat = -1, gat = -1;
	short wsh = -1, gsh = -1;
	// %n stores 3 after "abc". The bar and the five columns of %5d bring the count to 9 for %hn
	// and for the result.
	EXPECT_EQ(nv_snprintf(got, sizeof got, "%s%n|%5d%hn", "abc", &gat, 7, &gsh),
		  std::snprintf(want, sizeof want, "%s%n|%5d%hn", "abc", &wat, 7, &wsh));
	EXPECT_STREQ(got, want);
	EXPECT_EQ(gat, wat);
	EXPECT_EQ(gsh, wsh);
}

using sscanf_fn = int (*)(const char *, const char *, ...);

struct scan_row {
	const char *fmt;
	const char *input;
};

// Four text pieces of at most 10 characters each, as the program reads clock times.
std::string scan_texts(sscanf_fn f, const char *fmt, const char *input)
{
	// The rest of each array is zeroed, which %c relies on: it stores no terminator, so the text
	// ends at the first byte it did not write. A %s without a width may read at most 10 characters
	// here.
	char a[11] = "-", b[11] = "-", c[11] = "-", d[11] = "-";
	// Four pointers are passed whatever the format uses; surplus ones are ignored. The result goes
	// into the text too, so an end of input (-1) differs from a failed match (0).
	int n = f(input, fmt, a, b, c, d);
	return std::to_string(n) + " [" + a + "] [" + b + "] [" + c + "] [" + d + "]";
}

TEST(DosRuntime, ReadsTextsAsTheCLibrary)
{
	// %1s takes the separator as a text, whatever it is: "1430" splits into 14, 3 and 0, with a
	// result of 3.
	const scan_row rows[] = {
		{"%2s %1s %2s %10s", "14:30 12-22-26"},
		{"%2s %1s %2s %10s", "00:00 12-22-26"},
		{"%2s %1s %2s %10s", "09:05"},
		{"%2s %1s %2s %10s", "  21:31 12-22-26"},
		{"%2s %1s %2s %10s", "9:05 12-22-26"},
		{"%2s %1s %2s %10s", "1430"},
		{"%2s %1s %2s %10s", "14 : 30"},
		{"%2s %1s %2s %10s", "14:"},
		{"%2s %1s %2s %10s", "14"},
		{"%2s %1s %2s %10s", ""},
		{"%2s %1s %2s %10s", "   "},
		{"%2s %1s %2s %10s", "ab:cd"},
		{"%2s %1s %2s %10s", "-5:30"},
		{"%2s %1s %2s %10s", "99:99 a-very-long-date-text"},
		{"%2s %1s %2s %10s", "\t14\n:\v30\f"},
		{"%s%s%s%s", "one two three four five"},
		{"%3s-%3s", "abc-def"},
		{"%3s-%3s", "abcdef"},
		{"x%s", "y"},
		{"x%s", ""},
		{"%%%s", "%a"},
		{"%*s %s", "skip keep"},
		{"%c%c%s", "ab cd"},
		{"%2c%s", "abcd"},
	};
	for (const scan_row &r : rows) {
		SCOPED_TRACE(std::string(r.fmt) + " on \"" + r.input + "\"");
		EXPECT_EQ(scan_texts(nv_sscanf, r.fmt, r.input), scan_texts(std::sscanf, r.fmt, r.input));
	}
}

std::string scan_numbers(sscanf_fn f, const char *fmt, const char *input)
{
	// No row reads a -7, so a variable that still holds it was not assigned.
	int a = -7, b = -7;
	int n = f(input, fmt, &a, &b);
	return std::to_string(n) + " " + std::to_string(a) + " " + std::to_string(b);
}

TEST(DosRuntime, ReadsNumbersAsTheCLibrary)
{
	// %n stores without being counted: "42" under %d%n gives a result of 1, with 42 and 2 stored.
	// Under %1d the "-" of "-5" uses up the width, so nothing matches.
	const scan_row rows[] = {
		{"%d %d", "12 34"},   {"%d %d", "-12 +34"}, {"%d:%d", "14:30"}, {"%2d%d", "12345"},
		{"%d %d", "12 x"},    {"%d %d", "x"},       {"%d %d", ""},      {"%d %d", "  "},
		{"%u %u", "7 8"},     {"%1d%d", "-5"},      {"%d%n", "42"},     {"%*d %d", "1 2"},
	};
	for (const scan_row &r : rows) {
		SCOPED_TRACE(std::string(r.fmt) + " on \"" + r.input + "\"");
		EXPECT_EQ(scan_numbers(nv_sscanf, r.fmt, r.input), scan_numbers(std::sscanf, r.fmt, r.input));
	}
}

// The C library promises only the sign of a comparison, not its size, so results are reduced to
// -1, 0 or 1 before they are compared.
template <typename T>
int sign(T v)
{
	return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(DosRuntime, StringFunctionsAsTheCLibrary)
{
	// Holds equal texts, prefixes of one another and bytes above 0x7f, which must sort as
	// unsigned: 0xe9 comes after 'a'.
	const char *texts[] = {"", "a", "abc", "abd", "ab", "hello, world", "\xe9t\xe9", "line\r\nnext\x1a"};
	for (const char *a : texts) {
		SCOPED_TRACE(a);
		EXPECT_EQ(nv_strlen(a), std::strlen(a));
		for (const char *b : texts) {
			EXPECT_EQ(sign(nv_strcmp(a, b)), sign(std::strcmp(a, b)));
			// 0 must compare as equal, and 20 is longer than any of the texts, so there the
			// terminator has to end the comparison.
			for (std::size_t n : {0u, 1u, 2u, 3u, 20u})
				EXPECT_EQ(sign(nv_strncmp(a, b, n)), sign(std::strncmp(a, b, n)));
			EXPECT_EQ(nv_strcspn(a, b), std::strcspn(a, b));
			EXPECT_EQ(nv_strspn(a, b), std::strspn(a, b));
			// One more than the shorter length takes in its terminator and stays inside both
			// arrays.
			std::size_t n = std::min(std::strlen(a), std::strlen(b));
			EXPECT_EQ(sign(nv_memcmp(a, b, n + 1)), sign(std::memcmp(a, b, n + 1)));
		}
		// 0 must find the terminator, and 0x7a is in none of the texts, so it must give null.
		for (int c : {0, 0x61, 0x63, 0x2c, 0x0a, 0xe9, 0x7a}) {
			EXPECT_EQ(nv_strchr(a, c), std::strchr(a, c));
			EXPECT_EQ(nv_memchr(a, c, std::strlen(a) + 1), std::memchr(a, c, std::strlen(a) + 1));
		}
	}
	char buf[64], want[64];
	// The lengths run from nothing to several words. The largest end, 5 + 39, stays within the 64
	// bytes.
	for (std::size_t n = 0; n < 40; n++) {
		std::memset(buf, 'x', sizeof buf);
		std::memset(want, 'x', sizeof want);
		nv_memset(buf + 3, 'y', n);
		std::memset(want + 3, 'y', n);
		EXPECT_EQ(std::string(buf, sizeof buf), std::string(want, sizeof want));
		for (std::size_t i = 0; i < sizeof buf; i++)
			buf[i] = want[i] = static_cast<char>('A' + i % 50);
		// The target lies 3 above the source, so from n = 4 on a plain low-to-high copy would read
		// bytes it had already overwritten.
		nv_memmove(buf + 5, buf + 2, n);	// overlapping, forward
		std::memmove(want + 5, want + 2, n);
		nv_memmove(buf + 1, buf + 4, n);	// overlapping, backward
		std::memmove(want + 1, want + 4, n);
		// At most 12 bytes from offset 50, which ends at 62.
		nv_memcpy(buf + 50, "0123456789abc", n % 13);
		std::memcpy(want + 50, "0123456789abc", n % 13);
		EXPECT_EQ(std::string(buf, sizeof buf), std::string(want, sizeof want));
	}
	EXPECT_STREQ(nv_strcpy(buf, "copied"), "copied");
}

// The heap as large as NORVANE.COM's is at the least.
alignas(8) char arena[12 * 1024];

bool inside(const void *p, std::size_t n)
{
	auto *c = static_cast<const char *>(p);
	return c >= arena && c + n <= arena + sizeof arena;
}

TEST(DosRuntime, HeapReusesWhatWasFreed)
{
	if (sizeof(void *) == 4)
		GTEST_SKIP() << "its bounds are those of 8-byte chunk heads; a 32-bit build's, as NORVANE.COM's, are 4 bytes";
	nv_heap_init(arena, sizeof arena);
	void *a = nv_malloc(100);
	void *b = nv_malloc(200);
	ASSERT_TRUE(a && b);
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
	nv_free(a);
	EXPECT_EQ(nv_malloc(100), a);	// first fit: the freed block again
	nv_free(a);
	// The two blocks are neighbours, and neither alone can hold the 300 bytes asked for next.
	nv_free(b);
	// Freed neighbours merge, so all of it serves one larger block.
	void *c = nv_malloc(300);
	EXPECT_EQ(c, a);
	nv_free(c);
	EXPECT_EQ(nv_malloc(sizeof arena), nullptr);	// past the region: refused, nothing broken
	auto *e = static_cast<char *>(nv_malloc(250));	// the end of the merged block
	EXPECT_TRUE(e >= static_cast<char *>(a) && e + 250 <= static_cast<char *>(b) + 200);
	// Starts the region afresh although e was not freed; the next request needs nearly all of it.
	nv_heap_init(arena, sizeof arena);
	// Leaves 64 bytes for the heap's own use, so 128 more cannot fit until d is freed.
	void *d = nv_malloc(sizeof arena - 64);
	EXPECT_NE(d, nullptr);
	EXPECT_EQ(nv_malloc(128), nullptr);
	nv_free(d);
	EXPECT_NE(nv_malloc(128), nullptr);
	nv_free(nullptr);
}

TEST(DosRuntime, HeapSurvivesChurn)
{
	if (sizeof(void *) == 4)
		GTEST_SKIP() << "its bounds are those of 8-byte chunk heads; a 32-bit build's, as NORVANE.COM's, are 4 bytes";
	nv_heap_init(arena, sizeof arena);
	struct block {
		unsigned char *p;
		std::size_t n;
		unsigned char fill;
	};
	std::vector<block> live;
	// The fixed seed repeats the same sequence of steps on each run.
	std::minstd_rand rng(12);
	std::size_t refused = 0, worst = sizeof arena;	// the least in use when a block was refused
	auto intact = [](const block &b) {
		for (std::size_t i = 0; i < b.n; i++)
			if (b.p[i] != b.fill)
				return false;
		return true;
	};
	for (int step = 0; step < 20000; step++) {
		// Of ten values, 0 to 4 allocate (0 through calloc), 5 to 8 free and 9 reallocates. With
		// nothing live, any value allocates.
		auto op = rng() % 10;
		if (op < 5 || live.empty()) {
			std::size_t n = rng() % 4 == 0 ? rng() % 1500 : rng() % 64;
			auto *p = static_cast<unsigned char *>(op == 0 ? nv_calloc(n, 1) : nv_malloc(n));
			if (!p) {
				refused++;
				std::size_t used = 0;
				// Sums the bytes asked for, without the heap's own overhead.
				for (const block &o : live)
					used += o.n;
				worst = std::min(worst, used + n);
				continue;
			}
			ASSERT_TRUE(inside(p, n));
			if (op == 0) {
				for (std::size_t i = 0; i < n; i++)
					ASSERT_EQ(p[i], 0);
			}
			for (const block &o : live)
				ASSERT_TRUE(p + n <= o.p || o.p + o.n <= p) << "blocks overlap";
			// The fill byte marks the block's contents, so that a stray write by the heap or
			// through another block can be seen later.
			block b{p, n, static_cast<unsigned char>(rng())};
			std::memset(p, b.fill, n);
			live.push_back(b);
		} else if (op < 9) {
			std::size_t i = rng() % live.size();
			ASSERT_TRUE(intact(live[i]));
			nv_free(live[i].p);
			live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
		} else {
			std::size_t i = rng() % live.size();
			std::size_t n = 1 + rng() % 800;	// realloc to 0 frees
			auto *p = static_cast<unsigned char *>(nv_realloc(live[i].p, n));
			// A refused realloc leaves the old block valid, so its entry stays as it was.
			if (!p) {
				refused++;
				continue;
			}
			ASSERT_TRUE(inside(p, n));
			// Only the shorter of the old and new lengths is kept by realloc.
			for (std::size_t k = 0; k < std::min(n, live[i].n); k++)
				ASSERT_EQ(p[k], live[i].fill);
			live[i].p = p;
			live[i].n = n;
			// Fills the grown part as well, since intact checks all n bytes.
			std::memset(p, live[i].fill, n);
		}
	}
	for (const block &b : live) {
		ASSERT_TRUE(intact(b));
		nv_free(b.p);
	}
	// The heap did fill up, and only once more than half of it was in use
	// (first fit over blocks of up to 1.5 KB loses the rest to gaps).
	EXPECT_GT(refused, 0u);
	EXPECT_GE(worst, sizeof arena / 2);
	// Everything freed has merged back: one block of most of the region fits.
	EXPECT_NE(nv_malloc(sizeof arena / 2), nullptr);
}

} // namespace
