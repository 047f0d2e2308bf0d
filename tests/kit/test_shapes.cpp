// Kit ovals, arcs and polygons at every depth against geometric oracles.
#include "kit_fixture.h"

#include <math.h>

// Pixel centre inside the ellipse inscribed in the half-open box.
static bool InOval(int x0, int y0, int x1, int y1, int x, int y)
{
    double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, a = (x1 - x0) / 2.0, b = (y1 - y0) / 2.0;
    double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
    return u * u + v * v <= 1.0 + 1e-12;
}

// Pixel (x, y) is inside when an odd number of edges spanning row y
// (ya <= y < yb) cross it at or left of x: the half-open rule, evaluated
// exactly per pixel.
static bool InPolygon(const std::vector<KitPoint>& p, int x, int y)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        long long xa = p[i].X, ya = p[i].Y, xb = p[j].X, yb = p[j].Y;
        if (ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        if (y < ya || y >= yb)
            continue;
        if ((xb - xa) * (y - ya) <= (x - xa) * (yb - ya))
            in = !in;
    }
    return in;
}

class KitShapes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, KitShapes, ::testing::Values(8, 16, 32));

TEST_P(KitShapes, FilledOvalsCoverThePixelCentresInside)
{
    struct Case { int x0, y0, x1, y1; } cases[] = {
        {2, 2, 22, 14}, {3, 1, 14, 12}, {5, 5, 6, 6}, {1, 1, 3, 17}, {0, 4, 25, 7}, {-6, -4, 10, 9},
    };
    for (const Case& c : cases) {
        TestCanvas cv(26, 18, GetParam());
        kit_SetPenColor(1);
        KitRect r = R(c.x0, c.y0, c.x1, c.y1);
        kit_PaintOval(&r);
        PixSet want;
        for (int y = 0; y < 18; y++)
            for (int x = 0; x < 26; x++)
                if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1 && InOval(c.x0, c.y0, c.x1, c.y1, x, y))
                    want.insert({x, y});
        EXPECT_EQ(cv.Changed(0), want) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
    }
}

TEST_P(KitShapes, FramedOvalIsTheInsideBoundary)
{
    TestCanvas cv(30, 20, GetParam());
    kit_SetPenColor(1);
    KitRect r = R(2, 1, 27, 18);
    kit_FrameOval(&r);
    PixSet want;
    auto in = [](int x, int y) { return x >= 2 && x < 27 && y >= 1 && y < 18 && InOval(2, 1, 27, 18, x, y); };
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++)
            if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)))
                want.insert({x, y});
    EXPECT_EQ(cv.Changed(0), want);
}

TEST_P(KitShapes, PiesStayInsideTheirAngles)
{
    TestCanvas cv(30, 30, GetParam());
    kit_SetPenColor(1);
    KitRect r = R(2, 2, 28, 28);
    kit_PaintArc(&r, 0, 1800);  // upper half
    PixSet got = cv.Changed(0);
    ASSERT_FALSE(got.empty());
    for (auto& p : got) {
        EXPECT_TRUE(InOval(2, 2, 28, 28, p.first, p.second));
        EXPECT_LT(p.second, 15) << p.first << "," << p.second;
    }
    // The full upper half of the disc, no more.
    for (int y = 2; y < 15; y++)
        for (int x = 2; x < 28; x++)
            EXPECT_EQ(got.count({x, y}) == 1, InOval(2, 2, 28, 28, x, y)) << x << "," << y;
    // An arc from 2700 through 0 to 900 is the right half (wrapping).
    cv.Fill(0);
    kit_PaintArc(&r, 2700, 900);
    for (auto& p : cv.Changed(0))
        EXPECT_GE(p.first, 15);
    EXPECT_EQ(cv.Changed(0).size(), got.size());
}

TEST_P(KitShapes, PolygonsFillByTheHalfOpenEvenOddRule)
{
    std::vector<std::vector<KitPoint>> polys = {
        {{2, 2}, {12, 2}, {12, 9}, {2, 9}},                     // rectangle = half-open box
        {{2, 2}, {24, 6}, {8, 22}},                             // triangle
        {{14, 1}, {21, 21}, {3, 8}, {25, 8}, {7, 21}},          // star with an even-odd hole
        {{1, 5}, {11, 5}, {11, 0}, {22, 9}, {11, 18}, {11, 13}, {1, 13}},  // concave arrow
        {{-5, -5}, {40, 3}, {3, 40}},                           // reaching outside the bitmap
    };
    for (const auto& p : polys) {
        TestCanvas cv(26, 24, GetParam());
        kit_SetPenColor(1);
        kit_PaintPolygon(static_cast<int>(p.size()), p.data());
        PixSet want;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 26; x++)
                if (InPolygon(p, x, y))
                    want.insert({x, y});
        EXPECT_EQ(cv.Changed(0), want) << p.size() << " points";
    }
    TestCanvas cv(16, 12, GetParam());
    KitPoint rect[4] = {{2, 2}, {12, 2}, {12, 9}, {2, 9}};
    kit_PaintPolygon(4, rect);
    EXPECT_EQ(cv.Changed(0), BoxSet(2, 2, 12, 9));
    cv.Fill(0);
    kit_PaintPolygon(2, rect);  // fewer than 3 points: nothing
    EXPECT_TRUE(cv.Changed(0).empty());
}
