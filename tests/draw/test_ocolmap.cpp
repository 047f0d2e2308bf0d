// Colour maps: entries, lookups by pixel value, sorted insertion, copies between maps.
#include <gtest/gtest.h>
#include "draw/ocolmap.h"

// Checks colour maps as counted arrays of packed entries that pair a pixel value with a colour,
// from the raw bytes up to copies between two maps. pixvals lists a map's pixel values in entry
// order, so a test can compare content and order in one step. Each test closes the maps it made,
// and ocolmap_AddPixval takes the address of the map pointer because it creates the map when that
// pointer is null.
static std::vector<unsigned> pixvals(const ocolmap_type* m)
{
    std::vector<unsigned> v;
    for (unsigned i = 0; i < m->count; i++)
        v.push_back(m->entry[i].pixval);
    return v;
}

TEST(Ocolmap, LayoutIsPacked)
{
    EXPECT_EQ(sizeof(_opvrgb), 7u);
    ocolmap_type* m = ocolmap_Open(3);
    ASSERT_NE(m, nullptr);
    const uint8_t* raw = (const uint8_t*)m;
    ocolmap_SetEntryRGB(m, 1, 10, 20, 30);
    // count, then {pv 0, black}, {pv 1, 10 20 30}: entry 1 starts at byte 4 + 7.
    EXPECT_EQ(raw[0], 3);
    // Entry 1 starts at byte 11 with the low byte of its four-byte pixel value, so its colour
    // starts at 11 + 4 = 15.
    EXPECT_EQ(raw[11], 1);
    EXPECT_EQ(raw[15], 10);
    EXPECT_EQ(raw[16], 20);
    EXPECT_EQ(raw[17], 30);
    ocolmap_Close(m);
}

TEST(Ocolmap, OpenAndLookups)
{
    ocolmap_type* m = ocolmap_Open(4);
    ASSERT_NE(m, nullptr);
    // A new map gives each entry its own index as pixel value.
    EXPECT_EQ(pixvals(m), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(ocolmap_GetPixvalRGB(m, 2), &m->entry[2].rgb);
    EXPECT_EQ(ocolmap_GetPixvalRGB(m, 4), nullptr);
    EXPECT_EQ(ocolmap_GetEntryRGB(m, 4), nullptr);
    EXPECT_EQ(ocolmap_getentrypvrgb(nullptr, 0), nullptr);
    m->entry[0].pixval = 9;  // not at its own index: found by the scan
    ocolmap_SetPixvalRGB(m, 9, 1, 2, 3);
    EXPECT_EQ(m->entry[0].rgb.g, 2);
    // The values are now 9, 1, 2, 3, so lowest and highest must come from a search and not from
    // the first and last entry.
    EXPECT_EQ(ocolmap_GetLoPixval(m), 1u);
    EXPECT_EQ(ocolmap_GetHiPixval(m), 9u);
    ocolmap_type* c = ocolmap_Clone(m);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pixvals(c), pixvals(m));
    EXPECT_EQ(c->entry[0].rgb.b, 3);
    ocolmap_Close(c);
    ocolmap_Close(m);
    ocolmap_Close(nullptr);
}

TEST(Ocolmap, LoHiOfEmptyAndZero)
{
    EXPECT_EQ(ocolmap_GetLoPixval(nullptr), 0u);
    ocolmap_type* e = ocolmap_Open(0);
    ASSERT_NE(e, nullptr);
    // 0 is also a valid pixel value, so this answer alone does not tell an empty map from one that
    // holds 0.
    EXPECT_EQ(ocolmap_GetLoPixval(e), 0u);
    EXPECT_EQ(ocolmap_GetHiPixval(e), 0u);
    ocolmap_Close(e);
}

TEST(Ocolmap, AddPixvalKeepsOrder)
{
    ocolmap_type* m = nullptr;
    EXPECT_EQ(ocolmap_AddPixval(nullptr, 1, 0, 0, 0), 0);
    EXPECT_EQ(ocolmap_AddPixval(&m, 7, 70, 0, 0), 1);
    EXPECT_EQ(ocolmap_AddPixval(&m, 3, 30, 0, 0), 1);
    EXPECT_EQ(ocolmap_AddPixval(&m, 5, 50, 0, 0), 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(pixvals(m), (std::vector<unsigned>{3, 5, 7}));
    ocolmap_type* before = m;
    EXPECT_EQ(ocolmap_AddPixval(&m, 5, 55, 1, 2), 1);
    EXPECT_EQ(m, before);  // present: only its colour changes
    EXPECT_EQ(m->count, 3u);
    EXPECT_EQ(ocolmap_GetPixvalRGB(m, 5)->r, 55);
    // 100 goes behind the last entry and 0 before the first, the two ends of the sorted insertion.
    EXPECT_EQ(ocolmap_AddPixval(&m, 100, 1, 1, 1), 1);
    EXPECT_EQ(ocolmap_AddPixval(&m, 0, 2, 2, 2), 1);
    EXPECT_EQ(pixvals(m), (std::vector<unsigned>{0, 3, 5, 7, 100}));
    EXPECT_EQ(ocolmap_GetPixvalRGB(m, 7)->r, 70);
    ocolmap_Close(m);

    ocolmap_type* empty = ocolmap_Open(0);
    // A map with no entries grows just as a null pointer does; the close below uses the pointer as
    // the call left it.
    EXPECT_EQ(ocolmap_AddPixval(&empty, 42, 4, 2, 0), 1);
    EXPECT_EQ(pixvals(empty), (std::vector<unsigned>{42}));
    ocolmap_Close(empty);
}

TEST(Ocolmap, IntersectionSameColorCopy)
{
    ocolmap_type* a = ocolmap_Open(4);
    ocolmap_type* b = nullptr;
    ocolmap_AddPixval(&b, 1, 10, 11, 12);
    ocolmap_AddPixval(&b, 3, 30, 31, 32);
    ocolmap_AddPixval(&b, 9, 90, 91, 92);
    ocolmap_SetEntryRGB(a, 2, 5, 5, 5);
    // Values 1 and 3 are in both maps and take b's colours; b's 9 has no entry in a and is passed
    // over.
    ocolmap_SetIntersection(a, b);
    EXPECT_EQ(a->entry[1].rgb.r, 10);
    EXPECT_EQ(a->entry[3].rgb.b, 32);
    EXPECT_EQ(a->entry[2].rgb.r, 5);  // not in b: kept
    EXPECT_EQ(a->entry[0].rgb.r, 0);

    EXPECT_EQ(ocolmap_IsSameColor(a, 1, b, 1), 1);
    EXPECT_EQ(ocolmap_IsSameColor(a, 2, b, 1), 0);
    // b has no value 4, and a missing value counts as a different colour.
    EXPECT_EQ(ocolmap_IsSameColor(a, 1, b, 4), 0);

    // The arguments run from source map and value to target map and value. Both values must exist:
    // the calls below with 8 fail, once as source and once as target.
    EXPECT_EQ(ocolmap_CopyColor(b, 9, a, 0), 1);
    EXPECT_EQ(a->entry[0].rgb.g, 91);
    EXPECT_EQ(ocolmap_CopyColor(b, 9, b, 9), 1);
    EXPECT_EQ(ocolmap_CopyColor(b, 8, a, 0), 0);
    EXPECT_EQ(ocolmap_CopyColor(b, 9, a, 8), 0);
    ocolmap_Close(a);
    ocolmap_Close(b);
}
