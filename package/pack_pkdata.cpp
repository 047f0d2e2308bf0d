// The pkdata reader: load, digest, decipher, unpack and validate a package's record table.
#include <bzlib.h>
#include <malloc.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "package/md5.h"
#include "package/pack_engine.h"

namespace {

// Turns an enciphered package table into checked records. Both load calls put the block in pkdata
// and hand over to CheckPkdata, which compares the MD5, deciphers in place, unpacks with bzip2 if
// the lengths differ, and walks the records. payloadLength carries the size of the meaningful
// bytes from one step to the next, so the order is fixed. entryCount stays 0 until the whole table
// has passed, and the work areas bzip2 asks for are kept for the next unpack.
inline uint32_t Le32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// bzip2's allocator over kept work areas: a freed area waits for the next request of its size.
void* TakeArea(void* opaque, int items, int size) {
    PackUnpackAreas* a = static_cast<PackUnpackAreas*>(opaque);
    // Keeps items * size within an int; for size 4, items above 536870911 are refused.
    if (size != 0 && items > INT_MAX / size) return nullptr;
    int want = items * size;
    for (int k = 0; k < 4; k++)
        if (a->area[k] && a->size[k] == want) {
            void* p = a->area[k];
            a->area[k] = nullptr;
            return p;
        }
    // A request for 0 bytes still gets a real block, since bzip2 takes null as out of memory.
    return malloc(want ? want : 1);
}

// bzip2 gives no size when it frees, so _msize supplies the one TakeArea later matches exactly.
// With all four slots taken the area is freed.
void KeepArea(void* opaque, void* p) {
    PackUnpackAreas* a = static_cast<PackUnpackAreas*>(opaque);
    if (!p) return;
    for (int k = 0; k < 4; k++)
        if (!a->area[k]) {
            a->area[k] = p;
            a->size[k] = (int)_msize(p);
            return;
        }
    free(p);
}

// BZ2_bzBuffToBuffDecompress (small = 0) with the work areas taken from areas.
int Decompress(char* dest, unsigned int* destLen, char* source, unsigned int sourceLen, PackUnpackAreas* areas) {
    if (!areas) return BZ2_bzBuffToBuffDecompress(dest, destLen, source, sourceLen, 0, 0);
    bz_stream s;
    memset(&s, 0, sizeof s);
    s.bzalloc = TakeArea;
    s.bzfree = KeepArea;
    s.opaque = areas;
    int rc = BZ2_bzDecompressInit(&s, 0, 0);
    if (rc != BZ_OK) return rc;
    s.next_in = source;
    s.avail_in = sourceLen;
    s.next_out = dest;
    s.avail_out = *destLen;
    rc = BZ2_bzDecompress(&s);
    if (rc == BZ_OK) {
        // BZ_OK means the stream hasn't ended: room left in dest says the input ran out, no room
        // says dest was too small.
        rc = s.avail_out > 0 ? BZ_UNEXPECTED_EOF : BZ_OUTBUFF_FULL;
    } else if (rc == BZ_STREAM_END) {
        *destLen -= s.avail_out;
        rc = BZ_OK;
    }
    // Hands bzip2's areas back through KeepArea, so this must run after a failed unpack too.
    BZ2_bzDecompressEnd(&s);
    return rc;
}

}  // namespace

PackUnpackAreas::~PackUnpackAreas() {
    for (void* p : area) free(p);
}

// Resets the count and the cache before the null check, so a failed load leaves an empty table
// rather than the previous one's entries.
bool PackEngine::LoadPkdata(const PackDescriptor* d) {
    entryCount = 0;
    cachedIndex = INT_MAX;
    cachedRecord = nullptr;
    if (!d) {
        ReportError("Invalid pkdata");
        return false;
    }
    // DecodePkdata deciphers in place, so it gets a copy; the descriptor's block stays enciphered
    // and can be loaded again, as the package update does.
    Memblk copy(d->size);
    if (copy.Data()) memcpy(copy.WritableData(), d->block, d->size);
    copy.Writing(true);
    pkdata = copy;
    return CheckPkdata(d->digest, d->key, d->iv, d->unpackedSize);
}

bool PackEngine::LoadPkdataFromStream(FILE* f, uint32_t pos, uint32_t size, const uint8_t* dg, const uint8_t* k,
                                      const uint8_t* v, uint32_t unpackedSize) {
    entryCount = 0;
    cachedIndex = INT_MAX;
    cachedRecord = nullptr;
    if (!f) {
        ReportError("Invalid stream");
        return false;
    }
    Memblk block(size);
    bool read = false;
    if (block.Data()) {
        uint8_t* p = block.WritableData();
        read = fseek(f, (long)pos, SEEK_SET) == 0 && fread(p, 1, size, f) == size;
        block.Writing(true);
    } else if (size == 0) {
        read = true;   // the check reports the empty block
    } else {
        pkdata = Memblk();
        ReportError("Not enough memory");
        return false;
    }
    if (!read) {
        ReportError("Error reading file (pos:%u size:%u)", pos, size);
        // ReadError decides: false fails the load, true makes it succeed with an empty table,
        // entryCount still 0.
        if (!ReadError()) return false;
        pkdata = Memblk();
        payloadLength = 0;
        return true;
    }
    pkdata = block;
    return CheckPkdata(dg, k, v, unpackedSize);
}

bool PackEngine::CheckPkdata(const uint8_t* dg, const uint8_t* k, const uint8_t* v, uint32_t unpackedSize) {
    entryCount = 0;
    cachedIndex = INT_MAX;
    cachedRecord = nullptr;
    memcpy(key, k, sizeof key);
    memcpy(iv, v, sizeof iv);
    if (!pkdata.Data()) {
        ReportError("Not enough memory");
        return false;
    }
    // The MD5 covers the enciphered bytes, so it has to be taken before DecodePkdata overwrites
    // them.
    md5_Buffer(pkdata.Data(), pkdata.Size(), digest);
    if (memcmp(digest, dg, sizeof digest) != 0) {
        ReportError("Data checksum error");
        return false;
    }
    if (!DecodePkdata()) {
        ReportError("Data decoding error");
        return false;
    }
    int code = 0;
    if (!UnpackPkdata(unpackedSize, &code)) {
        ReportError("Data uncompression error %d (size:%u)", code, unpackedSize);
        return false;
    }
    int count = 0;
    if (!ValidateTable(&count)) {
        ReportError("Data validation error");
        return false;
    }
    entryCount = count;
    return true;
}

bool PackEngine::ChecksumEquals(const uint8_t* digest16) const { return memcmp(digest, digest16, 16) == 0; }

bool PackEngine::DecodePkdata() {
    uint32_t s = pkdata.Size();
    if (!pkdata.Data() || s == 0 || s % 8 != 0) return false;
    BlowfishContext ctx;
    bf_SetKey(&ctx, key, sizeof key, 0, 0);
    uint8_t* p = pkdata.WritableData();
    bf_DecryptCbc(&ctx, p, s / 8, iv);
    // The last four deciphered bytes give the payload length; what lies between is padding. With s
    // = 32, lengths 21 to 28 pass: 20 would leave 8 spare bytes, 29 would overlap the length
    // field. The 64-bit sum below keeps 0xFFFFFFFF from wrapping to 3.
    payloadLength = Le32(p + s - 4);
    pkdata.Writing(true);
    uint64_t used = (uint64_t)payloadLength + 4;
    return used <= s && s - used < 8;
}

bool PackEngine::UnpackInto(uint8_t* out, uint32_t originalSize, const uint8_t* in, uint32_t storedSize, int* code,
                            PackUnpackAreas* areas) {
    // In goes the room, out comes the length written. Code 3 is a bzip2 failure, which includes a
    // stream longer than originalSize; code 4 is one that ended short.
    unsigned int outLen = originalSize;
    int rc = Decompress(reinterpret_cast<char*>(out), &outLen, const_cast<char*>(reinterpret_cast<const char*>(in)),
                        storedSize, areas);
    *code = rc != BZ_OK ? 3 : outLen != originalSize ? 4 : 0;
    return *code == 0;
}

bool PackEngine::UnpackBlock(Memblk& block, uint32_t storedSize, uint32_t originalSize, int* code,
                             PackUnpackAreas* areas) {
    *code = 0;
    // Equal sizes mean raw data, left where it is. Otherwise code 1 is a missing input block and 2
    // is no memory for the output.
    if (storedSize == originalSize) return true;
    if (!block.Data()) {
        *code = 1;
        return false;
    }
    Memblk out(originalSize);
    if (!out.Data()) {
        *code = 2;
        return false;
    }
    bool ok = UnpackInto(out.WritableData(), originalSize, block.Data(), storedSize, code, areas);
    out.Writing(true);
    if (!ok) return false;
    block.Swap(out);   // the output block holds exactly the unpacked bytes: no second copy
    return true;
}

bool PackEngine::UnpackPkdata(uint32_t unpackedSize, int* code) {
    *code = 0;
    // A raw table keeps its padding and length field in pkdata; payloadLength is what keeps
    // ValidateTable off them.
    if (payloadLength == unpackedSize) return true;
    if (!UnpackBlock(pkdata, payloadLength, unpackedSize, code, &unpackAreas)) return false;
    payloadLength = unpackedSize;
    return true;
}

namespace {

// Windows takes these names as devices whatever the extension: "nul.txt" has the base "nul" and is
// matched, "com10" has a base of 5 characters and isn't.
bool IsDeviceName(const char* part, size_t n) {
    // The base name before the first '.', blanks at its end dropped: CON, PRN, AUX, NUL, COM1-9, LPT1-9.
    size_t base = 0;
    while (base < n && part[base] != '.') base++;
    while (base > 0 && part[base - 1] == ' ') base--;
    auto is = [&](const char* w) { return base == 3 && _strnicmp(part, w, 3) == 0; };
    if (is("con") || is("prn") || is("aux") || is("nul")) return true;
    return base == 4 && (_strnicmp(part, "com", 3) == 0 || _strnicmp(part, "lpt", 3) == 0) && part[3] >= '1' &&
           part[3] <= '9';
}

// An entry name that stays inside its destination folder, as the packaging tool takes it: no
// drive, no leading, doubled or closing '', no '..' part, no ':' or '/', no device name, and only
// characters of code page 1252.
bool IsSafeName(const char* name, size_t n) {
    if (n == 0 || name[0] == '\\' || name[n - 1] == '\\') return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)name[i];
        if (c == ':' || c == '/' || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return false;
    }
    // Checks part by part between backslashes. In a\..\b the second part is refused; a doubled
    // backslash gives a part of length 0.
    for (size_t at = 0; at <= n;) {
        size_t end = at;
        while (end < n && name[end] != '\\') end++;
        size_t len = end - at;
        if (len == 0 || (len == 2 && name[at] == '.' && name[at + 1] == '.') || IsDeviceName(name + at, len))
            return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

// Steps from record to record by the length at each one's start; the last must end exactly at
// payloadLength. The count is handed out only when all have passed.
bool PackEngine::ValidateTable(int* count) {
    *count = 0;
    const uint8_t* t = pkdata.Data();
    uint32_t len = payloadLength;
    if (!t || len > pkdata.Size()) return false;
    uint32_t fixed = packageFileMode ? PACK_BLOCK_FIXED : PKDATA_RECORD_FIXED;
    if (len <= fixed) return false;
    int n = 0;
    uint32_t pos = 0;
    while (pos < len) {
        if (len - pos < PACK_HEAD_BYTES) return false;
        uint32_t rlen = Le32(t + pos);
        // Compared with what is left, not as pos + rlen, which could wrap past 32 bits.
        if (rlen > len - pos || rlen <= PACK_HEAD_BYTES) return false;
        const char* name = reinterpret_cast<const char*>(t + pos + PACK_HEAD_BYTES);
        const void* nul = memchr(name, 0, rlen - PACK_HEAD_BYTES);
        if (!nul) return false;
        uint32_t nl = (uint32_t)(static_cast<const char*>(nul) - name);
        if (nl < 1 || nl > PKDATA_NAME_MAX || !IsSafeName(name, nl)) return false;
        // A package-file record ends with its block reference: a 5-character name needs exactly 43
        // bytes. The inline kind starts at 15 for that name, and the excess is the body.
        if (packageFileMode) {
            if (rlen != nl + PACK_BLOCK_FIXED) return false;
        } else {
            if (rlen < nl + PKDATA_RECORD_FIXED || rlen - (nl + PKDATA_RECORD_FIXED) > PKDATA_INLINE_MAX) return false;
        }
        n++;
        pos += rlen;
    }
    *count = n;
    return true;
}
