// Boxes, cell conversions and clipping.
#include <gtest/gtest.h>
#include "draw/geom.h"
#include "draw/font/ofont.h"

// Builds a font record with just a cell size, which is all the conversions under test are given to
// work with.
static ofont_struct font(int cw, int ch)
{
    ofont_struct f = {};
    f.index = 0;
    f.desc.width = cw;
    f.desc.height = ch;
    return f;
}

// Takes references so that a braced list can stand in for the expected box.
static bool same(const _opbox& a, const _opbox& b) { return _box_equal(&a, &b) == 1; }

TEST(Geom, CellConversions)
{
    ofont_struct f = font(8, 16);
    _opbox px = {0, 16, 0, 32};
    _ocbox c;
    // Pixel boxes exclude their max edge, cell boxes include the last cell. With cells of 8 x 16,
    // pixels 0 to 16 across become columns 0 and 1, and converting back adds the missing one.
    opbox_charcoords(&px, &f, &c);
    EXPECT_EQ(c.leftcol, 0);
    EXPECT_EQ(c.rightcol, 1);
    EXPECT_EQ(c.toprow, 0);
    EXPECT_EQ(c.botrow, 1);
    _opbox back;
    ocbox_pixcoords(&c, &f, &back);
    EXPECT_TRUE(same(back, px));

    // Division rounds down, not toward zero: pixel -1 lies in row -1, and -9 / 8 gives column -2.
    // Plain integer division would put -1 into row 0.
    EXPECT_EQ(opcoord_GetYRow(-1, &f), -1);
    EXPECT_EQ(opcoord_GetYRow(15, &f), 0);
    EXPECT_EQ(opcoord_GetYRow(16, &f), 1);
    // Without a font, or with a zero cell size, the pixel value comes back unchanged and nothing
    // is divided by zero.
    EXPECT_EQ(opcoord_GetYRow(-1, nullptr), -1);
    EXPECT_EQ(opcoord_GetYRow(15, nullptr), 15);
    EXPECT_EQ(opcoord_GetXCol(-1, &f), -1);
    EXPECT_EQ(opcoord_GetXCol(-9, &f), -2);
    ofont_struct one = font(1, 1);
    EXPECT_EQ(opcoord_GetXCol(37, &one), 37);
    ofont_struct zero = font(0, 0);
    EXPECT_EQ(opcoord_GetXCol(37, &zero), 37);

    int x = 13, y = 33;
    opcoord_GridRound(&x, &y, &f);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 32);
    x = -3;
    y = -3;
    // Rounds down to the cell's start below zero as well: -3 goes to -8 across and -16 down.
    opcoord_GridRound(&x, &y, &f);
    EXPECT_EQ(x, -8);
    EXPECT_EQ(y, -16);
}

TEST(Geom, ClipBox)
{
    // The code has a bit for each edge set by the clip: 4 xmin, 2 ymin, 1 xmax, 8 ymax. 0x10 says
    // something is left; an empty result gives plain 0. Edges that only coincide count as clipped,
    // as the fourth case shows.
    struct Case {
        _opbox clip, box, want;
        unsigned code;
    } cases[] = {
        {{5, 20, 5, 20}, {0, 10, 0, 10}, {5, 10, 5, 10}, 4 | 2 | 0x10},
        {{5, 20, 5, 20}, {30, 40, 0, 10}, {20, 20, 5, 10}, 0},
        {{5, 20, 5, 20}, {6, 19, 6, 19}, {6, 19, 6, 19}, 0x10},
        {{5, 20, 5, 20}, {5, 20, 5, 20}, {5, 20, 5, 20}, 4 | 2 | 1 | 8 | 0x10},
        {{5, 20, 5, 20}, {0, 30, 10, 12}, {5, 20, 10, 12}, 4 | 1 | 0x10},
        {{5, 20, 5, 20}, {0, 5, 0, 30}, {5, 5, 5, 20}, 0},
    };
    for (const Case& c : cases) {
        _opbox b = c.box;
        EXPECT_EQ(opbox_clipbox(&c.clip, &b), c.code);
        EXPECT_TRUE(same(b, c.want)) << b.xmin << " " << b.xmax << " " << b.ymin << " " << b.ymax;
    }
    _opbox b = {-5, 50, 3, 7};
    // Same as clipping to a box from 0,0 to 40,10.
    EXPECT_EQ(opwh_clipbox(40, 10, &b), 4u | 1u | 0x10u);
    EXPECT_TRUE(same(b, {0, 40, 3, 7}));
    b = {45, 50, 3, 7};
    EXPECT_EQ(opwh_clipbox(40, 10, &b), 0u);
}

TEST(Geom, ClipPoints)
{
    _opbox b = {0, 20, 0, 10};
    int x = 25, y = 3;
    // The max edge is outside the box, so 25 is moved to 19 and not to 20.
    EXPECT_EQ(opbox_clippoint(&b, &x, &y), 1u);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 3);
    x = -1;
    y = 10;
    EXPECT_EQ(opbox_clippoint(&b, &x, &y), 4u | 8u);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 9);
    x = 5;
    y = -2;
    EXPECT_EQ(opwh_clippoint(20, 10, &x, &y), 2u);
    EXPECT_EQ(y, 0);
    _ocbox c = {2, 5, 1, 3};
    int row = 0, col = 9;
    // Cell boxes include their last column, so 9 is moved to 5 itself.
    EXPECT_EQ(ocbox_clippos(&c, &row, &col), 1u | 2u);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 5);
}

TEST(Geom, ScrollIn)
{
    _opbox b = {0, 10, 0, 10};
    // Moving by the full height leaves no overlap: the call returns 0 and the box stays as it was.
    EXPECT_EQ(opbox_ScrollVtIn(&b, 10), 0);
    EXPECT_TRUE(same(b, {0, 10, 0, 10}));
    // The box becomes the strip to redraw: at the max side for a positive distance, at the min
    // side for a negative one.
    EXPECT_EQ(opbox_ScrollVtIn(&b, 3), 1);
    EXPECT_TRUE(same(b, {0, 10, 7, 10}));
    b = {0, 10, 0, 10};
    EXPECT_EQ(opbox_ScrollHzIn(&b, -4), 1);
    EXPECT_TRUE(same(b, {0, 4, 0, 10}));
    EXPECT_EQ(opbox_ScrollHzIn(&b, 0), 0);

    _ocbox c = {0, 9, 0, 9};
    // Unlike the pixel version, a move by all ten rows still returns 1 with the whole box; 11
    // gives 0.
    EXPECT_EQ(ocbox_ScrollVtIn(&c, 10), 1);
    EXPECT_EQ(c.toprow, 0);
    EXPECT_EQ(c.botrow, 9);
    EXPECT_EQ(ocbox_ScrollVtIn(&c, 11), 0);
    EXPECT_EQ(ocbox_ScrollVtIn(&c, 2), 1);
    EXPECT_EQ(c.toprow, 8);
    c = {0, 9, 0, 9};
    EXPECT_EQ(ocbox_ScrollHzIn(&c, -3), 1);
    EXPECT_EQ(c.rightcol, 2);
}

TEST(Geom, UncoverAndMisc)
{
    _opbox a = {5, 15, 0, 10}, b = {0, 10, 0, 10};
    opbox_uncover(&a, &b);
    EXPECT_TRUE(same(b, {0, 5, 0, 10}));
    a = {0, 10, 0, 4};
    b = {0, 10, 2, 10};
    opbox_uncover(&a, &b);
    EXPECT_TRUE(same(b, {0, 10, 4, 10}));
    a = {0, 3, 0, 4};
    b = {1, 10, 2, 10};
    // Here the first box covers only a corner. The rest would not be a rectangle, so the second
    // box stays whole.
    opbox_uncover(&a, &b);
    EXPECT_TRUE(same(b, {1, 10, 2, 10}));

    _opbox e = {3, 3, 0, 5};
    EXPECT_EQ(opbox_empty(&e), 1);
    _opbox m = {1, 4, 2, 9};
    EXPECT_EQ(_box_GetWidth(&m), 3u);
    EXPECT_EQ(_box_GetHeight(&m), 7u);
    _box_trans(&m, -1, 2);
    EXPECT_TRUE(same(m, {0, 3, 4, 11}));
    // The min edges belong to the box and the max edges do not, so x = 3 is outside.
    EXPECT_TRUE(opoint_InOpbox(&m, 0, 4));
    EXPECT_FALSE(opoint_InOpbox(&m, 3, 4));
    // Boxes that touch along an edge or a corner share no pixel.
    struct Meet {
        _opbox a, b;
        bool want;
    } meets[] = {{{0, 3, 4, 11}, {2, 5, 10, 12}, true}, {{0, 3, 4, 11}, {3, 5, 4, 11}, false},
                 {{0, 3, 4, 11}, {0, 3, 11, 12}, false}, {{0, 3, 4, 11}, {3, 6, 11, 14}, false},
                 {{0, 3, 4, 11}, {-5, 20, -5, 20}, true}, {{0, 3, 4, 11}, {-5, 0, 5, 6}, false}};
    for (const Meet& c : meets) {
        // Checked in both orders, since the answer must not depend on which box comes first.
        EXPECT_EQ(opbox_meets(&c.a, &c.b), c.want);
        EXPECT_EQ(opbox_meets(&c.b, &c.a), c.want);
    }

    _rect r;
    _opbox big = {70000, -1, 5, 40};
    opbox_2_Rect(&big, &r);
    // The fields are 16 bits wide, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(r.Xmin, (int16_t)70000);
    EXPECT_EQ(r.Ymax, 40);
    // A _rect lists both minimums before both maximums, while an _opbox lists xmin, xmax, ymin,
    // ymax.
    _rect clip = {5, 5, 20, 20}, in = {0, 0, 10, 10}, out;
    EXPECT_EQ(InceptRectN(&clip, &in, &out), 4 | 2 | 0x10);
    EXPECT_EQ(out.Xmin, 5);
    EXPECT_EQ(out.Xmax, 10);
    _point p;
    _rect odd = {-3, 0, 0, 5};
    centro_Rect(&p, &odd);
    EXPECT_EQ(p.X, -1);  // toward zero
    EXPECT_EQ(p.Y, 2);
    rpoint rp;
    // The real-valued centre keeps the halves that the integer version drops.
    centro_RectR(&rp, &odd);
    EXPECT_DOUBLE_EQ(rp.x, -1.5);
    EXPECT_DOUBLE_EQ(rp.y, 2.5);
}
