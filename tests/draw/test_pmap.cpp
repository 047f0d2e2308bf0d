// The pixel-map control: every request code, the openers, depth conversions and the scratch map.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <vector>
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"
#include "draw/bfile.h"
#include "util/oslist.h"
#include "draw/ocolmap.h"
#include "draw/tsk.h"
#include "test_drawenv.h"

// Sends requests through mgr_PmapCtl and the pmap_ openers, then checks the returned records, the
// pixels in their rows and the calls that reach replaced hooks. The fixture starts a drawing
// environment of 64 by 48 pixels at 32 bits before a test and stops whichever one is running
// afterwards, so a test may restart it in between. The screen map, the scratch map, pmap_reqfptr
// and dig_table are shared state that outlives a single request, so a test that changes them has
// to put them back.
class Pmap : public ::testing::Test {
protected:
    // Belongs to the drawing environment: tests adjust it but do not close it, and one that
    // restarts the environment has to store the new pointer here.
    pmap_struct* screen = nullptr;
    void SetUp() override { screen = drawenv_Start(64, 48, 32); }
    void TearDown() override
    {
        // The scratch map is kept between calls. Left alive, a map grown by one test would be
        // handed to the next, so it goes while the environment still runs.
        mgr_FreeScratchPmap();
        drawenv_Stop();
        EXPECT_EQ(tsk_GetNestingLevel(), 0);
    }
};

TEST_F(Pmap, OpenFormatsAndKinds)
{
    ASSERT_NE(screen, nullptr);
    pmap_struct* p555 = pmap_OpenBitsPlanes(10, 5, 16, 1);
    ASSERT_NE(p555, nullptr);
    EXPECT_EQ(p555->width, 10u);
    EXPECT_EQ(p555->height, 5u);
    EXPECT_EQ(pmap_Bits(p555), 16);
    EXPECT_EQ(pmap_Is565(p555), 0);
    EXPECT_EQ(p555->state, 1);
    EXPECT_EQ(p555->colormap, nullptr);
    EXPECT_EQ(p555->colors_allocated, 0);
    EXPECT_EQ(pmap_Bitmap(p555)->resX, 96);  // 0 takes the screen's

    pmap_struct* p565 = pmap_OpenBitsPlanes565(7, 3, 16, 1, 1, nullptr);
    ASSERT_NE(p565, nullptr);
    EXPECT_EQ(pmap_Is565(p565), 1);
    pmap_struct* same = pmap_OpenSameMolde(20, 2, p565);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(pmap_Bits(same), 16);
    EXPECT_EQ(pmap_Is565(same), 1);
    EXPECT_EQ(same->width, 20u);

    _pmapreq_open req = {};
    req.hdr.width = 4;
    req.hdr.height = 4;
    req.hdr.kind_a = 1;
    req.hdr.kind_b = 1;
    req.bits = 32;
    req.planes = 1;
    // Starts as a non-null value, so the null seen afterwards must have been written by the
    // refused request.
    pmap_struct* out = (pmap_struct*)1;
    EXPECT_EQ(mgr_PmapCtl(PMC_OPEN_FORMAT, &req, &out), 0);
    EXPECT_EQ(out, nullptr);
    req.hdr.kind_b = 0;
    req.hdr.user = 77;
    EXPECT_EQ(mgr_PmapCtl(PMC_OPEN_FORMAT, &req, &out), 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind_a, 1);
    EXPECT_EQ(out->user, 77);
    pmap_Close(out);

    // A record with both kinds set is never closed.
    pmap_struct fake = {};
    // The record lives on the stack and has no bitmap, so closing it for real would release memory
    // that was not allocated; the request still answers 1.
    fake.kind_a = fake.kind_b = 1;
    EXPECT_EQ(mgr_PmapCtl(PMC_CLOSE, &fake, nullptr), 1);
    EXPECT_EQ(mgr_PmapCtl(PMC_CLOSE, nullptr, nullptr), 1);
    pmap_Close(nullptr);

    pmap_Close(p555);
    pmap_Close(p565);
    pmap_Close(same);
}

TEST_F(Pmap, SizesTheKitCannotAddressAreRefused)
{
    EXPECT_EQ(pmap_OpenBitsPlanes(32768, 1, 32, 1), nullptr);
    EXPECT_EQ(pmap_OpenBitsPlanes(1, 32768, 8, 1), nullptr);
    EXPECT_EQ(pmap_OpenBitsPlanes(70000, 2, 8, 1), nullptr);  // would wrap to 4464 in 16 bits
    EXPECT_EQ(pmap_OpenBitsPlanes(0, 5, 8, 1), nullptr);
    EXPECT_EQ(pmap_OpenBitsPlanes(5, 5, 24, 1), nullptr);     // no 24-bit driver
    // Both sides are within the limit and only the total is too large: 16384 * 4 is 65536 bytes a
    // row, and 8193 rows in 8 planes make 4,295,491,584 bytes, which 32 bits would cut down to
    // 524,288.
    EXPECT_EQ(pmap_OpenBitsPlanes(16384, 8193, 32, 8), nullptr);  // 4 GB + 512 KB: would wrap in 32 bits
    static uint8_t big[32767];
    pmap_struct* edge = pmap_OpenBitsPlanes565(32767, 1, 8, 1, 0, big);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(pmap_Bitmap(edge)->width, 32767);
    pmap_Close(edge);
    EXPECT_EQ(pmap_OpenOnboard(40000, 10, 0, 0, 0, 0), nullptr);
}

TEST_F(Pmap, OnboardTakesTheScreenFormat)
{
    drawenv_Stop();
    screen = drawenv_Start(32, 32, 16, 1);
    pmap_Bitmap(screen)->resX = 120;
    pmap_Bitmap(screen)->resY = 72;
    pmap_struct* pm = pmap_OpenOnboard(9, 9, 0, 0, 0, 5);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pmap_Bits(pm), 16);
    EXPECT_EQ(pmap_Is565(pm), 1);
    EXPECT_EQ(pmap_Bitmap(pm)->resX, 120);
    EXPECT_EQ(pmap_Bitmap(pm)->resY, 72);
    EXPECT_EQ(pm->user, 5);
    pmap_Close(pm);
    // Without a screen pixel map there is no on-board format.
    pmap_struct* keep = dig_screen.pmap;
    // The screen map is unhooked for one call only; the check in between is an EXPECT, so a
    // failure cannot skip the line that restores it.
    dig_screen.pmap = nullptr;
    EXPECT_EQ(pmap_OpenOnboard(9, 9, 0, 0, 0, 0), nullptr);
    dig_screen.pmap = keep;
}

TEST_F(Pmap, CallerMemoryRowTablesAndContiguity)
{
    // Rows in caller memory are packed: 5 bytes each, where rounding to 4 would give 8. Two planes
    // of 10 rows need 5 * 10 * 2 = 100 bytes, and row table entry 10, the first of plane 1, points
    // at byte 50.
    const unsigned w = 5, h = 10;
    std::vector<uint8_t> mem(w * h * 2, 0);
    pmap_struct* pm = pmap_OpenBitsPlanes565(w, h, 8, 2, 0, mem.data());
    ASSERT_NE(pm, nullptr);
    KitBitmap* bm = pmap_Bitmap(pm);
    EXPECT_EQ(bm->kind, 72);
    EXPECT_EQ(bm->driver, 8);
    EXPECT_EQ(bm->bytesPerRow, 5);
    EXPECT_TRUE(bm->flags & KIT_BMF_ADDRESSABLE);
    for (unsigned i = 0; i < 2 * h; i++)
        EXPECT_EQ(bm->rows[i], mem.data() + i * 5) << i;  // plane 1 follows row 9 of plane 0
    EXPECT_EQ(mgr_PmapCtl(PMC_CONTIGUOUS, pm, nullptr), 1);
    // The same pointers in another order are enough for the answer 0, so the request goes by the
    // row table. The swap is undone to close the map as it was opened.
    std::swap(bm->rows[3], bm->rows[4]);
    EXPECT_EQ(mgr_PmapCtl(PMC_CONTIGUOUS, pm, nullptr), 0);
    std::swap(bm->rows[3], bm->rows[4]);
    pmap_Close(pm);  // caller memory stays
    mem[0] = 1;

    std::vector<uint32_t> m32(3 * 2);
    pmap_struct* p32 = pmap_OpenBitsPlanes565(3, 2, 32, 1, 0, m32.data());
    ASSERT_NE(p32, nullptr);
    EXPECT_EQ(pmap_Bitmap(p32)->driver, 11);
    EXPECT_EQ(pmap_BytesPerRow(p32), 12);
    pmap_struct* k = pmap_OpenBitsPlanes(3, 2, 32, 1);
    EXPECT_EQ(mgr_PmapCtl(PMC_CONTIGUOUS, k, nullptr), 1);  // this kit allocates rows in one block
    pmap_Close(k);
    pmap_Close(p32);
}

TEST_F(Pmap, FillFollowsStateAndKinds)
{
    pmap_struct* pm = pmap_OpenBitsPlanes(6, 4, 32, 1);
    ASSERT_NE(pm, nullptr);
    _pmapreq_pixel f = {pm, 0x00ABCDEF};
    EXPECT_EQ(mgr_PmapCtl(PMC_FILL, &f, nullptr), 1);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            ASSERT_EQ(px32(pm, x, y), 0x00ABCDEFu);
    pm->state = 0;
    // A pixel unlike the one already there tells a skipped fill from a repeated one.
    f.pixel = 0x11;
    mgr_PmapCtl(PMC_FILL, &f, nullptr);
    EXPECT_EQ(px32(pm, 2, 2), 0x00ABCDEFu);  // state 0, kind_a 0: nothing
    pm->kind_a = 1;
    mgr_PmapCtl(PMC_FILL, &f, nullptr);
    EXPECT_EQ(px32(pm, 5, 3), 0x11u);  // kind_a 1 fills at state 0
    pm->kind_a = 2;
    f.pixel = 0x22;
    mgr_PmapCtl(PMC_FILL, &f, nullptr);
    EXPECT_EQ(px32(pm, 0, 0), 0x11u);  // kinds above 1 are not filled
    pm->kind_a = 0;
    pm->state = 1;
    _pmapreq_pixel none = {nullptr, 0};
    EXPECT_EQ(mgr_PmapCtl(PMC_FILL, &none, nullptr), 1);
    pmap_Close(pm);
}

TEST_F(Pmap, CopiesAndDepthConversions)
{
    pmap_struct* a = pmap_OpenBitsPlanes(4, 3, 32, 1);
    pmap_struct* b = pmap_OpenBitsPlanes(6, 5, 32, 1);
    // Values run from 0x010101 to 0x0C0C0C without repeats, so a pixel taken from the wrong place
    // is noticed.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            px32(a, x, y) = 0x010101u * (uint32_t)(x + 4 * y + 1);
    _pmapreq_blit r = {};
    r.src = a;
    r.dst = b;
    // The boxes in the request are still zero: this code copies the whole source to the
    // destination's corner without stretching. Column 4 lies past the source and keeps the 0 a
    // newly opened map starts with.
    EXPECT_EQ(mgr_PmapCtl(PMC_COPY, &r, nullptr), 1);
    EXPECT_EQ(px32(b, 3, 2), px32(a, 3, 2));
    EXPECT_EQ(px32(b, 0, 0), px32(a, 0, 0));
    EXPECT_EQ(px32(b, 4, 0), 0u);

    // Code 7: a box with a raster operation; the port's clip and operation come back.
    KitRect clip_before = b->port->clipRect;
    int8_t op_before = b->port->rasterOp;
    // Boxes are xmin, xmax, ymin, ymax with the upper ends exclusive, so columns 1 and 2 of rows 0
    // and 1 go to columns 4 and 5 of rows 3 and 4.
    r.src_box = {1, 3, 0, 2};
    r.dst_box = {4, 6, 3, 5};
    r.rasop = 0x10000 | KIT_OP_XOR;  // only the low 16 bits count
    px32(b, 4, 3) = 0xFF;
    EXPECT_EQ(mgr_PmapCtl(PMC_COPYBOX, &r, nullptr), 1);
    // Source (1, 0) is 0x020202, so 0xFF becomes 0x0202FD. The next pixel checked was 0, and XOR
    // with 0 leaves the source value 0x070707.
    EXPECT_EQ(px32(b, 4, 3), 0xFFu ^ px32(a, 1, 0));
    EXPECT_EQ(px32(b, 5, 4), px32(a, 2, 1));
    EXPECT_EQ(b->port->rasterOp, op_before);
    EXPECT_EQ(memcmp(&b->port->clipRect, &clip_before, sizeof clip_before), 0);

    // 32 to 16 bits (565 and 555) and back through the kit's conversion.
    pmap_struct* c565 = pmap_OpenBitsPlanes565(4, 3, 16, 1, 1, nullptr);
    pmap_struct* c555 = pmap_OpenBitsPlanes(4, 3, 16, 1);
    pmap_struct* back = pmap_OpenBitsPlanes(4, 3, 32, 1);
    px32(a, 0, 0) = 0x00FF8040;
    r = {};
    r.src = a;
    r.dst = c565;
    mgr_PmapCtl(PMC_COPY, &r, nullptr);
    // 31, 32 and 8 in fields of 5, 6 and 5 bits give 0xFC08; the 555 copy below holds 31, 16 and
    // 8, which is 0x7E08.
    EXPECT_EQ(px16(c565, 0, 0), (0xFFu >> 3) << 11 | (0x80u >> 2) << 5 | 0x40u >> 3);
    r.dst = c555;
    mgr_PmapCtl(PMC_COPY, &r, nullptr);
    EXPECT_EQ(px16(c555, 0, 0), (0xFFu >> 3) << 10 | (0x80u >> 3) << 5 | 0x40u >> 3);
    r.src = c565;
    r.dst = back;
    mgr_PmapCtl(PMC_COPY, &r, nullptr);
    // Full red has to come back as 255, so the 5-bit value is scaled up; a plain shift would give
    // 248. Six bits of green can lose up to 3 and five bits of blue up to 7, hence the two
    // tolerances.
    uint32_t v = px32(back, 0, 0) & 0xFFFFFF;
    EXPECT_EQ(v >> 16, 0xFFu);
    EXPECT_NEAR((double)((v >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR((double)(v & 0xFF), 0x40, 7);
    for (pmap_struct* p : {a, b, c565, c555, back})
        pmap_Close(p);
}

static int hook_code, hook_calls;
static void *hook_in, *hook_out;
static int fake_req(_dig_pcmsg code, void* in, void* out)
{
    hook_code = code;
    hook_in = in;
    hook_out = out;
    hook_calls++;
    // The answer depends on the code, 46 for code 4, so it cannot be mistaken for the control's
    // own 1.
    return 42 + code;
}

TEST_F(Pmap, IoCodesGoToTheHookOthersAnswerOne)
{
    pmap_reqhook saved = pmap_reqfptr;
    pmap_reqfptr = fake_req;
    int a, b;
    for (int code : {4, 5, 6, 9}) {
        hook_calls = 0;
        EXPECT_EQ(mgr_PmapCtl(code, &a, &b), 42 + code);
        EXPECT_EQ(hook_calls, 1);
        EXPECT_EQ(hook_code, code);
        EXPECT_EQ(hook_in, &a);
        EXPECT_EQ(hook_out, &b);
    }
    hook_calls = 0;
    for (int code : {15, 16, 100, 255})
        EXPECT_EQ(mgr_PmapCtl(code, &a, &b), 1);
    EXPECT_EQ(hook_calls, 0);
    pmap_reqfptr = saved;
}

TEST_F(Pmap, OnlyTheLowByteOfTheCodeCounts)
{
    pmap_struct* pm = pmap_OpenBitsPlanes(2, 2, 32, 1);
    _pmapreq_pixel f = {pm, 7};
    // Bits above the low byte are dropped, so 0x300 added to the fill code still paints, and 0x100
    // added to the close code still closes pm.
    EXPECT_EQ(mgr_PmapCtl(0x300 | PMC_FILL, &f, nullptr), 1);
    EXPECT_EQ(px32(pm, 1, 1), 7u);
    EXPECT_EQ(mgr_PmapCtl(0x100 | PMC_CLOSE, pm, nullptr), 1);
}

TEST_F(Pmap, CloseReleasesAllocatedColours)
{
    // Static so that the lambda can reach it without a capture; only a captureless lambda converts
    // to the plain function pointer in dControl.
    static std::vector<unsigned> released;
    released.clear();
    dig_table.dControl = [](_dig_dcmsg code, void* in, void*) -> int {
        if (code == 11)
            released.push_back(*(unsigned*)in);
        return 1;
    };
    pmap_struct* pm = pmap_OpenBitsPlanes(2, 2, 8, 1);
    // Added as 12, 250, 3 but released by rising pixel value. The release also needs
    // colors_allocated, which the second map below leaves at 0.
    ocolmap_AddPixval(&pm->colormap, 12, 0, 0, 0);
    ocolmap_AddPixval(&pm->colormap, 250, 0, 0, 0);
    ocolmap_AddPixval(&pm->colormap, 3, 0, 0, 0);
    pm->colors_allocated = 1;
    pmap_Close(pm);
    EXPECT_EQ(released, (std::vector<unsigned>{3, 12, 250}));
    released.clear();
    pm = pmap_OpenBitsPlanes(2, 2, 8, 1);
    ocolmap_AddPixval(&pm->colormap, 12, 0, 0, 0);
    pmap_Close(pm);  // not allocated from the display: nothing released
    EXPECT_TRUE(released.empty());
    dig_table.dControl = nullptr;
}

// Rotation of every depth: source (x, y) lands at (y, w - 1 - x) of a w by h box.
template <class T>
static void check_rotation(unsigned bits)
{
    // The destination has the sides exchanged, 2 by 3 for a source of 3 by 2. T must be as wide as
    // bits says, because the rows are read and written through a cast to it.
    pmap_struct* s = pmap_OpenBitsPlanes(3, 2, (int)bits, 1);
    pmap_struct* d = pmap_OpenBitsPlanes(2, 3, (int)bits, 1);
    ASSERT_NE(s, nullptr);
    // The high digit is the row plus 1 and the low digit the column plus 1, which still fits 8
    // bits: 0x13 is column 2 of row 0.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            ((T*)pmap_Row(s, y))[x] = (T)(0x10 * (y + 1) + x + 1);
    _pmapreq_blit r = {};
    r.src = s;
    r.dst = d;
    r.src_box = {0, 3, 0, 2};
    r.dst_box = {0, 2, 0, 3};
    EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), 1);
    EXPECT_EQ(((T*)pmap_Row(d, 0))[0], (T)0x13);  // source (2, 0)
    EXPECT_EQ(((T*)pmap_Row(d, 2))[1], (T)0x21);  // source (0, 1)
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(((T*)pmap_Row(d, 2 - x))[y], ((T*)pmap_Row(s, y))[x]) << bits;
    pmap_Close(s);
    pmap_Close(d);
}

TEST_F(Pmap, RotateEveryDepth)
{
    check_rotation<uint8_t>(8);
    check_rotation<uint16_t>(16);
    check_rotation<uint32_t>(32);
}

TEST_F(Pmap, RotateRefusesAndClips)
{
    pmap_struct* s = pmap_OpenBitsPlanes(4, 4, 32, 1);
    pmap_struct* d16 = pmap_OpenBitsPlanes(4, 4, 16, 1);
    pmap_struct* d = pmap_OpenBitsPlanes(3, 3, 32, 1);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            px32(s, x, y) = (uint32_t)(10 * y + x + 1);
    _pmapreq_blit r = {};
    r.src = s;
    r.dst = d16;
    r.src_box = {0, 4, 0, 4};
    r.dst_box = {0, 4, 0, 4};
    EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), 0);  // depths differ
    r.dst = d;
    r.dst_box = {0, 3, 0, 4};
    EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), 0);  // sizes do not fit
    // A 4 by 4 turn into a 3 by 3 map at (-1, 0): the mapping is the unclipped one.
    r.dst_box = {-1, 3, 0, 4};
    // Clipping drops pixels but does not move the turn: destination (0, 0) takes source (3, 1),
    // value 14. Starting at the visible corner instead would give source (3, 0), value 4.
    EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), 1);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) {
            // dst (x, y) came from source (3 - y, x + 1)
            EXPECT_EQ(px32(d, x, y), px32(s, 3 - y, x + 1)) << x << "," << y;
        }
    r.src_box = {10, 14, 0, 4};
    EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), 0);  // nothing of the source inside
    for (pmap_struct* p : {s, d16, d})
        pmap_Close(p);
}

// Random boxes reaching past both maps against a pixel-by-pixel oracle: every
// source pixel inside both boxes and maps lands at its unclipped place, and
// nothing else of the destination changes.
TEST_F(Pmap, RotateClipsAgainstBothMaps)
{
    // A fixed seed repeats the same 300 cases in each run, so the case number in a failure message
    // is enough to find one again.
    uint32_t seed = 7;
    auto rnd = [&](int lo, int hi) {
        // A linear congruential step, with the low 8 bits shifted out because they repeat quickly.
        // Both ends are included: rnd(1, 7) can return 1 and 7.
        seed = seed * 1103515245u + 12345u;
        return lo + (int)((seed >> 8) % (unsigned)(hi - lo + 1));
    };
    for (int n = 0; n < 300; n++) {
        int sw = rnd(1, 7), sh = rnd(1, 7), dw = rnd(1, 7), dh = rnd(1, 7);
        pmap_struct* s = pmap_OpenBitsPlanes(sw, sh, 32, 1);
        pmap_struct* d = pmap_OpenBitsPlanes(dw, dh, 32, 1);
        ASSERT_TRUE(s && d);
        // At most 0x7007, so no source pixel equals the 0xDEAD0000 background.
        for (int y = 0; y < sh; y++)
            for (int x = 0; x < sw; x++)
                px32(s, x, y) = 0x1000u * (uint32_t)(y + 1) + (uint32_t)(x + 1);
        for (int y = 0; y < dh; y++)
            for (int x = 0; x < dw; x++)
                px32(d, x, y) = 0xDEAD0000u;
        int bw = rnd(1, 9), bh = rnd(1, 9);
        _pmapreq_blit r = {};
        r.src = s;
        r.dst = d;
        r.src_box.xmin = rnd(-3, sw);
        r.src_box.ymin = rnd(-3, sh);
        r.src_box.xmax = r.src_box.xmin + bw;
        r.src_box.ymax = r.src_box.ymin + bh;
        r.dst_box.xmin = rnd(-3, dw);
        r.dst_box.ymin = rnd(-3, dh);
        // Width and height are exchanged to match the turned source box, so a 0 can only come from
        // clipping and not from sizes that differ.
        r.dst_box.xmax = r.dst_box.xmin + bh;
        r.dst_box.ymax = r.dst_box.ymin + bw;
        std::vector<uint32_t> want((size_t)dw * dh, 0xDEAD0000u);
        int copied = 0;
        const _opbox &S = r.src_box, &D = r.dst_box;
        for (int y = S.ymin; y < S.ymax; y++)
            for (int x = S.xmin; x < S.xmax; x++) {
                // Worked out from the whole boxes before clipping. With S from 0 to 4 and D.ymin
                // at -1, column 3 lands in row -1 and is dropped, while column 2 lands in row 0.
                int tx = D.xmin + (y - S.ymin), ty = D.ymin + (S.xmax - 1 - x);
                if (x < 0 || y < 0 || x >= sw || y >= sh || tx < 0 || ty < 0 || tx >= dw || ty >= dh)
                    continue;
                want[(size_t)ty * dw + tx] = px32(s, x, y);
                copied++;
            }
        EXPECT_EQ(mgr_PmapCtl(PMC_ROTATE, &r, nullptr), copied ? 1 : 0) << n;
        for (int y = 0; y < dh; y++)
            for (int x = 0; x < dw; x++)
                ASSERT_EQ(px32(d, x, y), want[(size_t)y * dw + x]) << "case " << n << " at " << x << "," << y;
        pmap_Close(s);
        pmap_Close(d);
    }
}

TEST_F(Pmap, ScratchRoundsGrowsNeverShrinks)
{
    pmap_struct* a = mgr_GetScratchPmap(10, 10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 1024u);
    EXPECT_EQ(a->height, 1024u);
    EXPECT_EQ(pmap_Bits(a), 32);  // the screen's format
    EXPECT_EQ(mgr_GetScratchPmap(1024, 1024), a);
    // 1100 goes up to 1152, a multiple of 128; 500 is below the height already held, which stays
    // 1024.
    pmap_struct* b = mgr_GetScratchPmap(1100, 500);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 1152u);
    EXPECT_EQ(b->height, 1024u);
    EXPECT_EQ(mgr_GetScratchPmap(20, 20), b);
    // One past the current size both ways: the width goes to the next multiple of 128, 1280, and
    // the height to the next multiple of 64, 1088.
    pmap_struct* c = mgr_GetScratchPmap(1153, 1025);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 1280u);
    EXPECT_EQ(c->height, 1088u);
    // The second call finds nothing to free. The next map starts again at 1024, not at the 1280
    // reached before.
    mgr_FreeScratchPmap();
    mgr_FreeScratchPmap();
    pmap_struct* d = mgr_GetScratchPmap(1, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 1024u);
}

static int file_hook_msg, file_hook_calls;
static pmap_filemsg file_hook_seen;
static int fake_file(_dig_pflmsg msg, void* a, void*)
{
    file_hook_msg = msg;
    file_hook_calls++;
    // Copied before the pmap field is overwritten. The loader returns that field, so 0x1234 serves
    // as a marker that is compared but not dereferenced.
    file_hook_seen = *(pmap_filemsg*)a;
    ((pmap_filemsg*)a)->pmap = (pmap_struct*)0x1234;
    return 1;
}

TEST_F(Pmap, LoadersCarryTheFormatToTheHook)
{
    file_hook_calls = 0;
    EXPECT_EQ(pmap_LoadBitsPlanes565(nullptr, fake_file, 16, 1, 1), nullptr);
    EXPECT_EQ(file_hook_calls, 0);
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pmap_LoadBitsPlanes565(f, fake_file, 16, 1, 1), (pmap_struct*)0x1234);
    EXPECT_EQ(file_hook_calls, 1);
    EXPECT_EQ(file_hook_msg, 2);
    EXPECT_EQ(file_hook_seen.frw.file, f);
    // Bit 0 of flags tells the two sources apart: clear here for a stdio file in frw.file, set for
    // a block file in frw.bfile.
    EXPECT_EQ(file_hook_seen.frw.flags & 1u, 0u);
    EXPECT_EQ(file_hook_seen.frw.buf, nullptr);
    EXPECT_EQ(file_hook_seen.bits, 16);
    EXPECT_EQ(file_hook_seen.planes, 1);
    EXPECT_EQ(file_hook_seen.is565, 1);
    fclose(f);
}

TEST_F(Pmap, BlockFileLoaderPositionsTheEntryFirst)
{
    CreateDirectoryA("T:\\draw_pmap", nullptr);
    // A file left from an earlier run could already hold the entry, which would hide whether this
    // load creates it.
    DeleteFileA("T:\\draw_pmap\\load.blk");
    bfile_struct* bf = bfile_Open("T:\\draw_pmap\\load.blk", 64, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    char entry[] = "logo";
    file_hook_calls = 0;
    EXPECT_EQ(pmap_LoadBfileBitsPlanes565(nullptr, entry, fake_file, 32, 1, 0), nullptr);
    char toolong[100];
    memset(toolong, 'n', sizeof toolong - 1);
    toolong[sizeof toolong - 1] = 0;
    EXPECT_EQ(pmap_LoadBfileBitsPlanes565(bf, toolong, fake_file, 32, 1, 0), nullptr);  // no such entry can be
    EXPECT_EQ(file_hook_calls, 0);

    EXPECT_EQ(pmap_LoadBfileBitsPlanes565(bf, entry, fake_file, 16, 2, 1), (pmap_struct*)0x1234);
    EXPECT_EQ(file_hook_calls, 1);
    EXPECT_EQ(file_hook_msg, 2);
    EXPECT_EQ(file_hook_seen.frw.flags & 1u, 1u);
    EXPECT_EQ(file_hook_seen.frw.bfile, bf);
    EXPECT_EQ(file_hook_seen.frw.buf, nullptr);
    EXPECT_EQ(file_hook_seen.bits, 16);
    EXPECT_EQ(file_hook_seen.planes, 2);
    EXPECT_EQ(file_hook_seen.is565, 1);
    // The entry was made by the open with the creator's value 666.
    int handle = oslist_FindHandle(bf->dir, entry);
    // fake_file adds no entry, so finding one shows that the loader made it. A negative handle
    // stops here, before it is used to fetch the data.
    ASSERT_GE(handle, 0);
    EXPECT_EQ(((int32_t*)oslist_GetData(bf->dir, handle))[1], 666);
    bfile_Close(bf);
}
