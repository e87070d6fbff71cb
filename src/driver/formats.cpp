#include "driver/formats.h"

#include "writers/writers.h"

const writer writers[nformats] = {
	nullptr, nullptr, nullptr, nullptr,
	nullptr, make_dsys, nullptr, nullptr,
};
