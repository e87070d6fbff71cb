// Hostile sizes and bytes in the BBS's files and on the command line: no
// crash, little memory, and the drop file the rules give.
#include <gtest/gtest.h>

#include <map>
#include <sys/resource.h>
#include <unistd.h>

#include "e2e.h"

namespace {

const std::string mb(1 << 20, 'A');

std::vector<std::string> many(std::vector<std::string> lines, std::size_t count)
{
	lines.resize(count, "x");
	return lines;
}

// The run gets a few MB of address space and must do with them. The
// sanitizers reserve far more for themselves, and so do Wine and DOSBox, so
// there it runs unbounded (NORVANE.COM has its 64 KB segment and no more).
// Under qemu-user a limit on the process would hold qemu too (its 128 MB
// code buffer, its threads), which varies from run to run: a 64-bit ARM
// program gets its address space from qemu instead, the 48 MB the example
// node needs there (qemu puts the program's 8 MB stack and the 4 MB below
// its image in it) plus the native run's 16. qemu-arm (7.2) stops on an
// assertion with any such size and reserves a 32-bit program's whole 4 GB,
// inside which all the program maps lies: no limit is set there.
struct memory_limit {
	rlim_t bytes = 0;	// RLIMIT_AS of the run, 0 for none
	std::map<std::string, std::string> env;
};

memory_limit few_mb_limit()
{
	if (windows_bin() || dos_bin())
		return {};
	std::vector<std::string> r = runner();
	if (r.empty())
		return {rlim_t{16} << 20, {}};
	if (r[0].ends_with("/qemu-aarch64-static") || r[0].ends_with("/qemu-aarch64"))
		return {0, {{"QEMU_RESERVED_VA", std::to_string((48 + 16) << 20)}}};
	return {};
}

const memory_limit limit = few_mb_limit();

void few_mb()
{
#ifndef NORVANE_SANITIZED
	struct rlimit rl = {limit.bytes, limit.bytes};
	if (limit.bytes != 0 && setrlimit(RLIMIT_AS, &rl) != 0)
		_exit(126);
#endif
}

// A run within that limit.
result run_limited(node &n, const std::vector<std::string> &args)
{
	return run_norvane(n, args, "", limit.env, false, few_mb);
}

struct row {
	const char *name;
	std::function<void(node &)> feed;
	std::vector<std::string> args;
	int code;
	std::string console;	// after the sign-on
	std::string drop;	// out/DOOR.SYS, or "" for none
};

void check(const row &r)
{
	SCOPED_TRACE(r.name);
	node n;
	if (r.feed)
		r.feed(n);
	result got = run_limited(n, r.args);
	EXPECT_EQ(got.code, r.code);
	EXPECT_EQ(got.out, sign_on("out/DOOR.SYS") + r.console);
	if (r.drop.empty())
		EXPECT_EQ(n.list(), std::vector<std::string>{});
	else
		EXPECT_EQ(n.get("out/DOOR.SYS"), r.drop);
}

// Format 5 of the base caller with some lines changed (index from 0).
std::string dsys_with(const std::map<std::size_t, std::string> &lines)
{
	std::vector<std::string> d = base_dsys();
	for (const auto &[i, text] : lines)
		d[i] = text;
	return crlf(d);
}

TEST(Sizes, HostileInputFiles)
{
	std::string high, higher, confs;
	for (int c = 0x80; c <= 0xce; c++)
		high += static_cast<char>(c);
	for (int c = 0xcf; c <= 0xff; c++)
		higher += static_cast<char>(c);
	while (confs.size() < (1 << 20))
		confs += std::to_string(confs.size() % 1000) + ",";
	const std::string barred = "LOCK Processed - " + mb.substr(0, 79) + " barred access to this door.\n";
	for (const row &r : std::vector<row>{
		     {"a 1 MB caller name", [](node &n) { n.dsys[9] = mb; }, {"5", "out/"}, 5, "",
		      dsys_with({{9, mb.substr(0, 79)}})},
		     {"DOOR.SYS of 100,000 lines", [](node &n) { n.dsys = many(n.dsys, 100000); }, {"5", "out/"}, 5,
		      "", dsys_with({})},
		     {"a 1 MB conference list spills no commas into line 24", [&](node &n) { n.dsys[22] = confs; },
		      {"5", "out/"}, 5, "", dsys_with({{22, confs.substr(0, 254)}})},
		     {"USERINFO.DAT with a 1 MB name and 100,000 lines",
		      [](node &n) {
			      n.udat = many(n.udat, 100000);
			      n.udat[0] = mb;
			      n.put("LOCKDOOR.7", "AAAA\r\n");
		      },
		      {"5", "out/", "LOCK"}, 90, barred, ""},
		     {"NUL bytes cut their line",
		      [](node &n) {
			      n.dsys[9] = std::string("JOHN\0DOE", 8);
			      n.dsys[10] = std::string(3, '\0');
		      },
		      {"5", "out/"}, 5, "", dsys_with({{9, "JOHN"}, {10, ""}})},
		     {"bytes 128-255 pass unchanged",
		      [&](node &n) {
			      n.dsys[9] = high;
			      n.dsys[49] = higher;
		      },
		      {"5", "out/"}, 5, "", dsys_with({{9, high}, {49, higher}})},
	     })
		check(r);
}

// Far more than the run may hold in memory: a line is kept only as far as
// any member reads it, and the rest of it is dropped as it goes by.
TEST(Sizes, LineLargerThanTheMemoryLimit)
{
	if (windows_bin())
		GTEST_SKIP() << "Wine runs without the memory limit";
	const std::string huge(48 << 20, 'C');
	node n;
	n.dsys[22] = "1," + huge;
	n.dsys[49] = huge;
	n.dsys.insert(n.dsys.begin() + 23, huge + ",2");
	result r = run_limited(n, {"5", "out/"});
	EXPECT_EQ(r.code, 5);
	std::vector<std::string> d = base_dsys();
	d[22] = ("1," + huge).substr(0, 254);
	d[49] = huge.substr(0, 79);
	EXPECT_EQ(n.get("out/DOOR.SYS"), crlf(d));
}

TEST(Sizes, HugeConfiguration)
{
	node n;
	n.cfg = many(n.cfg, 100000);
	n.cfg[0] = mb;
	result r = run_limited(n, {"1", "out/"});
	EXPECT_EQ(r.code, 1);
	EXPECT_EQ(n.get("out/DORINFO1.DEF"), crlf({mb.substr(0, 79), "Pat", "Sysop", "COM1", "14400 BAUD,N,8,1", "0",
						   "JOHN", "DOE", "Springfield, IL", "2", "50", "45"}));
}

TEST(Sizes, TenThousandWordCommandLines)
{
	if (windows_bin())
		GTEST_SKIP() << "a Windows command line holds at most 32,767 characters";
	if (dos_bin())
		GTEST_SKIP() << "a DOS command line holds at most 126 characters";
	auto words = [](std::function<std::string(int)> word) {
		std::vector<std::string> args = {"5", "out/"};
		for (int i = 0; i < 10000; i++)
			args.push_back(word(i));
		return args;
	};
	for (const row &r : std::vector<row>{
		     {"TLIMIT 30 five thousand times", nullptr, words([](int i) { return i % 2 ? "30" : "TLIMIT"; }),
		      5, "TLIMIT processed - caller has 30 minutes for door\n", dsys_with({{17, "1800"}, {18, "30"}})},
		     {"CONFS and 9,999 conferences", nullptr,
		      words([](int i) { return i ? std::to_string(i) : "CONFS"; }), 5,
		      "CONFS Processed - Caller entered door from conference 2 - passed. \n", dsys_with({})},
		     {"NODES 3 five thousand times", nullptr, words([](int i) { return i % 2 ? "3" : "NODES"; }), 80,
		      "NODES Processed - door entered from unauthorized node number 1 \n", ""},
	     })
		check(r);
}

} // namespace
