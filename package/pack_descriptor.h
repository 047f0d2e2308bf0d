// Embedded package descriptor: one enciphered pkdata block and its keys.
#pragma once
#include <cstdint>

// 72 bytes on i686, little-endian; the layout is shared with the packaging tool.
struct PackDescriptor {
    const unsigned char* block;   // enciphered pkdata block
    uint32_t size;                // block length, a multiple of 8
    uint8_t digest[16];           // MD5 of the enciphered block
    uint8_t key[32];              // Blowfish key of the package
    uint8_t iv[8];                // CBC initialisation vector
    uint32_t unpackedSize;        // length of the record table
    uint32_t reserved;
};

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(PackDescriptor) == 72, "PackDescriptor must be 72 bytes");
#endif
