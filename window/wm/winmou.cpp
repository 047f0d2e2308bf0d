// The standard window mouse handler: child selection, hover, capture and pushed-back result keys.
#include "window/wm/focus.h"
#include "window/wm/winmou.h"
#include "window/border/border.h"
#include "window/wm/wmstate.h"

namespace {
// Turns mouse messages for a window into child selection, hover state and result keys, with
// winmou_All as the dispatcher. The point is resolved to a child, the hover state follows it, and
// the window's pressed flag is compared with the buttons to find new presses. Click keys are left
// in curr_dmgrstruc.pendkey, while the return value only tells how the message was handled.
bool pressed_of(const _mev* m) { return (m->buttons & 0xF000) != 0xF000 && (m->buttons & 0x7E) != 0; }

// Blanks the caller's record in place, so code that reads it afterwards finds no buttons. The
// pressed state must be worked out from the record before this call.
int consume(Win* w, _mev* m, bool pressed, int result)
{
    m->buttons = MOU_NONE;
    w->SetPressed(pressed);
    return result;
}

void update_hover(Win* w, int child, int sub)
{
    int cursub = 0;
    int cur = w->GetCurrHovered(&cursub);
    // A changed sub matters only over a real child; with a negative child it is ignored.
    if (cur != child || (child >= 0 && cursub != sub))
        w->SetCurrHovered(&child, &sub);
}

void clear_hover(Win* w)
{
    int sub = 0;
    if (w->GetCurrHovered(&sub) != -1) {
        int none = -1, zero = 0;
        w->SetCurrHovered(&none, &zero);
    }
}

// There is one slot, so a later key replaces an earlier one. A new press needs the pressed flag
// clear and a context click needs it set, so one event does not push both.
void push(int key) { curr_dmgrstruc.pendkey = key; }
}  // namespace

bool mev_IsContext(const _mev* ev)
{
    if (curr_dmgrstruc.evflags & EVF_NOCONTEXT) {
        // The flag is used up by the first call that sees it, even when that event is no release.
        curr_dmgrstruc.evflags &= ~EVF_NOCONTEXT;
        return false;
    }
    const uint32_t right = MOU_RIGHTMOVED | MOU_RIGHTDOWN;
    return (curr_dmgrstruc.prevmev.buttons & right) && !(ev->buttons & right);
}

static bool is_context(const _mev* m) { return mev_IsContext(m); }

int winmev_findchild(Win* w, _mev* m, int select, int* sub)
{
    _opoint pt = {m->x, m->y};
    int start = -2;
    int r = w->FindChildNo(&pt, &start, sub);
    if (r >= 0)
        return r;
    return select ? -1 : -2;
}

int winmev_greedyclip(Win* w, _mev* m)
{
    _opbox b;
    bord_GetPixBox(w, &b);
    // The bounds are half-open: a frame from 10 to 20 takes x 19 but not 20. Inside, key_MouseUsed
    // tells the caller to carry on with its normal handling.
    if (m->x >= b.xmin && m->x < b.xmax && m->y >= b.ymin && m->y < b.ymax)
        return key_MouseUsed;
    bool pressed = pressed_of(m);
    if (!pressed) {
        w->SetPressed(false);
        return key_Continue;
    }
    if (w->IsPressed())
        return key_Continue;
    // Setting the flag makes key_MouseOutside a single report per press; further events outside
    // return key_Continue until the buttons are up.
    w->SetPressed(true);
    return key_MouseOutside;
}

bool winmev_grantrequest(Win* w, _mev* m)
{
    Win* v = m->win;
    if (!v)
        return false;
    bool ok = true;
    int k = v->GetNextChild();
    if (k != -1 && v->SetCurrChild(&k) == 0)
        ok = false;
    // Climbs the owners, making each select the child just handled. A result other than 22 marks
    // the request as failed, but the climb goes on, so v ends as the outermost window reached.
    for (;;) {
        int n;
        Bob* o = bob_GetOwner(v, &n);
        if (!o || n < 0)
            break;
        if (static_cast<Win*>(o)->SetCurrChild(&n) != 22)
            ok = false;
        v = static_cast<Win*>(o);
    }
    Bob* top = bob_SearchAncestor(w, nullptr, 0);
    if (top && top->Who(OBJID_WIN))
        static_cast<Win*>(top)->SetNextWin(v);
    return ok;
}

int winmou_All(Win* w, int msg, _mev* m)
{
    const uint32_t ev = curr_dmgrstruc.evflags;
    const unsigned opts = w->GetMouseOptions();
    switch (msg) {
    case 8:
        if (opts & 2)
            curr_dmgrstruc.greedywin = w;
        return key_Continue;
    case 3:
    case 7:
    case 9:
        clear_hover(w);
        return key_Continue;
    case 1:
        // Storing the state first means a button already held at message 1 is not taken for a new
        // press below.
        w->SetPressed(pressed_of(m));
        if ((ev & EVF_REDISPATCH) && (opts & 1))
            return consume(w, m, pressed_of(m), key_Continue);
        [[fallthrough]];
    case 2: {
        bool pressed = pressed_of(m);
        bool context = w->IsPressed() && is_context(m);
        bool newpress = pressed && !w->IsPressed();
        Win* cur = curr_dmgrstruc.currwin;
        // Selection applies when there is no current window or when the current one is a different
        // window with w among its ancestors; option 4 turns it off.
        int select = (!(opts & 4) && (!cur || (cur != w && bob_SearchAncestor(cur, w, 0)))) ? 1 : 0;
        int sub = 0;
        int child = winmev_findchild(w, m, select, &sub);
        update_hover(w, child, sub);
        int result = key_Continue;
        if (opts & 2) {
            if (!curr_dmgrstruc.greedywin)
                return consume(w, m, pressed, result);
            result = winmev_greedyclip(w, m);
            if (result != key_MouseUsed && !(ev & EVF_REDISPATCH))
                return consume(w, m, pressed, result);
        }
        // Without option 1, plain movement ends here, after the hover update.
        if (!(opts & 1) && !newpress && !context)
            return consume(w, m, pressed, result);
        if (child == -2)
            return consume(w, m, pressed, result);
        if (child >= 0 && child != w->GetCurrChild())
            w->SetNextChild(child);
        if (newpress && !(ev & EVF_REDISPATCH))
            push(child >= 0 ? (int)key_MouseClick : (int)key_MouseClickEmpty);
        w->SetPressed(pressed);
        if (context)
            push(key_ContextClick);
        return key_Continue;
    }
    case 5:
        w->SetPressed(pressed_of(m));
        if ((ev & EVF_REDISPATCH) && !(ev & EVF_FROMMOUSE))
            return key_Continue;
        [[fallthrough]];
    case 6: {
        bool pressed = pressed_of(m);
        bool context = w->IsPressed() && is_context(m);
        bool newpress = pressed && !w->IsPressed();
        if (opts & 2) {
            int r = winmev_greedyclip(w, m);
            if (r != key_MouseUsed) {
                clear_hover(w);
                return r;
            }
        }
        // The old flag was needed above to detect the press and the context click, so it is
        // overwritten only now.
        w->SetPressed(pressed);
        int sub = 0;
        int child = winmev_findchild(w, m, 1, &sub);
        update_hover(w, child, sub);
        int r = 0;
        bool changed = false;
        if (newpress || context || (opts & 1)) {
            if (child >= 0 && child != w->GetCurrChild()) {
                r = w->SetCurrChild(&child);
                // A refused selection returns before any click key is pushed.
                if (r == 0)
                    return key_MouseUsed;
                changed = r == 22;
            }
        }
        if (newpress)
            push(child >= 0 ? (int)key_MouseClick : (int)key_MouseClickEmpty);
        if (context)
            push(key_ContextClick);
        return (newpress || context || changed) ? (int)key_MouseUsed : (int)key_Continue;
    }
    case 4:
        // When the request fails, a pending context click is dropped, while any other pending key
        // stays.
        if (!winmev_grantrequest(w, m) && curr_dmgrstruc.pendkey == key_ContextClick)
            curr_dmgrstruc.pendkey = key_Continue;
        return key_MouseOutside;
    default:
        return key_Continue;
    }
}
