/*
 * Checks the line reader, the number reader and store, mostly from tables of input and expected
 * result. Line cases write exact bytes to a temporary file and read them back through open_in and
 * read_line, so block refills are tested along with the text rules. SCOPED_TRACE names the failing
 * row in the loops that use it.
 */
#include "records/line.h"

#include <gtest/gtest.h>

#include <vector>

#include "../tests/tempfile.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> lines_of(const std::string &bytes)
{
	temp_file tf(bytes);
	text_in f;
	// ASSERT_TRUE needs a function that returns void, so a failed open is reported here and the
	// reading goes on.
	EXPECT_TRUE(open_in(f, tf.path));
	std::vector<std::string> got;
	std::string line;
	while (read_line(f, line))
		got.push_back(line);
	close_in(f);
	return got;
}

TEST(ReadLine, DosTextRules)
{
	// The bytes are a std::string with a length given where a NUL lies inside, as a plain literal
	// would stop there. The literal after \x1a is split because C would be read as another hex
	// digit.
	struct {
		const char *name;
		std::string bytes;
		std::vector<std::string> lines;
	} rows[] = {
		{"crlf", "A\r\nB\r\n", {"A", "B"}},
		{"bare lf", "A\nB\n", {"A", "B"}},
		{"last line without line end", "A\r\nSmith", {"A", "Smith"}},
		{"empty lines", "\r\n\r\nX\r\n", {"", "", "X"}},
		{"cr inside a line is dropped", "A\rB\r\n", {"AB"}},
		{"ctrl-z ends the file", "A\r\nB\x1a" "C\r\nD\r\n", {"A", "B"}},
		{"ctrl-z at a line start", "A\r\n\x1a\r\nB\r\n", {"A"}},
		{"lone cr at the end is no line", "A\r\n\r", {"A"}},
		{"nul ends the text of its line", std::string("AB\0CD\r\nE\r\n", 10), {"AB", "E"}},
		{"empty file", "", {}},
		{"high bytes kept", "\xe9t\xe9\r\n", {"\xe9t\xe9"}},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(lines_of(row.bytes), row.lines);
	}
}

TEST(ReadLine, LongLineIsOneLineKeptToItsStart)
{
	std::string big(10000, 'x');
	// This comma lies in the part of line one that is kept, so cut_comma stays false. The third
	// line starts past it and has its only comma at index 9900, in the part cut off, so the flag
	// is true; "last" then shows that it is reset.
	big[20] = ',';
	temp_file tf(big + "\r\nnext,\r\n" + big.substr(100) + ",\r\nlast\r\n");
	text_in f;
	ASSERT_TRUE(open_in(f, tf.path));
	std::string line;
	struct {
		std::string text;
		bool cut_comma;
	} want[] = {{big.substr(0, line_keep), false}, {"next,", false}, {big.substr(100, line_keep), true},
		    {"last", false}};
	for (const auto &w : want) {
		ASSERT_TRUE(read_line(f, line));
		// Compared inside EXPECT_TRUE, so a failure does not print thousands of characters.
		EXPECT_TRUE(line == w.text);
		EXPECT_EQ(f.cut_comma, w.cut_comma);
	}
	EXPECT_FALSE(read_line(f, line));
	close_in(f);
}

// The file is read in chunks: a line end or a NUL on either side of a chunk's edge.
TEST(ReadLine, LineEndsAtEveryPlaceOfAChunk)
{
	for (std::size_t n = 4090; n <= 4100; n++) {
		SCOPED_TRACE(n);
		std::string big(n, 'x'), kept = big.substr(0, line_keep);
		EXPECT_TRUE(lines_of(big + "\r\nnext\r\n") == (std::vector<std::string>{kept, "next"}));
		// The NUL ends the text but not the line: "cut" is dropped, and "next" still comes as a
		// line of its own.
		EXPECT_TRUE(lines_of(big + std::string("\0cut\r\nnext", 11)) == (std::vector<std::string>{kept, "next"}));
		EXPECT_TRUE(lines_of(big + "\r") == (std::vector<std::string>{kept}));
	}
}

TEST(ReadNum, LeadingNumber)
{
	// Digits must follow the sign directly, so "- 5" gives 0.
	struct {
		const char *text;
		std::int32_t value;
	} rows[] = {
		{"45", 45}, {"", 0}, {"abc", 0}, {"  \t 9600", 9600}, {"9600 baud", 9600},
		{"-5", -5}, {"+7", 7}, {"- 5", 0}, {"007", 7}, {"5X", 5}, {"\v\f\r\n12", 12},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(read_num(row.text), row.value);
	}
	// Past the bounds a number stops there, however many digits it has.
	struct {
		const char *text;
		std::int32_t n32;
		std::int16_t n16;
	} bounds[] = {
		{"32767", 32767, 32767}, {"32768", 32768, 32767}, {"-32768", -32768, -32768},
		{"-32769", -32769, -32768}, {"70000", 70000, 32767}, {"2147483647", 2147483647, 32767},
		{"2147483648", 2147483647, 32767}, {"-2147483648", INT32_MIN, -32768},
		{"-2147483649", INT32_MIN, -32768}, {"99999999999999999999999", 2147483647, 32767},
		{"-99999999999999999999999", INT32_MIN, -32768}, {"4294967596", 2147483647, 32767},
	};
	// 4294967596 is 2 to the 32nd plus 300: wrapped, it would read as a believable 300, so the row
	// expects the bound.
	for (const auto &row : bounds) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(read_num(row.text), row.n32);
		EXPECT_EQ(read_num16(row.text), row.n16);
	}
}

TEST(Store, CutsToWidthAndTerminates)
{
	char m[5];
	// Filled with Z first, so the NUL found at m[4] after the two-letter store must have been
	// written by store.
	std::memset(m, 'Z', sizeof m);
	store(m, "ab");
	EXPECT_STREQ(m, "ab");
	EXPECT_EQ(m[4], '\0');
	store(m, "abcdefgh");
	EXPECT_STREQ(m, "abcd");
}

} // namespace
