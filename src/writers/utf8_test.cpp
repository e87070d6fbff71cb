// BBSDEV.DRP's texts: IBM437 into UTF-8, UTF-8 checked, cut and cleaned.
#include "writers/utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

namespace {

// The C library's own table is the one to agree with, byte for byte.
TEST(Utf8, EveryIbm437ByteAsTheCLibraryConvertsIt)
{
	iconv_t cd = iconv_open("UTF-8", "IBM437");
	if (cd == reinterpret_cast<iconv_t>(-1))
		GTEST_SKIP() << "the C library here has no IBM437 (gconv modules missing)";
	for (int b = 1; b < 256; b++) {
		char in[1] = {static_cast<char>(b)}, out[8];
		char *ip = in, *op = out;
		std::size_t il = 1, ol = sizeof out;
		ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << b;
		EXPECT_EQ(ibm437_utf8(std::string(in, 1)), std::string(out, op)) << b;
	}
	iconv_close(cd);
	EXPECT_EQ(ibm437_utf8("J\x81rgen Wei\xe1"), "J\xc3\xbcrgen Wei\xc3\x9f");
}

TEST(Utf8, WellFormedOnly)
{
	struct {
		const char *text;
		bool valid;
	} rows[] = {
		{"", true},
		{"Night Owl", true},
		{"J\xc3\xbcrgen", true},
		{"\xe2\x82\xac 5", true},		// U+20AC
		{"\xf0\x9f\x98\x80", true},		// U+1F600
		{"\xf4\x8f\xbf\xbf", true},		// U+10FFFF
		{"J\x81rgen", false},			// IBM437's ü
		{"\xc3", false},			// cut short
		{"\xe2\x82", false},
		{"\xc0\xaf", false},			// overlong /
		{"\xe0\x80\xaf", false},
		{"\xed\xa0\x80", false},		// a surrogate
		{"\xf4\x90\x80\x80", false},		// past U+10FFFF
		{"\xf5\x80\x80\x80", false},
		{"\xc3\x28", false},
		{"\xff", false},
	};
	for (const auto &r : rows)
		EXPECT_EQ(valid_utf8(r.text), r.valid) << r.text;
}

// A member of 8 bytes keeps 7: what was cut there is not left in part.
TEST(Utf8, ACharacterCutByTheMemberIsDroppedWhole)
{
	struct {
		const char *text, *kept;
	} rows[] = {
		{"abcdef\xc3", "abcdef"},		// 2 bytes, one kept
		{"abcde\xe2\x82", "abcde"},		// 3 bytes, two kept
		{"abcd\xf0\x9f\x98", "abcd"},		// 4 bytes, three kept
		{"abcde\xc3\xbc", "abcde\xc3\xbc"},	// whole
		{"abcd\xe2\x82\xac", "abcd\xe2\x82\xac"},
		{"abcdefg", "abcdefg"},
		{"abcd\xc3", "abcd\xc3"},		// short of the width: nothing was cut
		{"abcde\x81\x81", "abcde\x81\x81"},	// no lead byte: not for this to mend
	};
	for (const auto &r : rows)
		EXPECT_EQ(std::string(uncut_utf8(r.text, 8)), r.kept) << r.text;
}

TEST(Utf8, ControlCharactersAreBlanksAndEndsTrimmed)
{
	struct {
		const char *text, *clean;
	} rows[] = {
		{"Night Owl", "Night Owl"},
		{"  Night  Owl  ", "Night  Owl"},
		{"Night\tOwl", "Night Owl"},
		{"\x1b[1mOwl\x7f", "[1mOwl"},
		{"Owl\xc2\x85x", "Owl x"},		// U+0085, a C1 control
		{"Owl\xc2\xa0", "Owl\xc2\xa0"},	// U+00A0 is no control
		{"\t \x01", ""},
	};
	for (const auto &r : rows)
		EXPECT_EQ(field_text(r.text), r.clean) << r.text;
}

} // namespace
