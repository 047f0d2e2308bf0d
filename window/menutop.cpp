// Hot keys of the top menu, stacking under the top window, the protected-field walk, resize notice.
#include "window/menutop.h"
#include <initializer_list>
#include <ctype.h>
#include <vector>
#include "window/wmstate.h"

// Decides whether a key belongs to the top menu and, if so, records the key and the window to go
// to; it also stacks windows against the remembered top window and tells listed windows of a
// display resize. The key path and qz_SetWinGo both climb the owner chain through select_upward,
// which changes the current child at each level it passes. The hooks start as default functions,
// so they are called without a null test.
Win* gbl_menutop;
Win* gbl_topwin;
Win* gbl_wingo;
int (*menutop_filter)(int key);

// The -1 means no match: until another search hook is installed, no printable key is accepted
// through it.
static int no_field(Win*, unsigned char) { return -1; }
static int not_protected(Win*, int) { return 0; }
static int no_setfield(Win*, int, Bob*) { return 0; }
int (*sed_SearchMergeHook)(Win*, unsigned char) = no_field;
int (*sed_FieldProtectedHook)(Win*, int) = not_protected;
int (*menu_SetFieldBobHook)(Win*, int, Bob*) = no_setfield;

void menutop_SetFilterScancode(int (*filter)(int key)) { menutop_filter = filter; }
void menutop_SetMenuTop(Win* w) { gbl_menutop = w; }
void menutop_SetTopWin(Win* w) { gbl_topwin = w; }

// Every owner on the way up makes the child leading to w current; the top-most window reached.
static Win* select_upward(Win* w)
{
    Bob* b = w;
    while (b) {
        int n;
        Bob* owner = bob_GetOwner(b, &n);
        if (!owner || n < 0)
            break;
        static_cast<Win*>(owner)->SetCurrChild(&n);
        b = owner;
    }
    return static_cast<Win*>(b);
}

int menutop_AceptaScancode(Win*, int key)
{
    if (menutop_filter && menutop_filter(key))
        return 1;
    unsigned char c = (unsigned char)(key & 0xFF);
    // Only the low 16 bits are compared: 0x1E0041 passes as 0x41, while 0x0141 fails because its
    // second byte is set. The cast to unsigned char keeps isprint within its defined range.
    bool ok = (key & 0xFFFF) == c && isprint(c) && gbl_menutop && sed_SearchMergeHook(gbl_menutop, c) != -1;
    if (!ok && key != 0x00470000 && key != 0x004F0000 && key != 0x00710000)
        return 0;
    curr_dmgrstruc.pendkey = key;
    gbl_wingo = gbl_menutop ? select_upward(gbl_menutop) : nullptr;
    return 1;
}

void qz_SetWinGo(Win* w) { gbl_wingo = w ? select_upward(w) : nullptr; }

void win_TopUnder(Win* w)
{
    if (!w)
        return;
    // With a top window set, a window that is not employed is left alone; without one,
    // PutUnder(nullptr) is called either way.
    if (!gbl_topwin)
        w->PutUnder(nullptr);
    else if (w->IsEmployed())
        w->PutUnder(gbl_topwin);
}

void win_EmployUnder(Win* w)
{
    if (w)
        w->PutUnder(gbl_topwin ? gbl_topwin : curr_dmgrstruc.winhead);
}

void sed_RepaintUnder(Win* s, Win* under)
{
    if (!s)
        return;
    // Read before the paint request, so that the test below judges the state in which the caller
    // handed the window over.
    bool was = s->IsEmployed();
    unsigned flags = 15;
    s->PaintReq(&flags);
    if (!was && !s->GetParent() && under)
        s->PutUnder(under);
}

void sed_RepaintUnder(Win* s) { sed_RepaintUnder(s, gbl_topwin); }

int win_IsProtectedBob(Win* w)
{
    Bob* b = w;
    while (b) {
        int n;
        Bob* owner = bob_GetOwner(b, &n);
        if (!owner || n < 0)
            break;
        if (bob_IsSed(owner) && sed_FieldProtectedHook(static_cast<Win*>(owner), n))
            return 1;
        b = owner;
    }
    return 0;
}

void wmgr_DispResizeNotify()
{
    // A handler may close windows: walk a snapshot and skip the ones gone.
    std::vector<Win*> snap;
    for (Win* head : {curr_dmgrstruc.tophead, curr_dmgrstruc.sparehead})
        for (Win* x = head; x; x = x->next)
            snap.push_back(x);
    for (Win* x : snap) {
        // The snapshot pointer is only compared, not followed, until it is found again in one of
        // the live lists.
        bool alive = false;
        for (Win* head : {curr_dmgrstruc.tophead, curr_dmgrstruc.sparehead})
            for (Win* y = head; y && !alive; y = y->next)
                alive = y == x;
        if (alive && x->GetAux())
            x->DoAux(auxmsg_DispResize, nullptr, nullptr);
    }
}
