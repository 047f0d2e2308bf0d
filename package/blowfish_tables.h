// Initial values of the Blowfish key schedule.
#pragma once
#include <cstdint>

extern const uint32_t bf_InitP[18];
extern const uint32_t bf_InitS[4][256];
