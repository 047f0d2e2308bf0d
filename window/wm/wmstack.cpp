// Window lists and the stack: linking, put-under, un-employ, and the read-only queries.
#include "window/wm/wmstack.h"
#include "draw/tsk.h"
#include "window/container/npwin.h"
#include "window/wm/paint.h"
#include "window/win/win.h"
#include "window/wm/winlists.h"
#include "window/wm/wmstate.h"

// Keeps the windows in two doubly linked lists, the stack behind tophead and the spare list behind
// sparehead, and moves them between the two while keeping the display in step. A move in the stack
// runs the save pair over the affected box where needed, relinks the window, then paints what has
// changed, inside one paint batch. The queries walk the next pointers, which lead from the top of
// the stack downwards, and test employed windows by their visible boxes.
Win* wmgr_OpenRoot()
{
    _opbox box = {0, 0, 0, 0};
    _winopendata d = {&box, nullptr, nullptr};
    return Win::OpenRaw(&Npwin::Factory, &d);
}

void wmgr_CloseAll(Win* head)
{
    if (!head)
        return;
    // The first window is read afresh on each turn, so a destructor may take further windows out
    // of the list.
    while (head->next) {
        Win* w = head->next;
        // With the flag cleared, win_ReallyUnEmploy returns at once if it is called during the
        // close, and nothing is repainted.
        w->SetEmployedFlag(false);
        delete w;
        if (head->next == w)  // a destructor that did not unlink
            win_Unlink(w);
    }
    delete head;
}

// Puts b right after a, which is directly below it in the stack. A b that still has a prev is left
// where it is, so a linked window must go through win_Unlink first.
void win_LinkAbove(Win* a, Win* b)
{
    if (!a || !b || b->prev)
        return;
    b->prev = a;
    b->next = a->next;
    if (a->next)
        a->next->prev = b;
    a->next = b;
}

// A set prev marks a window as linked. A list head has none and so cannot be unlinked; clearing
// both links lets win_LinkAbove accept the window again.
void win_Unlink(Win* w)
{
    if (!w || !w->prev)
        return;
    w->prev->next = w->next;
    if (w->next)
        w->next->prev = w->prev;
    w->prev = w->next = nullptr;
}

static void outer_shadow_box(const Win* w, _opbox* b)
{
    *b = *w->pixboxp();
    b->xmax += w->GetShadowX();
    b->ymax += w->GetShadowY();
}

static void inner_display_box(const Win* w, _opbox* b)
{
    *b = {w->GetXmin(), w->GetXmax(), w->GetYmin(), w->GetYmax()};
}

int win_ReallyPutUnder(Win* win, Win* over)
{
    if (!win)
        return 0;
    tsk_Guard lock;
    if (!over)
        over = win->IsEmployed() ? curr_dmgrstruc.winhead : curr_dmgrstruc.sparehead;
    if (win == over || over->next == win)
        return 1;
    // A window in no list has no place to take the moved one.
    if (!over->prev && over != curr_dmgrstruc.tophead && over != curr_dmgrstruc.sparehead)
        return 0;
    if (!over->IsEmployed()) {
        // A no-paint root's UnEmploy does nothing: the stack is left right all the same.
        if (win->IsEmployed())
            win->UnEmploy();
        if (win->IsEmployed())
            win_ReallyUnEmploy(win);
        // The un-employ above may already have linked win behind sparehead, and it has to leave
        // that place before it can go behind over.
        win_Unlink(win);
        win_LinkAbove(over, win);
        return 1;
    }
    wmgr_BeginBatch();
    bool wasemployed = win->IsEmployed();
    // Taken before the relinking, which would change the answer: a window now above over is being
    // lowered.
    bool down = wasemployed && win_IsAbove(win, over);
    _opbox b1;
    outer_shadow_box(win, &b1);
    // Looks only at windows between the new place and the old one. A window not yet in the stack
    // is never met as the stop, so the search runs to the bottom.
    bool covered = wmgr_IsObscuredPixBox(over, win, &b1, 1) != nullptr;
    Win* oldbelow = nullptr;
    if (down) {
        _opbox b2;
        inner_display_box(win, &b2);
        // With A, B, C, D from the top, moving A under C gives B, C, A, D. The repaint then starts
        // at B and stops at D.
        oldbelow = win->next;
        if (wmgr_IsObscuredPixBox(win, over->next, &b2, 1))
            wmgr_SavePair(win, nullptr, &b2);
    } else if (covered) {
        wmgr_SavePair(over->next, win, &b1);
    }
    // Must come before the unlink, which clears win->prev.
    if (win == curr_dmgrstruc.botwin)
        curr_dmgrstruc.botwin = win->prev;
    win_Unlink(win);
    win_LinkAbove(over, win);
    if (!win->next)
        curr_dmgrstruc.botwin = win;
    if (!wasemployed) {
        // The paint walk skips windows without this flag, so it is set before anything is painted.
        win->SetEmployedFlag(true);
        if (win->GetExplodeHook())
            win_Expose(win, &Win::Explode, nullptr, &Win::Explode, nullptr);
        wmgr_PaintPair(win, nullptr, &b1);
    } else if (down) {
        // Stopping below win rather than at it: the shadows of the windows now
        // above fall on win too.
        wmgr_PaintPair(oldbelow, win->next, &b1);
    } else if (covered) {
        wmgr_PaintPair(win, nullptr, &b1);
    }
    wmgr_Refind();
    wmgr_EndBatch();
    return 1;
}

int win_ReallyUnEmploy(Win* win)
{
    if (!win)
        return 0;
    tsk_Guard lock;
    if (!win->IsEmployed())
        return 1;
    wmgr_BeginBatch();
    // Kept now because the unlink clears win->next, and the repaint has to start there.
    Win* below = win->next;
    _opbox in;
    inner_display_box(win, &in);
    // The save needs win still linked and employed, or the walk would not reach it.
    wmgr_SavePair(win, nullptr, &in);
    if (win == curr_dmgrstruc.botwin || !win->next)
        curr_dmgrstruc.botwin = win->prev;
    // Reads win->next to let running paint entries continue below, so it has to precede the
    // unlink.
    wmgr_PaintForget(win);
    win_Unlink(win);
    win->SetEmployedFlag(false);
    win_LinkAbove(curr_dmgrstruc.sparehead, win);
    _opbox b;
    outer_shadow_box(win, &b);
    if (below) {
        wmgr_PaintPair(below, nullptr, &b);
    } else {
        // Nothing below: only the background shows.
        wmgr_PaintBox(nullptr, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    }
    wmgr_Refind();
    wmgr_EndBatch();
    return 1;
}

int win_IsAbove(Win* a, Win* b)
{
    if (!a || !b || a == b)
        return 0;
    tsk_Guard lock;
    for (Win* x = a->next; x; x = x->next)
        if (x == b)
            return 1;
    return 0;
}

int win_Exists(Win* w)
{
    if (!w)
        return 0;
    tsk_Guard lock;
    // The pointer is only compared until it is found in a list, so one to a deleted window can be
    // asked about. A listed window must also carry the current display's stamp.
    for (Win* x : wmgr_AllWins())
        if (x == w)
            return w->GetStamp() == curr_dmgrstruc.id ? 1 : 0;
    return 0;
}

Win* obj_FindWindow(const char* name)
{
    Common* c;
    int h = obj_FindHandle(name, &c);
    if (h < 0)
        return nullptr;
    if (c && c->Who(OBJID_WIN))
        return static_cast<Win*>(c);
    tsk_Guard lock;
    for (Win* x : wmgr_AllWins())
        if (x != curr_dmgrstruc.tophead && x != curr_dmgrstruc.sparehead && x->GetNameHandle() == h)
            return x;
    return nullptr;
}

// Mode 1 starts from the frame plus shadow, mode 2 from the inner area, other values from the
// frame. Dependent links then clip it to the parent's inner area: 10 to 50 in a parent of 0 to 40
// leaves 10 to 40. Returns 0 when nothing is left.
unsigned wmgr_WinVisibleBox(const Win* w, _opbox* out, int mode)
{
    if (mode == 1)
        outer_shadow_box(w, out);
    else if (mode == 2)
        inner_display_box(w, out);
    else
        *out = *w->pixboxp();
    unsigned codes = OCLIP_INSIDE;
    for (const Win* x = w; x; x = x->GetParent()) {
        const Win* p = x->GetParent();
        // An independent link clips nothing but does not end the climb; dependent links higher up
        // still count.
        if (!p || !x->IsDepend())
            continue;
        _opbox pin;
        inner_display_box(p, &pin);
        unsigned c = opbox_clipbox(&pin, out);
        if (!c || opbox_empty(out))
            return 0;
        codes |= c;
    }
    return codes;
}

Win* wmgr_PointWin(int x, int y)
{
    tsk_Guard lock;
    if (!curr_dmgrstruc.tophead || !curr_dmgrstruc.tophead->IsEmployed())
        return nullptr;
    _opbox pt = {x, x + 1, y, y + 1};
    for (Win* w = curr_dmgrstruc.tophead->next; w; w = w->next) {
        _opbox v;
        // Mode 0 leaves the shadow out, so a point on a shadow finds the window beneath it.
        if (w->IsEmployed() && wmgr_WinVisibleBox(w, &v, 0) && opbox_meets(&v, &pt))
            return w;
    }
    return nullptr;
}

Win* wmgr_FindBelow(Win* w)
{
    if (!w || !w->IsEmployed())
        return nullptr;
    tsk_Guard lock;
    // Hides w from the search without repainting, and must be restored below. The search starts at
    // the top of the stack, so the window found may also stand above w.
    w->SetEmployedFlag(false);
    _opbox pt = {w->GetXmin(), w->GetXmin() + 1, w->GetYmin(), w->GetYmin() + 1};
    Win* found = nullptr;
    for (Win* x = curr_dmgrstruc.tophead ? curr_dmgrstruc.tophead->next : nullptr; x && !found; x = x->next) {
        _opbox v;
        if (x->IsEmployed() && wmgr_WinVisibleBox(x, &v, 0) && opbox_meets(&v, &pt))
            found = x;
    }
    w->SetEmployedFlag(true);
    return found;
}

// Returns the first employed window strictly between from and stop whose visible box meets the
// given one. A null stop searches to the bottom.
Win* wmgr_IsObscuredPixBox(Win* from, Win* stop, const _opbox* box, int mode)
{
    if (!from || !from->IsEmployed())
        return nullptr;
    tsk_Guard lock;
    for (Win* x = from->next; x && x != stop; x = x->next) {
        _opbox v;
        if (x->IsEmployed() && wmgr_WinVisibleBox(x, &v, mode) && opbox_meets(&v, box))
            return x;
    }
    return nullptr;
}

bool wmgr_BoxObscured(Win* w, const _opbox* box)
{
    _opbox b = *box;
    // A box reaching past the display edge counts as obscured, whatever the windows do.
    if (opwh_clipbox(wmgr_Width(), wmgr_Height(), &b) != OCLIP_INSIDE)
        return true;
    // Windows held by w through dependent links do not count; look past them.
    for (Win* from = curr_dmgrstruc.tophead; from;) {
        Win* x = wmgr_IsObscuredPixBox(from, w, box, 1);
        if (!x)
            return false;
        if (bob_SearchAncestor(x, w, 1))
            return true;
        from = x;
    }
    return false;
}

bool win_checkobscured(Win* w) { return wmgr_BoxObscured(w, w->pixboxp()); }

Win* wmgr_TopOfFamily(Win* w)
{
    if (!w || !curr_dmgrstruc.tophead)
        return nullptr;
    // From the top layer down: a child may stand above the ordinary windows. A descendant
    // held without a dependent link is no member: one further down may be.
    bool held = false;
    for (Win* x = curr_dmgrstruc.tophead->next; x; x = x->next) {
        if (x == w)
            return w;
        // One dependent link anywhere on the path from x up to w makes x a member.
        bool dep = false;
        for (Bob* b = x; b && b->GetParent(); b = b->GetParent()) {
            if (b->IsDepend())
                dep = true;
            if (b->GetParent() == w) {
                if (dep)
                    return x;
                held = true;
                break;
            }
        }
    }
    // Reached only when w is not in the stack itself; the result is then w if some independently
    // held descendant was seen, otherwise null.
    return held ? w : nullptr;
}

void win_CloseIfNotNull(Win** pw)
{
    if (pw && *pw) {
        // The caller's pointer is cleared before the delete, so code run by the destructor already
        // finds it null.
        Win* w = *pw;
        *pw = nullptr;
        delete w;
    }
}
