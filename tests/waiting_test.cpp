// Files that could keep a node waiting with the caller on the line: a FIFO
// nobody writes, a device that never ends. Each ends the run at once; only
// a drop-file reader that is there but slow is waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "e2e.h"

namespace {

// A run still going after this long is one that would have waited for ever:
// SIGALRM ends it, and its exit code says so.
void deadline()
{
	alarm(20);
}

TEST(Waiting, InputsThatAreNoRegularFiles)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "FIFOs and character devices are POSIX files";
	struct row {
		const char *file;
		std::string console;	// after the sign-on
		const char *word;	// the option that reads the file
	};
	const row rows[] = {
		{"DOOR.SYS", "Cannot open DOOR.SYS for reading\n", nullptr},
		{"USERINFO.DAT", "Cannot open USERINFO.DAT for reading\n", nullptr},
		{"NORVANE.CFG", "NORVANE.CFG cannot be opened for reading\n", nullptr},
		{"p/NORVANE.CFG", "NORVANE.CFG cannot be opened for reading\n", nullptr},
		{"LOCKDOOR.7", "LOCKDOOR.7 cannot be opened for reading\n", "LOCK"},
		{"p/OPENDOOR.7", "OPENDOOR.7 cannot be opened for reading\n", "OPEN"},
	};
	// The zero device is a node of the test's own, not a link to the
	// machine's: where none can be made (not root, nodev), the FIFO alone.
	const char *const kinds[] = {"FIFO", "zero device"};
	for (const row &c : rows) {
		for (const char *kind : kinds) {
			SCOPED_TRACE(std::string(c.file) + " as a " + kind);
			node n;
			n.write_inputs();
			n.mkdir("p");
			if (std::string(c.file) == "p/NORVANE.CFG")
				n.remove("NORVANE.CFG");
			n.remove(c.file);
			std::string path = n.path(c.file);
			if (kind == kinds[0])
				ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
			else if (mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0)
				continue;
			std::vector<std::string> args = {"5", "out/"};
			if (c.word)
				args.push_back(c.word);
			result r = run_norvane(n, args, n.path("p"), {}, true, deadline);
			EXPECT_EQ(r.code, 255);
			EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + c.console);
			EXPECT_EQ(n.list(), std::vector<std::string>{});
			EXPECT_EQ(log_of(n), "\r\n<time>\r\n" + c.console.substr(0, c.console.size() - 1) + "\r\n");
		}
	}
}

TEST(Waiting, DropFileThatIsAFifo)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "FIFOs are POSIX files";
	node n;
	n.write_inputs();
	std::string fifo = n.path("out/DOOR.SYS");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

	// Nobody reads it: no drop file can be written, and the FIFO stays.
	result r = run_norvane(n, {"5", "out/"}, "", {}, true, deadline);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "\n\nCannot open output file out/DOOR.SYS\n");
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nCannot open output file out/DOOR.SYS\r\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});

	// A reader gets the whole drop file; the FIFO is neither deleted nor given 0600.
	node good;
	ASSERT_EQ(run_norvane(good, {"5", "out/"}).code, 5);
	int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(rd, 0);
	r = run_norvane(n, {"5", "out/"}, "", {}, true, deadline);
	EXPECT_EQ(r.code, 5);
	std::string got;
	char buf[4096];
	for (ssize_t k; (k = read(rd, buf, sizeof buf)) > 0;)
		got.append(buf, static_cast<std::size_t>(k));
	close(rd);
	EXPECT_EQ(got, good.get("out/DOOR.SYS"));
	struct stat st;
	ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
	EXPECT_TRUE(S_ISFIFO(st.st_mode));
	EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A door that reads its drop file from a FIFO may be slow to drain it: the
// run waits for room and loses nothing.
TEST(Waiting, DropFileFifoThatIsFullAtFirst)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "FIFOs are POSIX files";
	node n;
	n.write_inputs();
	std::string fifo = n.path("out/DOOR.SYS");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(rd, 0);
	int wr = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
	ASSERT_GE(wr, 0);
	std::string filler;
	for (ssize_t k; (k = write(wr, "f", 1)) == 1;)
		filler += 'f';
	ASSERT_EQ(errno, EAGAIN);
	close(wr);

	// The reader holds off until the run has surely found the pipe full,
	// then reads until the run is over and the pipe empty.
	std::atomic<bool> over = false;
	std::string got;
	std::thread reader([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		char buf[4096];
		for (;;) {
			bool last = over;
			ssize_t k = read(rd, buf, sizeof buf);
			if (k > 0)
				got.append(buf, static_cast<std::size_t>(k));
			else if (k == 0 && last)
				break;
			else
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	});
	result r = run_norvane(n, {"5", "out/"}, "", {}, true, deadline);
	over = true;
	reader.join();
	close(rd);
	node good;
	ASSERT_EQ(run_norvane(good, {"5", "out/"}).code, 5);
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS"));
	EXPECT_EQ(n.get("NORVANE.LOG"), "");
	// The filler first, then the whole drop file; 64 KB of filler is not shown.
	EXPECT_EQ(got.compare(0, filler.size(), filler), 0) << "the filler read back is not as written";
	EXPECT_EQ(got.substr(std::min(got.size(), filler.size())), good.get("out/DOOR.SYS"));
}

TEST(Waiting, LogThatIsAFifo)
{
	if (windows_bin() || dos_bin())
		GTEST_SKIP() << "FIFOs are POSIX files";
	node n;
	n.write_inputs();
	ASSERT_EQ(mkfifo(n.path("NORVANE.LOG").c_str(), 0644), 0);
	result r = run_norvane(n, {"5", "out/"}, "", {}, true, deadline);
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, "Error opening NORVANE.LOG - no error logging wll be done.\n" + sign_on("out/DOOR.SYS"));
	EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});
}

} // namespace
