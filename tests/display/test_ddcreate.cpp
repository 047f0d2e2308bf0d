// What the display window is made as, for the environment, the desktop and the request: one table of cases.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "display/dd/ddapi.h"
#include "display/dd/ddcreate.h"

namespace {

// Stands in for the process environment. fake_getenv gets no context argument, so the map has to
// live at file level; both tests assign the whole map before they call ddc_Decide, which keeps a
// variable of one case from reaching the next.
std::map<std::string, std::string> env;
// An absent name gives nullptr, a name set to nothing gives a pointer to an empty string, and the
// table depends on the difference: SYSTEMMEMORY set to "" still selects mode 2. The pointer
// reaches into env and is good only until env is assigned again.
const char* fake_getenv(const char* n)
{
    auto it = env.find(n);
    return it == env.end() ? nullptr : it->second.c_str();
}

// Rows fill these members by position, and most are ints, so a member added or moved in the middle
// can shift the later values without a compile error.
struct Case {
    const char* name;
    std::map<std::string, std::string> vars;
    // desktopdepth is what the desktop runs at, depth what the caller asks for, with 0 for no
    // request. On a 24-bit desktop no request expects mode 1 at depth 32, while asking for 16
    // expects mode 0 at 16.
    int desktopdepth, cx, cy, tablet, depth;
    int left, right;  // left == right: the work area
    // expected
    int mode, outdepth;
    DWORD style, exstyle;
    // Screen size expected after the tablet flag and the size variables. A tablet gets the longer
    // side both ways, so 1080 by 1920 becomes 1920 by 1920.
    int sw, sh;
    RECT rect;
    int device, dpicall, dpicontext;
};

const DWORD OVL = WS_OVERLAPPEDWINDOW, POP = WS_POPUP, APP = WS_EX_APPWINDOW;
// 28 rows shorter than FULL, so the expected rectangle shows which one a case took: an end at 740
// comes from the work area, an end at 768 from the whole screen.
const RECT WORK = {0, 0, 1024, 740};
const RECT FULL = {0, 0, 1024, 768};

// The rows pin precedence and limits. SYSTEMMEMORY counts by being set, even as 0 or empty, and
// beats FULLSCREEN, which needs the value 1. FULLSCREENWINB 1 hides FULLSCREENWIN, but 2 lets it
// through. Widths 319 and 10000 and height 199 are dropped, while 800, 1024 and 600 are taken.
const Case cases[] = {
    {"defaults", {}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, DDD_DEFAULT, 1, -3},
    {"rectangle given", {}, 32, 1024, 768, 0, 0, 10, 650, 0, 0, OVL, 0, 1024, 768, {10, 20, 650, 500}, 0, 1, -3},
    {"pixbits 24 ignored", {{"DDRAW_PIXBITS", "24"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"pixbits 16 on 32 goes full screen", {{"DDRAW_PIXBITS", "16"}}, 32, 1024, 768, 0, 0, 0, 0, 1, 16,
     POP | WS_VISIBLE, WS_EX_TOPMOST, 1024, 768, FULL, 0, 1, -3},
    {"pixbits 32 on 32 stays", {{"DDRAW_PIXBITS", "32"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 32, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"24-bit desktop", {}, 24, 1024, 768, 0, 0, 0, 0, 1, 32, POP | WS_VISIBLE, WS_EX_TOPMOST, 1024, 768, FULL, 0, 1, -3},
    {"24-bit desktop, depth asked", {}, 24, 1024, 768, 0, 16, 0, 0, 0, 16, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"fullscreen 1", {{"FULLSCREEN", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 1, 0, POP | WS_VISIBLE, WS_EX_TOPMOST, 1024, 768, FULL, 0, 1, -3},
    {"fullscreen 2 selects nothing", {{"FULLSCREEN", "2"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"systemmemory 0 still mode 2", {{"SYSTEMMEMORY", "0"}}, 32, 1024, 768, 0, 0, 0, 0, 2, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"systemmemory wins over fullscreen", {{"SYSTEMMEMORY", ""}, {"FULLSCREEN", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 2, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"winb tablet", {{"FULLSCREENWINB", "1"}}, 32, 1024, 768, 1, 0, 0, 0, 0, 0, POP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME, APP, 1024, 1024, WORK, 0, 1, -3},
    {"winb no tablet, win ignored", {{"FULLSCREENWINB", "1"}, {"FULLSCREENWIN", "2"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, POP | WS_THICKFRAME, APP, 1024, 768, WORK, 0, 1, -3},
    {"winb 2 falls to win", {{"FULLSCREENWINB", "2"}, {"FULLSCREENWIN", "3"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, POP, APP, 1024, 768, WORK, 0, 1, -3},
    {"win 1 tablet", {{"FULLSCREENWIN", "1"}}, 32, 1024, 768, 1, 0, 0, 0, 0, 0, POP | WS_BORDER | WS_SYSMENU, APP, 1024, 1024, WORK, 0, 1, -3},
    {"win 1 no tablet", {{"FULLSCREENWIN", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, POP, APP, 1024, 768, WORK, 0, 1, -3},
    {"win 2", {{"FULLSCREENWIN", "2"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, POP | WS_BORDER | WS_SYSMENU, APP, 1024, 768, WORK, 0, 1, -3},
    {"win 3", {{"FULLSCREENWIN", "3"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, POP, APP, 1024, 768, WORK, 0, 1, -3},
    {"win 4 keeps default", {{"FULLSCREENWIN", "4"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"win styles not in mode 2", {{"FULLSCREENWIN", "3"}, {"SYSTEMMEMORY", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 2, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"mode 1 whatever the variables", {{"FULLSCREENWIN", "3"}, {"FULLSCREEN", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 1, 0, POP | WS_VISIBLE, WS_EX_TOPMOST, 1024, 768, FULL, 0, 1, -3},
    {"tablet portrait", {}, 32, 1080, 1920, 1, 0, 0, 0, 0, 0, OVL, 0, 1920, 1920, WORK, 0, 1, -3},
    {"width 319 ignored", {{"DDRAW_WIDTH", "319"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"width 10000 ignored", {{"DDRAW_WIDTH", "10000"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"width 1024", {{"DDRAW_WIDTH", "1024"}}, 32, 1280, 1024, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 1024, {0, 0, 1024, 740}, 0, 1, -3},
    {"width 800 height 600", {{"DDRAW_WIDTH", "800"}, {"DDRAW_HEIGHT", "600"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 800, 600, {0, 0, 800, 600}, 0, 1, -3},
    {"height 199 ignored", {{"DDRAW_HEIGHT", "199"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"full screen at the width", {{"DDRAW_WIDTH", "800"}, {"FULLSCREEN", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 1, 0, POP | WS_VISIBLE, WS_EX_TOPMOST, 800, 768, {0, 0, 800, 768}, 0, 1, -3},
    {"mode emulation any case", {{"DDRAW_MODE", "EmulationOnly"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, DDD_EMULATION, 1, -3},
    {"mode hardware", {{"DDRAW_MODE", "hardwareonly"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, DDD_HARDWARE, 1, -3},
    {"mode other", {{"DDRAW_MODE", "HARDWARE"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, DDD_DEFAULT, 1, -3},
    {"dpi 0 no call", {{"QZB_DPI_AWARENESS_CONTEXT", "0"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 0, 0},
    {"dpi 1", {{"QZB_DPI_AWARENESS_CONTEXT", "1"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -1},
    {"dpi 2", {{"QZB_DPI_AWARENESS_CONTEXT", "2"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -2},
    {"dpi 3", {{"QZB_DPI_AWARENESS_CONTEXT", "3"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
    {"dpi 4", {{"QZB_DPI_AWARENESS_CONTEXT", "4"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -4},
    {"dpi 5", {{"QZB_DPI_AWARENESS_CONTEXT", "5"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -5},
    {"dpi 9 per monitor", {{"QZB_DPI_AWARENESS_CONTEXT", "9"}}, 32, 1024, 768, 0, 0, 0, 0, 0, 0, OVL, 0, 1024, 768, WORK, 0, 1, -3},
};

}  // namespace

TEST(DDCreate, DecisionTable)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env = c.vars;
        ddc_input in = {};
        in.getenv = fake_getenv;
        in.desktopdepth = c.desktopdepth;
        in.cxscreen = c.cx;
        in.cyscreen = c.cy;
        in.tablet = c.tablet;
        // The work area stays 1024 by 740 even in rows with another screen size, which is why the
        // 1080 by 1920 tablet still expects WORK.
        in.workarea = WORK;
        in.hasdpicall = 1;
        in.depth = c.depth;
        in.left = c.left;
        in.right = c.right;
        // Same for every row and absent from Case: only "rectangle given" has left and right
        // differing, and there 10 and 650 join these to make {10, 20, 650, 500}.
        in.top = 20;
        in.bottom = 500;
        // Left uninitialised, so ddc_Decide has to write every member compared below.
        ddc_output o;
        ddc_Decide(&in, &o);
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.depth, c.outdepth);
        EXPECT_EQ(o.style, c.style);
        EXPECT_EQ(o.exstyle, c.exstyle);
        EXPECT_EQ(o.screenw, c.sw);
        EXPECT_EQ(o.screenh, c.sh);
        EXPECT_TRUE(EqualRect(&o.rect, &c.rect)) << o.rect.left << "," << o.rect.top << "," << o.rect.right << ","
                                                << o.rect.bottom;
        EXPECT_EQ(o.device, c.device);
        EXPECT_EQ(o.dpicall, c.dpicall);
        // With no call expected the context means nothing; the 0 in the "dpi 0 no call" row is a
        // filler.
        if (c.dpicall) {
            EXPECT_EQ(o.dpicontext, c.dpicontext);
        }
    }
}

// hasdpicall stays 0 from the zeroed input, and that must win over the variable: 1 and 9 both lead
// to a call in the table above, where hasdpicall is 1.
TEST(DDCreate, NoDpiCallWithoutTheExport)
{
    for (const char* v : {"1", "0", "9"}) {
        env = {{"QZB_DPI_AWARENESS_CONTEXT", v}};
        ddc_input in = {};
        in.getenv = fake_getenv;
        in.desktopdepth = 32;
        ddc_output o;
        ddc_Decide(&in, &o);
        EXPECT_EQ(o.dpicall, 0) << v;
    }
}
