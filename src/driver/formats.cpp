/*
 * Lists one drop-file writer per format number, for run to call.
 */
#include "driver/formats.h"

#include "writers/writers.h"

const writer writers[nformats] = {
	make_callinfo, make_dorinfo, make_chain, make_gap,
	make_pcb, make_dsys, make_doorway, make_spitfire,
};
