// Blowfish key schedule, block cipher and the ECB, CBC and chained CBC forms.
#include "package/blowfish.h"
#include <cstring>
#include <new>
#include "package/blowfish_tables.h"

#ifndef BF_DEFAULT_KEY
#define BF_DEFAULT_KEY "314159265358979"
#endif

namespace {

// Used by bf_SetKey only when the key pointer is null.
const char kDefaultKey[] = BF_DEFAULT_KEY;

// Each byte of x, highest first, indexes its own S table. The additions wrap at 32 bits, and the
// add, XOR, add order matters because the two operations don't commute with each other.
inline uint32_t F(const BlowfishContext* c, uint32_t x) {
    return ((c->S[0][x >> 24] + c->S[1][(x >> 16) & 0xFF]) ^ c->S[2][(x >> 8) & 0xFF]) + c->S[3][x & 0xFF];
}

// Each pass does two rounds with L and R trading roles, so the halves need no swap inside the
// loop. P[0] to P[15] go into the rounds and the last two entries into the final XORs.
inline void Encrypt(const BlowfishContext* c, uint32_t& l, uint32_t& r) {
    uint32_t L = l, R = r;
    for (int i = 0; i < 16; i += 2) {
        L ^= c->P[i];
        R ^= F(c, L);
        R ^= c->P[i + 1];
        L ^= F(c, R);
    }
    L ^= c->P[16];
    R ^= c->P[17];
    // The halves cross over here, which lets Decrypt run the same structure with P read backwards.
    l = R;
    r = L;
}

// Undoes Encrypt by taking P from 17 down to 0; F itself is never inverted, since XORing the same
// F value again cancels it.
inline void Decrypt(const BlowfishContext* c, uint32_t& l, uint32_t& r) {
    uint32_t L = l, R = r;
    for (int i = 17; i > 1; i -= 2) {
        L ^= c->P[i];
        R ^= F(c, L);
        R ^= c->P[i - 1];
        L ^= F(c, R);
    }
    L ^= c->P[1];
    R ^= c->P[0];
    l = R;
    r = L;
}

// Block halves are little-endian words in memory.
inline uint32_t Load(const uint8_t* p) {
    // Assembling from bytes works at any alignment and on any host byte order: 01 02 03 04 gives
    // 0x04030201.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline void Store(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// n counts 8-byte blocks, not bytes, and the data is replaced in place.
void EcbEncrypt(const BlowfishContext* c, void* blocks, uint32_t n) {
    uint8_t* p = static_cast<uint8_t*>(blocks);
    for (uint32_t i = 0; i < n; i++, p += 8) {
        uint32_t l = Load(p), r = Load(p + 4);
        Encrypt(c, l, r);
        Store(p, l);
        Store(p + 4, r);
    }
}

void EcbDecrypt(const BlowfishContext* c, void* blocks, uint32_t n) {
    uint8_t* p = static_cast<uint8_t*>(blocks);
    for (uint32_t i = 0; i < n; i++, p += 8) {
        uint32_t l = Load(p), r = Load(p + 4);
        Decrypt(c, l, r);
        Store(p, l);
        Store(p + 4, r);
    }
}

// pl and pr hold the previous ciphertext block and are left at the last one written, so a caller
// that keeps them can continue the chain. With n at 0 they stay unchanged.
void CbcEncrypt(const BlowfishContext* c, uint8_t* p, uint32_t n, uint32_t& pl, uint32_t& pr) {
    for (uint32_t i = 0; i < n; i++, p += 8) {
        uint32_t l = Load(p) ^ pl, r = Load(p + 4) ^ pr;
        Encrypt(c, l, r);
        Store(p, l);
        Store(p + 4, r);
        pl = l;
        pr = r;
    }
}

// Two blocks at a time: their decryptions are independent, only the XOR chains them.
inline void Decrypt2(const BlowfishContext* c, uint32_t& l0, uint32_t& r0, uint32_t& l1, uint32_t& r1) {
    uint32_t L0 = l0, R0 = r0, L1 = l1, R1 = r1;
    for (int i = 17; i > 1; i -= 2) {
        L0 ^= c->P[i];
        L1 ^= c->P[i];
        R0 ^= F(c, L0);
        R1 ^= F(c, L1);
        R0 ^= c->P[i - 1];
        R1 ^= c->P[i - 1];
        L0 ^= F(c, R0);
        L1 ^= F(c, R1);
    }
    // The last two P entries are XORed in together with the crossover that Decrypt does in
    // separate steps.
    l0 = R0 ^ c->P[0];
    r0 = L0 ^ c->P[1];
    l1 = R1 ^ c->P[0];
    r1 = L1 ^ c->P[1];
}

void CbcDecrypt(const BlowfishContext* c, uint8_t* p, uint32_t n, uint32_t& pl, uint32_t& pr) {
    uint32_t i = 0;
    for (; i + 2 <= n; i += 2, p += 16) {
        // The ciphertext is saved first because the stores below overwrite it, and it is still
        // needed: block 0 unmasks block 1, and block 1 becomes the chain value for the next pair.
        uint32_t s0l = Load(p), s0r = Load(p + 4), s1l = Load(p + 8), s1r = Load(p + 12);
        uint32_t l0 = s0l, r0 = s0r, l1 = s1l, r1 = s1r;
        Decrypt2(c, l0, r0, l1, r1);
        Store(p, l0 ^ pl);
        Store(p + 4, r0 ^ pr);
        Store(p + 8, l1 ^ s0l);
        Store(p + 12, r1 ^ s0r);
        pl = s1l;
        pr = s1r;
    }
    // Takes the last block of an odd count: with n = 5, two pairs go above and one block here.
    for (; i < n; i++, p += 8) {
        uint32_t sl = Load(p), sr = Load(p + 4);
        uint32_t l = sl, r = sr;
        Decrypt(c, l, r);
        Store(p, l ^ pl);
        Store(p + 4, r ^ pr);
        pl = sl;
        pr = sr;
    }
}

}  // namespace

void bf_SetKey(BlowfishContext* ctx, const void* key, int keyLen, uint32_t chainL, uint32_t chainR) {
    const uint8_t* k = static_cast<const uint8_t*>(key);
    if (!k) {
        k = reinterpret_cast<const uint8_t*>(kDefaultKey);
        keyLen = (int)strlen(kDefaultKey);
    } else if (keyLen == 0) {
        // A zero length means a null-terminated key, so a key with zero bytes in it needs its
        // length passed explicitly.
        keyLen = (int)strlen(static_cast<const char*>(key));
    }
    // The S tables must be in place before the first Encrypt below, and reloading them keeps an
    // earlier key from affecting this one.
    memcpy(ctx->S, bf_InitS, sizeof ctx->S);
    int i = 0;
    for (int j = 0; j < 18; j++) {
        uint32_t w = 0;
        // Also keeps the modulo from dividing by zero; without key bytes P takes its initial
        // values unchanged.
        if (keyLen > 0) {
            // Key bytes are packed high byte first, unlike block data, and the key repeats as
            // needed: "abc" gives the words "abca", "bcab", "cabc".
            for (int b = 0; b < 4; b++) w = w << 8 | k[(i + b) % keyLen];
            i = (i + 4) % keyLen;
        }
        ctx->P[j] = bf_InitP[j] ^ w;
    }
    // One running block is encrypted over and over, each time with the entries replaced so far. P
    // must therefore be finished before S, and l and r must carry over between the loops. That
    // takes 9 + 512 encryptions per key.
    uint32_t l = 0, r = 0;
    for (int j = 0; j < 18; j += 2) {
        Encrypt(ctx, l, r);
        ctx->P[j] = l;
        ctx->P[j + 1] = r;
    }
    for (int s = 0; s < 4; s++) {
        for (int j = 0; j < 256; j += 2) {
            Encrypt(ctx, l, r);
            ctx->S[s][j] = l;
            ctx->S[s][j + 1] = r;
        }
    }
    ctx->chainL = chainL;
    ctx->chainR = chainR;
}

BlowfishContext* bf_Init(BlowfishContext* ctx, const void* key, int keyLen, uint32_t chainL, uint32_t chainR) {
    bf_SetKey(ctx, key, keyLen, chainL, chainR);
    return ctx;
}

// Returns null when allocation fails. The caller owns the context and releases it with bf_Destroy;
// the chain starts at zero.
BlowfishContext* bf_Create(const char* key) {
    BlowfishContext* ctx = new (std::nothrow) BlowfishContext;
    if (ctx) bf_SetKey(ctx, key, 0, 0, 0);
    return ctx;
}

void bf_Destroy(BlowfishContext* ctx) { delete ctx; }

// Works on word values, so the caller decides how bytes map to the halves.
void bf_EncryptBlock(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) { Encrypt(ctx, *left, *right); }

void bf_DecryptBlock(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) { Decrypt(ctx, *left, *right); }

void bf_EncryptEcb(const BlowfishContext* ctx, void* blocks, uint32_t n) { EcbEncrypt(ctx, blocks, n); }
void bf_DecryptEcb(const BlowfishContext* ctx, void* blocks, uint32_t n) { EcbDecrypt(ctx, blocks, n); }
void bf_EncryptBlocks(const BlowfishContext* ctx, void* blocks, uint32_t n) { EcbEncrypt(ctx, blocks, n); }
void bf_DecryptBlocks(const BlowfishContext* ctx, void* blocks, uint32_t n) { EcbDecrypt(ctx, blocks, n); }

// iv must point to 8 readable bytes. The chain lives in locals, so the context stays unchanged and
// every call starts from its own iv.
void bf_EncryptCbc(const BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv) {
    const uint8_t* v = static_cast<const uint8_t*>(iv);
    uint32_t pl = Load(v), pr = Load(v + 4);
    CbcEncrypt(ctx, static_cast<uint8_t*>(blocks), n, pl, pr);
}

void bf_DecryptCbc(const BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv) {
    const uint8_t* v = static_cast<const uint8_t*>(iv);
    uint32_t pl = Load(v), pr = Load(v + 4);
    CbcDecrypt(ctx, static_cast<uint8_t*>(blocks), n, pl, pr);
}

// A null iv continues from the chain stored in the context, so 3 blocks and then 2 give the same
// output as 5 in one call.
void bf_EncryptChain(BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv) {
    if (iv) {
        const uint8_t* v = static_cast<const uint8_t*>(iv);
        ctx->chainL = Load(v);
        ctx->chainR = Load(v + 4);
    }
    CbcEncrypt(ctx, static_cast<uint8_t*>(blocks), n, ctx->chainL, ctx->chainR);
}

// Shares chainL and chainR with bf_EncryptChain, so switching direction on one context needs a new
// iv or a separate context for each stream.
void bf_DecryptChain(BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv) {
    if (iv) {
        const uint8_t* v = static_cast<const uint8_t*>(iv);
        ctx->chainL = Load(v);
        ctx->chainR = Load(v + 4);
    }
    CbcDecrypt(ctx, static_cast<uint8_t*>(blocks), n, ctx->chainL, ctx->chainR);
}
