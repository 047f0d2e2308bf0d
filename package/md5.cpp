// MD5 (RFC 1321): incremental digest, memory ranges, streams and file ranges.
#include "package/md5.h"
#include <cstring>

namespace {

// Computes MD5 digests from a running context that holds four state words, a byte count and the
// bytes still short of a 64-byte block. md5_Init must come first, then md5_Update as often as
// needed, then md5_Final, which pads through md5_Update and writes the digest. Transform does the
// mixing, one block at a time. The memory, file and stream helpers run this sequence on a local
// context. Words are read and written by shifts, so the digest does not depend on the machine's
// byte order.
inline uint32_t Rol(uint32_t x, int s) { return x << s | x >> (32 - s); }

inline uint32_t Load(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// One additive constant per step, picked by step number, so the order matters.
const uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Expands to two statements, so it needs braces inside an if or loop. Only a is written, which
// lets the callers rotate the argument order instead of moving values between variables.
#define MD5_STEP(f, a, b, c, d, k, s, i) \
    a += f(b, c, d) + x[k] + kT[i];      \
    a = Rol(a, s) + b

// Bitwise choice without a NOT: where b is 1 the result is d ^ c ^ d = c, where b is 0 it is d.
#define FF(b, c, d) (d ^ (b & (c ^ d)))
#define FG(b, c, d) (c ^ (d & (b ^ c)))
#define FH(b, c, d) (b ^ c ^ d)
#define FI(b, c, d) (c ^ (b | ~d))

void Transform(uint32_t st[4], const uint8_t* p) {
    uint32_t x[16];
    for (int i = 0; i < 16; i++) x[i] = Load(p + 4 * i);
    uint32_t a = st[0], b = st[1], c = st[2], d = st[3];
    for (int i = 0; i < 16; i += 4) {
        MD5_STEP(FF, a, b, c, d, i, 7, i);
        MD5_STEP(FF, d, a, b, c, i + 1, 12, i + 1);
        MD5_STEP(FF, c, d, a, b, i + 2, 17, i + 2);
        MD5_STEP(FF, b, c, d, a, i + 3, 22, i + 3);
    }
    for (int i = 16; i < 32; i += 4) {
        // Each round visits all 16 words in its own order. Here i = 16 gives 81 & 15 = 1, and the
        // next three steps take words 6, 11 and 0.
        MD5_STEP(FG, a, b, c, d, (5 * i + 1) & 15, 5, i);
        MD5_STEP(FG, d, a, b, c, (5 * i + 6) & 15, 9, i + 1);
        MD5_STEP(FG, c, d, a, b, (5 * i + 11) & 15, 14, i + 2);
        MD5_STEP(FG, b, c, d, a, (5 * i + 16) & 15, 20, i + 3);
    }
    for (int i = 32; i < 48; i += 4) {
        MD5_STEP(FH, a, b, c, d, (3 * i + 5) & 15, 4, i);
        MD5_STEP(FH, d, a, b, c, (3 * i + 8) & 15, 11, i + 1);
        MD5_STEP(FH, c, d, a, b, (3 * i + 11) & 15, 16, i + 2);
        MD5_STEP(FH, b, c, d, a, (3 * i + 14) & 15, 23, i + 3);
    }
    for (int i = 48; i < 64; i += 4) {
        MD5_STEP(FI, a, b, c, d, (7 * i) & 15, 6, i);
        MD5_STEP(FI, d, a, b, c, (7 * i + 7) & 15, 10, i + 1);
        MD5_STEP(FI, c, d, a, b, (7 * i + 14) & 15, 15, i + 2);
        MD5_STEP(FI, b, c, d, a, (7 * i + 21) & 15, 21, i + 3);
    }
    // Adding to the old state, modulo 2^32, chains this block to those before it.
    st[0] += a;
    st[1] += b;
    st[2] += c;
    st[3] += d;
}

void StoreLe(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

}  // namespace

// The buffer needs no clearing, since count 0 marks it as empty.
void md5_Init(Md5Context* ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    ctx->count = 0;
}

// Goes past the buffer, so count must be a multiple of 64 on entry. A tail is neither digested nor
// counted: len 130 handles 128 bytes.
void md5_ProcessBlock(const void* bytes, size_t len, Md5Context* ctx) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i + 64 <= len; i += 64) Transform(ctx->state, p + i);
    ctx->count += len & ~(size_t)63;
}

void md5_Update(const void* bytes, size_t len, Md5Context* ctx) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // Must be read before count grows, as its low six bits say how much of the buffer is filled.
    size_t have = (size_t)(ctx->count & 63);
    ctx->count += len;
    if (have) {
        // With 60 bytes pending and 10 new ones, 4 complete the block and the other 6 end up at
        // the start of the buffer.
        size_t take = 64 - have < len ? 64 - have : len;
        memcpy(ctx->buffer + have, p, take);
        have += take;
        p += take;
        len -= take;
        if (have < 64) return;
        Transform(ctx->state, ctx->buffer);
    }
    for (; len >= 64; p += 64, len -= 64) Transform(ctx->state, p);
    if (len) memcpy(ctx->buffer, p, len);
}

// Adds no padding, so the result is the message's digest only after md5_Final.
void md5_ReadDigest(const Md5Context* ctx, uint8_t out[16]) {
    for (int i = 0; i < 4; i++) StoreLe(out + 4 * i, ctx->state[i]);
}

void md5_Final(Md5Context* ctx, uint8_t out[16]) {
    // Taken first because the padding passes through md5_Update, which raises count.
    uint64_t bits = ctx->count << 3;
    size_t have = (size_t)(ctx->count & 63);
    // Leaves exactly 8 bytes for the length at the end of a block: 55 pending bytes get 1 byte of
    // padding, 56 get 64 and spill into another block. The largest case, 64 + 8, fills pad.
    size_t padLen = have < 56 ? 56 - have : 120 - have;
    uint8_t pad[72] = {0x80};
    for (int i = 0; i < 8; i++) pad[padLen + i] = (uint8_t)(bits >> (8 * i));
    md5_Update(pad, padLen + 8, ctx);
    md5_ReadDigest(ctx, out);
}

void md5_Buffer(const void* bytes, size_t len, uint8_t out[16]) {
    Md5Context ctx;
    md5_Init(&ctx);
    md5_Update(bytes, len, &ctx);
    md5_Final(&ctx, out);
}

bool md5_FileRange(FILE* f, long start, long length, const void* extra, size_t extraLen, uint8_t out[16]) {
    if (length <= 0) return false;
    if (fseek(f, start, SEEK_SET) != 0) return false;
    Md5Context ctx;
    md5_Init(&ctx);
    uint8_t buf[4096];
    long remaining = length;
    while (remaining > 0) {
        size_t want = remaining < (long)sizeof buf ? (size_t)remaining : sizeof buf;
        size_t got = fread(buf, 1, want, f);
        // End of file or a read error stops the loop with remaining above 0, which makes the
        // result false.
        if (got == 0) break;
        md5_Update(buf, got, &ctx);
        remaining -= (long)got;
    }
    if (extra && extraLen) md5_Update(extra, extraLen, &ctx);
    // out is written even for a range cut short, so the caller must look at the return value.
    md5_Final(&ctx, out);
    return remaining == 0 && !ferror(f);
}

bool md5_FileRangeByName(const char* path, long start, long length, const void* extra, size_t extraLen,
                         uint8_t out[16]) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    bool ok = md5_FileRange(f, start, length, extra, extraLen, out);
    fclose(f);
    return ok;
}

int md5_Stream(FILE* f, uint8_t out[16]) {
    Md5Context ctx;
    md5_Init(&ctx);
    uint8_t buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) md5_Update(buf, got, &ctx);
    // On a read error out stays untouched.
    if (ferror(f)) return 1;
    md5_Final(&ctx, out);
    return 0;
}
