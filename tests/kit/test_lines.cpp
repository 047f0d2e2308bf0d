// Kit lines: inclusive end points, pen position, pen size, line styles, polylines.
#include "kit_fixture.h"

#include <math.h>
#include <stdlib.h>

// Independent reference: for |dx| >= |dy| one pixel per column at round(y),
// else one per row (ties of .5 go toward the start point's side are avoided
// by using only lines whose exact positions never tie).
static PixSet RefLine(int x0, int y0, int x1, int y1)
{
    PixSet s;
    int dx = x1 - x0, dy = y1 - y0;
    int n = std::max(abs(dx), abs(dy));
    if (n == 0) {
        s.insert({x0, y0});
        return s;
    }
    for (int i = 0; i <= n; i++) {
        double x = x0 + static_cast<double>(dx) * i / n, y = y0 + static_cast<double>(dy) * i / n;
        s.insert({static_cast<int>(floor(x + 0.5)), static_cast<int>(floor(y + 0.5))});
    }
    return s;
}

TEST(KitLines, LinesCoverTheirPixelsInclusiveAtEveryDepth)
{
    struct Case { int x0, y0, x1, y1; } cases[] = {
        {2, 3, 17, 3}, {17, 3, 2, 3}, {5, 1, 5, 12}, {5, 12, 5, 1}, {1, 1, 13, 13}, {13, 1, 1, 13},
        {0, 0, 18, 5}, {18, 5, 0, 0}, {3, 12, 6, 0}, {7, 7, 7, 7}, {0, 2, 19, 9},
    };
    for (int bits : {8, 16, 32})
        for (const Case& c : cases) {
            TestCanvas cv(20, 14, bits);
            kit_SetPenColor(1);
            kit_MoveTo(c.x0, c.y0);
            kit_LineTo(c.x1, c.y1);
            PixSet got = cv.Changed(0);
            PixSet want = RefLine(c.x0, c.y0, c.x1, c.y1);
            // One pixel per step of the major axis, each within half a pixel of
            // the exact line (ties may round either way).
            int dx = c.x1 - c.x0, dy = c.y1 - c.y0;
            int n = std::max(abs(dx), abs(dy));
            ASSERT_EQ(got.size(), want.size()) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
            std::set<int> majors;
            for (auto& p : got) {
                bool xmajor = abs(dx) >= abs(dy);
                int major = xmajor ? p.first : p.second;
                majors.insert(major);
                if (n == 0)
                    continue;
                double t = xmajor ? double(p.first - c.x0) / dx : double(p.second - c.y0) / dy;
                double ideal = xmajor ? c.y0 + t * dy : c.x0 + t * dx;
                double minor = xmajor ? p.second : p.first;
                ASSERT_LE(fabs(minor - ideal), 0.5 + 1e-9) << p.first << "," << p.second;
            }
            EXPECT_EQ(majors.size(), static_cast<size_t>(n + 1));
            EXPECT_TRUE(got.count({c.x0, c.y0}));
            EXPECT_TRUE(got.count({c.x1, c.y1}));
            EXPECT_EQ(cv.port.penPos.X, c.x1);
            EXPECT_EQ(cv.port.penPos.Y, c.y1);
        }
}

TEST(KitLines, NoTiesMatchTheReferenceExactly)
{
    // Lines whose exact positions never fall on .5: the set is unique.
    struct Case { int x0, y0, x1, y1; } cases[] = {
        {0, 0, 19, 6}, {19, 0, 0, 6}, {2, 13, 5, 0}, {0, 0, 9, 3}, {4, 2, 16, 13}, {1, 1, 18, 2},
    };
    for (const Case& c : cases) {
        TestCanvas cv(20, 14, 32);
        kit_MoveTo(c.x0, c.y0);
        kit_LineTo(c.x1, c.y1);
        int n = std::max(abs(c.x1 - c.x0), abs(c.y1 - c.y0));
        int minor = std::min(abs(c.x1 - c.x0), abs(c.y1 - c.y0));
        bool ties = false;
        for (int i = 0; i <= n; i++)
            if ((2 * minor * i) % (2 * n) == n)
                ties = true;
        if (ties)
            continue;
        EXPECT_EQ(cv.Changed(0), RefLine(c.x0, c.y0, c.x1, c.y1)) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(KitLines, RelativeMovesAndPenSize)
{
    TestCanvas cv(20, 14, 16);
    kit_SetPenColor(5);
    kit_MoveTo(2, 2);
    kit_MoveRel(1, 1);
    kit_LineRel(4, 0);
    EXPECT_EQ(cv.Changed(0), BoxSet(3, 3, 8, 4));
    EXPECT_EQ(cv.port.penPos.X, 7);
    cv.Fill(0);
    kit_SetPenSize(2, 3);
    kit_MoveTo(1, 1);
    kit_LineTo(4, 1);
    EXPECT_EQ(cv.Changed(0), BoxSet(1, 1, 6, 4));  // each point a 2x3 dot, top-left on the line
}

TEST(KitLines, LineStylesDashAlongTheLine)
{
    TestCanvas cv(40, 4, 32);
    kit_SetPenColor(1);
    // User style 5 is (2 on, 5 off) by default; redefine 9 as (3, 1).
    kit_SetLineStyle(5);
    kit_MoveTo(0, 0);
    kit_LineTo(20, 0);
    for (int x = 0; x <= 20; x++)
        EXPECT_EQ(cv.Px(x, 0), (x % 7) < 2 ? 1u : 0u) << x;
    const uint8_t runs[2] = {3, 1};
    KitDash d = {2, 0, runs};
    kit_DefineLineStyle(9, &d);
    kit_SetLineStyle(9);
    kit_MoveTo(0, 2);
    kit_LineTo(11, 2);
    for (int x = 0; x <= 11; x++)
        EXPECT_EQ(cv.Px(x, 2), (x % 4) < 3 ? 1u : 0u) << x;
    kit_DefineLineStyle(9, nullptr);  // back to solid
    kit_SetLineStyle(9);
    kit_MoveTo(0, 3);
    kit_LineTo(11, 3);
    for (int x = 0; x <= 11; x++)
        EXPECT_EQ(cv.Px(x, 3), 1u);
}

TEST(KitLines, XorPolylineSetsEveryVertexOnce)
{
    TestCanvas cv(20, 14, 8);
    kit_SetRasterOp(KIT_OP_XOR);
    kit_SetPenColor(0xFF);
    KitPoint pts[5] = {{1, 1}, {10, 1}, {10, 8}, {3, 12}, {1, 1}};
    kit_PolyLine(5, pts);
    PixSet want;
    for (int i = 1; i < 5; i++) {
        PixSet seg = RefLine(pts[i - 1].X, pts[i - 1].Y, pts[i].X, pts[i].Y);
        want.insert(seg.begin(), seg.end());
    }
    // Every pixel of the union is set exactly once (a double XOR would clear it),
    // except the closing vertex, drawn by the first and the last segment.
    PixSet got = cv.Changed(0);
    for (auto& p : want)
        if (p != std::make_pair(1, 1)) {
            ASSERT_TRUE(got.count(p)) << p.first << "," << p.second;
        }
    EXPECT_EQ(cv.port.penPos.X, 1);
    cv.Fill(0);
    KitPoint tri[3] = {{2, 2}, {12, 2}, {2, 10}};
    kit_FramePolygon(3, tri);
    PixSet outline;
    for (int i = 0; i < 3; i++) {
        PixSet seg = RefLine(tri[i].X, tri[i].Y, tri[(i + 1) % 3].X, tri[(i + 1) % 3].Y);
        outline.insert(seg.begin(), seg.end());
    }
    EXPECT_EQ(cv.Changed(0), outline);  // closed, each vertex once
}

// A line under a clip rectangle leaves what the same line without it leaves inside the rectangle,
// and nothing outside: lines across, along and past the clip and the bitmap's edges, replacing,
// XOR and under a plane mask.
TEST(KitLines, ClippedLinesAreTheUnclippedOnesCut)
{
    struct Line { int x0, y0, x1, y1; } lines[] = {
        {0, 0, 29, 19}, {29, 0, 0, 19}, {-5, 3, 34, 12}, {8, -4, 12, 25}, {6, 5, 22, 14},
        {3, 9, 26, 9}, {15, 1, 15, 18}, {10, 8, 11, 8}, {-3, -3, 40, 30}, {1, 17, 28, 2},
    };
    struct Op { int op; uint32_t mask; } ops[] = {
        {KIT_OP_REPLACE, 0xFFFFFFFFu}, {KIT_OP_XOR, 0xFFFFFFFFu}, {KIT_OP_REPLACE, 0x00F0F0F0u},
    };
    const KitRect clip = {5, 4, 23, 15};
    for (int bits : {8, 32})
        for (const Op& o : ops)
            for (const Line& l : lines) {
                TestCanvas want(30, 20, bits), cv(30, 20, bits);
                want.Noise(3);
                const std::vector<uint32_t> before = want.Snap();
                want.Select();
                kit_SetRasterOp(o.op);
                kit_SetPlaneMask(o.mask);
                kit_SetPenColor(0x5A5A5A5Au);
                kit_MoveTo(l.x0, l.y0);
                kit_LineTo(l.x1, l.y1);
                for (int y = 0; y < 20; y++)
                    for (int x = 0; x < 30; x++)
                        if (x < clip.Xmin || x >= clip.Xmax || y < clip.Ymin || y >= clip.Ymax)
                            want.Set(x, y, before[y * 30 + x]);
                cv.Noise(3);
                cv.Select();
                kit_SetRasterOp(o.op);
                kit_SetPlaneMask(o.mask);
                kit_SetPenColor(0x5A5A5A5Au);
                kit_ClipRect(&clip);
                kit_MoveTo(l.x0, l.y0);
                kit_LineTo(l.x1, l.y1);
                EXPECT_EQ(cv.Snap(), want.Snap()) << bits << " op " << o.op << " " << l.x0 << "," << l.y0 << " "
                                                  << l.x1 << "," << l.y1;
            }
}
