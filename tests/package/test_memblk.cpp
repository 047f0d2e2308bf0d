// Memblk_: sharing, copy-on-write, the in-place writing protocol and appending.
#include <gtest/gtest.h>
#include <cstring>
#include "package/memblk.h"

namespace {

typedef Memblk_<EmptyClass> Blk;

Blk Make(const char* s) {
    Blk b;
    b.Append(s, (uint32_t)strlen(s));
    return b;
}

TEST(Memblk, EmptyBlockHasNullData) {
    Blk b;
    EXPECT_EQ(0u, b.Size());
    EXPECT_EQ(nullptr, b.Data());
    EXPECT_EQ(1, b.Refs());
    Blk z(0);
    EXPECT_EQ(nullptr, z.Data());
    Blk n(100);
    EXPECT_EQ(100u, n.Size());
    EXPECT_NE(nullptr, n.Data());
}

TEST(Memblk, WritingOneOfThreeCopiesLeavesTheOthers) {
    Blk a = Make("hello");
    Blk b(a);
    Blk c;
    c = a;
    EXPECT_EQ(3, a.Refs());
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Data(), c.Data());
    uint8_t* p = b.WritableData();
    EXPECT_NE(a.Data(), p);
    EXPECT_EQ(-1, b.Refs());
    EXPECT_EQ(2, a.Refs());
    p[0] = 'J';
    b.Writing(true);
    EXPECT_EQ(1, b.Refs());
    EXPECT_EQ(0, memcmp(a.Data(), "hello", 5));
    EXPECT_EQ(0, memcmp(c.Data(), "hello", 5));
    EXPECT_EQ(0, memcmp(b.Data(), "Jello", 5));
}

TEST(Memblk, UnshareableBlockIsDeepCopied) {
    Blk a = Make("abc");
    uint8_t* p = a.WritableData();
    Blk b(a);   // copy while a writer holds p
    Blk c;
    c = a;
    EXPECT_NE(a.Data(), b.Data());
    EXPECT_NE(a.Data(), c.Data());
    EXPECT_EQ(1, b.Refs());
    p[1] = 'X';
    a.Writing(true);
    EXPECT_EQ(0, memcmp(b.Data(), "abc", 3));
    EXPECT_EQ(0, memcmp(c.Data(), "abc", 3));
    EXPECT_EQ(0, memcmp(a.Data(), "aXc", 3));
    // Shareable again: the next copy shares.
    Blk d(a);
    EXPECT_EQ(a.Data(), d.Data());
    EXPECT_EQ(2, a.Refs());
}

TEST(Memblk, BeginWritingAndUnshare) {
    Blk a = Make("xyz");
    Blk b(a);
    a.Writing(false);   // begin: private and unshareable
    EXPECT_EQ(-1, a.Refs());
    EXPECT_EQ(1, b.Refs());
    EXPECT_NE(a.Data(), b.Data());
    a.Writing(true);
    EXPECT_EQ(1, a.Refs());
    Blk c(a);
    c.Unshare(true);
    EXPECT_EQ(1, c.Refs());
    EXPECT_EQ(1, a.Refs());
    EXPECT_NE(a.Data(), c.Data());
    c.Unshare(false);
    EXPECT_EQ(-1, c.Refs());
    a.Writing(true);   // not writing: unchanged
    EXPECT_EQ(1, a.Refs());
}

TEST(Memblk, LastOfThreeHandlesFreesTheBytes) {
    Blk* a = new Blk(Make("shared"));
    Blk* b = new Blk(*a);
    Blk* c = new Blk(*a);
    const uint8_t* data = a->Data();
    EXPECT_EQ(3, c->Refs());
    delete a;
    EXPECT_EQ(2, c->Refs());
    delete b;
    EXPECT_EQ(1, c->Refs());
    EXPECT_EQ(data, c->Data());
    EXPECT_EQ(0, memcmp(c->Data(), "shared", 6));
    delete c;
}

TEST(Memblk, AppendAndReplace) {
    Blk a;
    a.Append("", 0);
    EXPECT_EQ(nullptr, a.Data());
    Blk b = Make("one");
    const uint8_t* before = b.Data();
    b.Append("x", 0);   // nothing appended: the same representation
    EXPECT_EQ(before, b.Data());
    Blk shared(b);
    b.Append("two", 3);
    EXPECT_EQ(6u, b.Size());
    EXPECT_EQ(0, memcmp(b.Data(), "onetwo", 6));
    EXPECT_EQ(3u, shared.Size());
    EXPECT_EQ(0, memcmp(shared.Data(), "one", 3));
    // Replacing: assign an empty block, then append.
    b = Blk();
    b.Append("new", 3);
    EXPECT_EQ(3u, b.Size());
    EXPECT_EQ(0, memcmp(b.Data(), "new", 3));
}

TEST(Memblk, SwapExchangesRepresentations) {
    Blk a = Make("left");
    Blk b = Make("right!");
    const uint8_t* pa = a.Data();
    a.Swap(b);
    EXPECT_EQ(6u, a.Size());
    EXPECT_EQ(pa, b.Data());
    EXPECT_EQ(0, memcmp(b.Data(), "left", 4));
}

TEST(Memblk, SelfAssignmentKeepsBytes) {
    Blk a = Make("self");
    Blk& r = a;
    a = r;
    EXPECT_EQ(1, a.Refs());
    EXPECT_EQ(0, memcmp(a.Data(), "self", 4));
}

}  // namespace
