// Many nodes opening doors at once in one shared directory: one NORVANE.LOG,
// every record whole and none lost, every drop file right.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "e2e.h"

namespace {

// Cuts the log at each record's opening mark and returns the bodies sorted, since nodes running
// together may log in any order. Equal bodies are kept, so a lost duplicate still shows.
std::vector<std::string> records(const std::string &log)
{
	const std::string mark = "\r\n<time>\r\n";
	std::vector<std::string> bodies;
	EXPECT_EQ(log.rfind(mark, 0), 0u) << "the log does not open with a record";
	for (std::size_t at = 0; at != std::string::npos;) {
		std::size_t next = log.find(mark, at + mark.size());
		// The mark is 10 characters long: with marks at 0 and 30, the first body is the 20
		// characters from 10. After the last mark npos serves as the length, which takes the rest
		// of the log.
		bodies.push_back(log.substr(at + mark.size(), next == std::string::npos ? next : next - at - mark.size()));
		at = next;
	}
	std::sort(bodies.begin(), bodies.end());
	return bodies;
}

std::string format_list()
{
	return "0  - CALLINFO.BBS ( Wildcat 2.xx )\r\n"
	       "1  - DORINFO1.DEF ( RBBS-PC, QBBS )\r\n"
	       "2  - CHAIN.TXT ( WWIV )\r\n"
	       "3  - DOOR.SYS ( GAP & Older DOOR.SYS )\r\n"
	       "4  - PCBOARD.SYS ( PcBoard V14 )\r\n"
	       "5  - DOOR.SYS ( WC3 & Newer DOOR.SYS )\r\n"
	       "6  - DOOR.SYS ( DOOR.SYS for use with the DOORWAY program )\r\n"
	       "7  - SFDOORS.DAT ( Spitfire )\r\n";
}

// Turns a log text into its console form. Each pass drops one CR, so the loop ends when no CRLF is
// left.
std::string lf(std::string s)
{
	for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;)
		s.erase(at, 1);
	return s;
}

TEST(Nodes, FortyEightAtOnceShareOneLog)
{
	if (dos_bin())
		GTEST_SKIP() << "DOS runs one program at a time";
	node n;
	n.write_inputs();
	struct want {
		int code;
		std::string console;
		std::string log;	// the record's body, "" for none
	};
	const int formats[] = {3, 5, 6};
	std::vector<std::string> gap = base_dsys();
	// Format 3's drop file is expected to be the first 35 lines of format 5's.
	gap.resize(35);
	std::map<int, std::string> drop = {
		{3, crlf(gap)},
		{5, crlf(base_dsys())},
		{6, crlf({"JOHN DOE", "1", "38400", "45", "G", "S"})},
	};
	std::vector<std::vector<std::string>> runs;
	std::vector<want> wants;
	for (int i = 0; i < 48; i++) {
		std::string out = "out" + std::to_string(i) + "/";
		// Case 3 uses this as its selection: 11, 19 and so on up to 51, all beyond the last
		// format, 7.
		std::string v = std::to_string(8 + i);
		std::string head = "Dropfile selection value (" + v + ") invalid. Supported are:\r\n";
		std::string tail = "Dropfile selction value invalid. See DOC for supported types";
		const std::string slimit = "SLIMIT Processed - JOHN DOE is below minimum security level for door";
		// Of the 48 runs, 12 are stopped by SLIMIT, 6 have a bad selection, 6 lack their output
		// directory and 24 succeed, 8 in each format.
		switch (i % 8) {
		case 1:
		case 5:
			n.mkdir(out);
			runs.push_back({"5", out, "SLIMIT", "100"});
			wants.push_back({50, sign_on(out + "DOOR.SYS") + slimit + "\n", slimit});
			break;
		case 3:
			// Distinct numbers make records that would show any mixing.
			n.mkdir(out);
			runs.push_back({v, out});
			wants.push_back({255, "\n\n" + lf(head + format_list() + tail), head + format_list() + tail});
			break;
		// This directory is deliberately not made, so opening the drop file in it must fail.
		case 7:
			runs.push_back({"5", "gone" + std::to_string(i) + "/"});
			wants.push_back({255, "\n\nCannot open output file gone" + std::to_string(i) + "/DOOR.SYS\n",
					 "Cannot open output file gone" + std::to_string(i) + "/DOOR.SYS\r\n"});
			break;
		default:
			// Three formats that share the name DOOR.SYS, written side by side.
			n.mkdir(out);
			runs.push_back({std::to_string(formats[i % 3]), out});
			wants.push_back({formats[i % 3], sign_on(out + "DOOR.SYS"), ""});
			break;
		}
	}
	std::vector<result> got = run_together(n, runs);

	std::vector<std::string> logged;
	for (std::size_t i = 0; i < runs.size(); i++) {
		SCOPED_TRACE("run " + std::to_string(i));
		EXPECT_EQ(got[i].code, wants[i].code);
		EXPECT_EQ(got[i].out, wants[i].console);
		std::string out = runs[i][1];
		// Codes below 8 are format numbers, so the run succeeded and must leave exactly its drop
		// file. After a refusal, a directory that exists must be empty.
		if (wants[i].code < 8) {
			EXPECT_EQ(n.list(out), std::vector<std::string>{"DOOR.SYS"});
			EXPECT_EQ(n.get(out + "DOOR.SYS"), drop[wants[i].code]);
		} else if (n.has(out)) {
			EXPECT_EQ(n.list(out), std::vector<std::string>{});
		}
		if (!wants[i].log.empty())
			logged.push_back(wants[i].log);
	}
	std::sort(logged.begin(), logged.end());
	// Both sides are sorted, so a lost, repeated or torn record among the 24 expected breaks the
	// equality.
	EXPECT_EQ(records(log_of(n)), logged);
}

} // namespace
