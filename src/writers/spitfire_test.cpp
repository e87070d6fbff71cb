// SFDOORS.DAT's clock times: two characters of hours, one separator, two of minutes.
#include "writers/spitfire.h"

#include <gtest/gtest.h>

namespace {

TEST(Spitfire, ClockTimesBecomeSecondsAfterMidnight)
{
	struct {
		const char *time;
		std::int32_t secs;
	} rows[] = {
		{"14:30 12-22-26", 52200},
		{"00:00 12-22-26", 0},
		{"23:59 12-22-26", 86340},
		{"09:05", 32700},
		{"  21:31 12-22-26", 77460},
		{"9:05 12-22-26", 32700},	// "9:" is the hour piece, "0" the separator, "5" the minutes
		{"1430", 50400},		// "3" is taken as the separator
		{"14 : 30", 52200},
		{"14:", 50400},			// no minute piece: 0
		{"14", 50400},
		{"", 0},
		{"   ", 0},
		{"ab:cd", 0},
		{"-5:30", -16200},
		{"99:99", 362340},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.time);
		EXPECT_EQ(clock_secs(r.time), r.secs);
	}
}

} // namespace
