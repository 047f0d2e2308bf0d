// The DirectDraw display manager on a real window over the DirectDraw stand-in: open and close, the display
// controls with their edge cases, attribute colours by depth, palette loads, the font scale.
#include <gtest/gtest.h>
#include <string.h>
#include "display/disp.h"
#include "display/dpref.h"
#include "display/mgr_dd.h"
#include "draw/colorreq.h"
#include "draw/disppix.h"
#include "tests/display/ddfake_fixture.h"

namespace {

struct MgrDD : ::testing::Test {
    FakeApi fake;
    void Open(int depth, int is565 = 0)
    {
        fake.depth = depth;
        fake.is565 = is565;
        dd_SetApi(&fake);
        curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
        curr_dprefwstruc.depth = depth;
        curr_dprefwstruc.left = 10;
        curr_dprefwstruc.right = 410;
        curr_dprefwstruc.top = 10;
        curr_dprefwstruc.bottom = 310;
        disp_SetRateMeasure([](unsigned) { return 1e9; });
        ASSERT_EQ(disp_InitTable(win_ModeArg), 1);
    }
    void TearDown() override
    {
        if (mgr_dd.name[0]) {
            dig_Control(DIG_DC_STOP, nullptr, nullptr);
            dig_table.dClose(&dig_table);
        }
        dd_SetApi(nullptr);
        curr_dprefwstruc.depth = 0;
    }
    uint32_t fg(unsigned char a)
    {
        uint32_t v = 0;
        dig_Control(DIG_DC_ATTRFG, &a, &v);
        return v;
    }
    uint32_t bg(unsigned char a)
    {
        uint32_t v = 0;
        dig_Control(DIG_DC_ATTRBG, &a, &v);
        return v;
    }
};

}  // namespace

TEST_F(MgrDD, OpenFillsTheRecordAndCloseZeroesIt)
{
    Open(32);
    EXPECT_STREQ(mgr_dd.name, "MGR-DirectDraw");
    void* info = nullptr;
    EXPECT_EQ(dig_Control(DIG_DC_INFO, nullptr, &info), 1);
    EXPECT_EQ(info, &mgr_dd);
    EXPECT_EQ(dig_table.drvdata, &mgr_dd);
    EXPECT_EQ(dig_table.drvsize, sizeof mgr_dd);
    EXPECT_EQ(mgr_dd.link.next, &pchdatastruc);
    EXPECT_EQ(mgr_dd.xres, 3779);
    EXPECT_EQ(mgr_dd.ncolors, 16777216u);
    EXPECT_EQ(mgr_dd.pixmask, 0x00FFFFFFu);
    EXPECT_EQ(mgr_dd.depthclass, 4);
    EXPECT_EQ(mgr_dd.head.mode, &mgr_dd.screen.mode);
    EXPECT_EQ(dig_screen.pmap, &mgr_dd.screenpmap);
    EXPECT_EQ(dig_table.caps & 0x1F, 0x1Fu);
    HWND w = dd_GetEmuPaintPtr()->window;
    EXPECT_TRUE(IsWindow(w));
    RECT c = dd_GetEmuPaintPtr()->client;
    EXPECT_EQ(mgr_dd.screen.mode.width, c.right - c.left);
    EXPECT_EQ(mgr_dd.screen.mode.height, c.bottom - c.top);
    EXPECT_EQ(mgr_DDrawOpen(&dig_table, 0), 0);  // already open
    // pmap_Close leaves the screen's pixel map alone.
    pmap_Close(&mgr_dd.screenpmap);
    EXPECT_EQ(mgr_dd.screenpmap.state, 1);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(mgr_dd.modeword, 0);
    dig_table.dClose(&dig_table);
    EXPECT_EQ(mgr_dd.name[0], 0);
    EXPECT_EQ(dig_screen.pmap, nullptr);
    // A second open succeeds.
    ASSERT_EQ(disp_InitTable(win_ModeArg), 1);
}

TEST_F(MgrDD, Controls)
{
    Open(32);
    struct {
        int code, result;
    } plain[] = {{20, 0}, {21, 0}, {23, 1}, {24, 1}, {25, 1}, {29, 1}, {100, 1}, {18, 1}, {19, 1}};
    for (auto& c : plain)
        EXPECT_EQ(dig_Control(c.code, nullptr, nullptr), c.result) << c.code;
    // 3 stores both pixel values; 4 and 5 read them.
    unsigned char rec[9] = {0x42};
    uint32_t b = 0x010203, f = 0x0A0B0C;
    memcpy(rec + 1, &b, 4);
    memcpy(rec + 5, &f, 4);
    EXPECT_EQ(dig_Control(DIG_DC_SETATTR, rec, nullptr), 1);
    EXPECT_EQ(fg(0x42), f);
    EXPECT_EQ(bg(0x42), b);
    // 14 fills cells.
    char chars[6] = "xxxxx", attrs[6] = "xxxxx";
    uint32_t cells[6] = {0, 0, 0, (uint32_t)(uintptr_t)chars, (uint32_t)(uintptr_t)attrs, 4};
    EXPECT_EQ(dig_Control(DIG_DC_FILLCELLS, cells, nullptr), 1);
    EXPECT_STREQ(chars, "    x");
    EXPECT_EQ(memcmp(attrs, "\7\7\7\7x", 5), 0);
    // 22 with a null box answers that box copies are supported.
    int yes = 0;
    EXPECT_EQ(dig_Control(DIG_DC_COPYBOX, nullptr, &yes), 1);
    EXPECT_EQ(yes, 1);
    // 28: clamped to 10 and to the bitmap, written back.
    int sz[2] = {5, 5};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, sz, nullptr), 0);
    EXPECT_EQ(sz[0], 10);
    EXPECT_EQ(sz[1], 10);
    EXPECT_EQ(mgr_dd.screen.mode.width, 10);
    int in[2] = {300, 200};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, in, nullptr), 1);
    EXPECT_EQ(mgr_dd.screen.mode.height, 300);
    int neg[2] = {-4, 200};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, neg, nullptr), 0);
    EXPECT_EQ(neg[0], mgr_dd.bitmap->height);
    // 8 to 11 at 32 bits: computed values.
    _orgb c = {0x12, 0x34, 0x56};
    disp_findreq fr = {&c, 0};
    uint32_t pv = 0;
    EXPECT_EQ(dig_Control(DIG_DC_FINDPV, &fr, &pv), 0);
    EXPECT_EQ(pv, 0x123456u);
}

TEST_F(MgrDD, NestedBeginPaintLocksOnceAndKeepsTheDirtyList)
{
    Open(32);
    ASSERT_TRUE(dd_GetEmuPaintPtr()->dblbuf);
    int locks = fake.locks;
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    _opbox b = {0, 10, 0, 10};
    dig_Control(DIG_DC_DIRTYBOX, &b, nullptr);
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    EXPECT_EQ(dd_state.dirtycount, 1);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.blts.size(), 0u);
    EXPECT_EQ(mgr_dd.locked, 1);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    EXPECT_EQ(mgr_dd.locked, 0);
    EXPECT_EQ(fake.blts.size(), 1u);
    EXPECT_EQ(dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr), 1);  // unbalanced: nothing
    EXPECT_EQ(mgr_dd.paintnest, 0);
    mgr_dd.paintnest = -1;  // blocks painting
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    mgr_dd.paintnest = 0;
}

TEST_F(MgrDD, AttributeColoursAt32Bits)
{
    Open(32);
    EXPECT_EQ(fg(0x1F), 0xFFFFFFu);
    EXPECT_EQ(bg(0x1F), 0x000080u);
    EXPECT_EQ(fg(0x07), 0xC0C0C0u);
    EXPECT_EQ(bg(0xE0), 0xFFFF00u);
}

TEST_F(MgrDD, AttributeColoursAt16Bits)
{
    for (int is565 : {1, 0}) {
        SCOPED_TRACE(is565);
        Open(16, is565);
        EXPECT_EQ(mgr_dd.ncolors, 65536u);
        EXPECT_EQ(fg(0x1F), is565 ? 0xFFFFu : 0x7FFFu);
        EXPECT_EQ(bg(0x1F), 0x0010u);
        EXPECT_EQ(fg(0x02), is565 ? 0x0400u : 0x0200u);  // dark green (0, 128, 0)
        TearDown();
    }
}

TEST_F(MgrDD, AttributeColoursAndPaletteAt256Colours)
{
    Open(8);
    EXPECT_EQ(mgr_dd.ncolors, 256u);
    EXPECT_EQ(fg(0x1F), 255u);
    EXPECT_EQ(bg(0x1F), 4u);
    EXPECT_EQ(fg(0x04), 1u);    // dark red: index 4 with bits 0 and 2 swapped
    EXPECT_EQ(fg(0x0C), 249u);  // red: 252 swapped
    ASSERT_NE(mgr_dd.palmap, nullptr);
    EXPECT_EQ(mgr_palette.pal_refs, mgr_dd.palrefs);
    for (int i : {0, 9, 246, 255})
        EXPECT_EQ(mgr_dd.palrefs[i], 1) << i;
    for (int i : {10, 245})
        EXPECT_EQ(mgr_dd.palrefs[i], 0) << i;
    // Grey ramp, with the two low bits of each non-zero component set.
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 100)->r, 100 | 3);
}

TEST_F(MgrDD, PaletteLoads)
{
    Open(8);
    // Only reserved entries with out null: nothing changes.
    ocolmap_type* res = ocolmap_Open(3);
    res->entry[0].pixval = 3, res->entry[1].pixval = 250, res->entry[2].pixval = 9;
    for (int i = 0; i < 3; i++)
        res->entry[i].rgb = {200, 10, 20};
    size_t before = fake.setRanges.size();
    EXPECT_EQ(dig_Control(DIG_DC_SETRGB, res, nullptr), 1);
    EXPECT_EQ(fake.setRanges.size(), before);
    // With out given they are written; the window keeps the system's entries,
    // and the map holds what the palette reads back.
    int any = 1;
    dig_Control(DIG_DC_SETRGB, res, &any);
    EXPECT_EQ(fake.setRanges.size(), before + 1);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(10, 236));
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 3)->r, fake.pal[3].peRed ? fake.pal[3].peRed | 3 : 0);
    EXPECT_NE(fake.pal[3].peRed, 200);
    // One free entry: written, read back, low bits set.
    ocolmap_type* one = ocolmap_Open(1);
    one->entry[0].pixval = 40;
    one->entry[0].rgb = {0x80, 0, 0x10};
    dig_Control(DIG_DC_SETRGB, one, nullptr);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(40, 1));
    EXPECT_EQ(fake.pal[40].peRed, 0x80);
    const _orgb* got = ocolmap_GetPixvalRGB(mgr_dd.palmap, 40);
    EXPECT_EQ(got->r, 0x83);
    EXPECT_EQ(got->g, 0);
    EXPECT_EQ(got->b, 0x13);
    // A range over reserved and free entries, out null: reserved skipped.
    ocolmap_type* range = ocolmap_Open(2);
    range->entry[0].pixval = 5, range->entry[0].rgb = {1, 1, 1};
    range->entry[1].pixval = 12, range->entry[1].rgb = {60, 60, 60};
    dig_Control(DIG_DC_SETRGB, range, nullptr);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(12, 1));
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 12)->r, 63);
    ocolmap_Close(res);
    ocolmap_Close(one);
    ocolmap_Close(range);
}

TEST(MgrFontScale, Table)
{
    _opbox big = {0, 2560, 0, 1400};
    struct {
        const char* value;
        bool scales;
        double scale;
    } cases[] = {{nullptr, false, 0}, {"1.05", false, 0}, {"1.06", true, 1.06}, {"5", true, 5.0},
                 {"5.01", false, 0},  {"-1", false, 0},  {"0", true, 1400.0 / 760.0}, {"abc", true, 1400.0 / 760.0}};
    for (auto& c : cases) {
        double v = 0;
        EXPECT_EQ(mgr_FontScale(c.value, &big, &v), c.scales) << (c.value ? c.value : "unset");
        if (c.scales) {
            EXPECT_DOUBLE_EQ(v, c.scale) << c.value;
        }
    }
    _opbox small = {0, 1024, 0, 768};  // 0.8: left alone
    double v;
    EXPECT_FALSE(mgr_FontScale("0", &small, &v));
}

TEST(MgrMode, PackAndUnpack)
{
    int m = mgr_PackMode(1024, 768, 32), w, h, d;
    EXPECT_EQ(m, (1024 << 19) + (768 << 6) + 32);
    mgr_UnpackMode(m, &w, &h, &d);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(d, 32);
    mgr_UnpackMode(mgr_PackMode(8191, 8191, 63), &w, &h, &d);
    EXPECT_EQ(w + h + d, 8191 + 8191 + 63);
}
