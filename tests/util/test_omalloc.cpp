// Tagged memory: results of the C calls and the recorded failure tag.
#include <gtest/gtest.h>
#include <string.h>

#include "util/omalloc.h"

namespace {

const unsigned kHuge = 0xFFFFFF00u;  // cannot be allocated in a 32-bit process

TEST(Omalloc, SuccessLeavesLastTag)
{
    omalloc_lasttag = 0;
    char* p = (char*)omalloc(5, 64);
    ASSERT_NE(p, nullptr);
    memset(p, 0xAB, 64);
    EXPECT_EQ(omalloc_lasttag, 0);
    ofree(5, p);
}

TEST(Omalloc, FailureRecordsTagAndKeepsIt)
{
    omalloc_lasttag = 0;
    EXPECT_EQ(omalloc(901, kHuge), nullptr);
    EXPECT_EQ(omalloc_lasttag, 901);
    // A later success does not clear it.
    void* p = omalloc(1, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(omalloc_lasttag, 901);
    ofree(1, p);
}

TEST(Omalloc, CallocZeroesAndDetectsOverflow)
{
    omalloc_lasttag = 0;
    unsigned char* p = (unsigned char*)ocalloc(108, 100, 7);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(p[i], 0) << i;
    ofree(108, p);
    EXPECT_EQ(omalloc_lasttag, 0);
    // 65536 x 65536 wraps to 0 in 32 bits: must fail, not hand back a tiny block.
    EXPECT_EQ(ocalloc(110, 65536, 65536), nullptr);
    EXPECT_EQ(omalloc_lasttag, 110);
}

TEST(Omalloc, ReallocKeepsContentsAndOldBlockOnFailure)
{
    omalloc_lasttag = 0;
    char* p = (char*)omalloc(3, 10);
    ASSERT_NE(p, nullptr);
    memcpy(p, "abcdefghi", 10);
    char* q = (char*)orealloc(4, p, 5000);
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "abcdefghi");
    EXPECT_EQ(omalloc_lasttag, 0);

    EXPECT_EQ(orealloc(116, q, kHuge), nullptr);
    EXPECT_EQ(omalloc_lasttag, 116);
    EXPECT_STREQ(q, "abcdefghi");  // still valid
    // Freed under another tag than it was made with.
    ofree(999, q);
}

TEST(Omalloc, ReallocFromNullAllocates)
{
    omalloc_lasttag = 0;
    void* p = orealloc(7, nullptr, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(omalloc_lasttag, 0);
    ofree(0, p);
    ofree(0, nullptr);  // free of null is allowed
}

}  // namespace
