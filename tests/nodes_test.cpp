// Many nodes opening doors at once in one shared directory: one NORVANE.LOG,
// every record whole and none lost, every drop file right.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e.h"
#include "inprocess.h"
#include "platform/shared.h"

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

// The list of formats as the log holds it.
std::string logged_formats()
{
	std::string list;
	for (char c : format_list())
		list += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return list;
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
		std::string v = std::to_string(8 + i);
		std::string head = "Dropfile selection value (" + v + ") invalid. Supported are:\r\n";
		std::string tail = "Dropfile selction value invalid. See DOC for supported types";
		const std::string slimit = "SLIMIT Processed - JOHN DOE is below minimum security level for door";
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
			wants.push_back({255, "\n\n" + lf(head + logged_formats() + tail), head + logged_formats() + tail});
			break;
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
	EXPECT_EQ(records(log_of(n)), logged);
}

// A node that holds the log's turn keeps every other from writing to it:
// the run waits for the turn, and its record comes once the turn is given
// back. The holder is a process of its own that locks the whole log, the
// byte the nodes take their turns on among the rest, and says so before the
// run starts; the test's own reads of the log then cannot drop its lock, as
// closing any descriptor of a file drops the locks its process holds there.
TEST(Nodes, RunWaitsForTheLogsTurn)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "the turn is taken with fcntl, between POSIX processes";
	node n;
	n.write_inputs();
	n.put("NORVANE.LOG", "");
	const std::string log = n.path("NORVANE.LOG");
	int held[2];
	ASSERT_EQ(pipe(held), 0);
	pid_t holder = fork();
	if (holder == 0) {
		struct flock all {};
		all.l_type = F_WRLCK;
		all.l_whence = SEEK_SET;
		int fd = open(log.c_str(), O_RDWR);
		if (fd < 0 || fcntl(fd, F_SETLK, &all) != 0)
			_exit(1);
		if (write(held[1], "y", 1) != 1)
			_exit(1);
		for (;;)
			pause();
	}
	close(held[1]);
	char y = 0;
	bool holds = read(held[0], &y, 1) == 1;
	close(held[0]);
	if (!holds) {
		kill(holder, SIGKILL);
		waitpid(holder, nullptr, 0);
		FAIL() << "the holder took no lock";
	}
	std::atomic<bool> given_back = false, ended = false, ended_after = false;
	result r{};
	std::thread node2([&] {
		r = run_norvane(n, {"5", "out/", "SLIMIT", "9999"}, "", {}, true, [] { alarm(20); });
		ended_after = given_back.load();
		ended = true;
	});
	// The drop file is there from its creation until the refusal's record
	// is written: the run has come to the log. A run that did not wait ends
	// within the second after that.
	for (int i = 0; i < 2000 && !n.has("out/DOOR.SYS") && !ended; i++)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	for (int i = 0; i < 100 && !ended; i++)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_FALSE(ended);
	EXPECT_EQ(n.get("NORVANE.LOG"), "");
	given_back = true;
	kill(holder, SIGKILL);
	waitpid(holder, nullptr, 0);
	node2.join();
	EXPECT_TRUE(ended_after);
	EXPECT_EQ(r.code, 50);
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nSLIMIT Processed - JOHN DOE is below minimum security level for door");
}

// The log's write, made short as by a full disk, with another node's
// record landing right behind the part when `other` is set: a program
// that does not take the log's turn (an editor, a BBS's own logger).
std::string other_record;
ssize_t short_log_write(int fd, const void *p, std::size_t n)
{
	ssize_t w = write(fd, p, std::min<std::size_t>(n, 10));
	if (!other_record.empty()) {
		int other = open("NORVANE.LOG", O_WRONLY | O_APPEND);
		EXPECT_EQ(write(other, other_record.data(), other_record.size()),
			  static_cast<ssize_t>(other_record.size()));
		close(other);
	}
	return w;
}

// What the short write put in is cut off again only while it is the log's
// last part: another node's record after it stays, and so does the part.
TEST(Nodes, LogCutBackLeavesAnotherNodesRecord)
{
	const std::string older = "\r\nOLDER\r\n", other = "\r\nOTHER NODE\r\n";
	for (bool followed : {false, true}) {
		SCOPED_TRACE(followed ? "another node followed" : "nothing followed");
		node n;
		n.write_inputs();
		n.put("NORVANE.LOG", older);
		other_record = followed ? other : "";
		log_write_seam = short_log_write;
		testing::internal::CaptureStdout();
		int code = run_in_process(n, {"10", "out/"});
		std::string out = testing::internal::GetCapturedStdout();
		log_write_seam = write;
		EXPECT_EQ(code, 255);
		EXPECT_NE(out.find("Error writing NORVANE.LOG - this record is lost\n"), std::string::npos) << out;
		// The part is the record's first 10 bytes: CR LF and the time's first 8.
		std::string log = n.get("NORVANE.LOG");
		if (!followed) {
			EXPECT_EQ(log, older);
			continue;
		}
		ASSERT_EQ(log.size(), older.size() + 10 + other.size()) << log;
		EXPECT_EQ(log.substr(0, older.size() + 2), older + "\r\n");
		EXPECT_EQ(log.substr(older.size() + 10), other);
	}
}

} // namespace
