// Pointer records to window events: hit window, enter/leave/move messages, border members, waits.
#include "window/wm/mouse.h"
#include <stdlib.h>
#include "display/input/inertia.h"
#include "display/input/keys.h"
#include "util/err.h"
#include "window/wm/focus.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

// Turns pointer records into messages for windows and their borders. hard_MouseHandler finds the
// window hit, compares it with the previous event and has hard_QueueMouse deliver either a move or
// a leave followed by an enter. win_ReadEvent instead reads for one given window, and the hold and
// double-click waits loop over it. They share curr_dmgrstruc, whose flags and counters guard
// against nesting; hard_InitMouse has to succeed before records are handled.
enum { MEVF_OUTSIDEINNER = 1, MEVF_CURRENT = 2, MEVF_CAPTURED = 4 };

// Compares stamps, so a window of an earlier display session is refused. The stamp is read through
// w, which must still point to a live object.
int win_Ok(const Win* w) { return w && w->GetStamp() == curr_dmgrstruc.id ? 1 : 0; }
bool Win::Ok() const { return win_Ok(this) != 0; }

winmoufunc win_SetMouse(Win* w, winmoufunc handler)
{
    if (w)
        w->SetMouhandler(handler);
    // This is the handler just passed in, not the one it replaced.
    return handler;
}

int hard_InitMouse()
{
    if (!dig_table.hControl || !dig_table.hControl(DIG_HC_MOUSEINIT, nullptr, nullptr))
        return 0;
    curr_dmgrstruc.mouhandler = hard_MouseHandler;
    dig_table.hControl(DIG_HC_CAPTURE, nullptr, nullptr);
    dig_Control(DIG_DC_SHOWPTR, nullptr, nullptr);
    curr_dmgrstruc.rawpos.buttons = MOU_NONE;
    return 1;
}

void hard_DeInitMouse()
{
    dig_Control(DIG_DC_HIDEPTR, nullptr, nullptr);
    if (dig_table.hControl)
        dig_table.hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    curr_dmgrstruc.mouhandler = nullptr;
    // Both events drop their windows, so a later session sends no leave message to a window of
    // this one.
    curr_dmgrstruc.curmev.win = nullptr;
    curr_dmgrstruc.prevmev.win = nullptr;
    curr_dmgrstruc.evflags &= ~(EVF_REDELIVER1 | EVF_REDELIVER0 | EVF_NOCONTEXT);
}

int hard_InitTouch(bool novisual, bool nopressandhold)
{
    int flags = (nopressandhold ? 1 : 0) | (novisual ? 2 : 0);
    return dig_table.hControl ? dig_table.hControl(DIG_HC_TOUCH, &flags, nullptr) : 0;
}

int hard_QueueMouse(_mev* ev, Win* current, int (Border::*member)(_mev*), int msgcur, int msgother)
{
    int result = key_Continue;
    const bool ending = member == &Border::EndMouse;
    // Copied before delivery, because handlers may set buttons to MOU_NONE in ev, which can be
    // curmev itself. A leave doesn't store it; the enter that follows does.
    _mev keep = curr_dmgrstruc.curmev;
    Win* w = ev->win;
    if (w && win_Ok(w)) {
        if (ev->flags & MEVF_OUTSIDEINNER) {
            int r = w->BordDo(member, ev);
            // 0 and 1 are plain status from the border; other values are keys for the caller.
            if (r != 0 && r != 1)
                result = r;
        }
        if (ev->buttons != MOU_NONE) {
            winmoufunc h = w->GetMouhandler();
            if (h && !(curr_dmgrstruc.evflags & EVF_TRACKING)) {
                if (ev->flags & MEVF_CURRENT) {
                    result = h(w, msgcur, ev);
                } else {
                    w->SetNextChild(-1);
                    result = h(w, msgother, ev);
                    // Buttons still set mean that the window didn't use the event, so the current
                    // window is offered it as message 4. Leave calls pass no current window and
                    // end in key_Continue.
                    if (ev->buttons != MOU_NONE) {
                        if (!current)
                            result = key_Continue;
                        else if (!current->GetMouhandler())
                            result = key_MouseOutside;
                        else
                            result = current->GetMouhandler()(current, 4, ev);
                    }
                }
            } else {
                ev->buttons = MOU_NONE;
            }
        }
    }
    if (!ending)
        curr_dmgrstruc.prevmev = keep;
    return result;
}

int hard_MouseHandler(const _moupos* raw, int redeliver)
{
    _dmgr& m = curr_dmgrstruc;
    if (m.evflags & EVF_DISPATCHING)
        return key_Continue;
    Win* w = wmgr_PointWin(raw->x, raw->y);
    m.curmev.flags &= ~MEVF_CAPTURED;
    // A non-null search result means that w doesn't hang from greedywin, which then takes the
    // event; its own descendants keep theirs.
    if (m.greedywin && (!w || bob_SearchAncestor(w, m.greedywin, 0))) {
        w = m.greedywin;
        m.curmev.flags |= MEVF_CAPTURED;
    }
    m.curmev.win = w;
    if (w) {
        m.curmev.x = raw->x - w->GetXmin();
        m.curmev.y = raw->y - w->GetYmin();
        m.curmev.buttons = raw->buttons;
    }
    m.evflags |= EVF_DISPATCHING;
    const bool tracking = (m.evflags & EVF_TRACKING) != 0;
    if (redeliver)
        m.evflags |= EVF_REDISPATCH;
    m.curmev.flags &= ~(MEVF_OUTSIDEINNER | MEVF_CURRENT);
    if (w) {
        if (!(m.curmev.flags & MEVF_CAPTURED)) {
            // Copies are clipped, since win_clippoint may change the values and the event must
            // keep the true position.
            int x = m.curmev.x, y = m.curmev.y;
            if (win_clippoint(w, &x, &y))
                m.curmev.flags |= MEVF_OUTSIDEINNER;
        }
        if (w == m.currwin)
            m.curmev.flags |= MEVF_CURRENT;
    }
    const uint32_t fb = MEVF_OUTSIDEINNER | MEVF_CURRENT;
    int result;
    if (w == m.prevmev.win && (m.curmev.flags & fb) == (m.prevmev.flags & fb)) {
        if (!redeliver)
            result = hard_QueueMouse(&m.curmev, m.currwin, &Border::Mouse, 6, 2);
        else if (tracking)
            result = hard_QueueMouse(&m.curmev, m.currwin, &Border::Mouse, 0, 0);
        else
            result = key_Continue;
    } else if (redeliver && w == m.prevmev.win && (m.curmev.flags & MEVF_OUTSIDEINNER) &&
               (m.prevmev.flags & MEVF_OUTSIDEINNER) && w && !(w->BordGetFeature() & 0x80)) {
        // Same window, both times on the border: what differs is MEVF_CURRENT. A repeated record
        // doesn't send a leave and enter for that unless the border has feature 0x80.
        result = key_Continue;
    } else {
        // Read now, because the enter call below overwrites prevmev.
        bool prevcur = (m.prevmev.flags & MEVF_CURRENT) != 0;
        int r1 = hard_QueueMouse(&m.prevmev, nullptr, &Border::EndMouse, 7, 3);
        int r2 = hard_QueueMouse(&m.curmev, m.currwin, &Border::StartMouse, 5, 1);
        result = r2;
        // The leave result counts just when the enter used up the event without a key and the
        // pointer left the current window.
        if (r2 == key_Continue && m.curmev.buttons == MOU_NONE && prevcur && !(m.curmev.flags & MEVF_CURRENT))
            result = r1;
    }
    m.evflags &= ~(EVF_DISPATCHING | EVF_REDISPATCH);
    // Tested with the value from entry, so a flag set while this event was handled lasts until the
    // next one.
    if (tracking)
        m.evflags &= ~EVF_TRACKING;
    return result;
}

int win_ReadEvent(Win* w, _mev* ev)
{
    _dmgr& m = curr_dmgrstruc;
    if (m.evnest++ != 0)
        err_Fatal(ERR_MOD_WINDOW, ERR_WINREAD_NESTED, 0);
    int k = key_None;
    if (w) {
        _moupos rec = {0, 0, MOU_NONE};
        k = mouse_InertiaRead(&mouse_inertia, &rec);
        if (k == key_MouseRaw) {
            m.rawpos = rec;
            ev->x = rec.x - w->GetXmin();
            ev->y = rec.y - w->GetYmin();
            ev->buttons = rec.buttons;
            ev->win = w;
            ev->flags = w == m.currwin ? MEVF_CURRENT : 0;
            int px = rec.x, py = rec.y;
            // The maximum edge is one past the last pixel, so a point lying on it counts as
            // outside the outer box too.
            if (opbox_clippoint(w->pixboxp(), &px, &py) || px == w->pixboxp()->xmax || py == w->pixboxp()->ymax) {
                ev->flags |= MEVF_CAPTURED;
            } else {
                int x = ev->x, y = ev->y;
                if (win_clippoint(w, &x, &y))
                    ev->flags |= MEVF_OUTSIDEINNER;
            }
            w->SetPressed(mou_Held(rec.buttons));
            k = key_MouseEvent;
        }
    }
    if (--m.evnest != 0)
        err_Fatal(ERR_MOD_WINDOW, ERR_WINREAD_NESTED, 0);
    return k;
}

int win_MouseCurrEvent(_mev* ev)
{
    if (!curr_dmgrstruc.curmev.win || !win_Ok(curr_dmgrstruc.curmev.win))
        return 0;
    *ev = curr_dmgrstruc.curmev;
    return 1;
}

int win_MouseCurrEventIsPointer()
{
    if (!curr_dmgrstruc.curmev.win || !win_Ok(curr_dmgrstruc.curmev.win))
        return 0;
    return (curr_dmgrstruc.curmev.buttons & MOU_POINTER) ? 1 : 0;
}

int mev_MovedBeyond(mev_start* s, const _mev* ev)
{
    if (!s->set) {
        s->x = ev->x;
        s->y = ev->y;
        s->set = true;
        return 0;
    }
    int tol = curr_dmgrstruc.clicktol;
    // Each axis is tested alone and the limit itself is allowed: with a tolerance of 4, a shift of
    // 4 is still and 5 is a move.
    return (abs(ev->x - s->x) > tol || abs(ev->y - s->y) > tol) ? 1 : 0;
}

namespace {
unsigned timer() { return dig_table.hTimer ? dig_table.hTimer() : 0; }
// Handles a timer that starts over: start 429496720 and now 5 give 5 + 429496730 - 429496720 = 15.
unsigned sub_hsecs(unsigned start, unsigned now) { return now >= start ? now - start : now + 429496730u - start; }
// Folds bits 0x02, 0x08 and 0x20 onto their upper neighbours, so 0x02 and 0x04 both give 0x04.
unsigned pressed_bits(unsigned x) { return (x | x << 1) & 0x54; }

// The nesting rule of the mouse waits around one wait.
struct wait_guard {
    wait_guard()
    {
        if (curr_dmgrstruc.mouwaits++ != 0)
            err_Fatal(ERR_MOD_WINDOW, ERR_WINREAD_NESTED, 0);
    }
    ~wait_guard() { curr_dmgrstruc.mouwaits--; }
};
}  // namespace

int win_MouseHoldDownTime(Win* w, _mev* ev, unsigned time, bool stoponmove)
{
    wait_guard g;
    if (!w)
        return key_None;
    const bool forever = time == 0xFFFFFFFFu;
    unsigned start = forever ? 0 : timer();
    mev_start s = {0, 0, false};
    for (;;) {
        if (dig_table.hCheckEvent(time) == key_None)
            return key_MouseHold;
        int k = win_ReadEvent(w, ev);
        if (k != key_MouseEvent)
            return k;
        if (mev_MovedBeyond(&s, ev))
            return stoponmove ? key_MouseHold : key_MouseEvent;
        if (!mou_Held(ev->buttons))
            return key_MouseEvent;
        if (forever)
            continue;
        unsigned now = timer(), gone = sub_hsecs(start, now);
        // Testing before the subtraction keeps the unsigned time from wrapping; 50 with 20 gone
        // leaves 30 for the next wait.
        if (gone > time)
            return key_MouseHold;
        time -= gone;
        start = now;
    }
}

int win_MouseDblClick(Win* w, _mev* ev, unsigned time, bool stoponmove)
{
    wait_guard g;
    if (!w)
        return key_None;
    bool held = true;
    // Starts with the whole mask set, so the first event can't pass for a second press.
    unsigned prev = 0x54;
    unsigned start = timer();
    mev_start s = {0, 0, false};
    for (;;) {
        if (dig_table.hCheckEvent(time) == key_None)
            return held ? key_MouseHold : key_MouseEvent;
        int k = win_ReadEvent(w, ev);
        if (k != key_MouseEvent)
            return k;
        if (mev_MovedBeyond(&s, ev))
            return stoponmove ? key_MouseHold : key_MouseEvent;
        // Or-ing prev in means the value grows just when a new bit appears: prev 0 with buttons
        // 0x02 gives 4 > 0, while a button still held changes nothing.
        if (pressed_bits(prev | ev->buttons) > pressed_bits(prev))
            return key_DblClick;
        if (!mou_Held(ev->buttons))
            held = false;
        prev = ev->buttons;
        unsigned now = timer(), gone = sub_hsecs(start, now);
        if (gone > time)
            return held ? key_MouseHold : key_MouseEvent;
        time -= gone;
        start = now;
    }
}
