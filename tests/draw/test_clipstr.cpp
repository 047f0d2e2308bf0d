// Whole-character clipping of a text run to a box: one table of cases.
#include <gtest/gtest.h>
#include "draw/font/clipstr.h"
#include "draw/font/ofont.h"

// Feeds runs of 8 by 16 cells through opbox_clipstrout against one box and checks the new start,
// the cells left and the leading cells skipped. A cell that overlaps the box at all stays whole,
// so the start moves in steps of 8. The loop passes copies because the call rewrites x and the
// count in place.
TEST(ClipStr, Table)
{
    struct Case {
        const char* name;
        int x, y, count;
        int ex, ecount, eskip;
    } cases[] = {
        // box {100, 200, 50, 80}, cells 8 by 16
        {"inside", 120, 70, 5, 120, 5, 0},
        {"wholly left", 0, 70, 10, 0, 0, 0},
        {"ends on the left edge", 20, 70, 10, 20, 0, 0},
        {"wholly right", 200, 70, 3, 200, 0, 0},
        {"above: bottom on the top edge", 120, 50, 3, 120, 0, 0},
        {"below: top on the bottom edge", 120, 96, 3, 120, 0, 0},
        {"partly below is kept", 120, 90, 3, 120, 3, 0},
        {"cut at the right edge", 180, 70, 10, 180, 3, 0},
        {"last cell starts on the right edge", 184, 70, 3, 184, 2, 0},
        {"left cells dropped", 76, 70, 10, 100, 7, 3},
        {"a cell cut by the left edge is kept", 78, 70, 10, 94, 8, 2},
        {"first cell reaches in", 95, 70, 4, 95, 4, 0},
        {"both sides", 60, 70, 30, 100, 13, 5},
        {"zero count", 120, 70, 0, 120, 0, 0},
    };
    // Left, right, top, bottom. The text y is the bottom of the cells: at y 96 they cover 80 to 96
    // and miss the box.
    _opbox box = {100, 200, 50, 80};
    ofont_struct font = {};
    font.desc.width = 8;
    font.desc.height = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x, y = c.y, n = c.count;
        int s = opbox_clipstrout(&box, &x, &y, &n, &font);
        EXPECT_EQ(s, c.eskip);
        EXPECT_EQ(n, c.ecount);
        if (c.ecount) {
            EXPECT_EQ(x, c.ex);
        }
        EXPECT_EQ(y, c.y);
    }
}
