// Slot arrays: allocation hint, growth, template slots, clear/reserve, search.
#include <gtest/gtest.h>
#include <string.h>

#include "util/omalloc.h"
#include "util/slotarr.h"

namespace {

// Takes slot arrays through opening, claiming, growth, search and closing, checking slots,
// counters and error tags after the steps. Alloc hands out the lowest free slot, starting from the
// firstfree hint, and grows the array when none is left; Free and Clear lower that hint. Put
// stores by index without claiming, and Reserve resets a range and grows the array if the range
// passes its end. Growth can move the slots, so addresses are fetched again afterwards.
struct Work {
    int id;
    char text[92];
};

// Valid only for arrays opened with elements of at least 96 bytes, the size of Work. The pointer
// must not be kept across a call that may grow the array.
Work* Elem(slotarr_struct* sa, unsigned n) { return (Work*)slotarr_Slot(sa, n); }

TEST(Slotarr, OpenPlainPool)
{
    slotarr_struct* sa = slotarr_Open(22, 96, nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->count, 22u);
    // Each slot takes 8 bytes more than the 96 asked for, and the loop below expects all 104 to
    // start as zero.
    EXPECT_EQ(sa->slotsize, 104u);
    EXPECT_EQ(sa->templ, nullptr);
    EXPECT_EQ(sa->firstfree, 0u);
    const unsigned char* b = (const unsigned char*)sa->slots;
    for (unsigned i = 0; i < 22 * 104; i++)
        ASSERT_EQ(b[i], 0) << i;
    slotarr_Close(sa);
    slotarr_Close(nullptr);
}

TEST(Slotarr, AllocFillsThenDoublesAndReusesFreed)
{
    slotarr_struct* sa = slotarr_Open(22, 96, nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    for (int i = 0; i < 22; i++) {
        ASSERT_EQ(slotarr_Alloc(sa), i);
        Elem(sa, i)->id = 1000 + i;
        EXPECT_EQ(*slotarr_InUse(sa, i), 1u);
    }
    // All 22 slots are taken, so the array doubles to 44 and hands out the first new one; the hint
    // then stands just after it.
    EXPECT_EQ(slotarr_Alloc(sa), 22);
    EXPECT_EQ(sa->count, 44u);
    EXPECT_EQ(sa->firstfree, 23u);
    for (int i = 0; i < 22; i++)  // moved with their contents
        EXPECT_EQ(Elem(sa, i)->id, 1000 + i);
    for (unsigned i = 23; i < 44; i++)
        EXPECT_EQ(*slotarr_InUse(sa, i), 0u);

    slotarr_Free(sa, 3);
    EXPECT_EQ(sa->firstfree, 3u);
    EXPECT_EQ(*slotarr_InUse(sa, 3), 0u);
    EXPECT_EQ(slotarr_Alloc(sa), 3);
    EXPECT_EQ(Elem(sa, 3)->id, 1003);  // the old contents are kept
    // Slots 4 to 22 are still in use, so the search from the hint stops at 23.
    EXPECT_EQ(slotarr_Alloc(sa), 23);  // hint skips the in-use slots
    slotarr_Free(sa, 100);             // out of range: ignored
    EXPECT_EQ(sa->firstfree, 24u);
    slotarr_Close(sa);
}

TEST(Slotarr, TemplateSlots)
{
    Work t = {77, "template"};
    // The fourth argument is the in-use value each slot starts with, and the fifth its starting
    // key, passed as a pointer.
    slotarr_struct* sa = slotarr_Open(3, sizeof(Work), &t, 0, (void*)0x55);
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sa->templ, nullptr);
    for (unsigned i = 0; i < 3; i++) {
        EXPECT_EQ(Elem(sa, i)->id, 77);
        EXPECT_STREQ(Elem(sa, i)->text, "template");
        EXPECT_EQ(*slotarr_InUse(sa, i), 0u);
        EXPECT_EQ(*slotarr_Key(sa, i), 0x55u);
    }
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(slotarr_Alloc(sa), i);
        Elem(sa, i)->id = i;
    }
    slotarr_Free(sa, 1);
    ASSERT_EQ(slotarr_Alloc(sa), 1);
    EXPECT_EQ(Elem(sa, 1)->id, 1);  // reused slot keeps what it held
    ASSERT_EQ(slotarr_Alloc(sa), 3);  // grown slot starts from the template
    EXPECT_EQ(sa->count, 6u);
    EXPECT_EQ(Elem(sa, 3)->id, 77);
    EXPECT_EQ(*slotarr_Key(sa, 3), 0x55u);
    slotarr_Close(sa);
}

TEST(Slotarr, InUseTemplateStartsFull)
{
    // An in-use value other than 0 is enough to make the array keep a template, even with no
    // element given. All slots start taken, so the hint equals the count.
    slotarr_struct* sa = slotarr_Open(4, 8, nullptr, 2, nullptr);
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sa->templ, nullptr);
    EXPECT_EQ(sa->firstfree, 4u);
    int out = 99;
    // Starting after (unsigned)-1 means starting at slot 0. The return value is 0 both for a hit
    // in slot 0 and for no hit, so only out tells them apart, with -1 for none.
    EXPECT_EQ(slotarr_FindNext(sa, 0, &out, (unsigned)-1), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(slotarr_FindNext(sa, 0, &out, 0), 1);
    EXPECT_EQ(out, 1);
    slotarr_Close(sa);
}

TEST(Slotarr, FindNextByKey)
{
    slotarr_struct* sa = slotarr_Open(10, 4, nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    int out = 0;
    EXPECT_EQ(slotarr_FindNext(sa, 0, &out, (unsigned)-1), 0);
    EXPECT_EQ(out, -1);
    // The words are written directly instead of through Alloc. Slots 0 and 2 get key 4, and slots
    // 5 and 7 get key 9.
    for (unsigned i : {0u, 2u, 5u, 7u}) {
        *slotarr_InUse(sa, i) = 1;
        *slotarr_Key(sa, i) = i == 5 || i == 7 ? 9 : 4;
    }
    *slotarr_Key(sa, 8) = 9;  // key on a free slot: not found
    struct Case { int key; unsigned after; int want; };
    // Key 0 matches any slot in use, so after slot 0 comes 2. Key 4 after slot 2 finds nothing,
    // since 5 and 7 hold another key.
    const Case cases[] = {
        {0, (unsigned)-1, 0}, {0, 0, 2}, {0, 2, 5}, {0, 7, -1},
        {9, (unsigned)-1, 5}, {9, 5, 7}, {9, 7, -1}, {4, 2, -1}, {3, (unsigned)-1, -1},
    };
    for (const Case& c : cases) {
        // A value that no case expects shows up if the call fails to write out.
        out = 1234;
        int r = slotarr_FindNext(sa, c.key, &out, c.after);
        EXPECT_EQ(out, c.want) << c.key << " after " << (int)c.after;
        EXPECT_EQ(r, c.want < 0 ? 0 : c.want);
    }
    slotarr_Close(sa);
}

TEST(Slotarr, PutGrowsByIndex)
{
    slotarr_struct* sa = slotarr_Open(4, sizeof(Work), nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    Work w = {5, "five"};
    Work* p = (Work*)slotarr_Put(sa, 1, &w);
    EXPECT_EQ(p, Elem(sa, 1));
    EXPECT_EQ(p->id, 5);
    EXPECT_EQ(*slotarr_InUse(sa, 1), 0u);  // Put does not claim the slot
    w.id = 6;
    // Index 6 is past the end of 4, so the array grows by the index, to 4 + 6 = 10, and not by
    // doubling.
    p = (Work*)slotarr_Put(sa, 6, &w);
    EXPECT_EQ(sa->count, 10u);
    ASSERT_EQ(p, Elem(sa, 6));
    EXPECT_EQ(p->id, 6);
    EXPECT_EQ(Elem(sa, 1)->id, 5);
    EXPECT_EQ((Work*)slotarr_Put(sa, 6, nullptr), Elem(sa, 6));  // null: no copy
    EXPECT_EQ(Elem(sa, 6)->id, 6);
    slotarr_Close(sa);
}

TEST(Slotarr, ClearResetsRangeAndLowersHint)
{
    Work t = {-1, "t"};
    slotarr_struct* sa = slotarr_Open(6, sizeof(Work), &t, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    for (int i = 0; i < 6; i++) {
        ASSERT_EQ(slotarr_Alloc(sa), i);
        Elem(sa, i)->id = i;
    }
    EXPECT_EQ(sa->firstfree, 6u);
    // Slots 2 to 5 go back to the template and become free, while the array keeps its size.
    slotarr_Clear(sa, 2, 100);  // cut at count
    EXPECT_EQ(sa->count, 6u);
    EXPECT_EQ(sa->firstfree, 2u);
    EXPECT_EQ(Elem(sa, 1)->id, 1);
    EXPECT_EQ(*slotarr_InUse(sa, 1), 1u);
    for (unsigned i = 2; i < 6; i++) {
        EXPECT_EQ(Elem(sa, i)->id, -1);
        EXPECT_EQ(*slotarr_InUse(sa, i), 0u);
    }
    slotarr_Clear(sa, 6, 3);  // at count: nothing
    EXPECT_EQ(sa->count, 6u);
    EXPECT_EQ(slotarr_Alloc(sa), 2);
    slotarr_Close(sa);
}

TEST(Slotarr, ReserveGrowsWhenRangePassesEnd)
{
    slotarr_struct* sa = slotarr_Open(8, 4, nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    for (int i = 0; i < 8; i++)
        ASSERT_EQ(slotarr_Alloc(sa), i);
    EXPECT_EQ(slotarr_Reserve(sa, 2, 3), 8u);  // inside: reset only
    EXPECT_EQ(*slotarr_InUse(sa, 2), 0u);
    EXPECT_EQ(*slotarr_InUse(sa, 4), 0u);
    EXPECT_EQ(*slotarr_InUse(sa, 5), 1u);
    // Slots 6 to 9 are wanted but only 8 exist, so 10 are added and the new count of 18 is
    // returned.
    EXPECT_EQ(slotarr_Reserve(sa, 6, 4), 18u);  // passes the end: grows by 6 + 4
    EXPECT_EQ(*slotarr_InUse(sa, 6), 0u);
    EXPECT_EQ(*slotarr_InUse(sa, 7), 0u);
    EXPECT_EQ(*slotarr_InUse(sa, 5), 1u);
    // The first Reserve lowered the hint to 2, and the second, starting at 6, must not raise it
    // past that free slot.
    EXPECT_EQ(sa->firstfree, 2u);
    slotarr_Close(sa);
}

TEST(Slotarr, GrowLimitsAndFailures)
{
    slotarr_struct* sa = slotarr_Open(2, 96, nullptr, 0, nullptr);
    ASSERT_NE(sa, nullptr);
    // Grow returns the number of slots added, not the new count, and 0 when it fails.
    EXPECT_EQ(slotarr_Grow(sa, 3), 3u);
    EXPECT_EQ(sa->count, 5u);
    EXPECT_EQ(slotarr_Grow(sa, 4294967295u / 104), 0u);  // not below the limit
    EXPECT_EQ(sa->count, 5u);
    // Clearing the tag first makes sure that 117 comes from the call below. A failed growth must
    // leave the array and its count as they were.
    omalloc_lasttag = 0;
    EXPECT_EQ(slotarr_Grow(sa, 30000000), 0u);  // 3 GB: allocation fails
    EXPECT_EQ(omalloc_lasttag, 117);
    EXPECT_EQ(sa->count, 5u);
    slotarr_Close(sa);

    omalloc_lasttag = 0;
    EXPECT_EQ(slotarr_Open(0x10000000u, 100, nullptr, 0, nullptr), nullptr);  // size overflow
    EXPECT_EQ(omalloc_lasttag, 117);
    omalloc_lasttag = 0;
    // With 8 bytes added, the slot size wraps around to 4, and one slot of 4 bytes would look
    // harmless if only the total were checked.
    EXPECT_EQ(slotarr_Open(1, 0xFFFFFFFCu, nullptr, 0, nullptr), nullptr);  // slot size overflow
    EXPECT_EQ(omalloc_lasttag, 117);
}

}  // namespace
