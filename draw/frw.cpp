// Buffered byte reader and writer over a FILE or a block-file entry.
#include "draw/frw.h"

#include <cstring>

#include "draw/bfile.h"
#include "util/omalloc.h"

// Passes bytes between a caller and a FILE or block-file entry, through a buffer when one is open.
// frw_OpenBuffer fixes the direction, and the size, pos and fill fields carry the state between
// calls. A reader refills when pos reaches fill; a writer empties the buffer when it is full and
// more bytes arrive. Closing writes what is left but leaves the stream itself open. After a short
// buffered write the failed flag makes later writes return 0.
enum { FRW_TAG = 124 };

size_t (*frw_FileWrite)(const void* src, size_t size, size_t count, FILE* file) = fwrite;

static unsigned frw_StreamRead(frw_struct* f, void* dst, unsigned n)
{
    if (n == 0) return 0;
    if (f->flags & FRW_BFILE) return f->bfile ? bfile_Read(f->bfile, dst, n) : 0;
    return f->file ? (unsigned)fread(dst, 1, n, f->file) : 0;
}

// A block-file write is all or nothing.
static unsigned frw_StreamWrite(frw_struct* f, const void* src, unsigned n)
{
    if (n == 0) return 0;
    // Reports either n or 0, so callers can compare the count for both kinds of stream.
    if (f->flags & FRW_BFILE) return (f->bfile && bfile_Write(f->bfile, src, n)) ? n : 0;
    return f->file ? (unsigned)frw_FileWrite(src, 1, n, f->file) : 0;
}

static bool frw_Buffered(const frw_struct* f)
{
    return f->buf != nullptr && f->size > 0;
}

// With size 0 one byte is still allocated, so a non-null buf means success, while frw_Buffered
// stays false and the stream is used directly.
bool frw_OpenBuffer(frw_struct* f, int size, unsigned writing)
{
    if (size < 0) size = 0;
    f->buf = (unsigned char*)omalloc(FRW_TAG, size > 0 ? (unsigned)size : 1u);
    f->size = size;
    f->flags = (f->flags & ~(uint32_t)(FRW_WRITE | FRW_FAILED)) | ((writing & 1) ? FRW_WRITE : 0);
    // A reader starts with pos and fill both at size: used up, but not short, so the first read
    // goes on to refill. A smaller fill would look like the end of the data.
    f->fill = size;
    f->pos = (writing & 1) ? 0 : size;
    return f->buf != nullptr;
}

bool frw_Flush(frw_struct* f)
{
    if (f->flags & FRW_FAILED) return false;
    if ((f->flags & FRW_WRITE) && f->buf && f->pos > 0) {
        unsigned n = (unsigned)f->pos;
        // Reset before the write, so bytes from a failed attempt are not sent again by a later
        // flush.
        f->pos = 0;
        if (frw_StreamWrite(f, f->buf, n) != n) {
            f->flags |= FRW_FAILED;
            return false;
        }
    }
    // A missing stream counts as flushed.
    bool flushed = (f->flags & FRW_BFILE) ? (!f->bfile || bfile_Flush(f->bfile))
                                          : (!f->file || fflush(f->file) == 0);
    if (!flushed) {
        f->flags |= FRW_FAILED;
        return false;
    }
    return true;
}

void frw_CloseBuffer(frw_struct* f)
{
    // The result is not passed on. A caller that must know calls frw_Flush first, or tests
    // FRW_FAILED afterwards, which closing leaves set.
    if ((f->flags & FRW_WRITE) && f->buf && f->pos > 0) frw_Flush(f);
    if (f->buf) ofree(FRW_TAG, f->buf);
    f->buf = nullptr;
    f->pos = 0;
    f->fill = 0;
    f->size = 0;
}

// Refills an exhausted read buffer; false when the data has ended.
static bool frw_Refill(frw_struct* f)
{
    if (f->fill != f->size) return false;  // the last refill was short
    unsigned got = frw_StreamRead(f, f->buf, (unsigned)f->size);
    f->pos = 0;
    // A short count here marks the end: 100 bytes into a buffer of 512 leave fill at 100, and the
    // next call returns false without touching the stream.
    f->fill = (int32_t)got;
    return got > 0;
}

// Returns the number of bytes delivered, which is below n only when the data ends. A null dst
// skips the bytes.
unsigned frw_Read(frw_struct* f, void* dst, unsigned n)
{
    unsigned char* out = (unsigned char*)dst;
    if (!frw_Buffered(f)) {
        if (out) return frw_StreamRead(f, out, n);
        // The stream needs somewhere to put skipped bytes, so without a buffer they go through
        // this scratch area in pieces.
        unsigned char scratch[256];
        unsigned got = 0;
        while (got < n) {
            unsigned want = n - got < sizeof scratch ? n - got : (unsigned)sizeof scratch;
            unsigned r = frw_StreamRead(f, scratch, want);
            got += r;
            if (r < want) break;
        }
        return got;
    }
    unsigned got = 0;
    while (got < n) {
        if (f->pos < f->fill) {
            unsigned m = (unsigned)(f->fill - f->pos);
            if (m > n - got) m = n - got;
            if (out) memcpy(out + got, f->buf + f->pos, m);
            f->pos += (int32_t)m;
            got += m;
            continue;
        }
        if (!frw_Refill(f)) break;
    }
    return got;
}

// Returns 0..255 for a byte and 256 at the end, a value no byte can have.
int frw_GetByte(frw_struct* f)
{
    if (!frw_Buffered(f)) {
        unsigned char c;
        return frw_StreamRead(f, &c, 1) == 1 ? c : 256;
    }
    if (f->pos >= f->fill && !frw_Refill(f)) return 256;
    return f->buf[f->pos++];
}

long frw_Remaining(frw_struct* f)
{
    long buffered = frw_Buffered(f) && f->pos < f->fill ? f->fill - f->pos : 0;
    if (frw_Buffered(f) && f->fill != f->size) return buffered;   // the stream has ended
    long rest;
    if (f->flags & FRW_BFILE) {
        // a damaged chain: what it holds before the damage is the most a read delivers
        rest = f->bfile ? bfile_Remaining(f->bfile) : 0;
        if (rest < 0) rest = bfile_Holds(f->bfile);
    } else {
        if (!f->file) return buffered;
        // The length is found by seeking to the end. The old position has to be restored, as the
        // next refill continues from it.
        long here = ftell(f->file);
        if (here < 0 || fseek(f->file, 0, SEEK_END) != 0) return -1;
        long end = ftell(f->file);
        if (fseek(f->file, here, SEEK_SET) != 0 || end < here) return -1;
        rest = end - here;
    }
    // Buffered bytes lie before the stream position and must be added. After 10 bytes of a
    // 1000-byte file read with a 256-byte buffer, 246 + 744 = 990 remain.
    return rest < 0 ? -1 : buffered + rest;
}

// A flush that falls short marks the writer failed and drops the buffer, so
// no byte reaches the stream twice; the caller sees a reduced count.
int frw_Write(frw_struct* f, const void* src, unsigned n)
{
    const unsigned char* in = (const unsigned char*)src;
    if (f->flags & FRW_FAILED) return 0;
    // Without a buffer a short write is reported by the count alone, and the writer is not marked
    // failed.
    if (!frw_Buffered(f)) return (int)frw_StreamWrite(f, in, n);
    unsigned taken = 0;
    while (taken < n) {
        if (f->pos < f->size) {
            unsigned m = (unsigned)(f->size - f->pos);
            if (m > n - taken) m = n - taken;
            memcpy(f->buf + f->pos, in + taken, m);
            f->pos += (int32_t)m;
            taken += m;
            continue;
        }
        // Reached just when the buffer is full and bytes are still waiting, so data that exactly
        // fills it stays pending until the next write, flush or close.
        unsigned w = frw_StreamWrite(f, f->buf, (unsigned)f->size);
        f->pos = 0;
        if (w < (unsigned)f->size) {
            f->flags |= FRW_FAILED;
            // Counts the bytes of this call that reached the stream. With a size of 8, 5 older
            // bytes and 3 from this call, a write of 6 gives 3 + 6 - 8 = 1; a write of 2 gives a
            // negative value and returns 0.
            long r = (long)taken + (long)w - (long)f->size;
            return r > 0 ? (int)r : 0;
        }
    }
    return (int)taken;
}

int frw_PutByte(frw_struct* f, int c)
{
    if (f->flags & FRW_FAILED) return 0;
    unsigned char b = (unsigned char)c;
    if (!frw_Buffered(f)) return frw_StreamWrite(f, &b, 1) == 1 ? 1 : 0;
    // The full buffer is emptied before the new byte is stored, so on failure that byte has not
    // been taken.
    if (f->pos >= f->size) {
        unsigned w = frw_StreamWrite(f, f->buf, (unsigned)f->size);
        f->pos = 0;
        if (w < (unsigned)f->size) {
            f->flags |= FRW_FAILED;
            return 0;
        }
    }
    f->buf[f->pos++] = b;
    return 1;
}
