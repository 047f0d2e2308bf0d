// Alpha operations, the alpha fill and blend codes, and the zoom's kit paths and edges.
#include <gtest/gtest.h>
#include <vector>
#include "draw/pmap/alpha.h"
#include "draw/tsk.h"
#include "draw/pmap/zoom.h"
#include "test_drawenv.h"

class Alpha : public ::testing::Test {
protected:
    pmap_struct* screen = nullptr;
    void SetUp() override { screen = drawenv_Start(16, 12, 32); }
    void TearDown() override
    {
        drawenv_Stop();
        EXPECT_EQ(tsk_GetNestingLevel(), 0);
    }
};

TEST_F(Alpha, TableEdges)
{
    unsigned char* t = alpha_BlendTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(alpha_BlendTable(), t);  // built once
    EXPECT_EQ(alpha_T(t, 0, 200, 17), 17u);
    EXPECT_EQ(alpha_T(t, 255, 200, 17), 200u);
    EXPECT_EQ(alpha_T(t, 128, 255, 0), 128u);
    EXPECT_EQ(alpha_T(t, 1, 255, 0), 1u);
    EXPECT_EQ(alpha_T(t, 254, 0, 255), 1u);
}

// The arithmetic the blends use in place of table reads: x / 255 in two lanes.
TEST(AlphaMath, Div255InBothLanesEveryValue)
{
    for (uint32_t x = 0; x <= 65025; x++) {
        uint32_t y = 65025 - x;
        ASSERT_EQ(alpha_Div255x2(x | y << 16), (x / 255) | (y / 255) << 16) << x;
        ASSERT_EQ(alpha_Div255x2(x | x << 16), (x / 255) * 0x10001u) << x;
    }
}

// Every alpha, source and destination value, in every channel: the pixel blend,
// the row blend and the alpha fill give exactly the table's entries.
TEST_F(Alpha, ArithmeticEqualsTheTableEverywhere)
{
    const unsigned char* t = alpha_BlendTable();
    ASSERT_NE(t, nullptr);
    std::vector<uint32_t> src(256), row(256), box(256);
    for (unsigned a = 0; a < 256; a++)
        for (unsigned s = 0; s < 256; s++) {
            unsigned s1 = 255 - s, s2 = s ^ 0x5A;
            for (unsigned d = 0; d < 256; d++) {
                src[d] = a << 24 | s << 16 | s1 << 8 | s2;
                row[d] = box[d] = (d ^ 0x33) << 24 | (d ^ 0xC3) << 16 | d << 8 | (255 - d);
            }
            alpha_BlendRowOver(src.data(), src.data() + 256, row.data(), t);
            if (a != 0)
                alpha_FillBox(box.data(), 256, 256, 1, s, s1, s2, a, t);
            for (unsigned d = 0; d < 256; d++) {
                uint32_t dv = (d ^ 0x33) << 24 | (d ^ 0xC3) << 16 | d << 8 | (255 - d);
                uint32_t want = alpha_T(t, a, s, d ^ 0xC3) << 16 | alpha_T(t, a, s1, d) << 8 | alpha_T(t, a, s2, 255 - d);
                ASSERT_EQ(alpha_BlendPixel(src[d], dv), want) << a << " " << s << " " << d;
                ASSERT_EQ(row[d], want) << a << " " << s << " " << d;
                if (a != 0) {
                    ASSERT_EQ(box[d], want) << a << " " << s << " " << d;
                }
            }
        }
}

// Every coverage and opacity: the mask blend takes the table's g * opacity / 255.
TEST_F(Alpha, MaskCoverageEqualsTheTable)
{
    const unsigned char* t = alpha_BlendTable();
    ASSERT_NE(t, nullptr);
    std::vector<unsigned char> mask(256);
    std::vector<uint32_t> px(256);
    for (unsigned op = 0; op < 256; op++) {
        for (unsigned g = 0; g < 256; g++) {
            mask[g] = (unsigned char)g;
            px[g] = 0x7F000000u | g << 16 | (255 - g) << 8 | (g * 7 & 255);
        }
        ASSERT_EQ(alpha_BlendMaskColor(mask.data(), 256, 256, 1, px.data(), 256, 0xE1, 0x1E, 0x80, op, t), 1);
        for (unsigned g = 0; g < 256; g++) {
            uint32_t dv = 0x7F000000u | g << 16 | (255 - g) << 8 | (g * 7 & 255);
            if (g == 0) {
                ASSERT_EQ(px[g], dv);
                continue;
            }
            unsigned a = op == 255 ? g : alpha_T(t, g, op, 0);
            uint32_t want = alpha_T(t, a, 0xE1, g) << 16 | alpha_T(t, a, 0x1E, 255 - g) << 8 | alpha_T(t, a, 0x80, g * 7 & 255);
            ASSERT_EQ(px[g], want) << op << " " << g;
        }
    }
}

TEST_F(Alpha, MaskColorAndFills)
{
    uint32_t px[6] = {0x00102030, 0x00102030, 0x00102030, 0xFF405060, 0xFF405060, 0xFF405060};
    const unsigned char mask[6] = {255, 0, 128, 255, 10, 0};
    EXPECT_EQ(alpha_BlendMaskColor(mask, 3, 3, 2, px, 3, 0xAA, 0xBB, 0xCC, 255, nullptr), 1);
    EXPECT_EQ(px[0], 0x00AABBCCu);  // full coverage writes the colour exactly
    EXPECT_EQ(px[1], 0x00102030u);  // no coverage: untouched, alpha too
    unsigned char* t = alpha_BlendTable();
    EXPECT_EQ(px[2], alpha_T(t, 128, 0xAA, 0x10) << 16 | alpha_T(t, 128, 0xBB, 0x20) << 8 | alpha_T(t, 128, 0xCC, 0x30));
    EXPECT_EQ(px[3], 0x00AABBCCu);
    EXPECT_EQ(px[5], 0xFF405060u);
    // With an opacity the coverage is g * opacity / 255.
    uint32_t q = 0;
    const unsigned char m2 = 200;
    alpha_BlendMaskColor(&m2, 1, 1, 1, &q, 1, 255, 255, 255, 100, t);
    unsigned a = 200 * 100 / 255;
    EXPECT_EQ(q, alpha_T(t, a, 255, 0) * 0x010101u);

    uint32_t box[2 * 4] = {0x11111111, 0x11111111, 0x11111111, 0x99, 0x11111111, 0x11111111, 0x11111111, 0x99};
    alpha_FillBox(box, 4, 3, 2, 1, 2, 3, 0, nullptr);
    EXPECT_EQ(box[0], 0x11111111u);  // alpha 0: nothing
    alpha_FillBox(box, 4, 3, 2, 0x12, 0x34, 0x56, 255, nullptr);
    EXPECT_EQ(box[0], 0x00123456u);
    EXPECT_EQ(box[6], 0x00123456u);
    EXPECT_EQ(box[3], 0x99u);  // outside the width
    alpha_FillBox(box, 4, 1, 1, 0xFF, 0, 0, 51, nullptr);
    EXPECT_EQ(box[0], alpha_T(t, 51, 0xFF, 0x12) << 16 | alpha_T(t, 51, 0, 0x34) << 8 | alpha_T(t, 51, 0, 0x56));

    uint32_t src[3] = {0xFF0000FF, 0x00FFFFFF, 0x80FF0000}, dst[3] = {0xAA000000, 0xAA123456, 0x000000FF};
    alpha_BlendRowOver(src, src + 3, dst, nullptr);
    EXPECT_EQ(dst[0], 0x000000FFu);
    EXPECT_EQ(dst[1], 0x00123456u);
    EXPECT_EQ(dst[2], alpha_T(t, 0x80, 0xFF, 0) << 16 | alpha_T(t, 0x80, 0, 0xFF));

    // The plain box fill: exactly the half-open box of rows 4 pixels long.
    uint32_t grid[4 * 4] = {};
    _opbox fb = {1, 3, 1, 3};
    pmap_FillBox32(grid, &fb, 4, 0xC0FFEE);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(grid[i], opoint_InOpbox(&fb, i % 4, i / 4) ? 0xC0FFEEu : 0u) << i;
}

TEST_F(Alpha, FillCode14)
{
    pmap_struct* pm = pmap_OpenBitsPlanes(5, 4, 32, 1);
    _pmapreq_fill f = {pm, {-2, 2, 3, 9}, 1, 2, 3, 255};
    EXPECT_EQ(mgr_PmapCtl(PMC_ALPHAFILL, &f, nullptr), 1);
    EXPECT_EQ(px32(pm, 0, 3), 0x00010203u);
    EXPECT_EQ(px32(pm, 1, 3), 0x00010203u);
    EXPECT_EQ(px32(pm, 2, 3), 0u);
    EXPECT_EQ(px32(pm, 0, 2), 0u);
    f.box = {6, 9, 0, 2};
    EXPECT_EQ(mgr_PmapCtl(PMC_ALPHAFILL, &f, nullptr), 1);  // nothing left: still success
    f.pmap = nullptr;  // the screen, cut to its port rectangle
    f.box = {14, 20, 10, 20};
    EXPECT_EQ(mgr_PmapCtl(PMC_ALPHAFILL, &f, nullptr), 1);
    EXPECT_EQ(px32(screen, 15, 11), 0x00010203u);
    EXPECT_EQ(px32(screen, 13, 11), 0u);
    pmap_struct* p16 = pmap_OpenBitsPlanes(4, 4, 16, 1);
    f.pmap = p16;
    f.box = {0, 2, 0, 2};
    EXPECT_EQ(mgr_PmapCtl(PMC_ALPHAFILL, &f, nullptr), 0);
    pmap_Close(p16);
    pmap_Close(pm);
}

TEST_F(Alpha, BlendCode13Edges)
{
    pmap_struct* s = pmap_OpenBitsPlanes(4, 4, 32, 1);
    pmap_struct* d = pmap_OpenBitsPlanes(4, 4, 32, 1);
    px32(s, 0, 0) = 0x55000000;  // black: skipped by the key whatever its alpha
    px32(s, 1, 0) = 0xFF000001;
    px32(d, 0, 0) = 0x12345678;
    px32(d, 1, 0) = 0x12345678;
    _pmapreq_blend b = {};
    b.src = s;
    b.dst = d;
    b.src_box = {0, 2, 0, 1};
    b.dst_box = {0, 2, 0, 1};
    b.global_alpha = 255;
    b.src_key = 0xFF000000;
    b.op = 0;
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(px32(d, 0, 0), 0x12345678u);
    EXPECT_EQ(px32(d, 1, 0), 0xFF000001u);

    // Source over with opaque pixels copies colour and alpha.
    b.src_key = 0;
    b.op = 3;
    b.use_src_alpha = 1;
    b.unpremultiply = 1;
    px32(s, 0, 0) = 0xFFA0B0C0;
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(px32(d, 0, 0) & 0xFFFFFF, 0xA0B0C0u);
    b.unpremultiply = 0;  // general path keeps alpha
    px32(d, 0, 0) = 0;
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(px32(d, 0, 0), 0xFFA0B0C0u);

    b.dst_box = {0, 3, 0, 1};
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 0);  // sizes differ
    b.dst_box = {10, 12, 0, 1};
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);  // nothing left after clipping
    pmap_struct* p16 = pmap_OpenBitsPlanes(4, 4, 16, 1);
    b.dst = p16;
    b.dst_box = {0, 2, 0, 1};
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 0);
    b.dst = nullptr;  // the screen
    b.dst_box = {15, 17, 11, 12};
    EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(px32(screen, 15, 11), 0xFFA0B0C0u);
    pmap_Close(p16);
    pmap_Close(s);
    pmap_Close(d);
}

// Blend boxes overlapping inside one pixel map give what blending from a copy
// of the source taken first gives, for every direction and on every path
// (source over, plain copy, the general operator with a key).
TEST_F(Alpha, BlendWithinOnePixelMapReadsTheSourceFirst)
{
    const int W = 320, H = 12;
    struct Mode { const char* what; uint8_t op, src_alpha, dst_alpha, unpremultiply; uint32_t key, global; } modes[] = {
        {"over", 3, 1, 0, 1, 0, 255},
        {"copy", 0, 0, 0, 1, 0, 255},
        {"xor with both alphas", 11, 1, 1, 0, 0, 255},
        {"atop, keyed, half opaque", 9, 1, 1, 1, 0xFF202020, 128},
    };
    const int shifts[][2] = {{-3, 0}, {3, 0}, {1, 0}, {-1, 0}, {0, 2}, {0, -2}, {4, 1},
                             {-4, -1}, {5, -1}, {-2, 3}, {0, 0}, {260, 0}};
    pmap_struct* pm = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* copy = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* want = pmap_OpenBitsPlanes(W, H, 32, 1);
    ASSERT_TRUE(pm && copy && want);
    for (const Mode& m : modes)
        for (const auto& sh : shifts) {
            uint32_t seed = 12345;
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++) {
                    seed = seed * 1103515245u + 12345u;
                    uint32_t v = seed ^ (seed >> 13);
                    px32(pm, x, y) = px32(copy, x, y) = px32(want, x, y) = v;
                }
            _pmapreq_blend b = {};
            b.src_box = {10, 310, 3, 9};
            b.dst_box = {10 + sh[0], 310 + sh[0], 3 + sh[1], 9 + sh[1]};
            b.global_alpha = m.global;
            b.src_key = m.key;
            b.op = m.op;
            b.use_src_alpha = m.src_alpha;
            b.use_dst_alpha = m.dst_alpha;
            b.unpremultiply = m.unpremultiply;
            b.src = copy;
            b.dst = want;
            ASSERT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
            b.src = pm;
            b.dst = pm;
            ASSERT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), 1);
            int bad = 0;
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++) bad += px32(pm, x, y) != px32(want, x, y);
            EXPECT_EQ(bad, 0) << m.what << " shifted " << sh[0] << "," << sh[1];
        }
    pmap_Close(pm);
    pmap_Close(copy);
    pmap_Close(want);
}

// The screen's port rectangle is cut first: a box wholly off the screen is
// done (1) before the screen's format is looked at; one on it is refused (0).
TEST(AlphaScreen, OffScreenBoxesAnswerOneWhateverTheFormat)
{
    drawenv_Start(16, 12, 16, 1);
    pmap_struct* s = pmap_OpenBitsPlanes(4, 4, 32, 1);
    _pmapreq_blend b = {};
    b.src = s;
    b.src_box = {0, 2, 0, 2};
    b.global_alpha = 255;
    _pmapreq_fill f = {nullptr, {0, 2, 0, 2}, 1, 2, 3, 255};
    struct {
        _opbox box;
        int want;
    } cases[] = {{{16, 18, 0, 2}, 1}, {{-2, 0, 5, 7}, 1}, {{3, 5, 12, 14}, 1}, {{15, 17, 11, 13}, 0}, {{0, 2, 0, 2}, 0}};
    for (auto& c : cases) {
        b.dst_box = c.box;
        EXPECT_EQ(mgr_PmapCtl(PMC_BLEND, &b, nullptr), c.want) << c.box.xmin << "," << c.box.ymin;
        f.box = c.box;
        EXPECT_EQ(mgr_PmapCtl(PMC_ALPHAFILL, &f, nullptr), c.want) << c.box.xmin << "," << c.box.ymin;
    }
    EXPECT_EQ(px16(dig_screen.pmap, 0, 0), 0u);
    pmap_Close(s);
    drawenv_Stop();
    EXPECT_EQ(tsk_GetNestingLevel(), 0);
}

TEST_F(Alpha, ZoomNeverReadsOutsideThePicture)
{
    // A 3 by 1 picture over caller memory with guard rows of white around it.
    std::vector<uint32_t> mem(3 * 5, 0xFFFFFFFFu);
    uint32_t* pic = mem.data() + 3 * 2;
    pic[0] = pic[1] = pic[2] = 0x00000000;
    pmap_struct* s = pmap_OpenBitsPlanes565(3, 1, 32, 1, 0, pic);
    pmap_struct* d = pmap_OpenBitsPlanes(12, 8, 32, 1);
    ASSERT_NE(s, nullptr);
    _pmapreq_blit r = {};
    r.src = s;
    r.dst = d;
    r.src_box = {-1, 5, -1, 2};  // reaches past the picture on every side
    r.dst_box = {0, 12, 0, 8};
    r.rasop = 32;
    for (int mode : {0, 1, 2}) {
        r.mode = (uint8_t)mode;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 12; x++)
                px32(d, x, y) = 0;
        EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 12; x++)
                ASSERT_EQ(px32(d, x, y), 0u) << mode << " " << x << "," << y;
    }
    // A 1 by 1 picture stretched: its colour, and no row below it is read.
    pic[0] = 0x00406080;
    pmap_struct* one = pmap_OpenBitsPlanes565(1, 1, 32, 1, 0, pic);
    r.src = one;
    r.src_box = {0, 1, 0, 1};
    r.mode = 0;
    const double half = 0.25;
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, &half, &half), 1);
    EXPECT_EQ(px32(d, 0, 0), 0x00406080u);
    EXPECT_EQ(px32(d, 3, 3), 0x00406080u);
    EXPECT_EQ(px32(d, 4, 0), 0u);  // X = 1.0 is past the source
    pmap_Close(one);
    // An empty source box draws nothing.
    r.src = s;
    r.src_box = {1, 1, 0, 1};
    px32(d, 5, 5) = 0x77;
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
    EXPECT_EQ(px32(d, 5, 5), 0x77u);
    pmap_Close(s);
    pmap_Close(d);
}

TEST_F(Alpha, ZoomKitPaths)
{
    pmap_struct* s = pmap_OpenBitsPlanes(2, 2, 32, 1);
    pmap_struct* d = pmap_OpenBitsPlanes(8, 8, 32, 1);
    px32(s, 0, 0) = 0x010203;
    px32(s, 1, 0) = 0x040506;
    px32(s, 0, 1) = 0x070809;
    px32(s, 1, 1) = 0x0A0B0C;
    _pmapreq_blit r = {};
    r.src = s;
    r.dst = d;
    r.src_box = {0, 2, 0, 2};
    r.dst_box = {1, 3, 1, 3};
    r.rasop = 32;  // same size, no factors: the plain copy
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
    EXPECT_EQ(px32(d, 1, 1), 0x010203u);
    EXPECT_EQ(px32(d, 2, 2), 0x0A0B0Cu);
    // Another raster operation: the kit's scaled copy (nearest pixel), clipped.
    r.rasop = KIT_OP_REPLACE;
    r.dst_box = {0, 4, 4, 8};
    _opbox clip = {0, 2, 0, 8};
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, &clip, false, 0, nullptr, nullptr), 1);
    EXPECT_EQ(px32(d, 0, 4), 0x010203u);
    EXPECT_EQ(px32(d, 1, 7), 0x070809u);
    EXPECT_EQ(px32(d, 2, 4), 0u);  // cut by the clip
    EXPECT_EQ(d->port->rasterOp, 0);
    // Fill through the kit path on a 32-bit destination.
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, &clip, true, 0xABCDEF, nullptr, nullptr), 1);
    EXPECT_EQ(px32(d, 1, 5), 0xABCDEFu);
    EXPECT_EQ(px32(d, 3, 5), 0u);
    // A 16-bit destination goes to the kit and gets converted colours.
    pmap_struct* d16 = pmap_OpenBitsPlanes565(4, 4, 16, 1, 1, nullptr);
    r.dst = d16;
    r.rasop = 32;
    r.dst_box = {0, 4, 0, 4};
    px32(s, 0, 0) = 0xFF0000;
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
    EXPECT_EQ(px16(d16, 0, 0), 0xF800u);
    // Empty destination boxes are success with nothing drawn.
    r.dst_box = {3, 3, 0, 4};
    EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
    // Code 11 is the zoom with no clip, fill or factors.
    r.dst = d;
    r.dst_box = {4, 8, 0, 4};
    EXPECT_EQ(mgr_PmapCtl(PMC_ZOOM, &r, nullptr), 1);
    EXPECT_EQ(px32(d, 4, 0), 0xFF0000u);
    pmap_Close(d16);
    pmap_Close(s);
    pmap_Close(d);
}

// A picture zoomed into another part of itself (the pixel-by-pixel path) gives
// what a zoom from a copy gives, in every mode; the scalers likewise over
// rows they share with their source.
TEST_F(Alpha, ZoomAndScaleWithinOnePicture)
{
    const int W = 40, H = 20;
    std::vector<uint32_t> init((size_t)W * H);
    uint32_t seed = 99;
    for (uint32_t& v : init)
        v = (seed = seed * 1664525u + 1013904223u);
    pmap_struct* pm = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* cp = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* ref = pmap_OpenBitsPlanes(W, H, 32, 1);
    ASSERT_TRUE(pm && cp && ref);
    for (int mode : {0, 1, 2}) {
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                px32(pm, x, y) = px32(cp, x, y) = px32(ref, x, y) = init[(size_t)y * W + x];
        _pmapreq_blit r = {};
        r.src_box = {0, 13, 0, 9};
        r.dst_box = {20, 40, 2, 18};
        r.rasop = 32;
        r.mode = (uint8_t)mode;
        r.src = r.dst = pm;
        EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
        r.src = cp;
        r.dst = ref;
        EXPECT_EQ(mgr_DrawPixmapZoomed(&r, nullptr, false, 0, nullptr, nullptr), 1);
        int changed = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                ASSERT_EQ(px32(pm, x, y), px32(ref, x, y)) << mode << " " << x << "," << y;
                changed += px32(ref, x, y) != init[(size_t)y * W + x];
            }
        EXPECT_GT(changed, 100) << mode;
    }
    pmap_Close(pm);
    pmap_Close(cp);
    pmap_Close(ref);

    for (int which = 0; which < 3; which++) {
        std::vector<uint32_t> one(init), src(init), other(init);
        const int x0 = 0x1800, y0 = -0x2000, sx = 0x9C00, sy = 0x8800;
        // Source: the left 13 columns; destination: columns 20 on of the same rows.
        const uint8_t* s1 = (const uint8_t*)one.data();
        const uint8_t* s2 = (const uint8_t*)src.data();
        uint32_t* d1 = one.data() + 20;
        uint32_t* d2 = other.data() + 20;
        if (which == 0) {
            pmap_ScaleBilinear(s1, 13, 9, W, d1, 20, 16, W * 4, false, true, x0, y0, sx, sy);
            pmap_ScaleBilinear(s2, 13, 9, W, d2, 20, 16, W * 4, false, true, x0, y0, sx, sy);
        } else if (which == 1) {
            pmap_ScaleBilinearAlpha(s1, 13, 9, W, d1, 20, 16, W * 4, false, true, x0, y0, sx, sy);
            pmap_ScaleBilinearAlpha(s2, 13, 9, W, d2, 20, 16, W * 4, false, true, x0, y0, sx, sy);
        } else {
            pmap_ScaleBilinearBlend(s1, 13, 9, W, d1, 20, 16, W * 4, x0, y0, sx, sy, alpha_BlendTable());
            pmap_ScaleBilinearBlend(s2, 13, 9, W, d2, 20, 16, W * 4, x0, y0, sx, sy, alpha_BlendTable());
        }
        EXPECT_NE(other, init) << which;
        for (size_t i = 0; i < one.size(); i++)
            ASSERT_EQ(one[i], other[i]) << which << " " << i % W << "," << i / W;
    }
}
