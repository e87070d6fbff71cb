// The option-word parser, run in-process on command lines.
#include "access/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/report.h"

namespace {

struct parsed {
	int code;		// -1: the words were taken and the run goes on
	std::string console;
	std::vector<std::string> argv;
};

// Runs get_options by itself, with three fixed words in front because it starts at argv[3]. The
// options are reset on entry but not on return, so a test reads them after parse and before the
// next call.
parsed parse(std::vector<std::string> words)
{
	words.insert(words.begin(), {"norvane", "5", "out/"});
	std::vector<char *> argv;
	// The pointers go straight into the strings' own buffers, where get_options upper-cases option
	// words, so words must not grow or shrink from here on.
	for (std::string &w : words)
		argv.push_back(w.data());
	reset_options();
	parsed p{-1, "", {}};
	testing::internal::CaptureStdout();
	try {
		get_options(static_cast<int>(argv.size()), argv.data());
	} catch (const run_end &e) {
		// A refused word arrives here as the run_end that fail throws through end_run, which needs
		// a build with exceptions.
		p.code = e.code;
	}
	// Taken after the try block so that a refused run ends its capture too; googletest permits
	// only one stdout capture at a time.
	p.console = testing::internal::GetCapturedStdout();
	for (char *a : argv)
		p.argv.push_back(a);
	p.argv.erase(p.argv.begin(), p.argv.begin() + 3);
	return p;
}

// Every option variable in one line, so a row states the whole outcome.
using fields = std::vector<std::pair<std::string, std::string>>;

// Joins the pairs in the order given, so state() and with() must list the same keys in the same
// order to compare equal.
std::string show(const fields &f)
{
	std::string s;
	for (const auto &[k, v] : f)
		s += k + "=" + v + " ";
	return s;
}

std::string state()
{
	auto n = [](std::int16_t v) { return std::to_string(v); };
	// The quotes make blanks in a list visible: a CONFS with no numbers shows as ' ' and can be
	// told from an empty string.
	return show({{"opts", n(opts)}, {"alias", n(alias)}, {"timelim", n(timelim)}, {"minsec", n(minsec)},
		     {"onesec", n(onesec)}, {"conck", n(conck)}, {"conflim", "'" + conflim + "'"},
		     {"nodelck", n(nodelck)}, {"nodelim", "'" + nodelim + "'"}, {"twitck", n(twitck)},
		     {"openck", n(openck)}});
}

// The start values with some of them changed.
std::string with(const fields &changes)
{
	fields f = {{"opts", "0"}, {"alias", "0"}, {"timelim", "0"}, {"minsec", "0"}, {"onesec", "-1"},
		    {"conck", "0"}, {"conflim", "'ALL'"}, {"nodelck", "0"}, {"nodelim", "'ALL'"},
		    {"twitck", "0"}, {"openck", "0"}};
	// A key that is not in the table above is passed over silently, so a misspelt one leaves the
	// start value in place.
	for (const auto &[k, v] : changes)
		for (auto &field : f)
			if (field.first == k)
				field.second = v;
	return show(f);
}

// The start values are spelled out in with() and not read from the variables, so a changed default
// shows up as a failure.
const std::string none = with({});

struct accepted {
	const char *name;
	std::vector<std::string> words;
	std::string state;
	std::string console;
};

// SWAP occurs in ASWAP, yet its S picks SLIMIT; WAP occurs there too, but no option starts with W,
// so it is skipped. An empty word is found at position 0, so opts becomes 1 before the skip. In
// the 7x row the word " 5" keeps its own blank after the separator, hence two blanks before the 5.
TEST(Options, AcceptedWords)
{
	const accepted rows[] = {
		{"no words", {}, none, ""},
		{"aswap in any case", {"aswap", "Aswap"}, with({{"opts", "1"}, {"alias", "1"}}), ""},
		{"T is TLIMIT", {"T", "45"}, with({{"opts", "1"}, {"timelim", "45"}}), ""},
		{"SWAP picks SLIMIT by its S", {"SWAP", "100"}, with({{"opts", "1"}, {"minsec", "100"}}), ""},
		{"LIMIT picks LOCK by its L", {"LIMIT"}, with({{"opts", "1"}, {"twitck", "1"}}), ""},
		{"OPEN", {"open"}, with({{"opts", "1"}, {"openck", "1"}}), ""},
		{"a piece with no option letter is skipped", {"wap", "TLIMIT", "5"},
		 with({{"opts", "1"}, {"timelim", "5"}}), "Invalid option: WAP found... skipping\n"},
		{"an empty word is a piece of the keywords", {""}, with({{"opts", "1"}}),
		 "Invalid option:  found... skipping\n"},
		{"TLIMIT bounds", {"TLIMIT", "1", "TLIMIT", "999"},
		 with({{"opts", "1"}, {"timelim", "999"}}), ""},
		{"leading zeros", {"TLIMIT", "0000000000000000000000030"},
		 with({{"opts", "1"}, {"timelim", "30"}}), ""},
		{"SLIMIT bounds", {"SLIMIT", "1", "SLIMIT", "9999"},
		 with({{"opts", "1"}, {"minsec", "9999"}}), ""},
		{"RESTRICT bounds", {"RESTRICT", "9999", "RESTRICT", "1"},
		 with({{"opts", "1"}, {"onesec", "1"}}), ""},
		{"CONFS list then an option", {"CONFS", "1", "2", "TLIMIT", "30"},
		 with({{"opts", "1"}, {"timelim", "30"}, {"conck", "1"}, {"conflim", "' 1 2 '"}}), ""},
		{"later list words only need a leading number", {"CONFS", "3", "7x", "-4", " 5", "open"},
		 with({{"opts", "1"}, {"conck", "1"}, {"conflim", "' 3 7x -4  5 '"}, {"openck", "1"}}), ""},
		{"conference 0 can be listed", {"CONFS", "0", "1", "00", "05"},
		 with({{"opts", "1"}, {"conck", "1"}, {"conflim", "' 0 1 00 05 '"}}), ""},
		{"a number past 64 bits is not 0", {"NODES", "1", "18446744073709551616"},
		 with({{"opts", "1"}, {"nodelck", "1"}, {"nodelim", "' 1 18446744073709551616 '"}}), ""},
		{"trailing CONFS lists nothing", {"CONFS"},
		 with({{"opts", "1"}, {"conck", "1"}, {"conflim", "' '"}}), ""},
		{"a second CONFS starts afresh", {"CONFS", "1", "CONFS", "2"},
		 with({{"opts", "1"}, {"conck", "1"}, {"conflim", "' 2 '"}}), ""},
		{"NODES list", {"NODES", "11", "1", "lock"},
		 with({{"opts", "1"}, {"nodelck", "1"}, {"nodelim", "' 11 1 '"}, {"twitck", "1"}}), ""},
		{"a door's whole batch line",
		 {"ASWAP", "TLIMIT", "30", "SLIMIT", "20", "CONFS", "1", "2", "3", "NODES", "1", "2", "LOCK", "OPEN"},
		 with({{"opts", "1"}, {"alias", "1"}, {"timelim", "30"}, {"minsec", "20"}, {"conck", "1"},
		       {"conflim", "' 1 2 3 '"}, {"nodelck", "1"}, {"nodelim", "' 1 2 '"}, {"twitck", "1"},
		       {"openck", "1"}}),
		 ""},
	};
	for (const accepted &r : rows) {
		SCOPED_TRACE(r.name);
		parsed p = parse(r.words);
		EXPECT_EQ(p.code, -1);
		EXPECT_EQ(state(), r.state);
		EXPECT_EQ(p.console, r.console);
	}
}

TEST(Options, OnlyOptionWordsAreUpperCased)
{
	// lock reads as 0, so it ends the CONFS list and goes back to the main loop to be upper-cased;
	// 7x was used up as a list word and keeps its small x.
	parsed p = parse({"confs", "3", "7x", "lock", "aswap", "wap"});
	EXPECT_EQ(p.argv, (std::vector<std::string>{"CONFS", "3", "7x", "LOCK", "ASWAP", "WAP"}));
	EXPECT_EQ(conflim, " 3 7x ");
}

struct refused {
	const char *name;
	std::vector<std::string> words;
	std::string console;
};

// A missing value is the empty string: it passes the digits check, counts as 0 and so gets the
// range message. 18446744073709551646 is 2 to the 64th plus 30, which whole() holds at 100000
// instead of wrapping to a valid 30. A 0 after NODES ends the list and is then refused as an
// option word.
TEST(Options, RefusedWordsEndTheRunWith255)
{
	const std::string tl_digits = "Invalid value for time following TLIMIT. Must be 1-999";
	const std::string tl_range = "Time limit value out of range. Must be 1-999";
	const std::string sl_digits = "Invalid value for time following SLIMIT. Must be numeric";
	const std::string sl_range = "MINSEC security level out of range. Must be 1-9999";
	const std::string rs_digits = "Invalid value for security level following RESTRICT. Must be numeric";
	const std::string rs_range = "Menu security level out of range. Must be 1-9999";
	const refused rows[] = {
		{"not a piece of any keyword", {"aswapx"}, "\n\nInvalid Norvane command line option ASWAPX\n"},
		{"value joined to its keyword", {"TLIMIT30"},
		 "\n\nInvalid Norvane command line option TLIMIT30\n"},
		{"the first bad word ends it", {"FOO", "TLIMIT", "0"},
		 "\n\nInvalid Norvane command line option FOO\n"},
		{"TLIMIT 1000", {"TLIMIT", "1000"}, tl_range},
		{"TLIMIT 0", {"TLIMIT", "0"}, tl_range},
		{"TLIMIT 000", {"TLIMIT", "000"}, tl_range},
		{"TLIMIT 1000000", {"TLIMIT", "1000000"}, tl_range},
		{"TLIMIT wrapping to 30 in 64 bits", {"TLIMIT", "18446744073709551646"}, tl_range},
		{"trailing TLIMIT", {"TLIMIT"}, tl_range},
		{"TLIMIT -5", {"TLIMIT", "-5"}, tl_digits},
		{"TLIMIT 5M", {"TLIMIT", "5M"}, tl_digits},
		{"TLIMIT with a blank", {"TLIMIT", " 5"}, tl_digits},
		{"SLIMIT 10000", {"SLIMIT", "10000"}, sl_range},
		{"SLIMIT 0", {"SLIMIT", "0"}, sl_range},
		{"trailing SLIMIT", {"SLIMIT"}, sl_range},
		{"SLIMIT +5", {"SLIMIT", "+5"}, sl_digits},
		{"RESTRICT 10000", {"RESTRICT", "10000"}, rs_range},
		{"RESTRICT 0", {"RESTRICT", "0"}, rs_range},
		{"RESTRICT 000", {"RESTRICT", "000"}, rs_range},
		{"trailing RESTRICT", {"RESTRICT"}, rs_range},
		{"RESTRICT 1a", {"RESTRICT", "1a"}, rs_digits},
		{"CONFS ALL", {"CONFS", "ALL"}, "Invalid value for time following CONFS. Must be numeric"},
		{"NODES -1", {"NODES", "-1"}, "Invalid value for time following NODES. Must be numeric"},
		{"NODES 1 0: the 0 ends the list", {"NODES", "1", "0"},
		 "\n\nInvalid Norvane command line option 0\n"},
		{"NODES 0", {"NODES", "0"}, "\n\nInvalid Norvane command line option 0\n"},
		{"NODES 3 00", {"NODES", "3", "00"}, "\n\nInvalid Norvane command line option 00\n"},
		{"CONFS 1 +0: only a leading digit 0 is kept", {"CONFS", "1", "+0"},
		 "\n\nInvalid Norvane command line option +0\n"},
	};
	for (const refused &r : rows) {
		SCOPED_TRACE(r.name);
		parsed p = parse(r.words);
		EXPECT_EQ(p.code, 255);
		EXPECT_EQ(p.console, r.console);
	}
}

// Each list comes to 23,894 characters: the opening blank, 18,893 digits and 5,000 blanks after
// the numbers.
TEST(Options, ListsHaveNoCapacityLimit)
{
	std::vector<std::string> words = {"CONFS"};
	std::string want = " ";
	for (int i = 1; i <= 5000; i++) {
		words.push_back(std::to_string(i));
		want += std::to_string(i) + " ";
	}
	// Copied before words grows, so both halves hold the same 5000 numbers; the word NODES reads
	// as 0 and ends the CONFS list.
	std::vector<std::string> nodes = words;
	nodes[0] = "NODES";
	words.insert(words.end(), nodes.begin(), nodes.end());
	parsed p = parse(words);
	EXPECT_EQ(p.code, -1);
	EXPECT_EQ(conflim, want);
	EXPECT_EQ(nodelim, want);
}

TEST(Options, ResetRestoresEveryStartValue)
{
	// All eight option words are given so that every variable leaves its start value first; a new
	// option needs its word here and its entry in state() and with().
	parse({"ASWAP", "TLIMIT", "9", "SLIMIT", "9", "RESTRICT", "9", "CONFS", "1", "NODES", "1", "LOCK",
	       "OPEN"});
	reset_options();
	EXPECT_EQ(state(), none);
}

} // namespace
