// A file on disk holding given bytes, removed again at the end of the test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

struct temp_file {
	std::string path;

	explicit temp_file(const std::string &bytes)
	{
		char tmpl[] = "/tmp/norvane-unit-XXXXXX";
		int fd = mkstemp(tmpl);
		if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
			throw std::runtime_error("cannot write temp file");
		close(fd);
		path = tmpl;
	}
	~temp_file() { unlink(path.c_str()); }
	temp_file(const temp_file &) = delete;
	temp_file &operator=(const temp_file &) = delete;
};
