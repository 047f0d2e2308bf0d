// Helpers shared by the phases of the online package update.
#pragma once
#include <cstdint>
#include <cstdio>
#include "package/pack_engine.h"

// What the update knows of one pkdata entry in package-file mode.
struct PackWanted {
    const PkdataRecord* record;
    const char* name;
    uint32_t nameLength;
    uint32_t fileTime;
    uint8_t destination;
    const PackBlockRef* ref;
    uint32_t blockLength;   // name length + 38 + stored size rounded up to 8
};

// Bounds of one range request over a run of consecutive missing blocks: few enough requests that
// round trips cost little against the transfer, a buffer a 32-bit process can hold.
enum : uint32_t { PACK_RUN_MAX_BLOCKS = 1024, PACK_RUN_MAX_BYTES = 16u << 20 };

// A missing block waiting in a run: a copy of its record's head (the record table may be
// replaced before the run is fetched) and where the block goes.
struct PackPendingBlock {
    uint8_t record[PKDATA_RECORD_FIXED + PKDATA_NAME_MAX + sizeof(PackBlockRef)];
    int entry;               // index within its package, for the error text
    uint32_t rebuildIndex;   // the rebuild's count when the entry came
    uint32_t fpos, blockLength;
    const PkdataRecord* Record() const { return reinterpret_cast<const PkdataRecord*>(record); }
};
void pack_PendBlock(PackPendingBlock* out, const PackWanted& w, int entry, uint32_t rebuildIndex);
// The block w can join the run that ends with prev (runCount blocks of runBytes, at most runCap):
// it follows prev in the package file and the run stays within its bounds, reckoned without wrap.
bool pack_JoinsRun(const PackPendingBlock& prev, int runCount, int runCap, uint32_t runBytes, const PackWanted& w);
// The bytes of a run's one request; false when they do not fit 32 bits (no batch is made then).
bool pack_RunBytes(const PackPendingBlock* blocks, int n, uint32_t* total);

// The entry's block of the package file as GetEntry describes it; false when the record is missing.
bool pack_WantedEntry(PackEngine& engine, int index, PackWanted* out);
// The local block holds the entry's file: name (case-sensitive), digest, file time, destination,
// original and stored size, block length.
bool pack_SameContent(const OnlineIndex::PackSource& local, const PackWanted& w);
// The same content where the entry wants it: the whole 28-byte reference and the block length.
bool pack_SameBlock(const OnlineIndex::PackSource& local, const PackWanted& w);
// Copies n bytes from offset of an open stream to out in 4096-byte pieces.
bool pack_CopyStreamRange(FILE* in, long offset, FILE* out, uint32_t n);
