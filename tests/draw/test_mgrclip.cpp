// Clipping a pixel-map blit to a paint descriptor and to the pixel map.
#include <gtest/gtest.h>
#include "draw/drawmgr/mgrclip.h"
#include "test_drawenv.h"

static void origin(const Win*, int* x, int* y)
{
    *x = 100;
    *y = 50;
}

class MgrClip : public ::testing::Test {
protected:
    pmap_struct* pm = nullptr;
    _opbox area = {0, 40, 0, 30};
    _ptd ptd = {(Win*)&area, &area, nullptr};  // any non-null window
    void SetUp() override
    {
        drawenv_Start(8, 8, 32);
        pm = pmap_OpenBitsPlanes(20, 10, 32, 1);
        mgr_WinOriginFunc = origin;
    }
    void TearDown() override
    {
        mgr_WinOriginFunc = nullptr;
        pmap_Close(pm);
        drawenv_Stop();
    }
};

static bool same(const _opbox& a, const _opbox& b) { return _box_equal(&a, &b) == 1; }

TEST_F(MgrClip, PmapBlit)
{
    _opbox src = {5, 15, 2, 8}, so, dso;
    // Wholly visible: the source box, placed at (3, 4) of the window, 100/50 on the screen.
    ASSERT_EQ(mgr_ClipPmapBlit(&ptd, pm, &src, 3, 4, &so, &dso), 1);
    EXPECT_TRUE(same(so, src));
    EXPECT_TRUE(same(dso, {103, 113, 54, 60}));
    // Cut by the descriptor on the left and by the pixel map at the bottom.
    src = {0, 10, 5, 15};
    ASSERT_EQ(mgr_ClipPmapBlit(&ptd, pm, &src, -4, 0, &so, &dso), 1);
    EXPECT_TRUE(same(so, {4, 10, 5, 10}));
    EXPECT_TRUE(same(dso, {100, 106, 50, 55}));
    // Nothing left: outside the descriptor, or outside the map.
    EXPECT_EQ(mgr_ClipPmapBlit(&ptd, pm, &src, 40, 0, &so, &dso), 0);
    src = {20, 25, 0, 5};
    EXPECT_EQ(mgr_ClipPmapBlit(&ptd, pm, &src, 0, 0, &so, &dso), 0);
}

TEST_F(MgrClip, PtdBox)
{
    _opbox part = {2, 12, 3, 9};
    ptd.box = &part;  // absolute (102, 112, 53, 59)
    _opbox place = {4, 20, 1, 10}, out;
    int px = -1, py = -1;
    ASSERT_EQ(mgr_ClipPtdBox(&ptd, pm, &place, &out, &px, &py), 1);
    EXPECT_EQ(px, 4);
    EXPECT_EQ(py, 1);
    EXPECT_TRUE(same(out, {102, 112, 53, 59}));
    place = {15, 20, 8, 10};  // the map ends at 20 by 10
    ASSERT_EQ(mgr_ClipPtdBox(&ptd, pm, &place, &out, &px, &py), 1);
    EXPECT_TRUE(same(out, {102, 107, 53, 55}));
    place = {20, 30, 0, 5};
    EXPECT_EQ(mgr_ClipPtdBox(&ptd, pm, &place, &out, &px, &py), 0);
    ptd.box = &area;
}
