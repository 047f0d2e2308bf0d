// The graphic icon without a picture under the vector layer: the raised 3-D placeholder.
#include <gtest/gtest.h>
#include "bordfix.h"
#include "window/container/cuainit.h"
#include "window/container/icwin.h"

namespace {
using namespace winfix;

// Registers the graphic factory alone, and does so after the layer has started. Teardown runs in
// the opposite order.
class Icwing3d : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(320, 240));
        icwin_Init(&Icwing::Factory, nullptr);
    }
    void TearDown() override
    {
        icwin_Init(nullptr, nullptr);
        stop_layer();
    }
};

TEST_F(Icwing3d, PlaceholderFrameFaceAndDiagonals)
{
    // Makes sure the layer leads to the graphic icon, as the pixel checks below mean nothing for
    // another kind.
    ASSERT_EQ(icwin_GetFactory(), &Icwing::Factory);
    PatWin* w = open_framed({60, 160, 60, 140}, &Bdcua::Factory, BDF_TITLE, "Win");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(win_Iconify(w), 0x00460003);
    Win* icon = win_GetIconWin(w);
    ASSERT_NE(icon, nullptr);
    _colorset* set = osys_GetColorset(icon, 6, 0);
    ASSERT_NE(set, nullptr);
    int x0 = icon->GetXmin(), y0 = icon->GetYmin();
    int iw = (int)icon->GetPixWidth(), ih = (int)icon->GetPixHeight();
    // The probes below lie up to 4 pixels from each edge and must not meet in the middle.
    ASSERT_GT(iw, 12);
    ASSERT_GT(ih, 12);
    auto px = [&](int x, int y) { return disp.px(x0 + x, y0 + y); };
    const uint32_t face = set->color[0].pixval, line = set->color[1].pixval;
    const uint32_t light = set->color[3].pixval, dark = set->color[4].pixval;
    ASSERT_NE(light, dark);
    EXPECT_EQ(px(0, ih / 2), light);
    EXPECT_EQ(px(iw / 2, 0), light);
    EXPECT_EQ(px(iw - 1, ih / 2), dark);
    EXPECT_EQ(px(iw / 2, ih - 1), dark);
    // Diagonals inset by 2 inside the face, from corner to corner.
    EXPECT_EQ(px(3, 3), line);
    EXPECT_EQ(px(iw - 4, 3), line);
    EXPECT_EQ(px(3, ih - 4), line);
    EXPECT_EQ(px(iw - 4, ih - 4), line);
    EXPECT_EQ(px(2, ih / 2), face);
    EXPECT_EQ(px(iw / 2, 2), face);
    int lines = 0, faces = 0;
    for (int y = 1; y < ih - 1; y++)
        for (int x = 1; x < iw - 1; x++) {
            uint32_t v = px(x, y);
            lines += v == line;
            faces += v == face;
            // The light and dark edges are one pixel wide, so further in there may be nothing but
            // face and diagonals.
            ASSERT_TRUE(v == line || v == face) << x << "," << y;
        }
    // Each diagonal crosses the rows 3 to ih - 4, which are ih - 6 rows, with at least one pixel
    // in each. A height of 32 asks for 52.
    EXPECT_GE(lines, 2 * (ih - 6));
    std::vector<uint32_t> now = snapshot();
    disp_Repaint();
    EXPECT_EQ(snapshot(), now);
    delete w;
}

}  // namespace
