// Online update, scan phase: finds the valid blocks of the local package file in one sequential pass.
#include "package/md5.h"
#include "package/pack_engine.h"
#include "package/pack_update.h"

#include <cstring>
#include <vector>

namespace {

// Sequential reader over a stream with its own large buffer.
class ScanReader {
public:
    explicit ScanReader(FILE* f) : f_(f), buf_(1 << 20), pos_(0), len_(0), offset_(0) {}

    uint64_t Offset() const { return offset_; }

    bool Read(void* dst, uint32_t n) {
        uint8_t* d = static_cast<uint8_t*>(dst);
        while (n) {
            if (pos_ == len_ && !Fill()) return false;
            uint32_t k = Take(n);
            memcpy(d, &buf_[pos_], k);
            Advance(k);
            d += k;
            n -= k;
        }
        return true;
    }

    // Hashes straight from the buffer, piece by piece, so a stored file larger than the buffer
    // needs no memory of its own.
    bool Digest(uint32_t n, Md5Context* ctx) {
        while (n) {
            if (pos_ == len_ && !Fill()) return false;
            uint32_t k = Take(n);
            md5_Update(&buf_[pos_], k, ctx);
            Advance(k);
            n -= k;
        }
        return true;
    }

    bool Skip(uint32_t n) {
        while (n) {
            if (pos_ == len_ && !Fill()) return false;
            uint32_t k = Take(n);
            Advance(k);
            n -= k;
        }
        return true;
    }

private:
    FILE* f_;
    std::vector<uint8_t> buf_;
    size_t pos_, len_;
    uint64_t offset_;   // file offset of buf_[pos_]

    // Called only when the buffer is used up. A count of zero means end of file or a read error;
    // offset_ is left alone, so the caller can still tell how far it got.
    bool Fill() {
        pos_ = 0;
        len_ = fread(buf_.data(), 1, buf_.size(), f_);
        return len_ != 0;
    }
    uint32_t Take(uint32_t n) const { return (uint32_t)(len_ - pos_ < n ? len_ - pos_ : n); }
    void Advance(uint32_t k) {
        pos_ += k;
        offset_ += k;
    }
};

}  // namespace

// The reader's buffer and the growing list can both throw for lack of memory, so the whole scan
// runs inside CatchNoMemory.
bool PackEngine::ScanPackageStream(FILE* f, OnlineIndex::PackSourceList& list) {
    return CatchNoMemory([&] { return ScanBlocks(f, list); });
}

bool PackEngine::ScanBlocks(FILE* f, OnlineIndex::PackSourceList& list) {
    if (!f || fseek(f, 0, SEEK_SET) != 0) return false;
    ScanReader in(f);
    for (;;) {
        uint64_t pos = in.Offset();
        OnlineIndex::PackSource p;
        uint8_t head[PACK_HEAD_BYTES];
        // The only good end of the scan: the file ends exactly where a block would begin. If part
        // of a head was read, the offset has moved past pos and the result is false.
        if (!in.Read(head, sizeof head)) return feof(f) && !ferror(f) && pos == in.Offset();
        // Each call's result is handed to the next, so head, name and reference are unscrambled as
        // one continued sequence that starts anew with every block.
        const unsigned char* t = pack_XorTable(head, sizeof head, nullptr);
        memcpy(&p.blockLength, head, 4);
        memcpy(&p.fileTime, head + 4, 4);
        p.destination = head[8];

        uint32_t nameLen = 0;
        // The name's length is stored nowhere in the block, so the bytes are unscrambled one at a
        // time until the NUL turns up.
        for (;;) {
            uint8_t c;
            if (!in.Read(&c, 1)) return false;
            t = pack_XorTable(&c, 1, t);
            p.name[nameLen] = (char)c;
            if (c == 0) break;
            if (++nameLen > PKDATA_NAME_MAX) return false;   // 129 bytes without a NUL
        }
        if (!in.Read(&p.ref, sizeof p.ref)) return false;
        pack_XorTable(reinterpret_cast<unsigned char*>(&p.ref), sizeof p.ref, t);

        uint64_t fixed = (uint64_t)nameLen + PACK_BLOCK_FIXED;
        // The block must name its own position and leave at most 7 bytes of padding. With a
        // 10-character name the fixed part is 48 bytes; with 13 stored bytes, lengths from 61 to
        // 68 pass. The sums are 64-bit so that a huge storedSize cannot wrap round and pass.
        if (p.ref.fpos != pos || p.blockLength < fixed || fixed + p.ref.storedSize > p.blockLength ||
            p.blockLength - (fixed + p.ref.storedSize) > 7)
            return false;
        Md5Context ctx;
        md5_Init(&ctx);
        if (!in.Digest(p.ref.storedSize, &ctx)) return false;
        uint8_t sum[16];
        md5_Final(&ctx, sum);
        if (memcmp(sum, p.ref.digest, sizeof sum) != 0) return false;
        // The padding belongs to the block: a block cut short in it is not there.
        if (!in.Skip(p.blockLength - (uint32_t)fixed - p.ref.storedSize)) return false;

        // Added only after its digest and padding have been read. Blocks found before a failure
        // stay in the list although the result is false.
        list.push_back(p);
        scanDone += p.blockLength;
        if (!Progress((int)list.size() - 1, 0, 0, 1, 0, scanDone, scanTotal)) {
            ReportError("Error: Scanning process aborted");
            return false;
        }
    }
}

bool PackEngine::ScanPackageFile(const char* path, OnlineIndex::PackSourceList& list) {
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    bool ok = false;
    if (fseek(f, 0, SEEK_END) == 0) {
        // An empty file, or one whose size ftell cannot give, returns false without being scanned.
        long size = ftell(f);
        if (size > 0) {
            scanTotal = (uint32_t)size;
            scanDone = 0;
            ok = ScanPackageStream(f, list);
        }
    }
    fclose(f);
    return ok;
}
