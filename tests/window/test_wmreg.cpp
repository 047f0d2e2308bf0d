// The window system's record with the display back end: cover windows, their lifetime, the display's mode.
#include <gtest/gtest.h>
#include "patwin.h"
#include "display/dd/ddemu.h"
#include "display/input/pchdata.h"
#include "display/wmhooks.h"

namespace {
using namespace winfix;

class WmReg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(200, 150)); }
    void TearDown() override
    {
        disp_GetWmHooks()->displaymode(0);
        dd_GetEmuPaintPtr()->mode = 0;
        gbl_appactive = 1;
        stop();
    }
    void clear(uint32_t v)
    {
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                disp.px(x, y) = v;
    }
};

// A cover window's inner box starts at its own corner, wherever the back end puts it.
TEST_F(WmReg, CoverWindowsKeepTheirInnerBoxAtTheirCorner)
{
    ASSERT_EQ(disp_GetWmHooks()->covers(1), 1);
    Win* c = curr_dmgrstruc.tophead->next;  // the first; later ones open above it
    ASSERT_EQ(disp_GetWmHooks()->covers(2), 2);
    const _opbox cases[] = {{30, 70, 20, 45}, {0, 200, 0, 150}, {150, 160, 140, 150}, {5, 5, 9, 9}};
    for (const _opbox& b : cases) {
        disp_GetWmHooks()->coverbox(0, &b);
        EXPECT_EQ(c->GetXmin(), b.xmin);
        EXPECT_EQ(c->GetYmin(), b.ymin);
        _opbox in = *c->inboxp(), want = {0, b.xmax - b.xmin, 0, b.ymax - b.ymin};
        EXPECT_EQ(memcmp(&in, &want, sizeof in), 0) << in.xmin << "," << in.xmax << "," << in.ymin << "," << in.ymax;
    }
    // Boxes out of the count change nothing.
    _opbox out = {1, 2, 1, 2};
    disp_GetWmHooks()->coverbox(2, &out);
    disp_GetWmHooks()->coverbox(-1, &out);
    EXPECT_EQ(disp_GetWmHooks()->covers(0), 2);
}

// Emptying cover windows after a batch paints nothing: the covered part keeps
// what is on the screen (another program's window) until the system repaints it.
TEST_F(WmReg, EmptyingCoverWindowsPaintsNothing)
{
    PatWin* a = open_pat(1, {0, 200, 0, 150});
    a->PutUnder(curr_dmgrstruc.winhead);
    ASSERT_EQ(disp_GetWmHooks()->covers(1), 1);
    _opbox half = {100, 200, 0, 150};
    disp_GetWmHooks()->coverbox(0, &half);
    clear(0x123456);
    disp_Repaint();
    EXPECT_EQ(disp.px(99, 5), PatWin::pattern(1, 99, 5));
    EXPECT_EQ(disp.px(100, 5), 0x123456u);
    int paints = a->paints, batches = disp.batches;
    _opbox none = {0, 0, 0, 0};
    disp_GetWmHooks()->coverbox(0, &none);
    EXPECT_EQ(a->paints, paints);
    EXPECT_EQ(disp.batches, batches);
    int kept = 0;
    for (int y = 0; y < 150; y++)
        for (int x = 100; x < 200; x++)
            kept += disp.px(x, y) == 0x123456u;
    EXPECT_EQ(kept, 100 * 150);
    delete a;
}

// The cover windows close with the root windows: a display started afterwards
// opens its own and never reaches the old ones.
TEST_F(WmReg, CoverWindowsCloseWithTheDisplay)
{
    ASSERT_EQ(disp_GetWmHooks()->covers(3), 3);
    stop();
    ASSERT_TRUE(start(200, 150));
    EXPECT_EQ(disp_GetWmHooks()->covers(0), 0);
    ASSERT_EQ(disp_GetWmHooks()->covers(1), 1);
    Win* c = curr_dmgrstruc.tophead->next;
    _opbox b = {10, 20, 10, 20};
    disp_GetWmHooks()->coverbox(0, &b);
    EXPECT_EQ(c->GetXmin(), 10);
    EXPECT_TRUE(c->IsEmployed());
}

// While another program holds the full screen nothing is painted; the
// activation that gives it back repaints everything.
TEST_F(WmReg, FullScreenPaintsNothingWhileInactive)
{
    disp_GetWmHooks()->displaymode(1);  // as the back end publishes it
    dd_GetEmuPaintPtr()->mode = 1;
    clear(0x123456);
    gbl_appactive = 0;
    PatWin* a = open_pat(2, {10, 90, 10, 60});
    a->PutUnder(curr_dmgrstruc.winhead);
    disp_Repaint();
    EXPECT_EQ(a->paints, 0);
    EXPECT_EQ(disp.px(20, 20), 0x123456u);
    gbl_appactive = 1;
    disp_GetWmHooks()->repaint();  // what the read path does on the activation's posted repaint
    EXPECT_GT(a->paints, 0);
    EXPECT_EQ(disp.px(20, 20), PatWin::pattern(2, 10, 10));
    // Windowed, an inactive program still paints its own window.
    disp_GetWmHooks()->displaymode(0);
    dd_GetEmuPaintPtr()->mode = 0;
    gbl_appactive = 0;
    int paints = a->paints;
    disp_Repaint();
    EXPECT_GT(a->paints, paints);
    delete a;
}

}  // namespace
