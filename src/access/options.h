// Door access options: the option words, the caller checks and the LOCK/OPEN lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

// The option words in selection order, and the text every word must occur in.
inline constexpr const char *parms[] = {
	"ASWAP", "TLIMIT", "SLIMIT", "RESTRICT", "CONFS", "NODES", "LOCK", "OPEN",
};
inline constexpr char valparms[] = " ASWAP TLIMIT SLIMIT RESTRICT CONFS NODES LOCK OPEN ";
inline constexpr std::size_t nparms = std::size(parms);

extern std::int16_t opts;	// 1: at least one option word was accepted
extern std::int16_t alias;	// 1: ASWAP asked for; 2: asked for, but the caller has no alias
extern std::int16_t timelim;	// TLIMIT minutes, 0 when not given
extern std::int16_t minsec;	// SLIMIT lowest level, 0 when not given
extern std::int16_t onesec;	// RESTRICT level, -1 when not given
extern std::int16_t conck;	// 1: CONFS check on
extern std::string conflim;	// " 1 2 3 " form
extern std::int16_t nodelck;	// 1: NODES check on
extern std::string nodelim;
extern std::int16_t twitck;	// 1: LOCK list consulted
extern std::int16_t openck;	// 1: OPEN list consulted

// Collects the words from argv[3] on, upper-casing each option word in
// place; a refused word ends the run.
void get_options(int argc, char **argv);
// ASWAP, TLIMIT, SLIMIT, RESTRICT, CONFS, NODES, then LOCK and OPEN.
void check_caller();
// Every option back to its start value, for a second run in one process.
void reset_options();
