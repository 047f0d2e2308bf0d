// Picture buttons on the real DirectDraw window under Xvfb, read back from the display manager's surface:
// Win32 mouse messages posted to the window light and click a button; a picbutton2's over image; progress bars
// in a button's spacing, opaque against the split rule and blended against the blend formula.
#include <gtest/gtest.h>
#include <windows.h>
#include "display/dd/ddemu.h"
#include "editor/form/menu.h"
#include "editor/form/mprintf.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/fields/progressbar.h"
#include "editor/sed/sed.h"
#include "tests/display/ddpump.h"
#include "tests/window/ddwin.h"
#include "tests/editor/facesheet.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"

namespace {

uint32_t surface(int x, int y) { return ddwin_Pixel(x, y); }

const char* TWO = "@p[0,1]@fd5[  One  ]@p[2,1]@fd5[  Two  ]\n\n\n";
// One button with room for the progress record (data slot 9).
const char* BAR = "@p[0,1]@fd10[  One  ]\n\n\n";

struct DDForm : ::testing::Test {
    static bool opened;
    Sed* s = nullptr;
    static void SetUpTestSuite()
    {
        opened = ddwin_Open(40, 40, 480, 320) && facesheet::install() && hard_InitMouse() == 1;
    }
    static void TearDownTestSuite()
    {
        hard_DeInitMouse();
        facesheet::uninstall();
        disp_Close();
    }
    void SetUp() override { ASSERT_TRUE(opened) << "the DirectDraw window, the face sheet and the mouse"; }
    void TearDown() override
    {
        win_SetCurrent(nullptr, nullptr);
        delete s;
    }
    // The form at the window's top left: buttons "One" (row 0) and "Two" (row 2) of `kind`, spacings 2.
    void open(const char* form, field_funcs_struct* kind, const char* slot4 = nullptr)
    {
        menu_struct* m = menu_Open();
        if (form == BAR)
            menu_Printf(m, form, nullptr, kind, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
        else
            menu_Printf(m, form, nullptr, kind, nullptr, nullptr, nullptr, nullptr, slot4, nullptr, kind, nullptr,
                        nullptr, nullptr, nullptr, slot4);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 12);
        ASSERT_NE(s, nullptr);
        s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
        s->PutUnder(curr_dmgrstruc.winhead);
        sed_Draw(s, 15);
        sed_SetMouse(s, winmou_All);
        dd_Pump(100);
    }
    // The middle top of field n's face, in display coordinates.
    POINT face_point(int n) const
    {
        _opbox b;
        s->GetFieldBox(n, &b);
        return {(b.xmin + b.xmax) / 2, b.ymin + 3};
    }
    static void post(UINT msg, WPARAM w, POINT p)
    {
        PostMessageW(dd_GetEmuPaintPtr()->window, msg, w, MAKELPARAM(p.x, p.y));
    }
    static void post_key(UINT vk)
    {
        HWND hw = dd_GetEmuPaintPtr()->window;
        PostMessageW(hw, WM_KEYDOWN, vk, 1);
        PostMessageW(hw, WM_KEYUP, vk, 0xC0000001);
    }
};
bool DDForm::opened;


}  // namespace

TEST_F(DDForm, PostedMouseMoveLightsTheButtonUnderThePointer)
{
    open(TWO, &picbutton_funcs);
    POINT two = face_point(1);
    EXPECT_EQ(surface(two.x, two.y), facesheet::colour(5)) << "up before the pointer comes";
    // What the form shows when the Escape after the move arrives (the run's end takes the hover away).
    static int hovered;
    static uint32_t lit, other;
    static POINT at_two, at_one;
    at_two = two;
    at_one = face_point(0);
    hovered = -2;
    s->specialHook = [](Sed* e, int key) {
        if (key == key_Esc) {
            hovered = e->currHovered;
            lit = surface(at_two.x, at_two.y);
            other = surface(at_one.x, at_one.y);
        }
        return 0;
    };
    post(WM_MOUSEMOVE, 0, two);
    post_key(VK_ESCAPE);
    EXPECT_EQ(win_Go(s), 0) << "Escape ends the run";
    EXPECT_EQ(hovered, 1);
    EXPECT_EQ(lit, facesheet::colour(7)) << "the hovered face, on the surface";
    EXPECT_EQ(other, facesheet::colour(6)) << "the current field, not hovered";
}

TEST_F(DDForm, PostedClickChoosesTheButton)
{
    open(TWO, &picbutton_funcs);
    POINT two = face_point(1);
    post(WM_MOUSEMOVE, 0, two);
    post(WM_LBUTTONDOWN, MK_LBUTTON, two);
    post(WM_LBUTTONUP, 0, two);
    EXPECT_EQ(win_Go(s), 2) << "the second button's choice";
    EXPECT_EQ(s->fieldNo, 1);
    EXPECT_FALSE(s->GetField(1)->GetUserbit0()) << "up again after the release";
}

// The over image (picture above, a white mask below) at the over gap, centred on the label's line: the mask
// keeps the face, the picture is ORed over it.
TEST_F(DDForm, OverImageOfAPicbutton2)
{
    open(TWO, &picbutton2_funcs, "-300");
    field_struct* f = s->GetField(0);
    _opbox b;
    s->GetFullFieldBox(f, &b);
    int label_y = s->GetRowYBotChar(f) - b.ymin;
    int ih = facesheet::H / 2;
    int y0 = label_y - (ih + s->GetFontHeight()) / 2 - 1, x0 = 4;
    int xs = s->GetXmin() + b.xmin, ys = s->GetYmin() + b.ymin;
    uint32_t face = facesheet::colour(5);
    EXPECT_EQ(surface(xs + x0 + 5, ys + y0 + 5), (face | facesheet::colour(300)) & 0xFFFFFF);
    EXPECT_EQ(surface(xs + x0, ys + y0 + 5), (face | facesheet::frame_colour()) & 0xFFFFFF) << "its frame";
    EXPECT_EQ(surface(xs + x0 - 1, ys + y0 + 5), face) << "left of the image";
    EXPECT_EQ(surface(xs + x0 + facesheet::W, ys + y0 + 5), face) << "right of the image";
    EXPECT_EQ(surface(xs + x0 + 5, ys + y0 + ih), face) << "below the image";
}

namespace {
// The bar's box of a horizontal bar in field 0 (row 0), display coordinates, from the grid: the cell edges less
// the line spaces, its bottom the row band's bottom less the bottom space and the inset.
_opbox bar_box(const Sed* s, const ProgressBarDataptr& p)
{
    const field_struct* f = s->GetField(0);
    int cw = s->GetFontWidth(), P = s->GetFieldPixHeight();
    int x0 = f->col * cw, x1 = (f->col + f->width) * cw, y1 = (f->row + 1) * P;
    _opbox b = {x0 + 2, x1 - 2, y1 - 2 - p.inset - p.thickness, y1 - 2 - p.inset};
    _box_trans(&b, s->GetXmin(), s->GetYmin());
    return b;
}
// One channel blended: a of the colour over the picture below.
int blend(int a, int c, int d) { return (a * c + (255 - a) * d) / 255; }
}  // namespace

TEST_F(DDForm, OpaqueProgressBarSplitsAtItsPercent)
{
    open(BAR, &picbutton_funcs);
    const unsigned FRAME = 0xFF102030, DONE = 0xFF40C040, REST = 0xFFC04040;
    for (int pc : {0, 37, 100, 250}) {
        SCOPED_TRACE(pc);
        ProgressBarDataptr p((unsigned char)pc, 1, false, 3, 8, FRAME, DONE, REST);
        s->SetFieldProgressBar(0, &p, true);
        EXPECT_EQ(s->GetField(0)->separator, 24);
        sed_Draw(s, 15);
        _opbox b = bar_box(s, p);
        int len = b.xmax - b.xmin, split = b.xmin + 1 + (pc > 100 ? 100 : pc) * (len - 2) / 100;
        int bad = 0;
        for (int y = b.ymin; y < b.ymax; y++)
            for (int x = b.xmin; x < b.xmax; x++) {
                bool edge = x == b.xmin || x == b.xmax - 1 || y == b.ymin || y == b.ymax - 1;
                uint32_t want = (edge ? FRAME : x < split ? DONE : REST) & 0xFFFFFF;
                bad += surface(x, y) != want;
            }
        EXPECT_EQ(bad, 0);
        EXPECT_NE(surface(b.xmin + 2, b.ymin - 1), FRAME & 0xFFFFFF) << "nothing above the bar";
    }
    s->SetFieldProgressBar(0, nullptr, true);
    EXPECT_EQ(s->GetField(0)->separator, 0);
}

TEST_F(DDForm, BlendedProgressBarOverTheFace)
{
    open(BAR, &picbutton_funcs);
    ProgressBarDataptr p;  // the defaults: blended, frame 0xFF8B98BB, done 0x803192F3, rest 0x809CABD2
    p.percent = 20;  // the split left of the label's glyphs, which the bar lies over
    s->SetFieldProgressBar(0, &p, true);
    sed_Draw(s, 15);
    _opbox b = bar_box(s, p);
    int split = b.xmin + 1 + 20 * (b.xmax - b.xmin - 2) / 100;
    ASSERT_LT(split, s->GetXmin() + (s->GetField(0)->col + 2) * s->GetFontWidth());
    uint32_t face = facesheet::colour(5);
    auto over = [&](unsigned argb) {
        int a = (int)(argb >> 24);
        uint32_t v = 0;
        for (int sh : {16, 8, 0})
            v |= (uint32_t)blend(a, (int)(argb >> sh) & 255, (int)(face >> sh) & 255) << sh;
        return v;
    };
    auto close_to = [](uint32_t got, uint32_t want) {
        for (int sh : {16, 8, 0}) {
            int d = (int)((got >> sh) & 255) - (int)((want >> sh) & 255);
            if (d < -1 || d > 1)
                return false;
        }
        return true;
    };
    int y = (b.ymin + b.ymax) / 2;
    EXPECT_TRUE(close_to(surface(b.xmin + 3, y), over(p.done_colour))) << std::hex << surface(b.xmin + 3, y);
    EXPECT_TRUE(close_to(surface(b.xmax - 3, y), over(p.rest_colour))) << std::hex << surface(b.xmax - 3, y);
    EXPECT_TRUE(close_to(surface(split - 1, y), over(p.done_colour)));
    EXPECT_TRUE(close_to(surface(split, y), over(p.rest_colour)));
    EXPECT_EQ(surface((b.xmin + b.xmax) / 2, b.ymin), p.frame_colour & 0xFFFFFF) << "an opaque frame";
    s->SetFieldProgressBar(0, nullptr, true);
}
