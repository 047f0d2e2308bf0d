// Build settings of the package file format, generated from tools/pack_settings.json.
#pragma once

extern const unsigned char PackScrambleTable[256];   // XOR table of block heads
extern const unsigned char PackFileKey[16];          // Blowfish key of package-file data
extern const unsigned char PackFileIv[8];            // CBC vector of package-file data
