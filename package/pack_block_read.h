// Reading package-file blocks: one block decoded, and the worker that decodes the next entry's
// block while the current one is written.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdio>
#include "package/pack_engine.h"

// The block of rec (at ref) read from f, checked against its digest, deciphered and unpacked
// into out, with bzip2's work areas from areas. False with the engine's error text for it in
// error (empty when it has none).
bool pack_DecodeBlock(FILE* f, const BlowfishContext* cipher, const PkdataRecord* rec, const PackBlockRef* ref,
                      Memblk& out, char* error, size_t errorSize, PackUnpackAreas* areas);

// Blocks decoded ahead, in entry order, on a worker thread. The caller leaves the file alone
// while blocks are in hand; a block that is not taken is dropped and its error never reported.
class PackBlockAhead {
public:
    static const int kSlots = 32;                   // blocks in hand at most
    static const uint32_t kBlockMax = 8u << 20;     // larger blocks are read by the caller
    static const uint32_t kBytesMax = 32u << 20;    // bytes in hand at most

    PackBlockAhead(FILE* f, const BlowfishContext* cipher) : file(f), cipher(cipher) {}
    ~PackBlockAhead();   // waits for the blocks in hand
    PackBlockAhead(const PackBlockAhead&) = delete;
    PackBlockAhead& operator=(const PackBlockAhead&) = delete;

    // Queues entry index's block (after every index queued before); false when it is not
    // queued (no room, too large, or no worker could be had).
    bool Start(int index, const PkdataRecord* rec, const PackBlockRef* ref);
    // Entry index's block: 1 in out, -1 failed with its text in error, 0 not queued for this
    // entry; blocks queued for earlier entries are dropped, and on 0 every block in hand is, so
    // the caller may read the file itself.
    int Take(int index, Memblk& out, char* error, size_t errorSize);
    int Last() const { return last; }   // the last entry queued, -1 none

private:
    struct Slot {
        int index;
        const PkdataRecord* record;
        const PackBlockRef* ref;
        uint32_t bytes;
        Memblk block;
        bool ok;
        char text[256];
    };
    static DWORD WINAPI Run(void* self);
    void WaitOldest();
    void DropOldest();

    FILE* file;
    const BlowfishContext* cipher;
    HANDLE thread = nullptr, wakeWorker = nullptr, wakeCaller = nullptr;
    // Blocks queued and decoded so far; either side sleeps on its event only when the other has
    // nothing for it, and is woken only when it said it sleeps.
    volatile LONG queued = 0, decoded = 0, workerSleeps = 0, callerSleeps = 0, quit = 0;
    bool failed = false;   // no worker: every block is read by the caller
    Slot slot[kSlots];
    PackUnpackAreas areas;   // the worker's
    int count = 0;             // blocks in hand
    LONG taken = 0;            // blocks taken or dropped by the caller
    int last = -1;
    uint32_t bytes = 0;
};
