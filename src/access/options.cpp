#include "access/options.h"

#include "driver/report.h"

std::int16_t opts;
std::int16_t alias;
std::int16_t timelim;
std::int16_t minsec;
std::int16_t onesec = -1;
std::int16_t conck;
std::string conflim = "ALL";
std::int16_t nodelck;
std::string nodelim = "ALL";
std::int16_t twitck;
std::int16_t openck;

void get_options(int argc, char **argv)
{
	// Option words are not understood yet: refuse rather than ignore them.
	if (argc > 3)
		fail(255, "\n\nInvalid %s command line option %s\n", "Invalid %s command line option %s\n",
		     "Norvane", argv[3]);
}

void check_caller()
{
}

void reset_options()
{
	opts = alias = timelim = minsec = conck = nodelck = twitck = openck = 0;
	onesec = -1;
	conflim = nodelim = "ALL";
}
