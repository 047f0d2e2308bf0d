// Frame coordinates to pixels and back, per-mille placement, and products past 32 bits.
#include <gtest/gtest.h>
#include "draw/framecoord.h"

namespace {
// Checks, with fixed tables and one round trip, that frame values scaled by a pixel size and a
// frame box's extent land on the expected pixels and come back. The first three tests share STD, a
// box of extent 1000 on both axes, and the last places a part of a box by per-mille bounds. No
// test leaves state for another, so their order is free.
const _opbox STD = {0, 1000, 0, 1000};

TEST(FrameCoord, PointsAndDimensions)
{
    // An exact half goes down: 3 * 500 / 1000 is 1.5 and gives 1, while 479.52 goes up to 480.
    struct Row {
        unsigned s;
        int f, pix;
    } rows[] = {{640, 500, 320}, {640, 1, 1}, {640, 0, 0}, {640, 1000, 640}, {3, 500, 1}, {480, 999, 480}};
    for (const Row& r : rows) {
        _opoint in = {r.f, r.f}, out;
        opoint_FrameToPix(r.s, r.s, &STD, &in, &out, 1);
        EXPECT_EQ(out.x, r.pix) << r.s << " " << r.f;
        EXPECT_EQ(out.y, r.pix);
    }
    EXPECT_EQ(odim_FrameToPix(1, 480, &STD, 10), 5u);
    EXPECT_EQ(odim_FrameToPix(99999, 480, &STD, 10), 5u);
    // A shifted frame box: 0..1000 of the box {200, 700} maps its bounds onto the size.
    _opbox half = {0, 500, 0, 500};
    _opoint in = {250, 500}, out;
    // The box's extent multiplies the result: x is 250 * 640 * 500 / 1,000,000 = 80, y is 500 *
    // 480 * 500 / 1,000,000 = 120.
    opoint_FrameToPix(640, 480, &half, &in, &out, 1);
    EXPECT_EQ(out.x, 80);
    EXPECT_EQ(out.y, 120);
}

TEST(FrameCoord, PixelsBackToFrame)
{
    _opoint px = {320, 240}, f;
    opoint_PixToFrame(640, 480, &STD, &f, &px, 1);
    EXPECT_EQ(f.x, 500);
    EXPECT_EQ(f.y, 500);
    // Round trip of every pixel of a 37-pixel axis.
    for (int p = 0; p <= 37; p++) {
        _opoint a = {p, p}, fr, back;
        // One pixel spans about 27 frame units, so rounding to a whole unit stays far below half a
        // pixel.
        opoint_PixToFrame(37, 37, &STD, &fr, &a, 1);
        opoint_FrameToPix(37, 37, &STD, &fr, &back, 1);
        EXPECT_EQ(back.x, p);
    }
    // Zero scale or an empty frame box gives 0.
    _opbox empty = {5, 5, 0, 0};
    opoint_PixToFrame(0, 0, &STD, &f, &px, 1);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    opoint_PixToFrame(640, 480, &empty, &f, &px, 1);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
}

TEST(FrameCoord, ProductsPastThirtyTwoBits)
{
    // 1000 * 5000 * 1000 overflows 32 bits; the exact result is 5000.
    _opoint in = {1000, 1000}, out;
    opoint_FrameToPix(5000, 5000, &STD, &in, &out, 1);
    EXPECT_EQ(out.x, 5000);
    _opbox b = {0, 1000, 0, 1000}, o;
    opbox_FrameToPix(30000, 30000, &STD, &b, &o);
    EXPECT_EQ(o.xmax, 30000);
    EXPECT_EQ(o.ymax, 30000);
    _opoint p = {30000, 29999}, fr;
    opoint_PixToFrame(30000, 30000, &STD, &fr, &p, 1);
    EXPECT_EQ(fr.x, 1000);
    EXPECT_EQ(fr.y, 1000);
}

TEST(FrameCoord, Proportion)
{
    // Here halves go up: 250 per mille of 50 is 12.5 and gives 13. Out-of-range bounds are held to
    // the box, and the reversed 700, 300 starts at 0 but keeps its end, 15.
    struct Row {
        _opbox box, part, want;
    } rows[] = {
        {{0, 100, 0, 50}, {100, 900, 250, 750}, {10, 90, 13, 38}},
        {{0, 100, 0, 50}, {-50, 2000, 700, 300}, {0, 100, 0, 15}},
        {{10, 26, 0, 16}, {0, 1000, 0, 1000}, {10, 26, 0, 16}},
        {{0, 16, 0, 100}, {0, 1000, 990, 1000}, {0, 16, 99, 100}},
        {{0, 16, 0, 100}, {0, 1000, 998, 1000}, {0, 16, 100, 100}},
    };
    for (const Row& r : rows) {
        _opbox out;
        opbox_Proportion(&r.box, &r.part, &out);
        EXPECT_EQ(out.xmin, r.want.xmin);
        EXPECT_EQ(out.xmax, r.want.xmax);
        EXPECT_EQ(out.ymin, r.want.ymin);
        EXPECT_EQ(out.ymax, r.want.ymax);
    }
    // A null part yields the box itself; out starts zeroed so that the copy shows.
    _opbox box = {3, 9, 4, 8}, out = {0, 0, 0, 0};
    opbox_Proportion(&box, nullptr, &out);
    EXPECT_EQ(out.xmin, 3);
    EXPECT_EQ(out.ymax, 8);
}
}  // namespace
