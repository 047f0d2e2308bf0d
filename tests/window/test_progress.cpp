// Percentage bar: bands at the boundary, a sunken frame, clamping, the record freed on detach; colour sets.
#include <gtest/gtest.h>
#include "patwin.h"
#include "window/wm/focus.h"
#include "window/win/progress.h"
#include "window/border/syscolor.h"

namespace {
using namespace winfix;

// Each test gets a fresh 320 by 200 display and the default system settings. Expected pixels are
// read from the fake display's own colour tables, so the checks follow the attributes and not
// fixed colour values.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed start ends the set-up and skips the test body, but TearDown still runs.
        ASSERT_TRUE(start(320, 200));
        syssettingsstruc = syssettings_default;
        // The role tests compare addresses inside this table, so it is named here and not left to
        // the defaults.
        syssettingsstruc.colorsets = def_SysWinColors;
    }
    void TearDown() override
    {
        // The settings are global and one test clears the colour table, so they are put back for
        // whatever runs next.
        syssettingsstruc = syssettings_default;
        stop();
    }
};

TEST_F(Progress, BandsFrameAndClamping)
{
    // Inner area 10..212 wide: x0 = 11, x1 = 211, so x1 - x0 = 200.
    _opbox b = {10, 212, 20, 40};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    w->SetAttr(0x1E);
    ASSERT_EQ(progress_Attach(w, 1, 0, 0x0F, 1, 1), 1);
    w->PutUnder(curr_dmgrstruc.winhead);
    progress_Porcentaje(w, 37);
    // The pointer is good only until the bar is detached, which frees the record.
    progress_struct* p = (progress_struct*)w->GetUserData();
    EXPECT_EQ(p->percent, 37);
    unsigned fg = disp.attrfg[0x1E], bg = disp.attrbg[0x1E];
    // 37 percent of 200 is 74, so the boundary is x = 85: pixel 84 is the last done one and 85 the
    // first of the rest.
    EXPECT_EQ(disp.px(11 + 73, 30), fg);
    EXPECT_EQ(disp.px(11 + 74, 30), bg);
    EXPECT_EQ(disp.px(210, 30), bg);
    // Sunken: the top and left edges dark, the bottom and right light.
    const _colorset* cs = osys_GetColorset(w, 6, 0);
    EXPECT_EQ(disp.px(10, 30), cs->color[4].pixval);
    EXPECT_EQ(disp.px(100, 20), cs->color[4].pixval);
    EXPECT_EQ(disp.px(100, 39), cs->color[3].pixval);
    EXPECT_EQ(disp.px(211, 30), cs->color[3].pixval);
    progress_Porcentaje(w, 150);
    EXPECT_EQ(p->percent, 100);
    EXPECT_EQ(disp.px(210, 30), fg);
    disp.dirty.clear();
    progress_Porcentaje(w, 150);  // compared before clamping: painted again
    EXPECT_FALSE(disp.dirty.empty());
    progress_Porcentaje(w, -5);
    EXPECT_EQ(p->percent, 0);
    EXPECT_EQ(disp.px(11, 30), bg);
    // Detaching frees the record and forgets it.
    w->SetAux(nullptr);
    EXPECT_EQ(w->GetUserData(), nullptr);
    progress_Porcentaje(w, 50);  // no bar: nothing
    EXPECT_EQ(progress_Attach(nullptr, 1, 0, 0, 1, 1), 0);
    delete w;
}

// 25 percent of the 100 inner rows puts the boundary at y = 36. No attribute is set, so the
// colours are those of attribute 7.
TEST_F(Progress, VerticalBarBoundaryCountedFromTheTop)
{
    _opbox b = {10, 30, 10, 112};  // y0 = 11, y1 = 111
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    ASSERT_EQ(progress_Attach(w, 0, 0, 0x0F, 1, 1), 1);
    w->PutUnder(curr_dmgrstruc.winhead);
    progress_Porcentaje(w, 25);
    EXPECT_EQ(disp.px(20, 11 + 24), disp.attrbg[7]);  // rest band above the boundary
    EXPECT_EQ(disp.px(20, 11 + 25), disp.attrfg[7]);  // done band from it down
    EXPECT_EQ(disp.px(20, 110), disp.attrfg[7]);
    delete w;
}

TEST_F(Progress, TextIsShown)
{
    _opbox b = {10, 212, 20, 44};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    ASSERT_EQ(progress_Attach(w, 1, 1, 0x0F, 1, 1), 1);
    w->PutUnder(curr_dmgrstruc.winhead);
    progress_Porcentaje(w, 42);
    EXPECT_STREQ(((progress_struct*)w->GetUserData())->text, "42 %");
    // At 42 percent the boundary is x = 95, so the 25 columns counted here lie wholly in the rest
    // band. Only a minimum is asked for, which leaves the glyph shapes free.
    int text = 0;
    for (int y = 21; y < 43; y++)
        for (int x = 100; x < 125; x++)
            text += disp.px(x, y) == disp.attrfg[0x0F];
    EXPECT_GT(text, 5);
    delete w;
}

TEST_F(Progress, ColorsetsByRole)
{
    _opbox b = {0, 10, 0, 10};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    EXPECT_EQ(osys_GetColorset(w, 8, 0), nullptr);
    EXPECT_EQ(osys_GetColorset(w, -1, 0), nullptr);
    EXPECT_EQ(osys_GetColorset(w, 0x107, 0), &def_SysWinColors[7][0]);  // taken as a signed byte
    EXPECT_EQ(osys_GetColorset(w, 4, 1), &def_SysWinColors[4][1]);
    EXPECT_EQ(def_SysWinColors[4][0].color[0].pixval, 7u);
    EXPECT_EQ(def_SysWinColors[5][1].color[3].rgb.r, 0xC0);
    w->PutUnder(curr_dmgrstruc.winhead);
    win_SetCurrent(w, nullptr);
    // Being current replaces only entry 0 of role 3; entry 1 still comes from the table.
    EXPECT_EQ(osys_GetColorset(w, 3, 0), &colorset_active);
    EXPECT_EQ(osys_GetColorset(w, 3, 1), &def_SysWinColors[3][1]);
    win_SetCurrent(nullptr, nullptr);
    // Without a table the lookup must answer null, even for a role that was valid a moment ago.
    syssettingsstruc.colorsets = nullptr;
    EXPECT_EQ(osys_GetColorset(w, 3, 0), nullptr);
    EXPECT_EQ(syssettings_default.framewidth, 8);
    EXPECT_EQ(syssettings_default.dblclick, 30);
    delete w;
}
}  // namespace
