// The run called in the test process itself, as the fuzzer calls it: the
// platform layer's state can be looked at and its open seam replaced.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "driver/run.h"
#include "e2e.h"

// norvane_main in the node's directory, with these arguments (argv[1] on).
inline int run_in_process(const node &n, std::vector<std::string> args)
{
	std::string cwd = std::filesystem::current_path();
	std::vector<char *> argv;
	std::string prog = "norvane";
	argv.push_back(prog.data());
	for (std::string &a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	if (chdir(n.dir.c_str()) != 0)
		throw std::runtime_error("chdir failed");
	int code = norvane_main(static_cast<int>(argv.size() - 1), argv.data());
	if (chdir(cwd.c_str()) != 0)
		throw std::runtime_error("chdir failed");
	return code;
}
