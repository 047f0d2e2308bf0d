// Button controllers: a press tracked until its release, a repeating press, a dragged handle.
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "editor/fields/button.h"
#include "window/wm/mouse.h"

// Runs pointer presses on buttons and drag handles, each in its own loop that holds control until
// the press ends. start checks that the key is a left click on the controller and fills in the
// event; the controller then reports through its virtual methods while further events are read
// from the same window. After the loop, redeliver flags the pointer state for the mouse handler.
// The two button controllers play a click sound for touch input when their shared sound switch is
// on.
bool ButtonController::_sound_on = false;
bool RepeatButtonController::_sound_on = false;

static unsigned now() { return dig_table.hTimer ? dig_table.hTimer() : 0; }

void button_Sound(unsigned duration)
{
    if (dig_table.hSound)
        dig_table.hSound(btn_ClickTone, duration);
}

static bool left_held(const _mev& ev) { return (ev.buttons & (MOU_LEFTDOWN | MOU_LEFTMOVED)) != 0; }

static bool is_touch(const _mev& ev) { return (ev.buttons & MOU_POINTER) != 0; }

// The pointer state goes to the mouse handler once more at the next key read.
static void redeliver()
{
    if (curr_dmgrstruc.mouhandler)
        curr_dmgrstruc.evflags |= EVF_REDELIVER0;
}

// The press look lasts at least 15 hundredths (less when input arrives first).
static void min_press(unsigned t0)
{
    // After 4 hundredths the wait is at most 11 more. Its result is ignored.
    unsigned el = hard_SubHSecs(t0, now());
    if (el < 15 && dig_table.hCheckEvent)
        dig_table.hCheckEvent(15 - el);
}

// Reads the events of a held press; a move off the button cancels it once.
template <class C>
static void track(C* c, Win* w, int sub, bool* pressed)
{
    // When the window isn't pressed, no events are read and pressed stays true, so the caller
    // treats the press as a click.
    if (!w->IsPressed())
        return;
    _mev ev;
    while (win_ReadEvent(w, &ev) == key_MouseEvent && left_held(ev)) {
        int s2 = -1;
        bool on = c->HitTest(w, ev.x, ev.y, &s2) && s2 == sub;
        // After a cancel the loop goes on reading until the button is let go, and moving back on
        // doesn't press again.
        if (!on && *pressed) {
            c->Toggle(w, sub, ButtonController::cancel);
            *pressed = false;
        }
    }
}

// The current event when the key is a click and the event a left press on the controller; false otherwise.
template <class C>
static bool start(C* c, int key, _mev* ev, int* sub)
{
    // The order matters: win_MouseCurrEvent fills ev before its buttons and window are read, and
    // the window is checked before HitTest gets it.
    if (key != key_MouseClick || !win_MouseCurrEvent(ev) || !left_held(*ev) || !ev->win)
        return false;
    return c->HitTest(ev->win, ev->x, ev->y, sub);
}

void ButtonController::SetSoundOn(bool on)
{
    // Sounds only on the change from off to on.
    if (!_sound_on && on)
        button_Sound(btn_SoundOnDuration);
    _sound_on = on;
}

void RepeatButtonController::SetSoundOn(bool on)
{
    if (!_sound_on && on)
        button_Sound(btn_SoundOnDuration);
    _sound_on = on;
}

// Each accepted press gets one Toggle(press), followed by either a cancel from track or the
// release here, never both.
bool ButtonController::ProcessButtonScancode(int key)
{
    _mev ev;
    int sub = 0;
    if (!start(this, key, &ev, &sub))
        return false;
    Win* w = ev.win;
    bool touch = is_touch(ev);
    Toggle(w, sub, press);
    unsigned t0 = now();
    bool pressed = true;
    track(this, w, sub, &pressed);
    redeliver();
    if (!pressed)
        return false;
    if (touch && _sound_on)
        button_Sound(btn_ClickDuration);
    min_press(t0);
    Toggle(w, sub, release);
    return true;
}

// Also returns false, with *key untouched, when the press didn't start on the button. In checkbox
// mode RepeatAction runs once, after the release; otherwise it runs at once and then repeats.
bool RepeatButtonController::ProcessButtonScancode(int* key)
{
    bool keep = true;
    // The first repeat comes after 50 hundredths, later ones after 10.
    unsigned delay = 50;
    _mev ev;
    int sub = 0;
    if (!start(this, *key, &ev, &sub))
        return false;
    unsigned t = now();
    Win* w = ev.win;
    bool touch = is_touch(ev);
    Toggle(w, sub, ButtonController::press);
    bool pressed = true;
    if (IsCheckbox()) {
        track(this, w, sub, &pressed);
        redeliver();
        if (pressed) {
            if (touch && _sound_on)
                button_Sound(btn_ClickDuration);
            min_press(t);
            Toggle(w, sub, ButtonController::release);
            RepeatAction(w, sub);
        }
        return keep;
    }
    RepeatAction(w, sub);
    if (touch && _sound_on)
        button_Sound(btn_ClickDuration);
    for (;;) {
        // The device's wait answers key_None when the time ran out.
        bool ready = !dig_table.hCheckEvent || dig_table.hCheckEvent(delay) != key_None;
        if (!ready) {
            if (pressed) {
                RepeatAction(w, sub);
                delay = 10;
                t = now();
            }
            // After a cancel the loop still waits for the release or a key, without repeating.
            continue;
        }
        int k = win_ReadEvent(w, &ev);
        if (k != key_MouseEvent) {
            *key = k;
            keep = false;
            break;
        }
        if (!left_held(ev))
            break;
        int s2 = -1;
        if (!HitTest(w, ev.x, ev.y, &s2) || s2 != sub) {
            if (pressed) {
                Toggle(w, sub, ButtonController::cancel);
                pressed = false;
            }
            continue;
        }
        // Pointer events must not postpone the repeat. An event 20 hundredths into a delay of 50
        // leaves 30, counted from now; once the delay is used up, the action runs here.
        unsigned n = now(), el = hard_SubHSecs(t, n);
        if (el >= delay) {
            if (pressed) {
                RepeatAction(w, sub);
                delay = 10;
                t = n;
            }
        } else {
            delay -= el;
            t = n;
        }
    }
    redeliver();
    // Also runs when a key ended the loop, so the button doesn't stay down.
    if (pressed)
        Toggle(w, sub, ButtonController::release);
    return keep;
}

bool DragButtonController::ProcessButtonScancode(int key, dragdir dir)
{
    _mev ev;
    int sub = 0;
    if (!start(this, key, &ev, &sub))
        return false;
    Win* w = ev.win;
    const _opoint press = {ev.x, ev.y};
    _opoint handle = press;
    _opbox limits = {0, 0, 0, 0};
    DragStart(w, sub, &press, &handle, &limits);
    // Keeps the grip point: pressed at x 100 with the handle at 96, d.x is -4, and a pointer at
    // 110 puts the handle at 106.
    const _opoint d = {handle.x - press.x, handle.y - press.y};
    // Released before any motion: the handle stays where it started.
    _opoint last = handle, pos = handle;
    bool moved = false;
    while (win_ReadEvent(w, &ev) == key_MouseEvent && left_held(ev)) {
        int x = ev.x + d.x, y = ev.y + d.y;
        // Clipping before the comparison means that pulling beyond the limits causes no further
        // DragMove.
        opbox_clippoint(&limits, &x, &y);
        pos = {x, y};
        // dir only selects which axis counts as a change; pos carries both coordinates, and
        // DragEnd gets the latest pos even if no DragMove reported it.
        bool change = dir == horizontal ? x != last.x : dir == vertical ? y != last.y : (x != last.x || y != last.y);
        if (change) {
            last = pos;
            DragMove(w, sub, &pos);
            moved = true;
        }
    }
    DragEnd(w, sub, &pos);
    redeliver();
    return moved;
}
