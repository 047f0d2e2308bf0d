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

TEST(Omalloc, FailNthFailsOnlyThatRequestOfThatTag)
{
    omalloc_lasttag = 0;
    omalloc_FailNth(50, 3);
    void* a = omalloc(50, 8);          // 1st under 50
    void* other = omalloc(51, 8);      // other tags are not counted
    void* b = ocalloc(50, 2, 4);       // 2nd
    ASSERT_NE(a, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(omalloc_lasttag, 0);
    char* c = (char*)orealloc(50, a, 64);  // 3rd: fails, a stays valid
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(omalloc_lasttag, 50);
    // The switch is off again.
    void* d = omalloc(50, 8);
    EXPECT_NE(d, nullptr);
    ofree(50, a);
    ofree(50, b);
    ofree(50, d);
    ofree(51, other);
}

TEST(Omalloc, FailNthEachCallAndTurnOff)
{
    // Every request kind can be the failing one.
    omalloc_FailNth(60, 1);
    EXPECT_EQ(omalloc(60, 1), nullptr);
    omalloc_FailNth(60, 1);
    EXPECT_EQ(ocalloc(60, 1, 1), nullptr);
    omalloc_FailNth(60, 1);
    EXPECT_EQ(orealloc(60, nullptr, 1), nullptr);
    // A free through realloc(p, 0) is no request and is not counted.
    void* p = omalloc(61, 4);
    omalloc_FailNth(61, 1);
    ofree(61, orealloc(61, p, 0));
    void* q = omalloc(61, 4);
    EXPECT_EQ(q, nullptr);
    // n <= 0 turns the switch off.
    omalloc_FailNth(62, 1);
    omalloc_FailNth(62, 0);
    void* r = omalloc(62, 4);
    EXPECT_NE(r, nullptr);
    ofree(62, r);
}

}  // namespace
