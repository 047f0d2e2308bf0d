// Hot keys of the top menu, stacking under the top window, the protected-field walk.
#include "window/win/menutop.h"
#include <ctype.h>
#include "display/input/keys.h"
#include "window/wm/wmstate.h"

Win* gbl_menutop;
Win* gbl_topwin;
Win* gbl_wingo;
int (*menutop_filter)(int key);

static int no_field(Win*, unsigned char) { return -1; }
static int not_protected(Win*, int) { return 0; }
static int no_setfield(Win*, int, Bob*) { return 0; }
int (*sed_SearchMergeHook)(Win*, unsigned char) = no_field;
int (*sed_FieldProtectedHook)(Win*, int) = not_protected;
int (*menu_SetFieldBobHook)(Win*, int, Bob*) = no_setfield;

void menutop_SetFilterScancode(int (*filter)(int key)) { menutop_filter = filter; }
void menutop_SetMenuTop(Win* w) { gbl_menutop = w; }
void menutop_SetTopWin(Win* w) { gbl_topwin = w; }

// Walks from b up through its owners (each with b's place in it) until one
// has no owner or a negative place, or `visit` answers true; the last reached.
template <class F>
static Bob* walk_owners(Bob* b, F visit)
{
    while (b) {
        int n;
        Bob* owner = bob_GetOwner(b, &n);
        if (!owner || n < 0 || visit(static_cast<Win*>(owner), n))
            break;
        b = owner;
    }
    return b;
}

// Every owner on the way up makes the child leading to w current; the top-most window reached.
static Win* select_upward(Win* w)
{
    return static_cast<Win*>(walk_owners(w, [](Win* owner, int n) {
        owner->SetCurrChild(&n);
        return false;
    }));
}

int menutop_AceptaScancode(Win*, int key)
{
    if (menutop_filter && menutop_filter(key))
        return 1;
    unsigned char c = (unsigned char)ascii(key);
    bool ok = isprint(c) && gbl_menutop && sed_SearchMergeHook(gbl_menutop, c) != -1;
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
    bool was = s->IsEmployed();
    unsigned flags = 15;
    s->PaintReq(&flags);
    if (!was && !s->GetParent() && under)
        s->PutUnder(under);
}

void sed_RepaintUnder(Win* s) { sed_RepaintUnder(s, gbl_topwin); }

int win_IsProtectedBob(Win* w)
{
    bool prot = false;
    walk_owners(w, [&](Win* owner, int n) { return prot = bob_IsSed(owner) && sed_FieldProtectedHook(owner, n); });
    return prot ? 1 : 0;
}
