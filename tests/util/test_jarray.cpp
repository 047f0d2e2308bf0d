// Growable arrays: growth rule, zero fill, pointer mode, failures.
#include <gtest/gtest.h>
#include <string.h>

#include "util/jarray.h"
#include "util/omalloc.h"

namespace {

// Exercises the growable array by looking straight into its record: count, elemsize and items.
// Elements go in through ja_Put, which grows the block when the index is past the end, and come
// back through ja_Get, which never grows it. Places not yet written have to read as zero, both
// after opening and after growth. The failure tests use sizes that cannot be had, or the omalloc
// failure switch, and read omalloc_lasttag to see which block was refused.
struct Elem {
    int a;
    short b;
    char c[6];
};

bool AllZero(const void* p, size_t n)
{
    const unsigned char* b = (const unsigned char*)p;
    for (size_t i = 0; i < n; i++)
        if (b[i])
            return false;
    return true;
}

TEST(Jarray, OpenGivesZeroedPlaces)
{
    jarray_struct* ja = ja_Open(7, sizeof(Elem));
    ASSERT_NE(ja, nullptr);
    EXPECT_EQ(ja->count, 7u);
    EXPECT_EQ(ja->elemsize, sizeof(Elem));
    EXPECT_TRUE(AllZero(ja->items, 7 * sizeof(Elem)));
    ja_Close(ja);
}

TEST(Jarray, PutGrowthRule)
{
    struct Case { unsigned count, index, grown; };
    // A put past the end makes the count twice the index up to 1024 and index + 1024 above that:
    // index 5 gives 10, index 2000 gives 3024. At 1024 both rules give 2048. An index inside the
    // array leaves the count alone.
    const Case cases[] = {
        {4, 3, 4},       {4, 4, 8},       {4, 5, 10},     {1, 1, 2},
        {1, 1023, 2046}, {1, 1024, 2048}, {8, 2000, 3024}, {100, 150, 300},
        {2000, 2000, 3024},
    };
    for (const Case& c : cases) {
        jarray_struct* ja = ja_Open(c.count, sizeof(Elem));
        ASSERT_NE(ja, nullptr);
        for (unsigned i = 0; i < c.count; i++) {
            // The value i + 1 is never zero, so an element lost in the growth cannot pass for a
            // zero-filled place.
            Elem e = {(int)i + 1, 0, "x"};
            ASSERT_EQ(ja_Put(ja, i, &e), 1);
        }
        Elem e = {-77, 12, "hello"};
        ASSERT_EQ(ja_Put(ja, c.index, &e), 1);
        EXPECT_EQ(ja->count, c.grown) << c.count << " put " << c.index;
        Elem* items = (Elem*)ja->items;
        for (unsigned i = 0; i < ja->count; i++) {
            if (i == c.index) {
                // The members take 4 + 2 + 6 bytes and leave no padding, so comparing raw bytes is
                // reliable.
                EXPECT_EQ(memcmp(&items[i], &e, sizeof e), 0);
            } else if (i < c.count) {
                EXPECT_EQ(items[i].a, (int)i + 1) << i;
            } else {
                EXPECT_TRUE(AllZero(&items[i], sizeof(Elem))) << "place " << i;
            }
        }
        ja_Close(ja);
    }
}

TEST(Jarray, GetCopiesOrZeroFillsPastEnd)
{
    jarray_struct* ja = ja_Open(4, sizeof(Elem));
    ASSERT_NE(ja, nullptr);
    Elem e = {42, 7, "abc"};
    ASSERT_EQ(ja_Put(ja, 2, &e), 1);
    Elem out;
    // The filler shows that ja_Get wrote the whole element, also when it only zeroes it.
    memset(&out, 0xCC, sizeof out);
    void* place = ja_Get(ja, 2, &out);
    EXPECT_EQ(place, (char*)ja->items + 2 * sizeof(Elem));
    EXPECT_EQ(memcmp(&out, &e, sizeof e), 0);

    memset(&out, 0xCC, sizeof out);
    EXPECT_EQ(ja_Get(ja, 4, &out), nullptr);
    EXPECT_TRUE(AllZero(&out, sizeof out));
    EXPECT_EQ(ja->count, 4u);  // reading never grows
    ja_Close(ja);
}

TEST(Jarray, PointerModeStoresThePointerItself)
{
    // Element size 0 selects pointer mode: ja_Put stores the address it is given instead of
    // copying what lies there.
    jarray_struct* ja = ja_Open(2, 0);
    ASSERT_NE(ja, nullptr);
    int x = 5, y = 6;
    ASSERT_EQ(ja_Put(ja, 0, &x), 1);
    ASSERT_EQ(ja_Put(ja, 9, &y), 1);  // grows to 18 four-byte places
    EXPECT_EQ(ja->count, 18u);
    void** items = (void**)ja->items;
    EXPECT_EQ(items[0], &x);
    EXPECT_EQ(items[9], &y);
    EXPECT_EQ(items[17], nullptr);
    void* out = &x;
    EXPECT_EQ(ja_Get(ja, 9, &out), &items[9]);
    EXPECT_EQ(out, &y);
    EXPECT_EQ(ja_Get(ja, 18, &out), nullptr);
    EXPECT_EQ(out, nullptr);
    ja_Close(ja);
}

TEST(Jarray, ResizeZeroFillsAndKeepsLargerBlock)
{
    jarray_struct* ja = ja_Open(4, 4);
    ASSERT_NE(ja, nullptr);
    int v = 0x11223344;
    ASSERT_EQ(ja_Put(ja, 3, &v), 1);
    ASSERT_EQ(ja_Resize(ja, 20), 1);
    // Resize follows the same rule as a put: 20 gives 40 places, and 1500 below gives 1500 + 1024
    // = 2524.
    EXPECT_EQ(ja->count, 40u);
    EXPECT_EQ(((int*)ja->items)[3], v);
    EXPECT_TRUE(AllZero((int*)ja->items + 4, 36 * 4));
    ASSERT_EQ(ja_Resize(ja, 1500), 1);
    EXPECT_EQ(ja->count, 2524u);
    ASSERT_EQ(ja_Resize(ja, 5), 1);  // smaller: block kept
    EXPECT_EQ(ja->count, 2524u);
    EXPECT_EQ(((int*)ja->items)[3], v);
    ja_Close(ja);
}

TEST(Jarray, FailedGrowthLeavesArrayUnchanged)
{
    jarray_struct* ja = ja_Open(4, 1000);
    ASSERT_NE(ja, nullptr);
    char elem[1000];
    memset(elem, 'q', sizeof elem);
    ASSERT_EQ(ja_Put(ja, 1, elem), 1);
    // Kept to show that a failed growth neither moves nor replaces the block.
    void* items = ja->items;

    // 3001024 places of 1000 bytes: representable, but not allocatable.
    omalloc_lasttag = 0;
    EXPECT_EQ(ja_Put(ja, 3000000, elem), 0);
    EXPECT_EQ(omalloc_lasttag, 116);
    EXPECT_EQ(ja->count, 4u);
    EXPECT_EQ(ja->items, items);
    EXPECT_EQ(((char*)ja->items)[1000], 'q');

    // A size past 4 GB must be refused, not wrapped.
    EXPECT_EQ(ja_Resize(ja, 0x7FFFFFF0u), 0);
    EXPECT_EQ(ja->count, 4u);
    ja_Close(ja);
}

TEST(Jarray, OpenFailureRecordsBlockTag)
{
    omalloc_lasttag = 0;
    // 0x40000000 * 16 is 2^34, which would wrap to 0 in 32 bits and look like a tiny request.
    EXPECT_EQ(ja_Open(0x40000000u, 16), nullptr);
    EXPECT_EQ(omalloc_lasttag, 116);
}

// The switch fails the record (115) or the place block (116) of the open.
TEST(Jarray, OpenFailsWithEitherBlock)
{
    const struct {
        int tag;
        unsigned count;
    } rows[] = {{115, 0}, {115, 8}, {116, 8}};
    for (const auto& r : rows) {
        omalloc_lasttag = 0;
        omalloc_FailNth(r.tag, 1);
        EXPECT_EQ(ja_Open(r.count, 4), nullptr) << r.tag << " " << r.count;
        EXPECT_EQ(omalloc_lasttag, r.tag);
        jarray_struct* ja = ja_Open(r.count, 4);   // one failure only
        EXPECT_NE(ja, nullptr);
        ja_Close(ja);
    }
}

TEST(Jarray, ManyPutsKeepEveryElement)
{
    // Starting from one place, these puts reach the growth in both forms: the count doubles up to
    // 2048, then goes 3072, 4096, 5120.
    jarray_struct* ja = ja_Open(1, sizeof(int));
    ASSERT_NE(ja, nullptr);
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(ja_Put(ja, (unsigned)i, &i), 1);
    for (int i = 0; i < 5000; i++) {
        int out = -1;
        ASSERT_NE(ja_Get(ja, (unsigned)i, &out), nullptr);
        ASSERT_EQ(out, i);
    }
    EXPECT_GE(ja->count, 5000u);
    ja_Close(ja);
}

}  // namespace
