// The covered parts of the client area from a clip list: one table of cases, the walk always ending.
#include <gtest/gtest.h>
#include <vector>
#include "display/dd/ddwin.h"

namespace {

// Feeds lists of visible rectangles to ddemu_CoveredRects and checks the rectangles it reports as
// hidden within the client area. One test compares exact results from a table, including
// degenerate input and a too small output array. The other samples points and checks that visible
// and covered parts together fill the area without overlap.
struct Case {
    const char* name;
    std::vector<RECT> visible;
    int capacity;
    std::vector<RECT> covered;
};

const RECT B = {100, 50, 500, 350};  // the client rectangle on the screen

// Results are compared by index, so order matters: bands from top to bottom, and left to right
// within a band. In the overflow case the gaps are 100-120, 130-140, 150-160 and 170-500, and
// capacity 2 keeps the first two.
const Case cases[] = {
    {"no visible rectangle: all covered", {}, 10, {B}},
    {"whole client visible", {B}, 10, {}},
    {"visible larger than the client", {{0, 0, 1024, 768}}, 10, {}},
    {"gap in a band",
     {{100, 50, 200, 350}, {300, 50, 500, 350}},
     10,
     {{200, 50, 300, 350}}},
    {"strip above and below",
     {{100, 100, 500, 200}},
     10,
     {{100, 50, 500, 100}, {100, 200, 500, 350}}},
    {"two bands, right part of the second covered",
     {{100, 50, 500, 150}, {100, 150, 250, 350}},
     10,
     {{250, 150, 500, 350}}},
    {"capacity overflow keeps the first",
     {{120, 50, 130, 350}, {140, 50, 150, 350}, {160, 50, 170, 350}},
     2,
     {{100, 50, 120, 350}, {130, 50, 140, 350}}},
    {"capacity 0 writes nothing", {}, 0, {}},
    // Rectangles that made the walk loop for ever: above the bounds, empty, left of the bounds.
    {"rectangle wholly above the bounds",
     {{100, 0, 500, 40}, {100, 50, 500, 350}},
     10,
     {}},
    {"starting above the bounds, reaching in",
     {{100, 0, 500, 100}},
     10,
     {{100, 100, 500, 350}}},
    {"empty rectangle", {{200, 60, 200, 90}, {100, 50, 500, 350}}, 10, {}},
    {"wholly left of the bounds", {{0, 50, 50, 350}}, 10, {B}},
    {"only empty rectangles", {{300, 100, 300, 200}}, 10, {B}},
};

}  // namespace

TEST(DDCover, CoveredRectsTable)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four spare entries filled with -1 reveal a write past the result, and give capacity 0 a
        // real array too.
        std::vector<RECT> out(c.capacity + 4, RECT{-1, -1, -1, -1});
        int n = ddemu_CoveredRects(c.visible.data(), c.visible.size(), &B, out.data(), c.capacity);
        // Stops the case on a mismatch, because the loop below indexes the expected list up to n.
        ASSERT_EQ(n, static_cast<int>(c.covered.size()));
        for (int i = 0; i < n; i++)
            EXPECT_TRUE(EqualRect(&out[i], &c.covered[i]))
                << i << ": " << out[i].left << "," << out[i].top << "," << out[i].right << "," << out[i].bottom;
        for (size_t i = n; i < out.size(); i++)
            EXPECT_EQ(out[i].left, -1) << "written past the result at " << i;
    }
}

// Every pixel of the bounds is either visible or covered, never both.
TEST(DDCover, CoverAndVisiblePartitionTheClient)
{
    // These rectangles do not overlap one another, so a second hit on a point can only come from
    // the covered list.
    std::vector<RECT> vis = {{100, 50, 180, 120}, {260, 50, 400, 120}, {100, 120, 500, 200}, {300, 260, 320, 300}};
    std::vector<RECT> out(64);
    int n = ddemu_CoveredRects(vis.data(), vis.size(), &B, out.data(), 64);
    // Every third pixel each way is sampled. PtInRect leaves out the right and bottom edges, so a
    // point on a shared edge counts once.
    for (int y = B.top; y < B.bottom; y += 3)
        for (int x = B.left; x < B.right; x += 3) {
            POINT p = {x, y};
            int hits = 0;
            for (auto& r : vis)
                hits += PtInRect(&r, p) ? 1 : 0;
            for (int i = 0; i < n; i++)
                hits += PtInRect(&out[i], p) ? 1 : 0;
            ASSERT_EQ(hits, 1) << x << "," << y;
        }
}
