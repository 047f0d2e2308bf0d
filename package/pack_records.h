// Record formats of the pkdata table and the package file (all little-endian, unaligned).
#pragma once
#include <cstdint>

#pragma pack(push, 1)
// Reference from a pkdata record to its block in the package file (28 bytes).
struct PackBlockRef {
    uint8_t digest[16];      // MD5 of the first storedSize enciphered data bytes
    uint32_t fpos;           // offset of the PackBlock in the package file
    uint32_t originalSize;   // length of the file
    uint32_t storedSize;     // length of the compressed (or raw) data before padding
};

// One entry of the record table; name is NUL-terminated, the body follows it.
struct PkdataRecord {
    uint32_t length;         // whole record, this field included
    uint32_t fileTime;       // seconds since 1970, UTC
    uint8_t destination;     // destination number; 0 = not installed
    char name[1];            // 1-128 characters and a NUL
};
#pragma pack(pop)

static_assert(sizeof(PackBlockRef) == 28, "PackBlockRef must be 28 bytes");

// Fixed parts: record = name length + PKDATA_RECORD_FIXED + body;
// package-file record and block head = name length + PACK_BLOCK_FIXED.
enum : uint32_t {
    PKDATA_RECORD_FIXED = 10,               // length, file time, destination, NUL
    PACK_BLOCK_FIXED = 10 + 28,             // the same plus the PackBlockRef tail
    PKDATA_NAME_MAX = 128,
    PKDATA_INLINE_MAX = 600000000u,         // largest inline file
    PACK_HEAD_BYTES = 9,                    // block length, file time, destination
};

inline uint32_t pack_RoundUp8(uint32_t n) { return (n + 7u) & ~7u; }
// Length of a package-file block, in 64 bits: a result past 32 bits makes no block.
inline uint64_t pack_BlockLength(uint32_t nameLength, uint32_t storedSize) {
    return (uint64_t)nameLength + PACK_BLOCK_FIXED + (((uint64_t)storedSize + 7) & ~(uint64_t)7);
}

// XORs n bytes with PackScrambleTable from pos (null = table start), stopping at the
// table's end; returns the next table position for a chained call.
const unsigned char* pack_XorTable(unsigned char* buf, uint32_t n, const unsigned char* pos);
