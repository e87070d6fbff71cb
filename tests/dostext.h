// The shape of a text file meant for a DOS screen: CR LF lines of printable
// ASCII, none wider than the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline void expect_dos_text(const std::string &name, const std::string &text, std::size_t width)
{
	std::size_t begin = 0;
	for (std::size_t at; (at = text.find('\n', begin)) != std::string::npos; begin = at + 1) {
		std::string line = text.substr(begin, at - begin);
		ASSERT_TRUE(!line.empty() && line.back() == '\r') << name << ": a line without CR at " << begin;
		line.pop_back();
		EXPECT_LE(line.size(), width) << name << ": " << line;
		for (char c : line)
			ASSERT_TRUE(c >= 0x20 && c < 0x7f) << name << ": byte " << int(c) << " in " << line;
	}
	EXPECT_EQ(begin, text.size()) << name << " does not end in CR LF";
}
