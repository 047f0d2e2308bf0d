// MD5: the RFC 1321 suite, incremental updates and digests of file ranges.
#include <gtest/gtest.h>
#include <direct.h>
#include <cstring>
#include <string>
#include "package/md5.h"

namespace {

// Checks the MD5 functions against known digests, against each other and on a real file. Digests
// are compared as the lower-case text that Hex builds, high half of each byte first, so a mismatch
// is readable. md5_Buffer is tied to the known values first and then serves as the reference for
// piecewise updates, file ranges and streams. Incremental hashing needs md5_Init before the data
// and md5_Final after it.
std::string Hex(const uint8_t d[16]) {
    static const char h[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; i++) {
        s += h[d[i] >> 4];
        s += h[d[i] & 15];
    }
    return s;
}

struct Rfc {
    const char* text;
    const char* digest;
};

// The last two texts need a second block: 62 bytes leave no room for the padding byte and the
// 8-byte length, and 80 bytes exceed one block by themselves.
const Rfc kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, Rfc1321Suite) {
    for (const Rfc& r : kSuite) {
        uint8_t d[16];
        md5_Buffer(r.text, strlen(r.text), d);
        // Hex returns a std::string, so the digest is compared by content and not by address.
        EXPECT_EQ(r.digest, Hex(d)) << '"' << r.text << '"';
    }
}

TEST(Md5, UpdatesInPiecesEqualOneBuffer) {
    // Piece sizes that cross the 64-byte block and the 56-byte padding boundary.
    std::string text;
    // Gives A, H, O, V, C and so on, repeating after 26 letters. As 64 is no multiple of 26,
    // neighbouring blocks differ and a repeated or swapped block changes the digest.
    for (int i = 0; i < 1000; i++) text += (char)('A' + i * 7 % 26);
    const size_t cuts[] = {1, 55, 56, 57, 63, 64, 65, 127, 128, 129};
    // 55 bytes plus 1 padding byte and 8 length bytes fill one block exactly, while 56 spill into
    // a second. 119 and 120 are the same pair one block later.
    for (size_t len : {(size_t)55, (size_t)56, (size_t)64, (size_t)119, (size_t)120, (size_t)1000}) {
        uint8_t whole[16];
        md5_Buffer(text.data(), len, whole);
        for (size_t cut : cuts) {
            Md5Context ctx;
            md5_Init(&ctx);
            size_t pos = 0;
            while (pos < len) {
                // The last piece may be shorter: length 120 with cut 55 is fed as 55, 55 and 10.
                size_t n = std::min(cut, len - pos);
                md5_Update(text.data() + pos, n, &ctx);
                pos += n;
            }
            uint8_t d[16];
            md5_Final(&ctx, d);
            EXPECT_EQ(Hex(whole), Hex(d)) << "len " << len << " cut " << cut;
        }
    }
}

TEST(Md5, ProcessBlockAndReadDigest) {
    // A million 'a' (the well-known value), fed as whole blocks.
    std::string block(64 * 1000, 'a');
    Md5Context ctx;
    md5_Init(&ctx);
    uint8_t d[16];
    md5_ReadDigest(&ctx, d);
    EXPECT_EQ("0123456789abcdeffedcba9876543210", Hex(d));   // the initial state words
    // Each call takes 64000 bytes, a multiple of 64. Fifteen calls make 960000, and md5_Update
    // adds the other 40000. md5_ProcessBlock must count its bytes too, as the final padding
    // contains the total length.
    for (int i = 0; i < 15; i++) md5_ProcessBlock(block.data(), block.size(), &ctx);
    md5_Update(block.data(), 1000000 - 15 * block.size(), &ctx);
    md5_Final(&ctx, d);
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Hex(d));
}

class Md5File : public ::testing::Test {
protected:
    std::string path;
    std::string content;
    void SetUp() override {
        _mkdir("T:\\package_md5");
        path = "T:\\package_md5\\range.bin";
        // As 31 is odd, 256 bytes in a row contain each byte value once, line feeds included. Text
        // mode would expand those and shift the offsets.
        for (int i = 0; i < 10000; i++) content += (char)(i * 31 + 7);
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(content.size(), fwrite(content.data(), 1, content.size(), f));
        fclose(f);
    }
};

TEST_F(Md5File, RangeWithExtraBytes) {
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    uint8_t d[16], want[16];
    // 5000 bytes from offset 1234 cross the 4096-byte read pieces.
    ASSERT_TRUE(md5_FileRange(f, 1234, 5000, nullptr, 0, d));
    md5_Buffer(content.data() + 1234, 5000, want);
    EXPECT_EQ(Hex(want), Hex(d));
    std::string withExtra = content.substr(10, 100) + "tail";
    // The extra bytes are hashed after the range, as one message of 104 bytes. The offset counts
    // from the start of the file, wherever the previous call left f.
    ASSERT_TRUE(md5_FileRange(f, 10, 100, "tail", 4, d));
    md5_Buffer(withExtra.data(), withExtra.size(), want);
    EXPECT_EQ(Hex(want), Hex(d));
    fclose(f);
    EXPECT_TRUE(md5_FileRangeByName(path.c_str(), 1234, 5000, nullptr, 0, d));
    EXPECT_FALSE(md5_FileRangeByName("T:\\package_md5\\missing.bin", 0, 10, nullptr, 0, d));
}

TEST_F(Md5File, RangePastEndFailsButDigestsWhatWasRead) {
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    uint8_t d[16], want[16];
    EXPECT_FALSE(md5_FileRange(f, 9000, 2000, nullptr, 0, d));
    md5_Buffer(content.data() + 9000, 1000, want);
    EXPECT_EQ(Hex(want), Hex(d));
    // Exactly to the end is fine.
    clearerr(f);
    EXPECT_TRUE(md5_FileRange(f, 9000, 1000, nullptr, 0, d));
    EXPECT_EQ(Hex(want), Hex(d));
    fclose(f);
}

TEST_F(Md5File, RangeOfLengthZeroOrLessFails) {
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    uint8_t d[16];
    // A known fill makes a write to d visible.
    memset(d, 0xAA, sizeof d);
    EXPECT_FALSE(md5_FileRange(f, 0, 0, nullptr, 0, d));
    EXPECT_FALSE(md5_FileRange(f, 0, -5, nullptr, 0, d));
    for (uint8_t b : d) EXPECT_EQ(0xAA, b);   // nothing written
    fclose(f);
}

TEST_F(Md5File, StreamDigestsTheRest) {
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(0, fseek(f, 100, SEEK_SET));
    uint8_t d[16], want[16];
    // Starts at the current position, here 100, and returns 0 for success, unlike the bool results
    // of the range functions.
    EXPECT_EQ(0, md5_Stream(f, d));
    md5_Buffer(content.data() + 100, content.size() - 100, want);
    EXPECT_EQ(Hex(want), Hex(d));
    fclose(f);
}

}  // namespace
