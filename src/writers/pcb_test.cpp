// The PCBOARD.SYS encoders: byte order, sign, cuts and fills.
#include "writers/pcb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The field's width is deduced from the array, so the copy takes exactly W characters: zero bytes
// inside a binary field don't end it, and no terminator has to follow.
template <std::size_t W>
std::string bytes(const char (&field)[W])
{
	return std::string(field, W);
}

TEST(Pcb, IntegersGoLowByteFirst)
{
	// A row with a zero byte gives its length, because a plain literal would end there. 300 is
	// 0x012C: 2C 01, then two zeros.
	struct {
		std::int32_t v;
		std::string le16, le32;
	} rows[] = {
		{0, {"\0\0", 2}, {"\0\0\0\0", 4}},
		{10, {"\x0a\0", 2}, {"\x0a\0\0\0", 4}},
		{300, "\x2c\x01", {"\x2c\x01\0\0", 4}},
		{9999, "\x0f\x27", {"\x0f\x27\0\0", 4}},
		{-1, "\xff\xff", "\xff\xff\xff\xff"},
		{-32768, {"\0\x80", 2}, {"\0\x80\xff\xff", 4}},
		{0x12345678, "\x78\x56", "\x78\x56\x34\x12"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.v);
		char f2[2], f4[4];
		put_le16(f2, static_cast<std::int16_t>(r.v));
		put_le32(f4, r.v);
		EXPECT_EQ(bytes(f2), r.le16);
		EXPECT_EQ(bytes(f4), r.le32);
	}
}

TEST(Pcb, TextFieldsAreCutAndBlankFilled)
{
	struct {
		const char *text, *left, *right;
	} rows[] = {
		{"", "     ", "     "},
		{"2400", "2400 ", " 2400"},
		{"19200", "19200", "19200"},
		{"115200", "11520", "11520"},	// a longer text keeps its start, also on the right
		{" 9:4", " 9:4 ", "  9:4"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.text);
		char left[5], right[5];
		put_left(left, r.text);
		put_right(right, r.text);
		EXPECT_EQ(bytes(left), r.left);
		EXPECT_EQ(bytes(right), r.right);
	}
}

TEST(Pcb, FlagsAreMinusOneOrBlankZero)
{
	char f[2];
	put_flag(f, true);
	EXPECT_EQ(bytes(f), "-1");
	// The same two bytes are written again, so the blank has to replace the minus sign left
	// before.
	put_flag(f, false);
	EXPECT_EQ(bytes(f), " 0");
}

} // namespace
