// The display manager's slots against a model, on the DirectDraw stand-in's 32-bit surface: fill runs,
// justification and erasing, whole-character clipping, the highlighted run, transparency, scrolls, plane masks.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "draw/ptd.h"
#include "tests/display/mgrdd_fixture.h"

namespace {

const int WIDE = (int)0x80000000u;

struct MgrSlots : MgrDD {
    _opbox all;
    _ptd ptd;
    void SetUp() override
    {
        Open(32);
        all = {0, mgr_dd.screen.mode.width, 0, mgr_dd.screen.mode.height};
        ptd = {nullptr, &all, nullptr};
        dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
        Clear(all, 0x0F0F0F);
    }
    void TearDown() override
    {
        dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
        MgrDD::TearDown();
    }
    void Clear(_opbox b, unsigned pv)
    {
        _ptd p = {nullptr, &b, nullptr};
        dig_table.dClearBox(&p, pv);
    }
    uint32_t At(int x, int y) { return reinterpret_cast<uint32_t*>(mgr_dd.bitmap->rows[y])[x] & 0xFFFFFF; }
    std::vector<uint32_t> Area(int x0, int y0, int x1, int y1)
    {
        std::vector<uint32_t> v;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                v.push_back(At(x, y));
        return v;
    }
    int cw() { return mgr_dd.head.font.desc.width; }
    int ch() { return mgr_dd.head.font.desc.height; }
};

}  // namespace

TEST_F(MgrSlots, FillRunsAreCutToTheBuffer)
{
    mgr_dd.wfill[0] = L'#';
    // An explicit width: no whole-character clipping before the buffer is filled.
    dig_table.dPlot(&ptd, 0, 40, nullptr, 'X', 0, 0xFFFFFF, 5000, 5000 * cw(), -1, 0, 0, 0, 0, 0);
    EXPECT_EQ(std::count(mgr_dd.fill, mgr_dd.fill + 4096, 'X'), 4096);
    EXPECT_EQ(mgr_dd.fill[4096], 0);
    EXPECT_EQ(mgr_dd.wfill[0], L'#');  // the next field is untouched
    void* next = mgr_dd.link.next;
    dig_table.dPlotW(&ptd, 0, 40, nullptr, L'Y', 0, 0xFFFFFF, 5000, 5000 * cw(), -1, 0, 0, 0, 0, 0);
    EXPECT_EQ(std::count(mgr_dd.wfill, mgr_dd.wfill + 2048, L'Y'), 2048);
    EXPECT_EQ(mgr_dd.wfill[2048], 0);
    EXPECT_EQ(mgr_dd.link.next, next);
    EXPECT_NE(At(1, 40 - 3), 0x0F0F0Fu);  // something was drawn
}

TEST_F(MgrSlots, JustifiedTextErasesTheBox)
{
    const int x = 100, y = 60, w = 200;
    const char* t = "ab";
    int tw = 2 * cw();  // fixed-pitch default font
    ASSERT_FALSE(mgr_dd.head.font.desc.style & OFONT_PROPORTIONAL);
    struct {
        int justify, textx;
    } cases[] = {{0, x}, {1, x + (w - tw + 1) / 2}, {2, x + w - tw}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.justify);
        Clear(all, 0x0F0F0F);
        dig_table.dPlot(&ptd, x, y, t, 0, 0x112233, 0xFFFFFF, 2, w, -1, 0, 0, 0, c.justify, 0);
        for (int yy = y - ch(); yy < y; yy++) {
            EXPECT_EQ(At(x - 1, yy), 0x0F0F0Fu);
            EXPECT_EQ(At(x + w, yy), 0x0F0F0Fu);
            for (int xx = x; xx < c.textx; xx++)
                ASSERT_EQ(At(xx, yy), 0x112233u) << xx << "," << yy;
            for (int xx = c.textx + tw; xx < x + w; xx++)
                ASSERT_EQ(At(xx, yy), 0x112233u) << xx << "," << yy;
        }
        int white = 0;
        for (int yy = y - ch(); yy < y; yy++)
            for (int xx = c.textx; xx < c.textx + tw; xx++)
                white += At(xx, yy) == 0xFFFFFF;
        EXPECT_GT(white, 0);
        EXPECT_EQ(At(x + 50, y), 0x0F0F0Fu);  // below the cell
    }
}

TEST_F(MgrSlots, EqualColoursOnlyErase)
{
    dig_table.dPlot(&ptd, 40, 80, "Hello", 0, 0x445566, 0x445566, 5, WIDE, -1, 0, 0, 0, 0, 0);
    for (uint32_t v : Area(40, 80 - ch(), 40 + 5 * cw(), 80))
        ASSERT_EQ(v, 0x445566u);
    EXPECT_EQ(At(39, 79), 0x0F0F0Fu);
}

// Dropping the characters wholly left of the box shifts the highlighted run
// with them: the same pixels as the run drawn from the first visible character.
TEST_F(MgrSlots, WholeCharacterClippingShiftsTheRun)
{
    const char* t = "ABCDEFGHIJ";
    _opbox box = {203, 400, 0, 200};
    _ptd clipped = {nullptr, &box, nullptr};
    int x = 200 - 3 * cw();  // three cells wholly left, one cut by the edge
    dig_table.dPlot(&clipped, x, 100, t, 0, 0x000080, 0xFFFFFF, 10, WIDE, 5, 0xFF0000, 0x00FF00, 2, 0, 0);
    auto a = Area(203, 100 - ch(), 200 + 7 * cw(), 100);
    dig_table.dPlot(&ptd, 200, 150, t + 3, 0, 0x000080, 0xFFFFFF, 7, WIDE, 2, 0xFF0000, 0x00FF00, 2, 0, 0);
    auto b = Area(203, 150 - ch(), 200 + 7 * cw(), 150);
    EXPECT_EQ(a, b);
    EXPECT_EQ(At(202, 99), 0x0F0F0Fu);  // nothing left of the box
    bool red = false;
    for (uint32_t v : a)
        red |= v == 0xFF0000;
    EXPECT_TRUE(red);
}

TEST_F(MgrSlots, HighlightedRunIsCutToTheText)
{
    dig_table.dPlot(&ptd, 20, 50, "abc", 0, 0x000080, 0xFFFFFF, 3, WIDE, 1, 0xFF0000, 0xFFFF00, 1000, 0, 0);
    auto a = Area(20, 50 - ch(), 20 + 3 * cw(), 50);
    dig_table.dPlot(&ptd, 20, 90, "abc", 0, 0x000080, 0xFFFFFF, 3, WIDE, 1, 0xFF0000, 0xFFFF00, 2, 0, 0);
    EXPECT_EQ(a, Area(20, 90 - ch(), 20 + 3 * cw(), 90));
    EXPECT_EQ(At(20 + 3 * cw(), 49), 0x0F0F0Fu);
}

TEST_F(MgrSlots, TransparentTextKeepsTheBackground)
{
    dig_table.dPlot(&ptd, 20, 50, "WWW", 0, 0x000080, 0xFFFFFF, 3, WIDE, -1, 0, 0, 0, 0, 1);
    int white = 0, other = 0;
    for (uint32_t v : Area(20, 50 - ch(), 20 + 3 * cw(), 50)) {
        white += v == 0xFFFFFF;
        other += v != 0xFFFFFF && v != 0x0F0F0F;
    }
    EXPECT_GT(white, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(mgr_dd.screenport->rasterOp, KIT_OP_REPLACE);
}

TEST_F(MgrSlots, ScrollsMoveExactlyAndLeaveTheOpenedStrip)
{
    _opbox box = {50, 90, 30, 70};
    for (int y = 30; y < 70; y++)
        Clear({50, 90, y, y + 1}, 0x010000u * y + 7);
    auto before = Area(50, 30, 90, 70);
    _ptd p = {nullptr, &box, nullptr};
    dig_table.dScrollVt(&p, 5);  // contents up
    // The copy is a Blt: the surface is unlocked around it.
    for (int y = 30; y < 70; y++) {
        uint32_t want = before[(y < 65 ? y + 5 - 30 : y - 30) * 40];
        ASSERT_EQ(At(60, y), want) << y;
    }
    dig_table.dScrollVt(&p, -5);  // down again: rows 35.. from 30..
    for (int y = 35; y < 70; y++)
        ASSERT_EQ(At(60, y), before[(y - 30) * 40]) << y;
    for (int x = 50; x < 90; x++)
        Clear({x, x + 1, 30, 70}, 0x000100u * x);
    dig_table.dScrollHz(&p, 4);  // contents left
    for (int x = 50; x < 90; x++)
        ASSERT_EQ(At(x, 40), 0x000100u * (x < 86 ? x + 4 : x)) << x;
    dig_table.dScrollVt(&p, 0);
    EXPECT_EQ(At(88, 40), 0x000100u * 88);
}

TEST_F(MgrSlots, PlaneMaskPasses)
{
    pmap_struct* pm = pmap_OpenBitsPlanes(8, 8, 32, 1);
    ASSERT_NE(pm, nullptr);
    KitPort* was = kit_GetPort();
    kit_SetPort(pm->port);
    uint32_t row[8];
    for (int x = 0; x < 8; x++)
        row[x] = 0xA5C3F0 + x;
    for (int y = 0; y < 8; y++)
        kit_WriteRow(0, y, 8, row);
    kit_SetPort(was);
    uint32_t mask = 0x00FF00FF;
    _ptd p = {nullptr, &all, &mask};
    _opbox src = {0, 8, 0, 8};
    Clear({100, 108, 100, 108}, 0xFFFFFF);
    dig_table.dPmapRop(&p, pm, &src, 100, 100);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(At(100 + x, 103), (0xA5C3F0u + x) & mask);
    EXPECT_EQ(mgr_dd.screenport->planeMask, 0xFFFFFFFFu);
    EXPECT_EQ(mgr_dd.screenport->rasterOp, KIT_OP_REPLACE);
    // Without a mask: the source as it is; masked copy ANDs then ORs.
    _ptd q = {nullptr, &all, nullptr};
    dig_table.dPmapRop(&q, pm, &src, 120, 100);
    EXPECT_EQ(At(121, 101), 0xA5C3F1u);
    Clear({140, 148, 100, 108}, 0x0F0F0F);
    dig_table.dPmapMasked(&q, pm, &src, pm, &src, 140, 100);
    EXPECT_EQ(At(142, 102), ((0x0F0F0Fu & 0xA5C3F2u) | 0xA5C3F2u));
    pmap_Close(pm);
}

TEST_F(MgrSlots, CopyBoxControl)
{
    Clear({10, 20, 10, 20}, 0x123456);
    _opbox b = {10, 20, 10, 20};
    _opoint off = {100, 50}, none = {0, 0};
    EXPECT_EQ(dig_Control(DIG_DC_COPYBOX, &b, &none), 1);
    EXPECT_EQ(dig_Control(DIG_DC_COPYBOX, &b, &off), 1);
    EXPECT_EQ(At(115, 65), 0x123456u);
    EXPECT_EQ(At(121, 65), 0x0F0F0Fu);
    int dirty = dd_state.dirtycount;
    _opbox out = {-50, -40, 0, 10};  // outside the display: nothing
    EXPECT_EQ(dig_Control(DIG_DC_COPYBOX, &out, &off), 1);
    EXPECT_EQ(dd_state.dirtycount, dirty);
}

namespace {
ofont_struct* win_font;
ofont_struct* font_of(const Win*) { return win_font; }
}  // namespace

// Text in a Unicode font (Tahoma through the Unicode font manager): drawn through a glyph context at 32
// bits after the box is erased; the run is highlighted in its own colours.
TEST_F(MgrSlots, UnicodeText)
{
    _fontdesc d = {0, 14, 780, 0, OFONT_UNICODE};
    ofont_struct f;
    ASSERT_EQ(dig_Control(DIG_DC_OPENFONT, &d, &f), 1);
    ASSERT_LT(f.index, -1);
    win_font = &f;
    ptd_WinFontFunc = font_of;
    _ptd p = {reinterpret_cast<Win*>(1), &all, nullptr};
    const wchar_t* t = L"VARN \x0416\x03a9";
    dig_table.dPlotW(&p, 20, 60, t, 0, 0x000080, 0xFFFFFF, 7, 200, 5, 0x000080, 0xFF0000, 2, 0, 0);
    int white = 0, red = 0, back = 0;
    for (uint32_t v : Area(20, 60 - f.desc.height, 220, 60)) {
        white += v == 0xFFFFFF;
        red += (v & 0xFF0000) && !(v & 0x00FFFF);
        back += v == 0x000080;
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);   // the highlighted run
    EXPECT_GT(back, 0);  // the erased box
    EXPECT_EQ(At(19, 55), 0x0F0F0Fu);
    EXPECT_EQ(At(220, 55), 0x0F0F0Fu);
    ptd_WinFontFunc = nullptr;
    dig_Control(DIG_DC_CLOSEFONT, &f, nullptr);
}
