// The run when the file system misbehaves: a drop file that cannot be written
// to its end, files that exist but cannot be read, a log that cannot be opened.
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e.h"

namespace {

// Root reads a file whatever its mode says, so a case that needs an
// unreadable file runs norvane as the unprivileged user 65534.
struct unprivileged {
	std::function<void()> in_child;
	std::string why_not;	// set when that cannot be done on this machine
};

unprivileged as_nobody(node &n)
{
	if (windows_bin())
		return {{}, "Wine runs a program only for the owner of its prefix, so not as uid 65534"};
	if (geteuid() != 0)
		return {};
	auto drop = [] {
		if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
			_exit(126);
	};
	chmod(n.dir.c_str(), 0777);
	chmod(n.path("out").c_str(), 0777);
	pid_t pid = fork();
	if (pid == 0) {
		drop();
		_exit(access(NORVANE_BIN, X_OK) == 0 && access(n.dir.c_str(), W_OK) == 0 ? 0 : 1);
	}
	int st = 0;
	waitpid(pid, &st, 0);
	if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
		return {{}, "running as root and norvane cannot be run as uid 65534 here, "
			    "so no file can be made unreadable"};
	return {drop, ""};
}

TEST(Faults, DropFileCutShortIsDeleted)
{
	// A file-size limit stops the write part way, as a full disk would.
	if (dos_bin())
		GTEST_SKIP() << "a file-size limit would cut DOSBox's own files, the captured console among them";
	node n;
	auto limit = [](rlim_t bytes) {
		return [bytes] {
			std::signal(SIGXFSZ, SIG_IGN);
			struct rlimit rl = {bytes, bytes};
			if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
				_exit(126);
		};
	};
	result r = run_norvane(n, {"5", "out/"}, "", {}, false, limit(200));
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot write output file out/DOOR.SYS\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nCannot write output file out/DOOR.SYS\r\n");

	// The record, 67 bytes, finds room for 30 after the older ones: the log
	// keeps them as they were, with no piece of it for the next to follow.
	const std::string older(170, 'x');
	n.put("NORVANE.LOG", older);
	r = run_norvane(n, {"5", "out/"}, "", {}, false, limit(200));
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot write output file out/DOOR.SYS\n" +
				 "Error writing NORVANE.LOG - this record is lost\n");
	EXPECT_EQ(n.get("NORVANE.LOG"), older);

	// Every format, stopped after 16 bytes: too few for the log record too,
	// which the console then tells of.
	const char *const names[] = {"CALLINFO.BBS", "DORINFO1.DEF", "CHAIN.TXT", "DOOR.SYS",
				     "PCBOARD.SYS",  "DOOR.SYS",     "DOOR.SYS",  "SFDOORS.DAT"};
	for (int format = 0; format < 8; format++) {
		SCOPED_TRACE(names[format]);
		node m;
		std::string drop = std::string("out/") + names[format];
		r = run_norvane(m, {std::to_string(format), "out/"}, "", {}, false, limit(16));
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, sign_on(drop) + "Cannot write output file " + drop + "\n" +
					 "Error writing NORVANE.LOG - this record is lost\n");
		EXPECT_EQ(m.list(), std::vector<std::string>{});
		EXPECT_EQ(m.get("NORVANE.LOG"), "");
	}
}

// A 1.44 MB FAT12 floppy that holds `files` (8.3 names padded to 11, as the
// directory has them) and a file FILL that leaves `free` clusters of 512
// bytes, for DOSBox to mount as A: (DOSBOX_FLOPPY): a disk that really fills.
struct floppy {
	static constexpr std::size_t sector = 512, sectors = 2880, fat_at = 1, fat_sectors = 9;
	static constexpr std::size_t root_at = fat_at + 2 * fat_sectors, data_at = root_at + 14;
	static constexpr std::size_t clusters = sectors - data_at;
	std::string img = std::string(sectors * sector, '\0');

	explicit floppy(std::size_t free, const std::vector<std::pair<std::string, std::string>> &files = {})
	{
		img.replace(0, 11, "\xeb\x3c\x90NORVANE ");
		put16(11, sector);
		img[13] = 1;	// sectors per cluster
		put16(14, 1);	// reserved sectors
		img[16] = 2;	// FATs
		put16(17, 224);	// root entries
		put16(19, sectors);
		img[21] = '\xf0';
		put16(22, fat_sectors);
		put16(24, 18);	// sectors per track
		put16(26, 2);	// heads
		img.replace(510, 2, "\x55\xaa");
		set_fat(0, 0xff0);
		set_fat(1, 0xfff);
		std::size_t used = clusters - free;
		for (const auto &f : files)
			used -= (f.second.size() + sector - 1) / sector;
		add(0, "FILL       ", 2, std::string(used * sector, '\0'));
		std::size_t next = used + 2;
		for (std::size_t i = 0; i < files.size(); i++) {
			add(i + 1, files[i].first, next, files[i].second);
			next += (files[i].second.size() + sector - 1) / sector;
		}
	}

	// Root entry `slot`: the file's bytes from cluster `first` on, one chain.
	void add(std::size_t slot, const std::string &name, std::size_t first, const std::string &bytes)
	{
		std::size_t n = (bytes.size() + sector - 1) / sector;
		for (std::size_t k = first; k < first + n; k++)
			set_fat(k, k + 1 < first + n ? static_cast<unsigned>(k + 1) : 0xfff);
		img.replace((data_at + first - 2) * sector, bytes.size(), bytes);
		std::size_t e = root_at * sector + slot * 32;
		img.replace(e, 11, name);
		img[e + 11] = 0x20;
		put16(e + 26, n ? first : 0);
		put16(e + 28, bytes.size() & 0xffff);
		put16(e + 30, bytes.size() >> 16);
	}

	// A file's bytes, by its root entry.
	std::string file(const std::string &name) const
	{
		for (std::size_t e = root_at * sector; e < data_at * sector && img[e]; e += 32) {
			if (img.compare(e, 11, name) != 0)
				continue;
			std::size_t size = byte(e + 28) | byte(e + 29) << 8 | byte(e + 30) << 16, k = byte(e + 26) | byte(e + 27) << 8;
			std::string bytes;
			for (; bytes.size() < size && k >= 2 && k < 0xff0; k = fat(k))
				bytes += img.substr((data_at + k - 2) * sector, sector);
			return bytes.substr(0, size);
		}
		return "";
	}

	void put16(std::size_t at, std::size_t v)
	{
		img[at] = static_cast<char>(v & 0xff);
		img[at + 1] = static_cast<char>(v >> 8 & 0xff);
	}

	unsigned byte(std::size_t at) const { return static_cast<unsigned char>(img[at]); }

	// Entry k of both FATs, 12 bits packed two to three bytes.
	void set_fat(std::size_t k, unsigned v)
	{
		for (std::size_t copy = 0; copy < 2; copy++) {
			std::size_t at = (fat_at + copy * fat_sectors) * sector + k * 3 / 2;
			unsigned pair = byte(at) | byte(at + 1) << 8;
			pair = k & 1 ? (pair & 0x000f) | v << 4 : (pair & 0xf000) | v;
			put16(at, pair);
		}
	}

	unsigned fat(std::size_t k) const
	{
		std::size_t at = fat_at * sector + k * 3 / 2;
		unsigned pair = byte(at) | byte(at + 1) << 8;
		return k & 1 ? pair >> 4 : pair & 0xfff;
	}

	std::size_t free_clusters() const
	{
		std::size_t n = 0;
		for (std::size_t k = 2; k < clusters + 2; k++)
			n += fat(k) == 0;
		return n;
	}

	// The names in the root directory, deleted ones left out.
	std::vector<std::string> names() const
	{
		std::vector<std::string> v;
		for (std::size_t e = root_at * sector; e < data_at * sector && img[e]; e += 32)
			if (byte(e) != 0xe5)
				v.push_back(img.substr(e, 11));
		return v;
	}
};

TEST(Faults, FullDiskUnderDos)
{
	if (!dos_bin())
		GTEST_SKIP() << "a disk image that fills up is mounted by DOSBox only; elsewhere a file-size limit stands in";
	// One cluster is left: DOSBox 0.74 takes a write to a disk with no free
	// cluster at all for a whole one.
	const std::size_t free = 1;
	node n;
	// Long texts make the drop file more than the one cluster.
	for (std::size_t i : {9, 10, 11, 12, 13, 32, 33, 34, 35, 49})
		n.dsys[i] = std::string(79, 'X');
	n.put("A.IMG", floppy(free).img);
	result r = run_norvane(n, {"5", "A:\\"}, "", {{"DOSBOX_FLOPPY", n.path("A.IMG")}});
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("A:\\DOOR.SYS") + "Cannot write output file A:\\DOOR.SYS\n");
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nCannot write output file A:\\DOOR.SYS\r\n");
	// The part that was written is deleted and its cluster free again.
	floppy after(0);
	after.img = n.get("A.IMG");
	EXPECT_EQ(after.names(), std::vector<std::string>{"FILL       "});
	EXPECT_EQ(after.free_clusters(), free);
}

// A node directory on a floppy with no room for the log's record (one
// that holds the list of formats and a format number of 100 digits): the
// run says the record is lost and ends as it would. The older log fills its
// cluster, and the record is more than the one cluster left. NORVANE.COM
// then cuts the log back to the older records with a write of 0 bytes at
// their end, which a DOS kernel takes for "end the file here"; DOSBox 0.74
// does so on a mounted directory, where no write is short, but not on a
// disk image, where the part that fitted stays.
TEST(Faults, FullDiskUnderTheLogOnDos)
{
	if (!dos_bin())
		GTEST_SKIP() << "a disk image that fills up is mounted by DOSBox only; elsewhere a file-size limit stands in";
	node n;
	const std::string older(512, 'x');
	n.put("A.IMG", floppy(1, {{"NORVANE LOG", older}}).img);
	const std::string number(100, '9');
	result r = run_norvane(n, {number, "C:\\"}, n.dir, {{"DOSBOX_FLOPPY", n.path("A.IMG")}, {"DOSBOX_CWD", "A:"}}, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "\n\nDropfile selection value (" + number + ") invalid. Supported are:\n" + format_list() +
				 "Dropfile selction value invalid. See DOC for supported types"
				 "Error writing NORVANE.LOG - this record is lost\n");
	floppy after(0);
	after.img = n.get("A.IMG");
	std::string log = after.file("NORVANE LOG");
	EXPECT_EQ(log.substr(0, older.size()), older);
	if (log.size() > older.size()) {
		EXPECT_EQ(log.size(), 2 * floppy::sector);
		EXPECT_EQ(log.substr(older.size() + 28, 26), "Dropfile selection value (");
	}
}

TEST(Faults, UnreadableFiles)
{
	struct row {
		const char *name;
		const char *file;	// made unreadable
		std::string console;	// after the sign-on
		std::string word;	// the option that reads the file
	};
	for (const row &c : std::vector<row>{
		     {"DOOR.SYS", "DOOR.SYS", "Cannot open DOOR.SYS for reading\n", ""},
		     {"USERINFO.DAT", "USERINFO.DAT", "Cannot open USERINFO.DAT for reading\n", ""},
		     {"NORVANE.CFG", "NORVANE.CFG", "NORVANE.CFG cannot be opened for reading\n", ""},
		     {"NORVANE.CFG along PATH", "p/NORVANE.CFG", "NORVANE.CFG cannot be opened for reading\n", ""},
		     {"LOCK list", "LOCKDOOR.7", "LOCKDOOR.7 cannot be opened for reading\n", "LOCK"},
		     {"OPEN list along PATH", "p/OPENDOOR.7", "OPENDOOR.7 cannot be opened for reading\n", "OPEN"},
	     }) {
		SCOPED_TRACE(c.name);
		node n;
		n.write_inputs();
		n.mkdir("p");
		if (std::string(c.file) == "p/NORVANE.CFG") {
			n.put(c.file, n.get("NORVANE.CFG"));
			n.remove("NORVANE.CFG");
		} else if (!c.word.empty()) {
			n.put(c.file, "JOHN DOE\r\n");
		}
		unprivileged u = as_nobody(n);
		if (!u.why_not.empty())
			GTEST_SKIP() << u.why_not;
		chmod(n.path(c.file).c_str(), 0);
		std::vector<std::string> args = {"5", "out/"};
		if (!c.word.empty())
			args.push_back(c.word);
		result r = run_norvane(n, args, n.path("p"), {}, true, u.in_child);
		EXPECT_EQ(r.code, 255);
		EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + c.console);
		EXPECT_EQ(n.list(), std::vector<std::string>{});
		EXPECT_EQ(log_of(n), "\r\n<time>\r\n" + c.console.substr(0, c.console.size() - 1) + "\r\n");
	}
}

TEST(Faults, DoorSysThatIsADirectory)
{
	node n;
	n.write_inputs();
	n.remove("DOOR.SYS");
	n.mkdir("DOOR.SYS");
	result r = run_norvane(n, {"5", "out/"}, "", {}, true);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, sign_on("out/DOOR.SYS") + "Cannot open DOOR.SYS for reading\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
}

TEST(Faults, ReadOnlyLog)
{
	node n;
	n.write_inputs();
	unprivileged u = as_nobody(n);
	if (!u.why_not.empty())
		GTEST_SKIP() << u.why_not;
	const std::string old = "\r\nMon Dec 21 21:14:00 2026\r\nCannot find DOOR.SYS in current directory\r\n";
	n.put("NORVANE.LOG", old);
	chmod(n.path("NORVANE.LOG").c_str(), 0444);
	const std::string notice = "Error opening NORVANE.LOG - no error logging wll be done.\n";

	result r = run_norvane(n, {"5", "out/"}, "", {}, true, u.in_child);
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.out, notice + sign_on("out/DOOR.SYS"));
	EXPECT_EQ(n.list(), std::vector<std::string>{"DOOR.SYS"});

	// A failure is then told on the console only, with its own exit code.
	n.remove("out/DOOR.SYS");
	n.remove("USERINFO.DAT");
	r = run_norvane(n, {"5", "out/"}, "", {}, true, u.in_child);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, notice + sign_on("out/DOOR.SYS") + "Cannot find USERINFO.DAT in current directory\n");
	EXPECT_EQ(n.list(), std::vector<std::string>{});
	EXPECT_EQ(n.get("NORVANE.LOG"), old);
}

TEST(Faults, OutputThatCannotBeCreated)
{
	node n;
	n.write_inputs();
	unprivileged u = as_nobody(n);
	if (!u.why_not.empty())
		GTEST_SKIP() << u.why_not;
	const std::string failure = "Cannot open output file out/DOOR.SYS\n";

	// An older drop file that may not be emptied stays as it was.
	n.put("out/DOOR.SYS", "older\r\n");
	chmod(n.path("out/DOOR.SYS").c_str(), 0444);
	result r = run_norvane(n, {"5", "out/"}, "", {}, true, u.in_child);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "\n\n" + failure);
	EXPECT_EQ(n.get("out/DOOR.SYS"), "older\r\n");

	// A directory the run may not write in.
	n.remove("out/DOOR.SYS");
	chmod(n.path("out").c_str(), 0555);
	r = run_norvane(n, {"5", "out/"}, "", {}, true, u.in_child);
	EXPECT_EQ(r.code, 255);
	EXPECT_EQ(r.out, "\n\n" + failure);
	EXPECT_EQ(n.list(), std::vector<std::string>{});
	EXPECT_EQ(log_of(n), "\r\n<time>\r\n" + failure.substr(0, failure.size() - 1) + "\r\n" +
				     "\r\n<time>\r\n" + failure.substr(0, failure.size() - 1) + "\r\n");
}

} // namespace

namespace {

TEST(Faults, ClosedConsoleLeavesTheLogAlone)
{
	// Started without a standard output, the log would take its number and
	// the console text would land among the records.
	node n;
	result r = run_norvane(n, {"5", "out/", "SLIMIT", "100"}, "", {}, false, [] { close(1); });
	EXPECT_EQ(r.code, 50);
	EXPECT_EQ(n.list(), std::vector<std::string>{});
	EXPECT_EQ(log_of(n), "\r\n<time>\r\nSLIMIT Processed - JOHN DOE is below minimum security level for door");
}

} // namespace
