// Buttons on the scripted clock: a click through the window mouse handler, the press look, toggles and
// cancels, sounds, the repeat and drag controllers.
#include <gtest/gtest.h>
#include <algorithm>
#include "editor/fields/button.h"
#include "editor/fields/picbuttonkinds.h"
#include "tests/editor/paintdev.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/win/winmove.h"
#include "window/wm/wmstack.h"
#include "window/wm/winmou.h"

using namespace sedfix;

namespace {

// Two buttons at rows 0 and 2, columns 0-5.
struct Clicks : ::testing::Test {
    Env* env = nullptr;
    Sed* s = nullptr;
    void SetUp() override
    {
        env = new Env;
        // The capability bits read before the scripted input goes in are ORed back afterwards, so
        // whatever install leaves in caps, the bits that Env had set are on again.
        uint32_t caps = dig_table.caps;
        env->in.install(true);
        dig_table.caps |= caps;
        paintdev::install(false);
        ASSERT_EQ(hard_InitMouse(), 1);
    }
    void open(field_funcs_struct* kind)
    {
        menu_struct* m = menu_Open();
        // Each @f takes two of the arguments, here a null variable and the kind, so one kind
        // serves both buttons.
        menu_Printf(m, "@p[0,0]@f[ One ]@p[2,0]@f[ Two ]\n\n\n", nullptr, kind, nullptr, kind);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
        ASSERT_NE(s, nullptr);
        sed_Draw(s, 15);
        sed_SetMouse(s, winmou_All);
    }
    void TearDown() override
    {
        // Focus is taken off the editor while it still exists, and Env goes last because the
        // window and the mouse were set up on top of it.
        win_SetCurrent(nullptr, nullptr);
        hard_DeInitMouse();
        delete s;
        delete env;
    }
    int X() const { return s->GetXmin() + 20; }
    // Rows are 16 pixels high and the point lies 5 pixels into the row: row 2 gives 37 below the
    // window's top, row 1 gives 21, which is the gap between the buttons.
    int Y(int row) const { return s->GetYmin() + row * 16 + 5; }
};

}  // namespace

TEST_F(Clicks, QuickClickChoosesAfterThePressLook)
{
    open(&button_funcs);
    env->in.mouse(X(), Y(2), MOU_MOVED, 10);
    // LEFTDOWN marks the press. LEFTMOVED alone is motion with the button still held, and MOVED
    // alone means the button is up.
    env->in.mouse(X(), Y(2), MOU_LEFTDOWN | MOU_LEFTMOVED, 20);
    env->in.mouse(X(), Y(2), MOU_MOVED, 23);
    // The run returns the field index plus one, so field 1 gives 2 and 0 is left for an Escape.
    EXPECT_EQ(win_Go(s), 2) << "the second button's choice";
    EXPECT_EQ(s->fieldNo, 1);
    EXPECT_FALSE(s->GetField(1)->GetUserbit0()) << "up again after the release";
    // The release comes 3 hundredths after the press, so the run has to wait to keep the look
    // visible. Zero waits are skipped because they hold nothing, and the exact length is left
    // open.
    bool waited = std::any_of(env->in.waits.begin(), env->in.waits.end(), [](unsigned w) { return w > 0 && w <= 15; });
    EXPECT_TRUE(waited) << "the press look is held up to 15 hundredths";
}

TEST_F(Clicks, MovingOffCancelsAndBackOnDoesNotPress)
{
    open(&button_funcs);
    env->in.mouse(X(), Y(0), MOU_LEFTDOWN | MOU_LEFTMOVED, 10);
    env->in.mouse(X(), Y(1), MOU_LEFTMOVED, 12);
    env->in.mouse(X(), Y(0), MOU_LEFTMOVED, 14);
    env->in.mouse(X(), Y(0), MOU_MOVED, 16);
    // The release at 16 chooses nothing, so the script needs this key to end the run.
    env->in.key(key_Esc, 40);
    EXPECT_EQ(win_Go(s), 0) << "no click: Escape ends the run";
    EXPECT_FALSE(s->GetField(0)->GetUserbit0());
}

TEST(ButtonToggle, FlipsOnPressKeepsOnReleaseTakesBackOnCancel)
{
    Env env;
    paintdev::install(false);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@f[ T ]\n", nullptr, &button_tog_funcs);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    sed_Draw(s, 15);
    // Toggle is called directly, without a run that would make a field current, so the test sets
    // both the index and the pointer, and they must agree.
    s->fieldNo = 0;
    s->currField = s->GetField(0);
    field_struct* f = s->currField;
    button_tog_funcs.Toggle(s, 0, ButtonController::press);
    EXPECT_TRUE(f->GetUserbit0());
    EXPECT_TRUE(f->flags & FLD_USER1) << "in progress";
    button_tog_funcs.Toggle(s, 0, ButtonController::release);
    EXPECT_TRUE(f->GetUserbit0()) << "the new state stays";
    EXPECT_FALSE(f->flags & FLD_USER1);
    // The bit is on from the first press. This press turns it off and the cancel turns it on
    // again.
    button_tog_funcs.Toggle(s, 0, ButtonController::press);
    button_tog_funcs.Toggle(s, 0, ButtonController::cancel);
    EXPECT_TRUE(f->GetUserbit0()) << "a cancel takes the flip back";
    // The field was opened with the toggle kind, yet the push button's Toggle works on it too: the
    // bit goes from on to off, then back on at the release.
    button_funcs.Toggle(s, 0, ButtonController::press);
    EXPECT_FALSE(f->GetUserbit0()) << "a push button inverts on every call";
    button_funcs.Toggle(s, 0, ButtonController::release);
    EXPECT_TRUE(f->GetUserbit0());
    Win* plain = nullptr;
    button_funcs.Toggle(plain, 0, ButtonController::press);
    int sub = 7;
    EXPECT_FALSE(button_funcs.HitTest(plain, 0, 0, &sub)) << "no editor: no hit";
    delete s;
}

TEST(ButtonSound, SwitchOnPlaysOnce)
{
    Env env;
    celldev::calls.clear();
    // The flags are static and outlive a test, so they start off here; the sound belongs to the
    // change from off to on. Three calls give two sounds, one for each class, because the second
    // call on ButtonController changes nothing.
    ButtonController::_sound_on = false;
    ButtonController::SetSoundOn(true);
    ButtonController::SetSoundOn(true);
    RepeatButtonController::_sound_on = false;
    RepeatButtonController::SetSoundOn(true);
    EXPECT_EQ(celldev::calls, (std::vector<std::string>{"sound751,8", "sound751,8"}));
    ButtonController::_sound_on = false;
    RepeatButtonController::_sound_on = false;
}

namespace {
// A drag handle on the whole window, limited to x 10..30, y 5..15.
struct Handle : DragButtonController {
    std::vector<std::string> log;
    bool HitTest(Win*, int, int, int* sub) override
    {
        *sub = 0;
        return true;
    }
    // The handle starts 2 pixels right of the press, so a mix-up of pointer and handle positions
    // would show in the log. The upper limits are exclusive: 31 and 16 allow at most 30 and 15.
    void DragStart(Win*, int, const _opoint* p, _opoint* h, _opbox* lim) override
    {
        *h = {p->x + 2, p->y};
        *lim = {10, 31, 5, 16};
    }
    void DragMove(Win*, int, const _opoint* p) override { log.push_back("m" + std::to_string(p->x) + "," + std::to_string(p->y)); }
    void DragEnd(Win*, int, const _opoint* p) override { log.push_back("e" + std::to_string(p->x) + "," + std::to_string(p->y)); }
};
}  // namespace

TEST_F(Clicks, DragStaysInsideItsLimitsAndReleaseWithoutMotion)
{
    open(&button_funcs);
    // Make the current event a held press on the window.
    curr_dmgrstruc.curmev = {12, 8, MOU_LEFTDOWN | MOU_LEFTMOVED, s, 0};
    s->SetPressed(true);
    // Scripted events use display coordinates, while curmev above is relative to the window, hence
    // the added window origin. Here x is 40 + 2 = 42, clamped to 30, and y stays 9.
    env->in.mouse(s->GetXmin() + 40, s->GetYmin() + 9, MOU_LEFTMOVED, 5);
    env->in.mouse(s->GetXmin() + 40, s->GetYmin() + 30, MOU_LEFTMOVED, 6);
    // The release lies at x 3, which would give 3 + 2 = 5, clamped to 10. The expected end is
    // still x 30, so the handle ends where the last held motion put it.
    env->in.mouse(s->GetXmin() + 3, s->GetYmin() + 30, MOU_MOVED, 7);
    Handle h;
    EXPECT_TRUE(h.ProcessButtonScancode(key_MouseClick, DragButtonController::horizontal));
    EXPECT_EQ(h.log, (std::vector<std::string>{"m30,9", "e30,15"})) << "x clamped to 30; y changes alone make no move";
    Handle still;
    // The press is set up afresh so that the second drag starts from 12,8 whatever the first one
    // left. With the 2 pixel offset the handle starts at 14,8.
    curr_dmgrstruc.curmev = {12, 8, MOU_LEFTDOWN | MOU_LEFTMOVED, s, 0};
    env->in.mouse(s->GetXmin() + 12, s->GetYmin() + 8, MOU_MOVED, 20);
    EXPECT_FALSE(still.ProcessButtonScancode(key_MouseClick, DragButtonController::both));
    EXPECT_EQ(still.log, (std::vector<std::string>{"e14,8"})) << "released without motion: the handle's start";
    // The current event is global, so its window pointer is cleared before TearDown deletes the
    // editor.
    curr_dmgrstruc.curmev.win = nullptr;
}

namespace {
// A repeating button over the whole window; logs its actions with the fake time.
struct Repeater : RepeatButtonController {
    std::vector<std::string> log;
    // Must be set before the controller runs, since RepeatAction reads the clock through it.
    ScriptedInput* in = nullptr;
    bool HitTest(Win*, int, int y, int* sub) override
    {
        *sub = 0;
        return y < 16;
    }
    // Logs the action's number and leaves the field alone: t0 is the press and t1 the release.
    void Toggle(Win*, int, ButtonController::btn_ms_action a) override { log.push_back("t" + std::to_string((int)a)); }
    void RepeatAction(Win*, int) override { log.push_back("r" + std::to_string((int)in->elapsed)); }
};
}  // namespace

TEST_F(Clicks, RepeatFiresAtThePressThenAfter50And10)
{
    open(&button_funcs);
    curr_dmgrstruc.curmev = {5, 5, MOU_LEFTDOWN | MOU_LEFTMOVED, s, 0};
    // With the release at 75 the actions fall at 0, 50, 60 and 70; the next would be due at 80.
    env->in.mouse(s->GetXmin() + 5, s->GetYmin() + 5, MOU_MOVED, 75);
    Repeater r;
    r.in = &env->in;
    int key = key_MouseClick;
    EXPECT_TRUE(r.ProcessButtonScancode(&key));
    EXPECT_EQ(r.log, (std::vector<std::string>{"t0", "r0", "r50", "r60", "r70", "t1"}));
    Repeater k;
    k.in = &env->in;
    curr_dmgrstruc.curmev = {5, 5, MOU_LEFTDOWN | MOU_LEFTMOVED, s, 0};
    // The key comes 20 after the press, before the first repeat is due at 50, and no mouse release
    // is scripted, so the key alone must end the loop.
    env->in.key('x', (int64_t)env->in.elapsed + 20);
    key = key_MouseClick;
    EXPECT_FALSE(k.ProcessButtonScancode(&key)) << "a key ends the repeat";
    EXPECT_EQ(key, 'x') << "and is handed back";
    EXPECT_EQ(k.log.back(), "t1") << "the button is released";
    curr_dmgrstruc.curmev.win = nullptr;
}

// The click sound of a press: only from a touch or pen pointer and with the controller's sound switched on,
// once per press, for the push button through the editor and for the repeat controller.
TEST_F(Clicks, PressSoundsForTouchWithTheSoundOn)
{
    auto clicks = [] {
        return std::count(celldev::calls.begin(), celldev::calls.end(),
                          "sound" + std::to_string(btn_ClickTone) + "," + std::to_string(btn_ClickDuration));
    };
    open(&button_funcs);
    // All four pairs are tried, and just touch with sound on may click. Both controllers keep
    // their own flag, so both are set each time round.
    for (bool touch : {false, true})
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(touch ? "touch" : "mouse") + (on ? ", sound on" : ", sound off"));
            uint32_t pointer = touch ? MOU_POINTER : 0;
            ButtonController::_sound_on = on;
            RepeatButtonController::_sound_on = on;
            celldev::calls.clear();
            env->in.mouse(X(), Y(2), MOU_MOVED | pointer);
            env->in.mouse(X(), Y(2), MOU_LEFTDOWN | MOU_LEFTMOVED | pointer);
            env->in.mouse(X(), Y(2), MOU_MOVED | pointer);
            EXPECT_EQ(win_Go(s), 2);
            EXPECT_EQ(clicks(), touch && on ? 1 : 0) << "push button";

            // Emptied again so that the push button's click is not counted for the repeat
            // controller.
            celldev::calls.clear();
            curr_dmgrstruc.curmev = {5, 5, MOU_LEFTDOWN | MOU_LEFTMOVED | pointer, s, 0};
            // Times are absolute and the clock has moved on in earlier rounds, so the release is
            // placed 75 after the present moment, late enough for several repeats.
            env->in.mouse(s->GetXmin() + 5, s->GetYmin() + 5, MOU_MOVED | pointer, (int64_t)env->in.elapsed + 75);
            Repeater r;
            r.in = &env->in;
            int key = key_MouseClick;
            EXPECT_TRUE(r.ProcessButtonScancode(&key));
            EXPECT_GE(r.log.size(), 4u) << "it repeated";
            EXPECT_EQ(clicks(), touch && on ? 1 : 0) << "repeat: one click for the press, none per repeat";
            curr_dmgrstruc.curmev.win = nullptr;
        }
    ButtonController::_sound_on = false;
    RepeatButtonController::_sound_on = false;
}

// Button kinds are told by their class ids: each answers its own controller, other kinds none.
TEST(ButtonIdentity, ControllerByClassId)
{
    field_funcs_struct plain(nullptr, nullptr, button_fkey, nullptr, nullptr, 0);
    field_funcs_struct_text text(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(button_Controller(nullptr), nullptr);
    EXPECT_EQ(button_Controller(&plain), nullptr) << "the button key hook alone makes no button";
    EXPECT_EQ(button_Controller(&text), nullptr);
    // The controller is a base of the kind object, so the answer must be that same object seen
    // through its base, not a separate one.
    EXPECT_EQ(button_Controller(&button_funcs), static_cast<ButtonController*>(&button_funcs));
    EXPECT_EQ(button_Controller(&button_tog_funcs), static_cast<ButtonController*>(&button_tog_funcs));
    // The braced list needs one element type, so the second kind is cast to the class of the
    // first.
    for (field_funcs_picbutton* k : {&picbutton_funcs, static_cast<field_funcs_picbutton*>(&picbutton2_blue3d_funcs)})
        EXPECT_EQ(button_Controller(k), static_cast<ButtonController*>(k));
    EXPECT_TRUE(button_funcs.Who(FFID_FUNCS));
    EXPECT_FALSE(button_funcs.Who(FFID_PICBUTTON));
    EXPECT_TRUE(picbutton_funcs.Who(FFID_FUNCS));
    EXPECT_FALSE(plain.Who(FFID_BUTTON));
}
