// Reading package-file blocks: one block decoded, and the workers that decode the next entries'
// blocks while the current one is written.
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

// Blocks decoded ahead, in entry order, by up to kWorkersMax threads that read the file at
// positions of their own. Blocks are handed out strictly in the order queued, whichever worker
// finishes first. The caller leaves the file alone while blocks are in hand; a block that is not
// taken is dropped and its error never reported.
class PackBlockAhead {
public:
    static const int kSlots = 32;                   // blocks in hand at most
    static const uint32_t kBlockMax = 8u << 20;     // larger blocks are read by the caller
    static const uint32_t kBytesMax = 32u << 20;    // bytes in hand at most
    static const int kWorkersMax = 3;               // and one processor left to the caller
    static const uint32_t kKeptRoom = 256u << 10;   // a slot keeps buffers up to this size
    static const LONG kWakeBatch = 8;               // blocks waiting before a worker is woken

    PackBlockAhead(FILE* f, const BlowfishContext* cipher);
    ~PackBlockAhead();   // waits for the blocks in hand
    PackBlockAhead(const PackBlockAhead&) = delete;
    PackBlockAhead& operator=(const PackBlockAhead&) = delete;

    // Queues entry index's block (after every index queued before); false when it is not
    // queued (no room, too large, or no worker could be had).
    bool Start(int index, const PkdataRecord* rec, const PackBlockRef* ref);
    // Entry index's block: 1 with its bytes in *data (valid until the next Take), -1 failed with
    // its text in error, 0 not queued for this entry; blocks queued for earlier entries are
    // dropped, and on 0 every block in hand is, so the caller may read the file itself.
    int Take(int index, const uint8_t** data, char* error, size_t errorSize);
    int Last() const { return last; }   // the last entry queued, -1 none

private:
    // A slot's buffers, kept from block to block (no heap traffic between the threads).
    struct Room {
        uint8_t* stored = nullptr;
        uint32_t storedSize = 0;
        uint8_t* unpacked = nullptr;
        uint32_t unpackedSize = 0;
    };
    struct Slot {
        int index;
        const PkdataRecord* record;
        const PackBlockRef* ref;
        uint32_t bytes;
        volatile LONG done;
        bool ok;
        const uint8_t* data;
        Room room;
        char text[256];
    };
    struct Worker {
        PackBlockAhead* owner = nullptr;
        HANDLE thread = nullptr;
        PackUnpackAreas areas;
    };
    static DWORD WINAPI Run(void* worker);
    bool StartWorkers();
    void WaitOldest();
    void DropOldest();
    void Release(Slot& s);   // the slot's block given up by the caller

    HANDLE file;   // the package file's handle, read at positions
    const BlowfishContext* cipher;
    HANDLE wakeWorkers = nullptr;   // a semaphore: one count per wake-up
    HANDLE wakeCaller = nullptr;
    // Blocks queued and claimed by workers so far; a side sleeps only when the other has nothing
    // for it, and is woken only when it said it sleeps.
    volatile LONG queued = 0, claimed = 0, workerSleeps = 0, callerSleeps = 0, quit = 0;
    bool failed = false;   // no worker: every block is read by the caller
    Slot slot[kSlots];
    Worker worker[kWorkersMax];
    int workers = 0;
    int count = 0;             // blocks queued and not yet taken or dropped
    bool holding = false;      // the last block taken is still the caller's (its slot not free)
    LONG taken = 0;            // blocks taken or dropped by the caller
    int last = -1;
    uint32_t bytes = 0;
};
