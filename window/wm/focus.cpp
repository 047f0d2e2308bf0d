// Focus change (win_SetCurrent) and the modal loop (win_Go).
#include "window/wm/focus.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

// A window's mouse handler told of a focus message, under event-flag bit 3.
static void focus_msg(winmoufunc h, Win* w, int msg)
{
    curr_dmgrstruc.evflags |= EVF_REDISPATCH;
    h(w, msg, nullptr);
    curr_dmgrstruc.evflags &= ~EVF_REDISPATCH;
}

int win_SetCurrent(Win* w, Win** savedcapture)
{
    if (curr_dmgrstruc.evflags & EVF_DISPATCHING)
        err_Fatal(ERR_MOD_WINDOW, ERR_FOCUS_NESTED, 0);
    tsk_Guard lock;
    Win* old = curr_dmgrstruc.currwin;
    curr_dmgrstruc.currwin = w;
    // What is needed of the old window is read now: the new window's
    // StartCur may delete it.
    Bob* oldparent = old ? old->GetParent() : nullptr;
    if (old) {
        if (old->GetStamp() != curr_dmgrstruc.id)
            err_Fatal(ERR_MOD_WINDOW, ERR_FOCUS_OLDMGR, 0);
        int changed;
        old->StopCur(old, &changed);
        winmoufunc h = old->GetMouhandler();
        if (h && curr_dmgrstruc.mouhandler && (!w || w->GetParent() != old))
            focus_msg(h, old, 9);
    }
    if (savedcapture)
        curr_dmgrstruc.greedywin = *savedcapture;
    int result = 1;
    if (w) {
        if (w->GetStamp() != curr_dmgrstruc.id)
            err_Fatal(ERR_MOD_WINDOW, ERR_FOCUS_NEWMGR, 0);
        int changed;
        if (!w->StartCur(w, &changed)) {
            result = 0;
        } else {
            winmoufunc h = w->GetMouhandler();
            if (h && curr_dmgrstruc.mouhandler && (!old || oldparent != w))
                focus_msg(h, w, 8);
        }
    }
    wmgr_Refind();
    return result;
}

int win_Go(Win* w)
{
    Win* prev = curr_dmgrstruc.currwin;
    if (!w) {
        win_SetCurrent(prev, nullptr);
        return -1;
    }
    Win* saved = curr_dmgrstruc.greedywin;
    const uint32_t id = curr_dmgrstruc.id;
    int result = 0;
    Win* last = nullptr;
    Win* ran = prev;
    for (;;) {
        curr_dmgrstruc.chainprev = ran;
        if (!win_SetCurrent(w, &saved)) {
            result = 0;
        } else {
            w->DoAux(auxmsg_GoBegin, nullptr, nullptr);
            w->Go(&result);
        }
        // The display was restarted: w and everything it named are gone.
        if (curr_dmgrstruc.id != id || w->GetStamp() != id) {
            last = nullptr;
            break;
        }
        w->DoAux(auxmsg_GoEnd, nullptr, nullptr);
        last = w;
        Win* next = w->GetNextWin();
        if (!next)
            break;
        w->SetNextWin(nullptr);
        // Handed back to the window the loop was entered from: focus goes back there below.
        if (next == prev)
            break;
        ran = w;
        w = next;
    }
    if (curr_dmgrstruc.id == id) {
        Win* back = win_Exists(prev) ? prev : nullptr;
        Win* cap = win_Exists(saved) ? saved : nullptr;
        win_SetCurrent(back, &cap);
    }
    curr_dmgrstruc.chainprev = last;
    return result;
}
