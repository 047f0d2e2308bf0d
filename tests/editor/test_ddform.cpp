// Picture buttons on the real DirectDraw window under Xvfb, read back from the display manager's surface:
// Win32 mouse messages posted to the window light and click a button; a picbutton2's over image.
#include <gtest/gtest.h>
#include <windows.h>
#include "display/ddemu.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/mgr_dd.h"
#include "editor/menu.h"
#include "editor/mprintf.h"
#include "editor/picbuttonkinds.h"
#include "editor/sed.h"
#include "tests/display/ddpump.h"
#include "tests/editor/facesheet.h"
#include "window/focus.h"
#include "window/mouse.h"
#include "window/winmou.h"
#include "window/winmove.h"
#include "window/wmreg.h"

namespace {

uint32_t surface(int x, int y)
{
    const KitPort& sp = *mgr_dd.screenport;
    const uint8_t* row = mgr_dd.bitmap->rows[y + sp.portRect.Ymin - sp.origin.Y];
    return ((const uint32_t*)row)[x + sp.portRect.Xmin - sp.origin.X] & 0xFFFFFF;
}

struct DDForm : ::testing::Test {
    static bool opened;
    Sed* s = nullptr;
    static void SetUpTestSuite()
    {
        curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
        curr_dprefwstruc.left = 40;
        curr_dprefwstruc.top = 40;
        curr_dprefwstruc.right = 40 + 480;
        curr_dprefwstruc.bottom = 40 + 320;
        disp_SetRateMeasure([](unsigned) { return 1e9; });
        wmgr_Install();
        opened = disp_Init(win_ModeArg, nullptr) && mgr_dd.bitmap->bits == 32 && facesheet::install() &&
                 hard_InitMouse() == 1;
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

const char* TWO = "@p[0,1]@fd5[  One  ]@p[2,1]@fd5[  Two  ]\n\n\n";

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
