// mgr_DrawMgr on a 32-bit scratch map: pixels against a model, skipped kit calls, ports, clips, text runs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "draw/drawmgr/mgrdraw.h"
#include "draw/font/ofont.h"
#include "draw/pmap/pmapdraw.h"
#include "tests/draw/test_drawenv.h"

// These tests draw through one DrawMgr into its 32-bit scratch map and read the pixels straight
// from memory with px32, comparing them with values worked out in the test. SetUp starts the
// drawing environment, installs the two manager slots and only then asks for the manager; TearDown
// undoes this in reverse, closing the manager while the environment still exists. Where pixels
// can't tell, the tests watch the mgr_kitcalls counter, the current port, or recorders put into
// hooks and slots. Those hooks and slots are global, so a test that changes them puts them back at
// its end.
struct MgrDraw : ::testing::Test {
    pmap_struct* scr = nullptr;
    DrawMgr* dm = nullptr;
    pmap_struct* pm = nullptr;
    void SetUp() override
    {
        scr = drawenv_Start(320, 240, 32);
        ASSERT_TRUE(scr);
        // The port test relies on this: the screen's port is current before the manager is cached,
        // and End must later bring back exactly this one.
        kit_SetPort(scr->port);
        dig_table.Cache = mgr_CacheDrawMgr;
        dig_table.GetDrawMgr = mgr_GetDrawMgr;
        dm = DrawMgr::Cache(64, 32);
        ASSERT_TRUE(dm);
        pm = dm->target;
        ASSERT_TRUE(pm);
        // Gives the tests a common start: raster op 0 and no clip size.
        dm->SetRasterOp(0);
        dm->SetClipSize(nullptr);
    }
    void TearDown() override
    {
        mgr_CloseDrawMgr();
        mgr_FreeScratchPmap();
        dig_table.Cache = nullptr;
        dig_table.GetDrawMgr = nullptr;
        drawenv_Stop();
    }
    // Writes memory directly, so clip, raster op and plane mask have no effect. Only the 64 by 32
    // corner is filled; the scratch map itself is far larger.
    void Fill(uint32_t v)
    {
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 64; x++)
                px32(pm, x, y) = v;
    }
};

TEST_F(MgrDraw, CacheGivesTheScratchClippedToTheSize)
{
    EXPECT_EQ(DrawMgr::GetDrawMgr(), dm);
    EXPECT_GE(pm->width, 1024u);
    // SetUp passed a null clip size after its own Cache call, so the size is asked for again
    // before the clip is read.
    dm = DrawMgr::Cache(64, 32);
    _opbox c;
    dm->GetClip(&c);
    EXPECT_EQ(c.xmax, 64);
    EXPECT_EQ(c.ymax, 32);
    EXPECT_EQ(dm->GetPlaneMask(), 0xFFFFFFFFu);
}

TEST_F(MgrDraw, BoxAlphaKeepsColourBitsAndTheRasterOp)
{
    // The top byte cycles through 0x00, 0x12, 0x24 and 0x36. The low part is at most 63 * 977 + 31
    // * 131 = 65612, which fits in 24 bits and never carries into the top byte.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++)
            px32(pm, x, y) = 0x12000000u * (x & 3) + (uint32_t)(x * 977 + y * 131);
    std::vector<uint32_t> before(64 * 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++)
            before[y * 64 + x] = px32(pm, x, y);
    // A raster op other than 0 is set on purpose: SetBoxAlpha must store the plain value 0x5A
    // whatever the op, and must hand the op back unchanged.
    dm->SetRasterOp(2);
    _opbox b = {4, 20, 3, 9};
    dm->SetBoxAlpha(&b, 0x5A);
    EXPECT_EQ(dm->GetRasterOp(), 2);
    dm->SetRasterOp(0);
    // Overlaps the first box in x 10 to 19 and y 5 to 8. There the top byte becomes 0x5A and is
    // then inverted to 0xA5, so the model below has to apply the two steps in the same order.
    _opbox inv = {10, 30, 5, 12};
    dm->InvertBoxAlpha(&inv);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) {
            uint32_t v = before[y * 64 + x];
            if (x >= 4 && x < 20 && y >= 3 && y < 9)
                v = (v & 0x00FFFFFFu) | 0x5A000000u;
            if (x >= 10 && x < 30 && y >= 5 && y < 12)
                v ^= 0xFF000000u;
            ASSERT_EQ(px32(pm, x, y), v) << x << "," << y;
        }
}

TEST_F(MgrDraw, ProgressBarsStayInTheirBox)
{
    Fill(0);
    _opbox b = {10, 50, 4, 20};
    // Leaves nothing to see in the end: the next call covers the same box, and a surviving 0xAA or
    // 0xBB would fail the comparison.
    dm->DrawProgressBar(&b, 0x111111, 0, 0xAA, 0xBB, 30, true);
    dm->DrawProgressBar(&b, 0x111111, 2, 0xCC, 0xDD, 200, true);  // split far outside
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) {
            uint32_t want = 0;
            if (x >= 10 && x < 50 && y >= 4 && y < 20) {
                // The border is 2 pixels wide and lies inside the box: columns 10-11 and 48-49,
                // rows 4-5 and 18-19. The split at 200 is right of the box, so the whole interior
                // takes the first colour, 0xCC.
                bool ring = x < 12 || x >= 48 || y < 6 || y >= 18;
                want = ring ? 0x111111u : 0xCCu;
            }
            ASSERT_EQ(px32(pm, x, y), want) << x << "," << y;
        }
}

TEST_F(MgrDraw, PolygonsAndCurvesBelowTheirCountsDrawNothing)
{
    Fill(0);
    dm->SetColor(0xFFFFFF);
    DrawMgr::shpoint p[3] = {{1, 1}, {40, 2}, {20, 25}};
    // The counter is compared as well as the pixels, because a kit call that happens to draw
    // nothing would not show in the map.
    unsigned calls = mgr_kitcalls;
    // Two points are too few for a polygon and three too few for a Bezier curve, so these four
    // calls must return before they reach the kit.
    dm->FramePolygon(2, p);
    dm->FillBezier(3, p);
    dm->FrameBezier(3, p);
    dm->FillPolygon(2, p);
    EXPECT_EQ(mgr_kitcalls, calls);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++)
            ASSERT_EQ(px32(pm, x, y), 0u);
    // Filled polygon limited to the clip box.
    _opbox clip = {0, 15, 0, 32};
    dm->SetClip(&clip);
    dm->FillPolygon(3, p);
    // The part of the triangle left of x = 15 is about 14 wide and 17 high at its right end, an
    // area near 121. The limit of 50 therefore proves real filling without depending on how edge
    // pixels are rounded.
    int inside = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++)
            if (px32(pm, x, y)) {
                ASSERT_LT(x, 15);
                inside++;
            }
    EXPECT_GT(inside, 50);
}

TEST_F(MgrDraw, UnchangedSettingsMakeNoKitCall)
{
    // Brings the clip to a known state before the counter is read, so it doesn't matter whether
    // this call reaches the kit.
    dm->SetClip(nullptr);
    unsigned calls = mgr_kitcalls;
    dm->SetClip(nullptr);
    EXPECT_EQ(mgr_kitcalls, calls);
    _opbox b = {1, 9, 2, 8};
    dm->SetClip(&b);
    EXPECT_EQ(mgr_kitcalls, calls + 1);
    dm->SetClip(&b);
    EXPECT_EQ(mgr_kitcalls, calls + 1);
    dm->SetColor(0x123456);
    dm->SetColor(0x123456);
    dm->SetTextAlign(1, 2);
    dm->SetTextAlign(1, 2);
    dm->MoveTo(3, 4);
    dm->MoveTo(3, 4);
    // A move by nothing counts as an unchanged position and must cost no call.
    dm->MoveBy(0, 0);
    dm->SetPenSizeSquare(2);
    dm->SetPenSizeSquare(2);
    // One call for the clip box, then one each for colour, text alignment, position and pen size.
    // The repeated settings add none.
    EXPECT_EQ(mgr_kitcalls, calls + 5);
    unsigned size[2];
    dm->GetPenSize(size);
    EXPECT_EQ(size[0], 2u);
    _opbox got;
    dm->GetClip(&got);
    EXPECT_EQ(got.xmin, 1);
    EXPECT_EQ(got.ymax, 8);
    dm->SetClip(nullptr);
    dm->GetClip(&got);
    EXPECT_EQ(got.xmax, (int)pm->width);  // the whole bitmap when unclipped
    EXPECT_EQ(got.ymax, (int)pm->height);
}

TEST_F(MgrDraw, BeginRestoresTheFirstPortOnce)
{
    KitPort* orig = scr->port;
    // Leaves whatever drawing SetUp began, so that the Begin calls below start from the screen's
    // port.
    dm->End();
    ASSERT_EQ(kit_GetPort(), orig);
    pmap_struct* p = pmap_OpenBitsPlanes(16, 16, 32, 1);
    pmap_struct* q = pmap_OpenBitsPlanes(16, 16, 32, 1);
    dm->Begin(p);
    EXPECT_EQ(kit_GetPort(), p->port);
    // No End comes between the two Begin calls. The port saved by the first must survive the
    // second, or End would return to p's port instead of the screen's.
    dm->Begin(q);
    EXPECT_EQ(kit_GetPort(), q->port);
    dm->End();
    EXPECT_EQ(kit_GetPort(), orig);
    // A further End has nothing left to restore and must not change the port.
    dm->End();
    EXPECT_EQ(kit_GetPort(), orig);
    // The maps are closed only after End, when neither of their ports is current.
    pmap_Close(p);
    pmap_Close(q);
}

// The manager's masked picture (one kit call where it can) against the two
// blits it stands for: AND the mask, OR the image, the raster op left at copy.
TEST_F(MgrDraw, MaskedPicturesMatchTheirTwoBlits)
{
    pmap_struct* sheet = pmap_OpenBitsPlanes(40, 30, 32, 1);
    ASSERT_TRUE(sheet);
    uint32_t seed = 7;
    // The seed is captured by reference, so assigning it restarts the sequence. The product wraps
    // modulo 2^32, which is well defined for unsigned values.
    auto noise = [&seed](pmap_struct* p, int w, int h) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                px32(p, x, y) = (seed = seed * 1664525u + 1013904223u);
    };
    noise(sheet, 40, 30);
    struct Case {
        const char* what;
        // When both come from the target, the AND blit changes pixels that the OR blit reads
        // afterwards, so the masked call has to reproduce that order too.
        bool fromTarget;  // mask and image taken from the map drawn on
        bool nullMask, nullImage, wholeMask;
        // Given as x range, then y range: {4, 20, 15, 30} is 16 wide and 15 high. In the sheet
        // cases the mask usually lies in the rows below the image.
        _opbox mask, image;
        // The upper-left target corner, which may be negative. With x = 32760 a box 16 wide ends
        // at 32776, beyond the 32767 of a signed 16-bit coordinate.
        int x, y;
        bool clip;
        unsigned planes;
    } cases[] = {
        {"icon", false, false, false, false, {4, 20, 15, 30}, {4, 20, 0, 15}, 5, 3, false, 0xFFFFFFFFu},
        {"odd width", false, false, false, false, {3, 10, 12, 21}, {3, 10, 1, 10}, 30, 7, false, 0xFFFFFFFFu},
        {"clipped", false, false, false, false, {0, 40, 15, 30}, {0, 40, 0, 15}, -3, 2, true, 0xFFFFFFFFu},
        {"above and left of the map", false, false, false, false, {4, 20, 15, 30}, {4, 20, 0, 15}, -9, -6, false,
         0xFFFFFFFFu},
        {"plane mask", false, false, false, false, {4, 20, 15, 30}, {4, 20, 0, 15}, 8, 4, false, 0x00FF0F0Fu},
        {"sizes differ", false, false, false, false, {4, 20, 15, 30}, {4, 14, 0, 9}, 8, 4, false, 0xFFFFFFFFu},
        {"whole sheet as the mask", false, false, false, true, {0, 0, 0, 0}, {4, 20, 0, 15}, 2, 1, false,
         0xFFFFFFFFu},
        {"no mask", false, true, false, false, {4, 20, 15, 30}, {4, 20, 0, 15}, 8, 4, false, 0xFFFFFFFFu},
        {"no image", false, false, true, false, {4, 20, 15, 30}, {4, 20, 0, 15}, 8, 4, false, 0xFFFFFFFFu},
        {"from the map drawn on", true, false, false, false, {10, 26, 12, 27}, {10, 26, 0, 15}, 14, 5, false,
         0xFFFFFFFFu},
        {"past the coordinate range", false, false, false, false, {4, 20, 15, 30}, {4, 20, 0, 15}, 32760, 3, false,
         0xFFFFFFFFu},
    };
    const int W = 80, H = 48;
    for (const Case& c : cases) {
        pmap_struct* src = c.fromTarget ? pm : sheet;
        pmap_struct* mask = c.nullMask ? nullptr : src;
        pmap_struct* image = c.nullImage ? nullptr : src;
        const _opbox* mbox = c.wholeMask ? nullptr : &c.mask;
        _opbox clip = {2, 50, 3, 20};
        // Clip and plane mask carry over from case to case, so both are set every time, and before
        // the reference blits, so that both ways of drawing obey them.
        dm->SetClip(c.clip ? &clip : nullptr);
        dm->SetPlaneMask(c.planes);
        seed = 99;
        noise(pm, W, H);
        std::vector<uint32_t> before;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                before.push_back(px32(pm, x, y));
        // The reference result. A null mask or image is passed on here as well, so the masked call
        // must agree with a blit of null.
        dm->SetRasterOp(DrawMgr::ROP_AND);
        dm->BlitPixmap(mask, mbox, c.x, c.y);
        dm->SetRasterOp(DrawMgr::ROP_OR);
        dm->BlitPixmap(image, &c.image, c.x, c.y);
        // The same loop saves the reference pixel and puts the old one back, so the masked call
        // starts from the same map as the two blits did.
        std::vector<uint32_t> want;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                want.push_back(px32(pm, x, y));
                px32(pm, x, y) = before[y * W + x];
            }
        // XOR would give other pixels if the masked call used the caller's op. It must choose its
        // own and finish with copy.
        dm->SetRasterOp(DrawMgr::ROP_XOR);
        dm->DrawPixmapMaskedBox(mask, mbox, image, &c.image, c.x, c.y);
        EXPECT_EQ(dm->GetRasterOp(), DrawMgr::ROP_COPY) << c.what;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                ASSERT_EQ(px32(pm, x, y), want[y * W + x]) << c.what << " at " << x << "," << y;
    }
    dm->SetPlaneMask(0xFFFFFFFFu);
    pmap_Close(sheet);
}

struct PlotCall {
    int count, width;
    std::string text;
};
static std::vector<PlotCall> plot_calls;
static void plot_rec(ofont_struct*, int, int, const char* t, unsigned, unsigned, int count, int width, int, unsigned,
                     unsigned, int, int, int)
{
    // Takes exactly count characters and does not stop at a terminator. The copy keeps the text
    // after the caller's buffer is gone.
    plot_calls.push_back({count, width, std::string(t, (size_t)count)});
}

TEST_F(MgrDraw, PlotTextWidthsAndFillRuns)
{
    mgr_plotstr_hooks saved = mgr_plotstr;
    mgr_plotstr.kit = plot_rec;
    ofont_struct f = {};
    f.index = 0;
    f.desc.width = 8;
    f.desc.height = 9;
    plot_calls.clear();
    // The width 0x80000000 asks for the natural width: 5 characters of 8 pixels give 40.
    dm->PlotText(0, 9, &f, "hello", ' ', 0, 1, 5, (int)0x80000000u, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(plot_calls.size(), 1u);
    EXPECT_EQ(plot_calls[0].width, 40);
    EXPECT_EQ(dm->GetTextAlignV(), 1);
    // A count of 0 and, in the next call, a width of 0 must not reach the hook, so the number of
    // records stays at 1.
    dm->PlotText(0, 9, &f, "hello", ' ', 0, 1, 0, (int)0x80000000u, 0, 0, 0, 0, 0, 0);
    dm->PlotText(0, 9, &f, "hello", ' ', 0, 1, 5, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(plot_calls.size(), 1u);
    // Without text the run is made of the fill character. The 5000 asked for are cut to 4096.
    dm->PlotText(0, 9, &f, nullptr, '*', 0, 1, 5000, 100, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(plot_calls.size(), 2u);
    EXPECT_EQ(plot_calls[1].count, 4096);
    EXPECT_EQ(plot_calls[1].text, std::string(4096, '*'));
    mgr_plotstr = saved;
}

// Paint-descriptor drawing through the device's unscaled slot, recorded.
static std::vector<std::string> rop_calls;
static int rop_rec(_ptd*, pmap_struct*, const _opbox* s, int x, int y)
{
    char b[96];
    snprintf(b, sizeof b, "%d-%d,%d-%d@%d,%d", s->xmin, s->xmax, s->ymin, s->ymax, x, y);
    rop_calls.push_back(b);
    return 1;
}
static std::vector<std::string> fill_calls;
// Records the rows of the descriptor's box, which is how the caller passes the area to clear; the
// second argument is ignored.
static int clear_rec(_ptd* p, unsigned)
{
    char b[64];
    snprintf(b, sizeof b, "rows %d-%d", p->box->ymin, p->box->ymax);
    fill_calls.push_back(b);
    return 1;
}

TEST_F(MgrDraw, CentredAndFramedThroughTheSlots)
{
    dig_table.dPmapRop = rop_rec;
    dig_table.dClearBox = clear_rec;
    _opbox all = {0, 100, 0, 100};
    _ptd ptd = {nullptr, &all, nullptr};
    _opbox src = {0, 20, 0, 10}, dst = {0, 20, 0, 15};
    rop_calls.clear();
    fill_calls.clear();
    // The target is 15 rows high and the picture 10, leaving 5 rows: 2 above and 3 below. So rows
    // 0-2 and 12-15 are cleared and the picture goes to y = 2.
    ptd_DrawPmapCentered(&ptd, pm, &src, &dst, 5, true);
    EXPECT_EQ(fill_calls, std::vector<std::string>({"rows 0-2", "rows 12-15"}));
    EXPECT_EQ(rop_calls, std::vector<std::string>({"0-20,0-10@0,2"}));
    rop_calls.clear();
    // The source is 16 wide and the target 40. Columns 0-12 go to the left end and 4-16 to the
    // right end at 28; the shared middle 4-12 is repeated at 12 and 20, which fills the gap
    // exactly.
    _opbox s16 = {0, 16, 0, 4}, d40 = {0, 40, 0, 4};
    pmap_DrawFramedBox(&ptd, pm, &s16, &d40);
    EXPECT_EQ(rop_calls, std::vector<std::string>({"0-12,0-4@0,0", "4-16,0-4@28,0", "4-12,0-4@12,0",
                                                   "4-12,0-4@20,0"}));
    dig_table.dPmapRop = nullptr;
    dig_table.dClearBox = nullptr;
}
