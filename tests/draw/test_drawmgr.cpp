// DrawMgr's own operations as call sequences through a recording manager.
#include <gtest/gtest.h>
#include "draw/font/ofont.h"
#include "draw/font/ofontmeas.h"
#include "tests/draw/recdraw.h"

// Checks DrawMgr by the calls it issues rather than by pixels. RecDrawMgr writes fills, blits,
// clips and text as lines into dm.log, while zooms and alpha fills that go through
// dig_table.pmapControl end up in the global rec_pmc_log, so a test compares one log or the other
// with the expected lines, order included. The DrawMgrSeq fixture installs that control and
// empties its log; dm.log is cleared by hand between steps. Boxes read left, right, top, bottom,
// but fill lines read left, top, right, bottom.
typedef std::vector<std::string> Lines;

struct DrawMgrSeq : ::testing::Test {
    RecDrawMgr dm;
    pmap_struct pm = {};
    void SetUp() override
    {
        pm.width = 100;
        pm.height = 50;
        dig_table.pmapControl = rec_PmapCtl;
        // The log is global and outlives a test, so lines of an earlier one would otherwise be
        // compared here.
        rec_pmc_log().clear();
    }
    void TearDown() override { dig_table.pmapControl = nullptr; }
};

TEST_F(DrawMgrSeq, ClearBoxByBackgroundMode)
{
    struct Case {
        int mode;
        const char* second;
    } cases[] = {
        {0, "blit {15,35,27,47} at 10 20 r0"},
        {9, "blit {15,35,27,47} at 10 20 r0"},
        {2, "zoomed {5,60,7,40} {10,30,20,40} clip null r-1 0.5 0.25"},
        {3, "zoomed {0,100,0,50} {5,60,7,40} clip {10,30,20,40} r-1 fit fit"},
        {4, "zoomed {0,100,0,50} {5,60,7,40} clip {10,30,20,40} r-1 1 fit"},
        {5, "zoomed {0,100,0,50} {5,60,7,40} clip {10,30,20,40} r-1 0 fit"},
        {6, "zoomed {0,100,0,50} {5,60,7,40} clip {10,30,20,40} r-1 fit 1"},
        {7, "zoomed {0,100,0,50} {5,60,7,40} clip {10,30,20,40} r-1 fit 0"},
    };
    for (const Case& c : cases) {
        dm.log.clear();
        // Modes 0 and 9 add the corner of this box to the cleared area: 5 + 10 and 7 + 20 give the
        // source {15,35,27,47}. Mode 2 zooms from the box itself into the cleared area, and modes
        // 3 to 7 pass the whole picture and this box, with the cleared area as the clip.
        _opbox b = {5, 60, 7, 40};
        dm.SetBkgPmap(&pm, &b, (DrawMgr::bkg_stretch)c.mode);
        dm.SetBkgPmapZoom(2.0, 4.0);
        dm.ClearBox(10, 20, 30, 40, 0x123);
        ASSERT_EQ(dm.log.size(), 2u) << c.mode;
        EXPECT_EQ(dm.log[0], "fill 10 20 30 40 c123 r0") << c.mode;
        EXPECT_EQ(dm.log[1], c.second) << c.mode;
    }
    // Mode 1: the fitted picture under a clip of the cleared box, the clip put back.
    dm.log.clear();
    _opbox b = {0, 100, 0, 50};
    dm.SetBkgPmap(&pm, &b, 1);
    dm.ClearBox(10, 20, 30, 40, 0x5);
    ASSERT_GE(dm.log.size(), 4u);
    EXPECT_EQ(dm.log[1], "clip {10,30,20,40}");
    EXPECT_EQ(dm.log[2], "blit {0,100,0,50} at 0 0 r0");
    EXPECT_EQ(dm.log.back(), "clip {0,1000,0,1000}");
    // Without a picture only the fill.
    dm.log.clear();
    dm.SetBkgPmap(nullptr, &b, 3);
    dm.ClearBox(1, 2, 3, 4, 7);
    EXPECT_EQ(dm.log, Lines({"fill 1 2 3 4 c7 r0"}));
}

TEST_F(DrawMgrSeq, BackgroundSettings)
{
    _opbox b = {1, 2, 3, 4};
    dm.SetBkgPmap(&pm, &b, 3);
    // A null picture resets the mode and the box, whatever is passed with it.
    dm.SetBkgPmap(nullptr, &b, 3);
    EXPECT_EQ(dm.bkg_mode, 0);
    EXPECT_EQ(rec_box(&dm.bkg_box), "{0,0,0,0}");
    dm.SetBkgPmap(&pm, nullptr, 2);
    EXPECT_EQ(rec_box(&dm.bkg_box), "{0,100,0,50}");
    // A factor of 0 has no reciprocal, so the step falls back to 1; the factor 2 becomes a step of
    // 0.5.
    dm.SetBkgPmapZoom(0.0, 2.0);
    EXPECT_EQ(dm.bkg_xstep, 1.0);
    EXPECT_EQ(dm.bkg_ystep, 0.5);
}

TEST(DrawMgrCalc, PixmapBoxFramed)
{
    // Horizontal values 0, 1 and 2 place the picture left, centred and right, and 3 fills the
    // width. Vertical values 0, 2 and 3 place it at the bottom, centre and top, 7 puts it 3 below
    // the top, and 4 fills the height. Centred in a frame 300 wide, a width of 100 starts at 10 +
    // (300 - 100) / 2 = 110.
    struct Case {
        int h, v;
        _opbox src, frame;
        const char *outSrc, *outDst;
    } cases[] = {
        {1, 2, {0, 100, 0, 50}, {10, 310, 20, 220}, "{0,100,0,50}", "{110,210,95,145}"},
        {0, 0, {0, 100, 0, 50}, {10, 310, 20, 220}, "{0,100,0,50}", "{10,110,170,220}"},
        {0, 7, {0, 100, 0, 50}, {10, 310, 20, 220}, "{0,100,0,50}", "{10,110,23,73}"},
        {2, 3, {0, 100, 0, 50}, {10, 310, 20, 220}, "{0,100,0,50}", "{210,310,20,70}"},
        {3, 4, {0, 100, 0, 50}, {10, 310, 20, 220}, "{0,100,0,50}", "{10,310,20,220}"},
        // Larger than the frame: the top-left part, whatever the justification.
        {2, 0, {0, 100, 0, 50}, {10, 50, 20, 40}, "{0,40,0,20}", "{10,50,20,40}"},
        {1, 2, {0, 100, 0, 50}, {10, 50, 20, 40}, "{0,40,0,20}", "{10,50,20,40}"},
    };
    for (const Case& c : cases) {
        _opbox s, d;
        DrawMgr::CalcPixmapBoxFramed(&c.src, &c.frame, (int8_t)c.h, (int8_t)c.v, &s, &d);
        EXPECT_EQ(rec_box(&s), c.outSrc) << c.h << " " << c.v;
        EXPECT_EQ(rec_box(&d), c.outDst) << c.h << " " << c.v;
    }
}

TEST_F(DrawMgrSeq, FittedPieces)
{
    _opbox src = {0, 100, 0, 40};
    // The frame is 300 wide and the picture 100. The left three quarters go to 10 to 85 and the
    // right three quarters to 235 to 310; the middle half, columns 25 to 75, repeats every 50 in
    // between.
    _opbox wide = {10, 310, 20, 60};
    dm.DrawPixmapBoxFitted(&pm, &src, &wide);
    EXPECT_EQ(dm.log, Lines({"blit {0,75,0,40} at 10 20 r0", "blit {25,100,0,40} at 235 20 r0",
                             "blit {25,75,0,40} at 85 20 r0", "blit {25,75,0,40} at 135 20 r0",
                             "blit {25,75,0,40} at 185 20 r0"}));
    dm.log.clear();
    // Narrower than the picture: half of the 50 columns come from its left end and half from its
    // right.
    _opbox narrow = {10, 60, 20, 60};
    dm.DrawPixmapBoxFitted(&pm, &src, &narrow);
    EXPECT_EQ(dm.log, Lines({"blit {0,25,0,40} at 10 20 r0", "blit {75,100,0,40} at 35 20 r0"}));
    // Rows: 8 rows into 20: 6 at the top, 6 ending at the bottom, the rest from row 2 in pieces of 4.
    dm.log.clear();
    _opbox col = {0, 5, 0, 8};
    dm._DrawPixmapBoxVFitted(&pm, &col, 3, 0, 20);
    EXPECT_EQ(dm.log, Lines({"blit {0,5,0,6} at 3 0 r0", "blit {0,5,2,8} at 3 14 r0", "blit {0,5,2,6} at 3 6 r0",
                             "blit {0,5,2,6} at 3 10 r0"}));
}

TEST_F(DrawMgrSeq, VzoomPieces)
{
    // The height grows fourfold, so the picture would be 400 wide for a frame of 100. Each half of
    // 50 needs 50 / 4 = 12.5 source columns, taken as 0 to 12 and 87 to 100.
    _opbox src = {0, 100, 0, 50}, dst = {10, 110, 20, 220};
    dm.DrawPixmapBoxFittedVzoom(&pm, &src, &dst);
    EXPECT_EQ(rec_pmc_log(), Lines({"zoom {0,12,0,50} {10,60,20,220} r32 m1", "zoom {87,100,0,50} {60,110,20,220} r32 m1"}));
    // Extending: 10 x 10 at s = 2 is 20 wide, into 50: left 15, right 15, middle from 2.5 in pieces of 10.
    rec_pmc_log().clear();
    _opbox s2 = {0, 10, 0, 10}, d2 = {0, 50, 0, 20};
    dm.DrawPixmapBoxFittedVzoom(&pm, &s2, &d2);
    EXPECT_EQ(rec_pmc_log(), Lines({"zoom {0,7,0,10} {0,15,0,20} r32 m1", "zoom {2,10,0,10} {35,50,0,20} r32 m1",
                                    "zoom {2,7,0,10} {15,25,0,20} r32 m1", "zoom {2,7,0,10} {25,35,0,20} r32 m1"}));
}

// Mends: one-pixel sources repeat and end; empty ones draw nothing.
TEST_F(DrawMgrSeq, OneAndZeroPixelSourcesEnd)
{
    // Three quarters of one pixel is 0 in integers, a piece that would never advance; a piece has
    // to be at least one pixel for the loops to end.
    _opbox one = {4, 5, 6, 7}, dst = {0, 5, 0, 3};
    dm.DrawPixmapBoxFitted(&pm, &one, &dst);
    EXPECT_EQ(dm.log.size(), 15u);  // every pixel of 5 x 3 once
    for (const std::string& l : dm.log)
        EXPECT_EQ(l.substr(0, 16), "blit {4,5,6,7} a");
    dm.log.clear();
    _opbox empty = {4, 4, 6, 9};
    dm.DrawPixmapBoxFitted(&pm, &empty, &dst);
    dm._DrawPixmapBoxVFitted(&pm, &empty, 0, 0, 10);
    EXPECT_TRUE(dm.log.empty());
    // No rows: the scale is the target height over the source height, which would divide by zero.
    _opbox flat = {0, 10, 3, 3};
    dm.DrawPixmapBoxFittedVzoom(&pm, &flat, &dst);
    EXPECT_TRUE(rec_pmc_log().empty());
    _opbox thin = {0, 1, 0, 10}, wide = {0, 40, 0, 10};
    dm.DrawPixmapBoxFittedVzoom(&pm, &thin, &wide);
    EXPECT_EQ(rec_pmc_log().size(), 40u);
    // Framed: an empty source clears only.
    dm.log.clear();
    _opbox frame = {0, 20, 0, 20};
    dm.DrawPixmapBoxFramed(&pm, &empty, &frame, 1, 0, 3);
    for (const std::string& l : dm.log)
        EXPECT_EQ(l.substr(0, 4), "fill");
}

TEST_F(DrawMgrSeq, FramedForms)
{
    _opbox src = {0, 100, 0, 50}, frame = {10, 310, 20, 220};
    dm.DrawPixmapBoxFramed(nullptr, &src, &frame, 0x44, 1, 2);
    EXPECT_EQ(dm.log, Lines({"fill 10 20 310 220 c44 r0"}));
    dm.log.clear();
    // Fitted both ways, the picture covers the frame and nothing is filled first; the zoom goes
    // through the pixel-map control and lands in the other log.
    dm.DrawPixmapBoxFramed(&pm, &src, &frame, 0x44, -1, -1);
    EXPECT_TRUE(dm.log.empty());
    EXPECT_EQ(rec_pmc_log(), Lines({"zoom {0,100,0,50} {10,310,20,220} r32 m1"}));
    dm.log.clear();
    // Centred at 110 to 210 by 95 to 145. The four fills, above, below, left and right, stop at
    // the picture's edges, so no pixel is drawn twice.
    dm.DrawPixmapBoxFramed(&pm, &src, &frame, 0x44, 1, 2);
    EXPECT_EQ(dm.log, Lines({"fill 10 20 310 95 c44 r0", "fill 10 145 310 220 c44 r0", "fill 10 95 110 145 c44 r0",
                             "fill 210 95 310 145 c44 r0", "blit {0,100,0,50} at 110 95 r0"}));
}

TEST_F(DrawMgrSeq, MaskedDrawsLeaveCopy)
{
    _opbox a = {0, 10, 0, 10}, b = {0, 10, 10, 20}, frame = {0, 30, 0, 30};
    // Set to something other than copy so that the change shows: the masked draw uses operations 7
    // and 1 and finishes on 0, not on the 2 set before. A caller who needs another operation must
    // set it again.
    dm.SetRasterOp(2);
    dm.DrawPixmapMaskedBox(&pm, &a, &pm, &b, 4, 5);
    EXPECT_EQ(dm.log, Lines({"blit {0,10,0,10} at 4 5 r7", "blit {0,10,10,20} at 4 5 r1"}));
    EXPECT_EQ(dm.GetRasterOp(), 0);
    dm.SetRasterOp(2);
    dm.DrawPixmapMaskedBoxFitted(&pm, &a, &pm, &b, &frame);
    EXPECT_EQ(dm.GetRasterOp(), 0);
    dm.SetRasterOp(2);
    dm.DrawPixmapMaskedBoxFramed(&pm, &a, &pm, &b, &frame, 9, 1, 2);
    EXPECT_EQ(dm.GetRasterOp(), 0);
}

TEST_F(DrawMgrSeq, BandsAndFrames)
{
    _opbox b = {0, 20, 0, 10};
    // Colours 1 and 2, then widths 1, 2, 3 and 4 for top, left, bottom and right. The right band
    // runs the full height and the top and bottom bands stop short of it, so the bands do not
    // overlap.
    dm.Draw3dRect(&b, 1, 2, 1, 2, 3, 4);
    EXPECT_EQ(dm.log, Lines({"fill 0 0 16 1 c1 r0", "fill 0 1 2 7 c1 r0", "fill 16 0 20 10 c2 r0",
                             "fill 0 7 16 10 c2 r0"}));
    dm.log.clear();
    dm.DrawFrame(&b, 5, 0);
    EXPECT_TRUE(dm.log.empty());
    _opbox cover = {-5, 30, -5, 30};
    dm.ClearFrame(&b, &cover, 3);
    EXPECT_TRUE(dm.log.empty());
    // Strips remain above, below and to the left; on the right the cover reaches 30, past the edge
    // at 20, so that strip is left out.
    _opbox partial = {5, 30, 2, 8};  // sticks out on the right
    dm.ClearFrame(&b, &partial, 3);
    EXPECT_EQ(dm.log, Lines({"fill 0 0 20 2 c3 r0", "fill 0 8 20 10 c3 r0", "fill 0 2 5 8 c3 r0"}));
    dm.log.clear();
    dm.DrawProgressBar(&b, 9, 0, 1, 2, 12, true);
    EXPECT_EQ(dm.log, Lines({"fill 0 0 12 10 c1 r0", "fill 12 0 20 10 c2 r0"}));
}

TEST_F(DrawMgrSeq, Paragraphs)
{
    ofont_struct f = {};
    f.index = -1;
    // Cells of 1 by 1 make widths count characters and put successive lines one unit apart.
    f.desc.width = f.desc.height = 1;
    // Two breaks in a row do not make an empty line: b goes straight to the next row, 8.
    EXPECT_EQ(dm.DrawParagraph(5, 7, "a||b", &f, 100, 9, 0, 99), 2);
    EXPECT_EQ(dm.log, Lines({"move 5 7", "chars a", "move 5 8", "chars b"}));
    dm.log.clear();
    EXPECT_EQ(dm.DrawParagraph(5, 7, "   ", &f, 100, 9, 0, 99), 0);
    EXPECT_TRUE(dm.log.empty());
    EXPECT_EQ(dm.DrawParagraph(0, 0, "one|two|three", &f, 100, 2, 0, 99), 2);
    EXPECT_EQ(dm.log, Lines({"move 0 0", "chars one", "move 0 1", "chars two"}));
    dm.log.clear();
    EXPECT_EQ(dm.DrawParagraph(0, 0, "one", nullptr, 100, 2, 0, 99), 0);
    EXPECT_EQ(dm.DrawParagraph(0, 0, L"one", nullptr, 100, 2, 0, 99), 0);
    EXPECT_EQ(dm.DrawParagraph(0, 0, (const char*)nullptr, &f, 100, 2, 0, 99), 0);
    EXPECT_TRUE(dm.log.empty());
}

TEST_F(DrawMgrSeq, Markers)
{
    dm.DrawMarker(50, 60, 1, 2, 1);
    EXPECT_EQ(dm.log[0], "frame 52 59 59 61 c2");
    EXPECT_EQ(dm.log[4], "fill 53 60 59 61 c1 r0");
    EXPECT_EQ(dm.log.size(), 8u);
    dm.log.clear();
    dm.DrawMarker(50, 60, 1, 2, 0);
    Lines zero = dm.log;
    dm.log.clear();
    dm.DrawMarker(50, 60, 1, 2, 2);
    EXPECT_EQ(dm.log, zero);
    ASSERT_EQ(zero.size(), 12u);
    EXPECT_EQ(zero[0], "fill 53 61 57 62 c2 r0");
    EXPECT_EQ(zero[8], "fill 52 59 56 61 c1 r0");
}

TEST(DrawMgrCalc, BezierEllipse)
{
    DrawMgr::shpoint p[13];
    // Four curves need 4 * 3 + 1 = 13 points, so room for 12 is refused.
    EXPECT_FALSE(DrawMgr::CalcBezierEllipse(100, 200, 50, 30, 0, p, 12));
    ASSERT_TRUE(DrawMgr::CalcBezierEllipse(100, 200, 50, 30, 0, p, 13));
    // Starts at the top and passes the right side first. Control points lie about 0.552 of a
    // radius off the axes: 50 * 0.552 = 27.6, so 127.6 becomes 128 and 72.4 becomes 73, both
    // rounded up.
    const int want[13][2] = {{100, 170}, {128, 170}, {150, 184}, {150, 200}, {150, 217}, {128, 230}, {100, 230},
                             {73, 230},  {50, 217},  {50, 200},  {50, 184},  {73, 170},  {100, 170}};
    for (int i = 0; i < 13; i++) {
        EXPECT_EQ(p[i].x, want[i][0]) << i;
        EXPECT_EQ(p[i].y, want[i][1]) << i;
    }
    RecDrawMgr dm;
    EXPECT_TRUE(dm.DrawBezierEllipse(100, 200, 50, 30, 0));
    EXPECT_EQ(dm.log, Lines({"bezier 13 100,170"}));
}

TEST_F(DrawMgrSeq, SplitAndButtonStates)
{
    _opbox b = {0, 10, 3, 12}, lo, up;
    // The nine rows divide at (3 + 12) / 2 = 7, so the upper part gets 4 and the lower 5; the
    // lower box is the first output.
    DrawMgr::SplitBox(&b, &lo, &up);
    EXPECT_EQ(rec_box(&up), "{0,10,3,7}");
    EXPECT_EQ(rec_box(&lo), "{0,10,7,12}");
    // The flags are ranked rather than exclusive: with all seven set the state is 4. Adding the
    // second flag to the fourth and fifth turns 3 into 6, and the third flag overrides the fourth,
    // giving 8 instead of 1.
    struct Case {
        bool f1, f2, f3, f4, f5, f6, f7;
        int state;
    } cases[] = {
        {1, 1, 1, 1, 1, 1, 1, 4}, {0, 0, 0, 0, 0, 1, 1, 7}, {0, 1, 0, 0, 1, 0, 1, 5}, {0, 1, 0, 1, 1, 0, 0, 6},
        {0, 0, 0, 1, 1, 0, 0, 3}, {0, 0, 1, 0, 0, 0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 0, 0, 0, 8}, {0, 0, 1, 0, 0, 0, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawMgr::ButtonState(c.f1, c.f2, c.f3, c.f4, c.f5, c.f6, c.f7), c.state);
}

// Faces: a null face picture clears only; a colour face with opacity 128 clears first,
// then fills with its four numbers; a marker icon or a null icon is never drawn.
TEST_F(DrawMgrSeq, PlotButtonFaces)
{
    IconMgr::iconres faces[8] = {}, icons[8] = {};
    _opbox box = {0, 40, 0, 20};
    dm.PlotButton(&box, 0, 10, 1, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, faces, nullptr, 0, nullptr);
    EXPECT_EQ(dm.log, Lines({"fill 0 0 40 20 c77 r0"}));
    dm.log.clear();
    for (auto& f : faces)
        f = {IconMgr::MARKER, {80, 120, 180, 128}};
    icons[0] = {IconMgr::MARKER, {0, 0, 0, 0}};
    dm.PlotButton(&box, 0, 10, 1, 0x77, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 2, faces, icons, 0, icons);
    EXPECT_EQ(dm.log, Lines({"fill 0 0 40 20 c77 r0"}));
    EXPECT_EQ(rec_pmc_log(), Lines({"alphafill {0,40,0,20} 80 120 180 128"}));
    dm.log.clear();
    rec_pmc_log().clear();
    // At opacity 255 the colour covers the box, so the clear before it is dropped.
    faces[3] = {IconMgr::MARKER, {1, 2, 3, 255}};
    dm.PlotButton(&box, 0, 10, 1, 0x77, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 2, faces, nullptr, 0, nullptr);
    EXPECT_TRUE(dm.log.empty());
    EXPECT_EQ(rec_pmc_log(), Lines({"alphafill {0,40,0,20} 1 2 3 255"}));
    // An icon with its image over its mask: the lower half as the mask, drawn first.
    dm.log.clear();
    pm.state = 1;
    for (auto& ic : icons)
        ic = {&pm, {0, 16, 100, 130}};
    dm.PlotButton(&box, 0, 10, 1, 0x77, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, nullptr, icons, 0, nullptr);
    // The icon rows 100 to 130 halve into an image and a mask of 15 rows. Centred in the 40 by 20
    // box, 16 by 15 lands at (40 - 16) / 2 = 12 and (20 - 15) / 2 = 2.
    EXPECT_EQ(dm.log, Lines({"fill 0 0 40 20 c77 r0", "blit {0,16,115,130} at 12 2 r7",
                             "blit {0,16,100,115} at 12 2 r1"}));
}

// The clear-only face replaces the face alone: with the fourth flag the icons stay at state 1.
TEST_F(DrawMgrSeq, ClearOnlyFaceKeepsTheIconState)
{
    IconMgr::iconres icons[8] = {};
    pm.state = 1;
    // Slot i starts at row 30 * i, so the rows in the log tell which state was picked: 30 to 45 is
    // the image of state 1, 45 to 60 its mask.
    for (int i = 0; i < 8; i++)
        icons[i] = {&pm, {0, 16, 30 * i, 30 * i + 30}};
    _opbox box = {0, 40, 0, 20};
    struct Case {
        bool f4;
        const char* mask;
        const char* image;
    } cases[] = {
        {true, "blit {0,16,45,60} at 12 2 r7", "blit {0,16,30,45} at 12 2 r1"},
        {false, "blit {0,16,15,30} at 12 2 r7", "blit {0,16,0,15} at 12 2 r1"},
    };
    for (const Case& c : cases) {
        dm.log.clear();
        dm.PlotButton(&box, 0, 10, 1, 0x77, 0, 0, 1, c.f4, 0, 0, 0, 0, 0, 0, 1, 2, nullptr, icons, 0, icons);
        ASSERT_EQ(dm.log.size(), 5u) << c.f4;
        EXPECT_EQ(dm.log[0], "fill 0 0 40 20 c77 r0");
        EXPECT_EQ(dm.log[1], c.mask) << c.f4;
        EXPECT_EQ(dm.log[2], c.image) << c.f4;
        // The second icon from the same state, at the right edge.
        EXPECT_EQ(dm.log[3].substr(0, 20), std::string(c.mask).substr(0, 20)) << c.f4;
    }
}

// Break characters above 0x7F: as many lines drawn as the fitting counts, none starting with the break.
TEST_F(DrawMgrSeq, ParagraphBreaksAbove0x7F)
{
    ofont_struct f = {};
    f.index = -1;
    f.desc.width = f.desc.height = 1;
    struct Case {
        const char* text;
        int width, brk;
        Lines want;
    } cases[] = {
        {"abc\xAD" "def\xAD" "ghi", 3, 0xAD, {"chars abc", "chars def", "chars ghi"}},
        {"ab\xAD" "cd\xAD\xAD" "ef", 2, 0xAD, {"chars ab", "chars cd", "chars ef"}},
        {"abc\xAD" "def", 3, -83, {"chars abc", "chars def"}},  // the same break as a signed char
        {"abc\xFF" "def", 3, 0xFF, {"chars abc", "chars def"}},
    };
    for (const Case& c : cases) {
        dm.log.clear();
        int last = 0;
        // The expected count comes from ofont_CalcParagraph with the same arguments, so the
        // fitting and the drawing have to split the text alike.
        int want = ofont_CalcParagraph(c.text, &f, c.width, 9, c.brk, 99, last);
        EXPECT_EQ(want, (int)c.want.size()) << c.text;
        EXPECT_EQ(dm.DrawParagraph(0, 0, c.text, &f, c.width, 9, c.brk, 99), want) << c.text;
        Lines chars;
        for (const std::string& l : dm.log)
            if (l.compare(0, 6, "chars ") == 0)
                chars.push_back(l);
        EXPECT_EQ(chars, c.want) << c.text;
    }
    // The wide twin compares 16 bits.
    dm.log.clear();
    const wchar_t wide[] = {'a', 'b', 0xAD, 'c', 'd', 0};
    EXPECT_EQ(dm.DrawParagraph(0, 0, wide, &f, 2, 9, 0xAD, 99), 2);
    EXPECT_EQ(dm.log, Lines({"move 0 0", "charsw 0 2", "move 0 1", "charsw 0 2"}));
}

// A null text is an empty one: the state is set, nothing drawn, no crash.
TEST_F(DrawMgrSeq, NullTextsDrawNothing)
{
    dm.DrawTextBlock((const char*)nullptr);
    dm.DrawTextBlock((const wchar_t*)nullptr);
    // An empty text still issues its run call, with no characters in it.
    EXPECT_EQ(dm.log, Lines({"chars ", "charsw 0 0"}));
    dm.log.clear();
    dm.DrawText(nullptr, 0x12, 3, 4, (const char*)nullptr, 1, 2, 0, 0, 5);
    dm.DrawText(nullptr, 0x12, 3, 4, (const wchar_t*)nullptr, 1, 2, 0, 0, 5);
    EXPECT_EQ(dm.colour, 0x12u);
    EXPECT_EQ(dm.op, 5);
    ASSERT_FALSE(dm.log.empty());
    EXPECT_EQ(dm.log.back(), "charsw 0 0");
}
