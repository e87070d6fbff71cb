// The ten drop-file formats: file name, description, open mode and writer.
#pragma once

#include <cstddef>
#include <iterator>

#include "writers/writers.h"

using writer = void (*)();

// One digit picks the row in all four tables: check_format turns down longer numbers, leading
// zeros aside, so a row past 9 could not be chosen.
inline constexpr std::size_t nformats = 10;

inline constexpr const char *bbsdrops[] = {
	"CALLINFO.BBS", "DORINFO1.DEF", "CHAIN.TXT", "DOOR.SYS",
	"PCBOARD.SYS", "DOOR.SYS", "DOOR.SYS", "SFDOORS.DAT", "DOOR32.SYS", "BBSDEV.DRP",
};
inline constexpr const char *bbsbase[] = {
	" Wildcat 2.xx ", " RBBS-PC, QBBS ", " WWIV ", " GAP & Older DOOR.SYS ",
	" PcBoard V14 ", " WC3 & Newer DOOR.SYS ",
	" DOOR.SYS for use with the DOORWAY program ", " Spitfire ", " Door32 and socket doors ",
	" BBSDEV.DRP 1.0 doors ",
};
// create_output looks at the third character alone: 't' makes text output, the 'b' of row 4
// (PCBOARD.SYS) does not.
inline constexpr const char *mode[] = {
	"w+t", "w+t", "w+t", "w+t", "w+b", "w+t", "w+t", "w+t", "w+t", "w+t",
};
inline constexpr writer writers[] = {
	make_callinfo, make_dorinfo, make_chain, make_gap,
	make_pcb, make_dsys, make_doorway, make_spitfire, make_door32, make_bbsdev,
};

// Only the lengths are checked; the order of the rows must be kept in step by hand.
static_assert(std::size(bbsdrops) == nformats && std::size(bbsbase) == nformats &&
	      std::size(mode) == nformats && std::size(writers) == nformats);
