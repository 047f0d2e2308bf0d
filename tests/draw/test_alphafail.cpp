// The blend table when its 16 MB cannot be allocated: null, callers draw nothing or fall back, retried later.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vector>
#include "draw/pmap/alpha.h"
#include "draw/pmap/zoom.h"
#include "test_drawenv.h"

// Takes the address space until no block of a megabyte is left.
static std::vector<void*> exhaust()
{
    std::vector<void*> held;
    held.reserve(8192);
    for (size_t size : {size_t(64) << 20, size_t(4) << 20, size_t(1) << 20})
        for (void* p; held.size() < held.capacity() && (p = malloc(size)) != nullptr;)
            held.push_back(p);
    return held;
}

TEST(AlphaFail, NullTableThenRetried)
{
    drawenv_Start(8, 8, 32);
    pmap_struct* s = pmap_OpenBitsPlanes(2, 1, 32, 1);
    pmap_struct* d = pmap_OpenBitsPlanes(4, 1, 32, 1);
    px32(s, 0, 0) = 0x80FF0000;
    px32(s, 1, 0) = 0x80FF0000;
    uint32_t px[2] = {0x00123456, 0x00123456};
    const unsigned char mask[2] = {255, 100};

    std::vector<void*> held = exhaust();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(alpha_BlendTable(), nullptr);
    EXPECT_EQ(alpha_BlendMaskColor(mask, 2, 2, 1, px, 2, 1, 2, 3, 255, nullptr), 0);
    EXPECT_EQ(px[1], 0x00123456u);
    alpha_FillBox(px, 2, 2, 1, 9, 9, 9, 100, nullptr);  // partial alpha needs the table
    EXPECT_EQ(px[0], 0x00123456u);
    alpha_FillBox(px, 2, 1, 1, 9, 9, 9, 255, nullptr);  // opaque does not
    EXPECT_EQ(px[0], 0x00090909u);
    uint32_t row[1] = {0x80FFFFFF};
    alpha_BlendRowOver(row, row + 1, px, nullptr);
    EXPECT_EQ(px[0], 0x00090909u);
    // Zoom mode 2 draws as mode 0.
    _pmapreq_blit r = {};
    r.src = s;
    r.dst = d;
    r.src_box = {0, 2, 0, 1};
    r.dst_box = {0, 4, 0, 1};
    r.rasop = 32;
    r.mode = 2;
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
    EXPECT_EQ(px32(d, 0, 0), 0x00FF0000u);
    EXPECT_EQ(px32(d, 3, 0), 0x00FF0000u);

    for (void* p : held)
        free(p);
    unsigned char* t = alpha_BlendTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(alpha_T(t, 128, 255, 0), 128u);
    pmap_Close(s);
    pmap_Close(d);
    drawenv_Stop();
}
