// Package-file blocks: reading, checking, deciphering and unpacking one, and decoding ahead.
#include "package/pack_block_read.h"

#include <cstring>
#include "package/md5.h"
#include "package/pack_settings.h"

bool pack_DecodeBlock(FILE* f, const BlowfishContext* cipher, const PkdataRecord* rec, const PackBlockRef* ref,
                      Memblk& out, char* error, size_t errorSize, PackUnpackAreas* areas) {
    error[0] = 0;
    uint32_t stored = ref->storedSize;
    uint32_t padded = pack_RoundUp8(stored);
    uint32_t nl = (uint32_t)strlen(rec->name);
    uint64_t at = (uint64_t)ref->fpos + nl + PACK_BLOCK_FIXED;
    if (padded < stored || at > 0x7FFFFFFF || fseek(f, (long)at, SEEK_SET) != 0) return false;
    out = Memblk(padded);
    if (!out.Data()) {
        snprintf(error, errorSize, "Not enough memory");
        return false;
    }
    uint8_t* buf = out.WritableData();
    bool ok = fread(buf, 1, padded, f) == padded;
    if (!ok) {
        snprintf(error, errorSize, "Error reading file (pos:%lu size:%u)", (unsigned long)ref->fpos, ref->originalSize);
    } else {
        uint8_t sum[16];
        md5_Buffer(buf, stored, sum);
        ok = memcmp(sum, ref->digest, sizeof sum) == 0;
        if (!ok)
            snprintf(error, errorSize, "Checksum error reading file (pos:%lu size:%u)", (unsigned long)ref->fpos,
                     ref->originalSize);
        else
            bf_DecryptCbc(cipher, buf, padded / 8, PackFileIv);
    }
    out.Writing(true);
    if (!ok) return false;
    int code = 0;
    if (!PackEngine::UnpackBlock(out, stored, ref->originalSize, &code, areas)) {
        snprintf(error, errorSize, "Error %d decompressing block of file (pos:%lu size:%u)", code,
                 (unsigned long)ref->fpos, ref->originalSize);
        return false;
    }
    return true;
}

PackBlockAhead::~PackBlockAhead() {
    if (!thread) return;
    while (count) DropOldest();
    InterlockedExchange(&quit, 1);
    SetEvent(wakeWorker);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(wakeWorker);
    CloseHandle(wakeCaller);
}

DWORD WINAPI PackBlockAhead::Run(void* self) {
    PackBlockAhead* a = static_cast<PackBlockAhead*>(self);
    for (LONG n = 0;; n++) {
        while (!a->quit && a->queued == n) {
            InterlockedExchange(&a->workerSleeps, 1);
            if (!a->quit && a->queued == n) WaitForSingleObject(a->wakeWorker, INFINITE);
            InterlockedExchange(&a->workerSleeps, 0);
        }
        if (a->quit) return 0;
        MemoryBarrier();   // the slot as the caller filled it
        Slot& s = a->slot[n % kSlots];
        s.ok = pack_DecodeBlock(a->file, a->cipher, s.record, s.ref, s.block, s.text, sizeof s.text, &a->areas);
        InterlockedIncrement(&a->decoded);
        if (a->callerSleeps) SetEvent(a->wakeCaller);
    }
}

bool PackBlockAhead::Start(int index, const PkdataRecord* rec, const PackBlockRef* ref) {
    uint32_t need = pack_RoundUp8(ref->storedSize) + ref->originalSize;
    if (failed || !file || !cipher || count == kSlots || index <= last || ref->storedSize > kBlockMax ||
        ref->originalSize > kBlockMax || (count && bytes + need > kBytesMax))
        return false;
    if (!thread) {
        wakeWorker = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        wakeCaller = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (wakeWorker && wakeCaller) thread = CreateThread(nullptr, 0, &PackBlockAhead::Run, this, 0, nullptr);
        if (!thread) {
            if (wakeWorker) CloseHandle(wakeWorker);
            if (wakeCaller) CloseHandle(wakeCaller);
            wakeWorker = wakeCaller = nullptr;
            failed = true;
            return false;
        }
    }
    Slot& s = slot[(taken + count) % kSlots];
    s.index = index;
    s.record = rec;
    s.ref = ref;
    s.bytes = need;
    count++;
    bytes += need;
    last = index;
    InterlockedIncrement(&queued);
    if (workerSleeps) SetEvent(wakeWorker);
    return true;
}

void PackBlockAhead::WaitOldest() {
    // A block takes a millisecond or so: yielding is cheaper than sleeping on the event.
    for (int spin = 0; decoded <= taken && spin < 200; spin++) SwitchToThread();
    while (decoded <= taken) {
        InterlockedExchange(&callerSleeps, 1);
        if (decoded <= taken) WaitForSingleObject(wakeCaller, INFINITE);
        InterlockedExchange(&callerSleeps, 0);
    }
    MemoryBarrier();   // the slot as the worker left it
}

void PackBlockAhead::DropOldest() {
    WaitOldest();
    Slot& s = slot[taken % kSlots];
    s.block = Memblk();
    bytes -= s.bytes;
    taken++;
    count--;
}

int PackBlockAhead::Take(int index, Memblk& out, char* error, size_t errorSize) {
    while (count && slot[taken % kSlots].index < index) DropOldest();
    if (!count || slot[taken % kSlots].index != index) {
        while (count) DropOldest();
        last = -1;
        return 0;
    }
    WaitOldest();
    Slot& s = slot[taken % kSlots];
    out.Swap(s.block);
    s.block = Memblk();
    bool ok = s.ok;
    if (!ok) snprintf(error, errorSize, "%s", s.text);
    bytes -= s.bytes;
    taken++;
    count--;
    return ok ? 1 : -1;
}
