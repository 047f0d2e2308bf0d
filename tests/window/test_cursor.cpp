// Text cursor: bar lines and boxes of every type, the drawing layer's window hooks, cursor moves.
#include <gtest/gtest.h>
#include <vector>
#include "draw/drawmgr/mgrclip.h"
#include "draw/ptd.h"
#include "patwin.h"
#include "window/wm/focus.h"

namespace {
using namespace winfix;

TEST(CursorLines, EveryTypeAndHeight)
{
    // Lines run from top up to but not including end, counted from the top of a cell h high. Type
    // 2 starts at h / 2, so height 7 gives 3..7. Type 0 puts top after end, and type 5 at height 1
    // gives 1..1: neither covers a line. Type 9 gives the same lines as 5.
    struct Case {
        int type, h, top, end;
    } cases[] = {
        {0, 16, 32, 1},  {1, 16, 0, 16},  {2, 16, 8, 16},  {3, 16, 14, 16}, {4, 16, 8, 11},
        {5, 16, 12, 15}, {9, 16, 12, 15}, {1, 7, 0, 7},    {2, 7, 3, 7},    {3, 30, 27, 30},
        {4, 30, 15, 19}, {5, 30, 24, 28}, {5, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int top, end;
        cursor_GetLines((unsigned char)c.type, c.h, &top, &end);
        EXPECT_EQ(top, c.top) << "type " << c.type << " h " << c.h;
        EXPECT_EQ(end, c.end) << "type " << c.type << " h " << c.h;
    }
}

class Cursor : public ::testing::Test {
protected:
    // Only the cell size is filled in; the cursor sums in these tests use cells of 8 by 16.
    ofont_struct font = {};
    void SetUp() override
    {
        ASSERT_TRUE(start(200, 150));
        font.desc.width = 8;
        font.desc.height = 16;
    }
    void TearDown() override { stop(); }
};

TEST_F(Cursor, BoxOfEveryTypeThroughTheHooks)
{
    _opbox none;
    mgr_GetCursorBox(nullptr, 5, &none);
    EXPECT_TRUE(opbox_empty(&none));
    // A bordered window at a non-zero origin: the box is in inner coordinates.
    PatWin* w = open_pat(1, {40, 120, 30, 90}, &font);
    bord_SetPixSides(w, -3, -5, 3, 3);
    w->SetPixCursorPos(16, 32);
    struct Case {
        int type;
        _opbox box;
    } cases[] = {
        {1, {16, 18, 16, 32}}, {2, {16, 18, 24, 32}}, {3, {16, 18, 30, 32}},
        {4, {16, 18, 24, 27}}, {5, {16, 23, 28, 31}}, {0, {16, 18, 48, 17}},
    };
    for (const Case& c : cases) {
        _opbox b;
        mgr_GetCursorBox(w, c.type, &b);
        EXPECT_TRUE(_box_equal(&b, &c.box)) << "type " << c.type << ": " << b.xmin << " " << b.xmax << " " << b.ymin << " " << b.ymax;
    }
    int ox, oy;
    // The origin is the inner corner; the border's sides do not shift it.
    mgr_WinOriginFunc(w, &ox, &oy);
    EXPECT_EQ(ox, 40);
    EXPECT_EQ(oy, 30);
    EXPECT_EQ(ptd_WinFontFunc(w), &font);
    // Drawn on the screen at the origin plus the box.
    w->PutUnder(curr_dmgrstruc.winhead);
    win_SetCurrent(w, nullptr);
    EXPECT_EQ(disp.px(40 + 16, 30 + 29), w->GetCursorColor());
    EXPECT_EQ(disp.px(40 + 16, 30 + 27), PatWin::pattern(1, 16, 27));
    // Hiding puts the saved pixels back.
    w->HideCursor();
    EXPECT_EQ(disp.px(40 + 16, 30 + 29), PatWin::pattern(1, 16, 29));
    w->ShowCursor();
    EXPECT_EQ(disp.px(40 + 16, 30 + 29), w->GetCursorColor());
    // A move draws at the new place and restores the old.
    w->SetCursorPos(0, 2);
    EXPECT_EQ(disp.px(40 + 16, 30 + 29), PatWin::pattern(1, 16, 29));
    EXPECT_EQ(disp.px(40 + 16, 30 + 13), w->GetCursorColor());
    int row, col;
    w->GetCursorPos(&row, &col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 2);
    disp.dirty.clear();
    w->SetPixCursorPos(w->GetCursorX(), w->GetCursorY());
    EXPECT_TRUE(disp.dirty.empty());  // to where it is: nothing drawn
    w->SetCursorType(1);
    EXPECT_EQ(disp.px(40 + 16, 30 + 1), w->GetCursorColor());
    win_SetCurrent(nullptr, nullptr);
    EXPECT_EQ(disp.px(40 + 16, 30 + 1), PatWin::pattern(1, 16, 1));
    delete w;
}

TEST_F(Cursor, HiddenAroundDrawingAndFixedAfterAMove)
{
    PatWin* w = open_pat(1, {40, 120, 30, 90}, &font);
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetPixCursorPos(16, 32);
    win_SetCurrent(w, nullptr);
    _opbox c;
    mgr_GetCursorBox(w, 5, &c);
    ASSERT_EQ(disp.px(40 + c.xmin, 30 + c.ymin), w->GetCursorColor());
    // The answer says whether the cursor was showing, and has to be handed to _cc_show so that a
    // cursor hidden before stays hidden.
    bool was = w->_cc_hide();
    EXPECT_TRUE(was);
    EXPECT_EQ(disp.px(40 + c.xmin, 30 + c.ymin), PatWin::pattern(1, c.xmin, c.ymin));
    w->_cc_show(was);
    EXPECT_EQ(disp.px(40 + c.xmin, 30 + c.ymin), w->GetCursorColor());
    // Contents (with the drawn cursor) moved 8 pixels left by hand: fix the cursor up.
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 72; x++)
            disp.px(40 + x, 30 + y) = disp.px(48 + x, 30 + y);
    // The window's own offset must follow the pixels moved by hand, or a later paint would draw
    // the old contents.
    w->offx += 8;
    // The move dragged the cursor's picture from x 16 to x 8. That copy has to be replaced by the
    // contents, pattern column 18 at x 10, and the cursor drawn again at its true place.
    w->_cc_fixafter(8, 32);
    EXPECT_EQ(disp.px(40 + 8 + 2, 30 + c.ymin), PatWin::pattern(1, 8 + 2 + 8, c.ymin));
    EXPECT_EQ(disp.px(40 + c.xmin, 30 + c.ymin), w->GetCursorColor());
    EXPECT_EQ(win_HideCursor(nullptr), 0);
    win_SetCurrent(nullptr, nullptr);
    delete w;
}

TEST_F(Cursor, ScrollingACellBoxKeepsTheCursorWhereItIs)
{
    PatWin* w = open_pat(1, {0, 80, 0, 64}, &font);  // 10 by 4 cells
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetPixCursorPos(0, 64);
    win_SetCurrent(w, nullptr);
    // Rows 1..2, columns 2..5 scroll up one row; the rest stays.
    _ocbox cells = {2, 5, 1, 2};
    std::vector<uint32_t> before = snapshot();
    win_PaintScrollBox(w, &cells, 1, 0);
    EXPECT_EQ(w->GetCursorY(), 64);
    for (int y = 16; y < 32; y++)
        for (int x = 16; x < 48; x++)
            ASSERT_EQ(disp.px(x, y), before[(y + 16) * 200 + x]) << x << "," << y;
    EXPECT_EQ(disp.px(8, 20), before[20 * 200 + 8]);
    // Outside the window: nothing.
    _ocbox away = {40, 45, 40, 45};
    disp.dirty.clear();
    win_PaintScrollBox(w, &away, 1, 0);
    EXPECT_TRUE(disp.dirty.empty());
    win_SetCurrent(nullptr, nullptr);
    delete w;
}

TEST_F(Cursor, NoFontMeansOneByOneCells)
{
    PatWin* w = open_pat(1, {0, 50, 0, 50}, nullptr);
    EXPECT_EQ(w->GetFontWidth(), 1);
    EXPECT_EQ(w->GetFontHeight(), 1);
    EXPECT_EQ(w->GetWidth(), 50);
    EXPECT_EQ(w->GetHeight(), 50);
    EXPECT_EQ(w->BordGetWidth(), 50);
    _opbox b;
    w->SetPixCursorPos(3, 4);
    w->GetCursorPixBox(&b);
    // With cells one pixel high the cursor covers y - 1 to y, here 3..4, which is also why y 4
    // reads back as row 3. The cast gives the temporary box an address to compare with.
    EXPECT_TRUE(_box_equal(&b, &(const _opbox&)_opbox{3, 4, 3, 4}));
    int row, col;
    w->GetCursorPos(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 3);
    delete w;
}

TEST_F(Cursor, ScrollMovesContentsAndCursor)
{
    PatWin* w = open_pat(1, {10, 90, 10, 90}, &font);
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetPixCursorPos(8, 48);
    win_SetCurrent(w, nullptr);
    // The offset changes before the scroll, since strips painted during it must already show the
    // new contents.
    w->offy += 16;
    win_PaintScrollPix(w, 0, 16);
    EXPECT_EQ(w->GetCursorY(), 32);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 80; x += 5) {
            _opbox cb;
            w->GetCursorPixBox(&cb);
            // Cursor pixels differ from the pattern by design, so the contents check steps round
            // them.
            if (x >= cb.xmin && x < cb.xmax && y >= cb.ymin && y < cb.ymax)
                continue;
            ASSERT_EQ(disp.px(10 + x, 10 + y), PatWin::pattern(1, x, y + 16)) << x << "," << y;
        }
    _opbox cur;
    mgr_GetCursorBox(w, 5, &cur);
    EXPECT_EQ(disp.px(10 + cur.xmin, 10 + cur.ymin), w->GetCursorColor());
    win_SetCurrent(nullptr, nullptr);
    delete w;
}
}  // namespace
