// SFDOORS.DAT's clock-time reader, apart so its cases can be tried one by one.
#pragma once

#include <cstdint>

// Seconds after midnight of a "hh:mm date" text; a missing hour or minute counts as 0.
std::int32_t clock_secs(const char *time);
