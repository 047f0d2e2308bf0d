// Memblk_: sharing, copy-on-write, the in-place writing protocol and appending.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include "package/memblk.h"

// A counting heap for Memblk_<Counted>: every live allocation with its size.
struct Counted {};
// The map's own nodes come from operator new and not from MemblkAlloc, so they don't appear in the
// counts.
std::map<void*, size_t> live;
template <>
struct MemblkAlloc<Counted> {
    // A failed malloc is passed on as null and not recorded, so the map holds just the blocks that
    // must come back through Free.
    static void* Alloc(size_t n) {
        void* p = malloc(n);
        if (p) live[p] = n;
        return p;
    }
    static void Free(void* p) {
        if (p) {
            EXPECT_EQ(1u, live.erase(p)) << "freed a block not allocated, or twice";
        }
        free(p);
    }
};

namespace {

typedef Memblk_<EmptyClass> Blk;

// The terminator is left out, so "hello" gives 5 bytes and the tests compare with memcmp.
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
    // Assignment to an existing handle is a separate path from the copy constructor used for b,
    // and must share as well.
    c = a;
    EXPECT_EQ(3, a.Refs());
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Data(), c.Data());
    // Three handles share the bytes, so b gets a private copy and the count of the others drops
    // from 3 to 2. While p may be written through, Refs gives -1 in place of a count.
    uint8_t* p = b.WritableData();
    EXPECT_NE(a.Data(), p);
    EXPECT_EQ(-1, b.Refs());
    EXPECT_EQ(2, a.Refs());
    p[0] = 'J';
    // Ends the writing: b can be shared again and its count returns to 1. Don't write through p
    // after this, as a later copy would see the change.
    b.Writing(true);
    EXPECT_EQ(1, b.Refs());
    EXPECT_EQ(0, memcmp(a.Data(), "hello", 5));
    EXPECT_EQ(0, memcmp(c.Data(), "hello", 5));
    EXPECT_EQ(0, memcmp(b.Data(), "Jello", 5));
}

TEST(Memblk, UnshareableBlockIsDeepCopied) {
    Blk a = Make("abc");
    uint8_t* p = a.WritableData();
    // Sharing here would let the later write through p show up in b and c.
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
    // True leaves the private copy shareable with a count of 1; false, used below, marks it as
    // being written, with -1.
    c.Unshare(true);
    EXPECT_EQ(1, c.Refs());
    EXPECT_EQ(1, a.Refs());
    EXPECT_NE(a.Data(), c.Data());
    c.Unshare(false);
    EXPECT_EQ(-1, c.Refs());
    a.Writing(true);   // not writing: unchanged
    EXPECT_EQ(1, a.Refs());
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
    // The representation is shared, so appending must build a new one of 3 + 3 bytes and leave the
    // old one to the other handle.
    b.Append("two", 3);
    EXPECT_EQ(6u, b.Size());
    EXPECT_EQ(0, memcmp(b.Data(), "onetwo", 6));
    EXPECT_EQ(3u, shared.Size());
    EXPECT_EQ(0, memcmp(shared.Data(), "one", 3));
    // Replacing: assign an empty block, then append.
    b = Blk();
    // Without the assignment above the result would be the 9 bytes "onetwonew".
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
    // The bytes stay where they are; only their owner changes.
    EXPECT_EQ(pa, b.Data());
    EXPECT_EQ(0, memcmp(b.Data(), "left", 4));
}

// Looks up the address without reading through it, so it can be asked about freed blocks.
bool Live(const void* p) { return live.count(const_cast<void*>(p)) != 0; }

TEST(Memblk, LastOfThreeHandlesFreesTheBytes) {
    live.clear();
    {
        typedef Memblk_<Counted> C;
        // Handles on the heap let the test choose the order of release: the original first, then
        // one copy, then the other.
        C* a = new C(4096);
        const uint8_t* bytes = a->Data();
        ASSERT_NE(nullptr, bytes);
        C* b = new C(*a);
        C* c = new C;
        *c = *b;
        EXPECT_EQ(3, c->Refs());
        EXPECT_EQ(2u, live.size());   // one representation and its bytes
        delete a;
        EXPECT_TRUE(Live(bytes));
        delete c;
        EXPECT_TRUE(Live(bytes));
        EXPECT_EQ(1, b->Refs());
        delete b;
        EXPECT_FALSE(Live(bytes)) << "the last handle must free the bytes";
        EXPECT_TRUE(live.empty());

        // A handle being written (unshareable) frees its private copy; the shared one stays.
        C d(64);
        const uint8_t* shared = d.Data();
        {
            C e(d);
            uint8_t* p = e.WritableData();
            EXPECT_NE(shared, p);
            EXPECT_TRUE(Live(p));
            // Two allocations belong to d and two to the private copy in e.
            EXPECT_EQ(4u, live.size());
        }
        EXPECT_TRUE(Live(shared));
        EXPECT_EQ(2u, live.size());
        d.Append("x", 1);   // the old bytes go with their representation
        // The old bytes are needed for copying until the new block is filled, so the new block
        // can't have the same address.
        EXPECT_FALSE(Live(shared));
        EXPECT_EQ(2u, live.size());
    }
    EXPECT_TRUE(live.empty()) << live.size() << " blocks left";
}

TEST(Memblk, SelfAssignmentKeepsBytes) {
    Blk a = Make("self");
    Blk& r = a;
    // The count is 1, so releasing the old representation before taking the new one would free the
    // bytes being assigned.
    a = r;
    EXPECT_EQ(1, a.Refs());
    EXPECT_EQ(0, memcmp(a.Data(), "self", 4));
}

}  // namespace
