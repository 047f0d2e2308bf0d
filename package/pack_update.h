// Helpers shared by the phases of the online package update.
#pragma once
#include <windows.h>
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
enum : uint32_t { PACK_RUN_MAX_BLOCKS = 1024, PACK_RUN_MAX_BYTES = 48u << 20 };
// The bytes a run may take in ts: its own bound when one is set, else PACK_RUN_MAX_BYTES.
inline uint32_t pack_RunMaxBytes(const TransferState& ts) { return ts.runMaxBytes ? ts.runMaxBytes : PACK_RUN_MAX_BYTES; }
// libcurl's receive buffer for the ranges: under TLS its default (16 KiB) costs more than the
// transfer itself.
enum : uint32_t { PACK_RECEIVE_BUFFER = 512u << 10 };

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
// The blocks of ts's run that lie whole within the request's first `received` bytes, from the
// first not yet saved: each checked and appended to temp; the first that does not pass, or cannot
// be written, is held for the end of the request (temp cut back to its start) and stops the saving.
void pack_SaveWholeBlocks(TransferState& ts, FILE* temp, uint32_t received);

// The run's buffer of at least bytes, kept in ts for the next run (null: not enough memory).
uint8_t* pack_RunBuffer(TransferState& ts, uint32_t bytes);
// Ends the worker and frees the buffer of the rebuild's runs.
void pack_ReleaseRuns(TransferState& ts);

// Saves the blocks of a run's request on a worker thread while the rest of it arrives, so the
// transfer never waits on the checks or the writes. Between Begin and Drain the worker alone
// touches the temp package and the run's saving state; it calls no callback.
class PackRunSaver {
public:
    PackRunSaver() = default;
    ~PackRunSaver();   // ends the worker
    PackRunSaver(const PackRunSaver&) = delete;
    PackRunSaver& operator=(const PackRunSaver&) = delete;

    bool Start();   // false: no worker could be had (the caller saves the blocks itself)
    // A request of ts's run (its saving state set) begins; the blocks go to temp.
    void Begin(TransferState* ts, FILE* temp);
    // The request's first `received` bytes are in the run's buffer.
    void Arrived(uint32_t received);
    // Waits until every block whole in what arrived is saved, or one is held.
    void Drain();

private:
    static DWORD WINAPI Run(void* self);
    void Work();
    uint32_t NextNeed() const;   // bytes the next block needs in all, UINT32_MAX none

    HANDLE thread = nullptr;
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE work, idle;
    bool ready = false, waiting = false, quit = false;
    TransferState* state = nullptr;
    FILE* temp = nullptr;
    uint32_t received = 0;
    uint32_t need = UINT32_MAX;   // the worker sleeps while received is below this
};

// The block w can join the run that ends with prev (runCount blocks of runBytes, at most runCap
// blocks and maxBytes bytes):
// it follows prev in the package file and the run stays within its bounds, reckoned without wrap.
bool pack_JoinsRun(const PackPendingBlock& prev, int runCount, int runCap, uint32_t runBytes, uint32_t maxBytes,
                   const PackWanted& w);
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
