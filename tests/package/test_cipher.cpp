// Blowfish: published vectors, vectors of Python's cryptography in our byte order, CBC forms.
#include <gtest/gtest.h>
#include <cstring>
#include "cipher_vectors.h"
#include "package/blowfish.h"

namespace {

// Each 64-bit key, plaintext and ciphertext is held as two numbers, high half first, so plaintext
// and ciphertext go to the block calls with no byte order involved. The key alone needs turning
// into bytes.
struct Published {
    uint32_t keyHi, keyLo, plainL, plainR, cipherL, cipherR;
};

// Eric Young's Blowfish ECB test set; halves are the big-endian readings of the vector bytes.
const Published kPublished[] = {
    {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x4EF99745, 0x6198DD78},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
    {0x30000000, 0x00000000, 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
    {0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x2466DD87, 0x8B963C9D},
    {0x01234567, 0x89ABCDEF, 0x11111111, 0x11111111, 0x61F9C380, 0x2281B096},
    {0xFEDCBA98, 0x76543210, 0x01234567, 0x89ABCDEF, 0x0ACEAB0F, 0xC6A0A28D},
    {0x7CA11045, 0x4A1A6E57, 0x01A1D6D0, 0x39776742, 0x59C68245, 0xEB05282B},
};

// Writes each key half most significant byte first, whatever the machine's byte order: keyHi
// 0x01234567 gives k[0] = 0x01 up to k[3] = 0x67, and keyLo fills k[4] to k[7] in the same way.
void KeyBytes(const Published& v, uint8_t k[8]) {
    for (int i = 0; i < 4; i++) {
        k[i] = (uint8_t)(v.keyHi >> (24 - 8 * i));
        k[4 + i] = (uint8_t)(v.keyLo >> (24 - 8 * i));
    }
}

TEST(Blowfish, PublishedVectorsAsNumbers) {
    for (const Published& v : kPublished) {
        uint8_t k[8];
        KeyBytes(v, k);
        BlowfishContext ctx;
        // The length must be given as 8: a key such as 30 00 00 ... has a NUL as its second byte,
        // and length 0 would make the call take the string length, here 1.
        bf_SetKey(&ctx, k, 8, 0, 0);
        uint32_t l = v.plainL, r = v.plainR;
        bf_EncryptBlock(&ctx, &l, &r);
        EXPECT_EQ(l, v.cipherL) << std::hex << v.keyHi;
        EXPECT_EQ(r, v.cipherR);
        // Works in place on the ciphertext just computed, so the round trip also depends on the
        // encryption above.
        bf_DecryptBlock(&ctx, &l, &r);
        EXPECT_EQ(l, v.plainL);
        EXPECT_EQ(r, v.plainR);
    }
}

TEST(Blowfish, ArrayFormsReadHalvesLittleEndian) {
    // The same vector through memory: the bytes of each half are stored little-endian.
    const Published& v = kPublished[5];
    uint8_t k[8];
    KeyBytes(v, k);
    BlowfishContext ctx;
    bf_SetKey(&ctx, k, 8, 0, 0);
    uint8_t block[8];
    // plainL is 0x01234567, so block[0] to block[3] become 67 45 23 01, the reverse of the
    // published byte order.
    memcpy(block, &v.plainL, 4);   // i686 is little-endian
    memcpy(block + 4, &v.plainR, 4);
    // The last argument counts 8-byte blocks, not bytes.
    bf_EncryptEcb(&ctx, block, 1);
    uint32_t l, r;
    memcpy(&l, block, 4);
    memcpy(&r, block + 4, 4);
    EXPECT_EQ(l, v.cipherL);
    EXPECT_EQ(r, v.cipherR);
    bf_DecryptBlocks(&ctx, block, 1);
    // Reloads the left half only; r still holds the ciphertext from before the decryption.
    memcpy(&l, block, 4);
    EXPECT_EQ(l, v.plainL);
}

TEST(Blowfish, EcbMatchesPythonInProgramOrder) {
    for (const EcbVector& v : kEcbVectors) {
        BlowfishContext ctx;
        bf_SetKey(&ctx, v.key, v.keyLen, 0, 0);
        uint8_t buf[16];
        memcpy(buf, v.plain, 16);
        bf_EncryptEcb(&ctx, buf, 2);
        EXPECT_EQ(0, memcmp(buf, v.cipher, 16)) << "key length " << v.keyLen;
        bf_EncryptBlocks(&ctx, buf, 0);   // no blocks: unchanged
        EXPECT_EQ(0, memcmp(buf, v.cipher, 16));
        // Needs buf to hold the ciphertext still, which the zero-block call before it must not
        // have disturbed.
        bf_DecryptEcb(&ctx, buf, 2);
        EXPECT_EQ(0, memcmp(buf, v.plain, 16));
    }
}

TEST(Blowfish, KeyWithNulUsesGivenLengthOrStringLength) {
    // Takes the last table row, so a vector appended to kEcbVectors changes the key used here. The
    // assertion below stops the test if that key has no NUL inside its length.
    const EcbVector& v = kEcbVectors[sizeof kEcbVectors / sizeof kEcbVectors[0] - 1];
    ASSERT_NE(nullptr, memchr(v.key, 0, v.keyLen));
    BlowfishContext whole, prefix;
    bf_SetKey(&whole, v.key, v.keyLen, 0, 0);
    bf_SetKey(&prefix, v.key, 0, 0, 0);   // length 0: the key's string length ("ab")
    uint8_t a[16], b[16];
    memcpy(a, v.plain, 16);
    memcpy(b, v.plain, 16);
    bf_EncryptEcb(&whole, a, 2);
    bf_EncryptEcb(&prefix, b, 2);
    EXPECT_EQ(0, memcmp(a, v.cipher, 16));
    // The key cut at its NUL must give another ciphertext, or the given length would have no
    // effect.
    EXPECT_NE(0, memcmp(b, v.cipher, 16));
    // "ab" repeated is the same cyclic key as "abab".
    BlowfishContext abab;
    bf_SetKey(&abab, "abab", 4, 0, 0);
    uint32_t l1 = 1, r1 = 2, l2 = 1, r2 = 2;
    bf_EncryptBlock(&prefix, &l1, &r1);
    bf_EncryptBlock(&abab, &l2, &r2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
}

TEST(Blowfish, CbcMatchesPythonAndIvIsNotUpdated) {
    for (const CbcVector& v : kCbcVectors) {
        BlowfishContext ctx;
        bf_SetKey(&ctx, v.key, v.keyLen, 0, 0);
        // The iv is copied so that the test can see whether a call writes to it. Decryption then
        // reuses the same copy; had encryption moved it on, the first plaintext block would come
        // out wrong.
        uint8_t iv[8];
        memcpy(iv, v.iv, 8);
        uint8_t buf[64];
        memcpy(buf, v.plain, 64);
        bf_EncryptCbc(&ctx, buf, 8, iv);
        EXPECT_EQ(0, memcmp(buf, v.cipher, 64));
        EXPECT_EQ(0, memcmp(iv, v.iv, 8));
        bf_DecryptCbc(&ctx, buf, 8, iv);
        EXPECT_EQ(0, memcmp(buf, v.plain, 64));
        EXPECT_EQ(0, memcmp(iv, v.iv, 8));
    }
}

TEST(Blowfish, CbcSplitRestartsWhileChainCarriesOver) {
    const CbcVector& v = kCbcVectors[1];
    BlowfishContext ctx;
    bf_SetKey(&ctx, v.key, v.keyLen, 0, 0);

    uint8_t split[64];
    memcpy(split, v.cipher, 64);
    bf_DecryptCbc(&ctx, split, 4, v.iv);
    // Offset 32 is block 4. CBC needs cipher block 3 there, but this call uses the iv, so bytes 32
    // to 39 differ from the plaintext while the later blocks find their predecessor in the buffer.
    bf_DecryptCbc(&ctx, split + 32, 4, v.iv);
    EXPECT_EQ(0, memcmp(split, v.plain, 32));
    EXPECT_NE(0, memcmp(split + 32, v.plain + 32, 32));   // the second call started from the iv again

    uint8_t chained[64];
    memcpy(chained, v.cipher, 64);
    bf_DecryptChain(&ctx, chained, 3, v.iv);
    // A null iv goes on from the chaining value that the last call left in the context. 3 blocks
    // are 24 bytes, and the other 5 complete the 64.
    bf_DecryptChain(&ctx, chained + 24, 5, nullptr);
    EXPECT_EQ(0, memcmp(chained, v.plain, 64));

    uint8_t enc[64];
    memcpy(enc, v.plain, 64);
    // Passing the iv again restarts the chain, which the decryption above had moved on in the same
    // context.
    bf_EncryptChain(&ctx, enc, 5, v.iv);
    bf_EncryptChain(&ctx, enc + 40, 3, nullptr);
    EXPECT_EQ(0, memcmp(enc, v.cipher, 64));
}

// The chaining value is passed as two numbers, while bf_EncryptCbc takes bytes. The iv below
// therefore spells 0x11223344 as 44 33 22 11.
TEST(Blowfish, SetKeyStoresChainingValue) {
    BlowfishContext ctx;
    bf_SetKey(&ctx, "key!", 4, 0x11223344, 0x55667788);
    EXPECT_EQ(0x11223344u, ctx.chainL);
    EXPECT_EQ(0x55667788u, ctx.chainR);
    // Chaining from the stored value equals CBC with that value as iv.
    uint8_t iv[8] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    uint8_t a[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint8_t b[16];
    memcpy(b, a, 16);
    bf_EncryptChain(&ctx, a, 2, nullptr);
    // The chain call has already moved the stored value on, so the two results can match only if
    // this call starts from iv and not from the context.
    bf_EncryptCbc(&ctx, b, 2, iv);
    EXPECT_EQ(0, memcmp(a, b, 16));
}

TEST(Blowfish, CreateUsesDefaultKeyForNull) {
    BlowfishContext* d = bf_Create(nullptr);
    ASSERT_NE(nullptr, d);
    BlowfishContext ref;
    bf_SetKey(&ref, nullptr, 123, 0, 0);   // null key: default key and its length
    EXPECT_EQ(0, memcmp(d->P, ref.P, sizeof ref.P));
    BlowfishContext* t = bf_Create("secret");
    ASSERT_NE(nullptr, t);
    BlowfishContext ref2;
    // bf_Init returns the context it was given. The explicit length 6 matches the string length of
    // "secret", which bf_Create has to find for itself.
    EXPECT_EQ(&ref2, bf_Init(&ref2, "secret", 6, 0, 0));
    EXPECT_EQ(0, memcmp(t->S, ref2.S, sizeof ref2.S));
    EXPECT_NE(0, memcmp(t->P, d->P, sizeof ref.P));
    // Contexts from bf_Create are released with bf_Destroy; ref and ref2 live on the stack and are
    // not.
    bf_Destroy(d);
    bf_Destroy(t);
}

}  // namespace
