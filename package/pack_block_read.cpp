// Package-file blocks: reading, checking, deciphering and unpacking one, and decoding ahead.
#include "package/pack_block_read.h"

#include <io.h>
#include <cstdlib>
#include <cstring>
#include "package/md5.h"
#include "package/pack_settings.h"

namespace {

// Reads rec's block with read(at, buffer, n) (-1 no such position, 0 short, 1 read) into the
// room's stored buffer (room.Stored(n), null when memory is short), checks, deciphers and unpacks
// it (room.Unpacked(n)); *data the block's bytes.
template <class Read, class Buffers>
bool DecodeWith(Read read, Buffers& room, const BlowfishContext* cipher, const PkdataRecord* rec,
                const PackBlockRef* ref, const uint8_t** data, char* error, size_t errorSize, PackUnpackAreas* areas) {
    error[0] = 0;
    uint32_t stored = ref->storedSize;
    uint32_t padded = pack_RoundUp8(stored);
    uint32_t nl = (uint32_t)strlen(rec->name);
    uint64_t at = (uint64_t)ref->fpos + nl + PACK_BLOCK_FIXED;
    if (padded < stored || at > 0x7FFFFFFF || read(at, nullptr, 0) < 0) return false;
    uint8_t* buf = room.Stored(padded);
    if (!buf) {
        snprintf(error, errorSize, "Not enough memory");
        return false;
    }
    bool ok = read(at, buf, padded) > 0;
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
    if (!ok) return false;
    *data = buf;
    if (stored == ref->originalSize) return true;
    int code = 2;
    uint8_t* out = room.Unpacked(ref->originalSize);
    if (!out || !PackEngine::UnpackInto(out, ref->originalSize, buf, stored, &code, areas)) {
        snprintf(error, errorSize, "Error %d decompressing block of file (pos:%lu size:%u)", code,
                 (unsigned long)ref->fpos, ref->originalSize);
        return false;
    }
    *data = out;
    return true;
}

// Blocks of their own for every call: the stored bytes, then the unpacked ones in their place.
struct MemblkRoom {
    Memblk& stored;
    Memblk unpacked;
    static uint8_t* Fresh(Memblk& b, uint32_t n) {
        Memblk fresh(n);
        b.Swap(fresh);
        uint8_t* p = b.WritableData();
        b.Writing(true);
        return p;
    }
    uint8_t* Stored(uint32_t n) { return Fresh(stored, n); }
    uint8_t* Unpacked(uint32_t n) { return Fresh(unpacked, n); }
};

// Room of at least n bytes at p (of size bytes), kept when it is large enough; null when the
// memory cannot be had (n 0 has none, as an empty block).
uint8_t* Grow(uint8_t*& p, uint32_t& size, uint32_t n) {
    if (n == 0) return nullptr;
    if (size < n) {
        free(p);
        p = static_cast<uint8_t*>(malloc(n));
        size = p ? n : 0;
    }
    return p;
}

}  // namespace

bool pack_DecodeBlock(FILE* f, const BlowfishContext* cipher, const PkdataRecord* rec, const PackBlockRef* ref,
                      Memblk& out, char* error, size_t errorSize, PackUnpackAreas* areas) {
    auto read = [f](uint64_t at, uint8_t* buf, uint32_t n) {
        if (!buf) return fseek(f, (long)at, SEEK_SET) == 0 ? 1 : -1;
        return fread(buf, 1, n, f) == n ? 1 : 0;
    };
    MemblkRoom room{out, Memblk()};
    const uint8_t* data = nullptr;
    bool ok = DecodeWith(read, room, cipher, rec, ref, &data, error, errorSize, areas);
    if (ok && data == room.unpacked.Data()) out.Swap(room.unpacked);   // exactly the unpacked bytes
    return ok;
}

PackBlockAhead::PackBlockAhead(FILE* f, const BlowfishContext* cipher)
    : file(f ? (HANDLE)_get_osfhandle(_fileno(f)) : INVALID_HANDLE_VALUE), cipher(cipher) {
    for (Worker& w : worker) w.owner = this;
}

PackBlockAhead::~PackBlockAhead() {
    if (holding) Release(slot[(taken - 1) % kSlots]);
    while (count) DropOldest();
    if (workers) {
        InterlockedExchange(&quit, 1);
        ReleaseSemaphore(wakeWorkers, workers, nullptr);
        for (int k = 0; k < workers; k++) {
            WaitForSingleObject(worker[k].thread, INFINITE);
            CloseHandle(worker[k].thread);
        }
    }
    if (wakeWorkers) CloseHandle(wakeWorkers);
    if (wakeCaller) CloseHandle(wakeCaller);
    for (Slot& s : slot) {
        free(s.room.stored);
        free(s.room.unpacked);
    }
}

DWORD WINAPI PackBlockAhead::Run(void* self) {
    Worker* w = static_cast<Worker*>(self);
    PackBlockAhead* a = w->owner;
    HANDLE file = a->file;
    auto read = [file](uint64_t at, uint8_t* buf, uint32_t n) {
        // Reads at a position of its own: the workers share the handle, not a file pointer.
        while (buf && n) {
            OVERLAPPED o;
            memset(&o, 0, sizeof o);
            o.Offset = (DWORD)at;
            o.OffsetHigh = (DWORD)(at >> 32);
            DWORD got = 0;
            if (!ReadFile(file, buf, n, &got, &o) || got == 0) return 0;
            buf += got;
            n -= got;
            at += got;
        }
        return 1;
    };
    for (;;) {
        LONG n = a->claimed;
        if (n < a->queued) {
            if (InterlockedCompareExchange(&a->claimed, n + 1, n) != n) continue;
            Slot& s = a->slot[n % kSlots];   // filled before queued counted it
            struct {
                Room& r;
                uint8_t* Stored(uint32_t size) { return Grow(r.stored, r.storedSize, size); }
                uint8_t* Unpacked(uint32_t size) { return Grow(r.unpacked, r.unpackedSize, size); }
            } room{s.room};
            s.ok = DecodeWith(read, room, a->cipher, s.record, s.ref, &s.data, s.text, sizeof s.text, &w->areas);
            InterlockedExchange(&s.done, 1);
            if (a->callerSleeps) SetEvent(a->wakeCaller);
            continue;
        }
        if (a->quit) return 0;
        InterlockedIncrement(&a->workerSleeps);
        if (!a->quit && a->claimed >= a->queued) WaitForSingleObject(a->wakeWorkers, INFINITE);
        InterlockedDecrement(&a->workerSleeps);
    }
}

bool PackBlockAhead::StartWorkers() {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    int want = (int)si.dwNumberOfProcessors - 1;
    want = want < 1 ? 1 : want > kWorkersMax ? kWorkersMax : want;
    wakeWorkers = CreateSemaphoreA(nullptr, 0, 0x7FFFFFFF, nullptr);
    wakeCaller = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (wakeWorkers && wakeCaller) {
        while (workers < want) {
            worker[workers].thread = CreateThread(nullptr, 0, &PackBlockAhead::Run, &worker[workers], 0, nullptr);
            if (!worker[workers].thread) break;
            workers++;
        }
    }
    failed = workers == 0;
    return !failed;
}

bool PackBlockAhead::Start(int index, const PkdataRecord* rec, const PackBlockRef* ref) {
    uint32_t need = pack_RoundUp8(ref->storedSize) + ref->originalSize;
    if (failed || file == INVALID_HANDLE_VALUE || !cipher || count + holding == kSlots || index <= last ||
        ref->storedSize > kBlockMax || ref->originalSize > kBlockMax || (count && bytes + need > kBytesMax))
        return false;
    if (!workers && !StartWorkers()) return false;
    Slot& s = slot[(taken + count) % kSlots];
    s.index = index;
    s.record = rec;
    s.ref = ref;
    s.bytes = need;
    s.done = 0;
    s.data = nullptr;
    count++;
    bytes += need;
    last = index;
    InterlockedIncrement(&queued);   // the slot as filled, to the workers
    // Sleeping workers are woken for a few blocks at a time (each wake-up is a call to the system);
    // a block the caller waits for wakes one at once.
    if (workerSleeps && queued - claimed >= kWakeBatch) ReleaseSemaphore(wakeWorkers, 1, nullptr);
    return true;
}

void PackBlockAhead::WaitOldest() {
    Slot& s = slot[taken % kSlots];
    if (claimed <= taken && workerSleeps) ReleaseSemaphore(wakeWorkers, 1, nullptr);
    // A block takes a millisecond or so: yielding is cheaper than sleeping on the event.
    for (int spin = 0; !s.done && spin < 200; spin++) SwitchToThread();
    while (!s.done) {
        InterlockedExchange(&callerSleeps, 1);
        if (!s.done) WaitForSingleObject(wakeCaller, INFINITE);
        InterlockedExchange(&callerSleeps, 0);
    }
    MemoryBarrier();   // the slot as its worker left it
}

void PackBlockAhead::Release(Slot& s) {
    // Large buffers go back at once; the rest serve the slot's next block.
    if (s.room.storedSize > kKeptRoom) {
        free(s.room.stored);
        s.room.stored = nullptr;
        s.room.storedSize = 0;
    }
    if (s.room.unpackedSize > kKeptRoom) {
        free(s.room.unpacked);
        s.room.unpacked = nullptr;
        s.room.unpackedSize = 0;
    }
    s.data = nullptr;
    bytes -= s.bytes;
    holding = false;
}

void PackBlockAhead::DropOldest() {
    WaitOldest();
    Release(slot[taken % kSlots]);
    taken++;
    count--;
}

int PackBlockAhead::Take(int index, const uint8_t** data, char* error, size_t errorSize) {
    if (holding) Release(slot[(taken - 1) % kSlots]);
    while (count && slot[taken % kSlots].index < index) DropOldest();
    if (!count || slot[taken % kSlots].index != index) {
        while (count) DropOldest();
        last = -1;
        return 0;
    }
    WaitOldest();
    Slot& s = slot[taken % kSlots];
    taken++;
    count--;
    if (!s.ok) {
        snprintf(error, errorSize, "%s", s.text);
        Release(s);
        return -1;
    }
    static const uint8_t none = 0;
    *data = s.data ? s.data : &none;
    holding = true;
    return 1;
}
