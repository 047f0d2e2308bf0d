// Conversion to display values when memory runs out: the request fails and leaves the pixels as they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "draw/ocolmap.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"

// Takes the heap until not even a small block is left.
static std::vector<void*> exhaust()
{
    std::vector<void*> held;
    held.reserve(1 << 20);
    for (size_t size = size_t(64) << 20; size >= 8; size /= 4)
        for (void* p; held.size() < held.capacity() && (p = malloc(size)) != nullptr;) held.push_back(p);
    return held;
}

TEST(PcxFail, ConversionWithoutMemoryChangesNothing)
{
    dig_table.pmapControl = mgr_PmapCtl;
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    pmap_struct* pm = pmap_OpenBitsPlanes565(4, 2, 32, 1, 0, nullptr);
    ASSERT_NE(pm, nullptr);
    pm->colormap = ocolmap_Open(3);
    ASSERT_NE(pm->colormap, nullptr);
    for (unsigned i = 0; i < 3; i++) ocolmap_SetEntryRGB(pm->colormap, i, 10 * i + 1, 10 * i + 2, 10 * i + 3);
    uint32_t before[8];
    for (unsigned k = 0; k < 8; k++) {
        uint32_t v = k % 3;
        memcpy(pmap_Row(pm, (int)(k / 4)) + 4 * (k % 4), &v, 4);
        before[k] = v;
    }
    ocolmap_type* old = pm->colormap;

    std::vector<void*> held = exhaust();
    int r = mgr_PmapIoReq(PMC_IO6, pm, nullptr);
    for (void* p : held) free(p);
    ASSERT_FALSE(held.empty());

    EXPECT_EQ(r, 0);
    EXPECT_EQ(pm->colormap, old);
    EXPECT_EQ(pm->colors_allocated, 0);
    for (unsigned k = 0; k < 8; k++) {
        uint32_t v;
        memcpy(&v, pmap_Row(pm, (int)(k / 4)) + 4 * (k % 4), 4);
        EXPECT_EQ(v, before[k]) << k;
    }
    // with memory back the conversion goes through once
    ASSERT_EQ(mgr_PmapIoReq(PMC_IO6, pm, nullptr), 1);
    uint32_t v;
    memcpy(&v, pmap_Row(pm, 1) + 4, 4);
    EXPECT_EQ(v, 0x151617u);   // pixel 5 was index 2
    EXPECT_EQ(pm->colors_allocated, 1);
    pmap_Close(pm);
}
