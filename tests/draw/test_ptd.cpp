// Painting helpers: fills, frames, bevels and clearing around a box, recorded at the clear-box slot.
#include <gtest/gtest.h>
#include <vector>
#include "draw/colorset.h"
#include "draw/dig.h"
#include "draw/font/ofont.h"
#include "draw/ptd.h"

// Puts a recorder in the clear-box slot and compares, as text, the boxes and pixels that the ptd_
// painting helpers send to it, so the order of the calls counts as well as their content. The
// helpers pass a fill to the slot through the descriptor's box, and the fixture therefore checks
// after the test that the descriptor points to its 100 by 50 area again. Text output is recorded
// in the same way through the two plot slots, into plots instead of fills.
struct Fill {
    _opbox box;
    unsigned pix;
    bool operator==(const Fill& o) const { return _box_equal(&box, &o.box) && pix == o.pix; }
};
static std::vector<Fill> fills;

// The box is copied because the descriptor holds it only during the call. The answer 7 differs
// from the helpers' own 0 and 1, so a result passed on can be recognised.
static int record(_ptd* ptd, unsigned pix)
{
    fills.push_back({*ptd->box, pix});
    return 7;
}

class Ptd : public ::testing::Test {
protected:
    _opbox area = {0, 100, 0, 50};
    _ptd ptd = {nullptr, &area, nullptr};
    void SetUp() override
    {
        fills.clear();
        dig_table.dClearBox = record;
    }
    void TearDown() override
    {
        EXPECT_EQ(ptd.box, &area);  // always restored
        EXPECT_EQ(area.xmax, 100);
        dig_table.dClearBox = nullptr;
        dig_table.caps = 0;
        // The cell-grid test stores the address of a local font here, which must not outlive that
        // test.
        dig_screen.font = nullptr;
    }
};

static std::string str(const std::vector<Fill>& v)
{
    std::string s;
    for (const Fill& f : v)
        s += "(" + std::to_string(f.box.xmin) + "," + std::to_string(f.box.xmax) + "," + std::to_string(f.box.ymin) +
             "," + std::to_string(f.box.ymax) + ":" + std::to_string(f.pix) + ")";
    return s;
}

TEST_F(Ptd, FillClipsToTheDescriptor)
{
    // Arguments run xmin, ymin, xmax, ymax, unlike the order inside the box. -5 to 10 is cut to 0
    // to 10, and 40 to 60 becomes 40 to 50.
    EXPECT_EQ(ptd_FillBox(&ptd, -5, 40, 10, 60, 3), 7);
    EXPECT_EQ(str(fills), "(0,10,40,50:3)");
    EXPECT_EQ(ptd_FillBox(&ptd, 200, 0, 300, 10, 3), 0);  // wholly outside
    _opbox empty = {20, 20, 5, 9};
    EXPECT_EQ(ptd_FillPixBox(&ptd, &empty, 3), 1);
    EXPECT_EQ(fills.size(), 1u);
}

TEST_F(Ptd, FrameSidesDrawOnlyPositiveStrips)
{
    _opbox b = {10, 30, 10, 20};
    ptd_DrawFrameSides(&ptd, &b, 1, 2, 2, 1, 0, 0);
    EXPECT_EQ(str(fills), "(10,30,10,12:1)(10,11,12,20:1)");
    fills.clear();
    // The widths are top, left, bottom, right: 1, 2, 3, 4. The first pixel paints top and left,
    // the second bottom and right, and a strip stops where earlier ones lie, so nothing is painted
    // twice.
    ptd_DrawFrameSides(&ptd, &b, 1, 2, 1, 2, 3, 4);
    EXPECT_EQ(str(fills), "(26,30,10,20:2)(10,26,17,20:2)(10,26,10,11:1)(10,12,11,17:1)");
    fills.clear();
    ptd_DrawFrame(&ptd, &b, 9, 0);
    EXPECT_TRUE(fills.empty());
}

TEST_F(Ptd, BevelWithDefaultWidths)
{
    _colorset cs = {};
    cs.color[0].pixval = 100;  // face
    cs.color[3].pixval = 103;  // light
    cs.color[4].pixval = 104;  // dark
    _opbox b = {0, 20, 0, 10};
    // Rings of 1, 1 and 2 pixels make up the width of 4; the last one has the face pixel on its
    // four sides.
    ptd_Draw3dBox(&ptd, &b, false, &cs, 4, PTD_DEFAULT, PTD_DEFAULT, PTD_DEFAULT);
    EXPECT_EQ(str(fills),
              "(19,20,0,10:104)(0,19,9,10:104)(0,19,0,1:103)(0,1,1,9:103)"
              "(18,19,1,9:104)(1,18,8,9:104)(1,18,1,2:100)(1,2,2,8:100)"
              "(16,18,2,8:100)(2,16,6,8:100)(2,16,2,4:100)(2,4,4,6:100)");
    fills.clear();
    // True exchanges the two pixels within both rings, and a width of 2 leaves no room for the
    // face ring.
    ptd_Draw3dBox(&ptd, &b, true, &cs, 2, 2, 2, 2);
    EXPECT_EQ(str(fills),
              "(19,20,0,10:103)(0,19,9,10:103)(0,19,0,1:104)(0,1,1,9:104)"
              "(18,19,1,9:100)(1,18,8,9:100)(1,18,1,2:104)(1,2,2,8:104)");
}

TEST_F(Ptd, SplitFrame)
{
    _opbox b = {0, 10, 0, 10};
    // The split at 4 counts from the box edge, not from inside the frame, so the left part is 3
    // wide. With false, below, the split runs along y and the second pixel, 7, comes first.
    ptd_DrawSplitFrame(&ptd, &b, 5, 1, 6, 7, 4, true);
    EXPECT_EQ(str(fills), "(9,10,0,10:5)(0,9,9,10:5)(0,9,0,1:5)(0,1,1,9:5)(1,4,1,9:6)(4,9,1,9:7)");
    fills.clear();
    ptd_DrawSplitFrame(&ptd, &b, 5, 0, 6, 7, 3, false);
    EXPECT_EQ(str(fills), "(0,10,0,3:7)(0,10,3,10:6)");
}

TEST_F(Ptd, ClearOutsideBoxInPixels)
{
    dig_table.caps = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    ptd_ClearOutsideBox(&ptd, 10, 5, 30, 20, 9);
    EXPECT_EQ(str(fills), "(0,100,0,5:9)(0,100,25,50:9)(0,10,5,25:9)(40,100,5,25:9)");
}

TEST_F(Ptd, ClearOutsideBoxOnTheCellGrid)
{
    ofont_struct f = {};
    f.desc.width = 8;
    f.desc.height = 16;
    dig_screen.font = &f;
    dig_table.caps = DIG_CAP_PIXELY;  // widths snap to cells, heights stay in pixels
    // The kept box is rounded inwards to whole cells, so clearing may reach into it but leaves no
    // uncleared gap around it.
    ptd_ClearOutsideBox(&ptd, 10, 5, 30, 20, 9);
    // x: 10 rounds up to 16, 40 rounds down to 40
    EXPECT_EQ(str(fills), "(0,100,0,5:9)(0,100,25,50:9)(0,16,5,25:9)(40,100,5,25:9)");
    fills.clear();
    dig_table.caps = 0;
    ptd_ClearOutsideBox(&ptd, 10, 5, 30, 20, 9);
    // y: 5 rounds up to 16, 25 down to 16: no rows inside, so no side strips
    EXPECT_EQ(str(fills), "(0,100,0,16:9)(0,100,16,50:9)");
}

struct Plot {
    int x, y;
    std::string text;
    char fill;
    int attr, count, width;
    bool wide;
};
static std::vector<Plot> plots;

static int plot8(_ptd*, int x, int y, const char* text, char fill, unsigned char attr, int count, int width)
{
    plots.push_back({x, y, text ? std::string(text, (size_t)count) : "", fill, attr, count, width, false});
    return 1;
}

static int plotw(_ptd*, int x, int y, const wchar_t* text, wchar_t, unsigned char attr, int count, int width)
{
    std::string t;
    for (int i = 0; i < count; i++)
        t += (char)text[i];
    plots.push_back({x, y, t, 0, attr, count, width, true});
    return 1;
}

static ofont_struct cells;
static ofont_struct* win_font(const Win*) { return &cells; }

TEST_F(Ptd, PlotTextPadded)
{
    cells.desc.width = 8;
    cells.desc.height = 16;
    ptd_WinFontFunc = win_font;
    dig_table.dPlotAttr = plot8;
    plots.clear();
    // Row 2, column 3 in cells of 8 by 16: x is 3 * 8 = 24 and y is (2 + 1) * 16 = 48. Padding
    // starts at column 6, x 48, with 8 - 3 = 5 blanks.
    ptd_PlotTextPadded(&ptd, 2, 3, "abc", 0x1F, 8);
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].x, 24);
    EXPECT_EQ(plots[0].y, 48);  // bottom of row 2
    EXPECT_EQ(plots[0].text, "abc");
    EXPECT_EQ(plots[0].attr, 0x1F);
    EXPECT_EQ(plots[0].width, (int)0x80000000u);
    EXPECT_EQ(plots[1].x, 48);
    EXPECT_EQ(plots[1].count, 5);
    EXPECT_EQ(plots[1].text, "");  // null text: the fill repeated
    EXPECT_EQ(plots[1].fill, ' ');
    plots.clear();
    // Cut to 8 characters; with nothing left to pad there is no second call.
    ptd_PlotTextPadded(&ptd, 0, 0, "0123456789", 7, 8);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].text, "01234567");
    // The wide form pads through the 8-bit slot; without a wide slot only the blanks.
    plots.clear();
    dig_table.dPlotAttrW = plotw;
    ptd_PlotTextPaddedW(&ptd, 1, 1, L"xy", 7, 4);
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_TRUE(plots[0].wide);
    EXPECT_EQ(plots[0].text, "xy");
    EXPECT_FALSE(plots[1].wide);
    EXPECT_EQ(plots[1].count, 2);
    EXPECT_EQ(plots[1].x, 24);
    plots.clear();
    dig_table.dPlotAttrW = nullptr;
    ptd_PlotTextPaddedW(&ptd, 1, 1, L"xy", 7, 4);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_FALSE(plots[0].wide);
    EXPECT_EQ(plots[0].count, 2);
    // TearDown does not reset the plot slot or the font function, so the test has to.
    dig_table.dPlotAttr = nullptr;
    ptd_WinFontFunc = nullptr;
}
