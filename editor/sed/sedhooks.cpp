// Upward hooks of the window core into the screen editor.
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "window/win/menutop.h"

// Lets the window core reach editor functions through function pointers that
// sed_InstallWindowHooks sets; each hook checks that the window is a Sed before casting it, and
// answers -1 or 0 for any other window.
static int hook_searchmerge(Win* w, unsigned char c)
{
    return bob_IsSed(w) ? sed_SearchMerge(static_cast<Sed*>(w), (char)c) : -1;
}

static int hook_protected(Win* w, int n)
{
    if (!bob_IsSed(w))
        return 0;
    field_struct* f = static_cast<Sed*>(w)->GetField(n);
    return f && (f->flags & FLD_PROTECTED) ? 1 : 0;
}

static int hook_setfieldbob(Win* w, int n, Bob* b)
{
    return bob_IsSed(w) ? menu_SetFieldBob(static_cast<Sed*>(w)->menu, n, b) : 0;
}

void sed_InstallWindowHooks()
{
    sed_SearchMergeHook = hook_searchmerge;
    sed_FieldProtectedHook = hook_protected;
    menu_SetFieldBobHook = hook_setfieldbob;
}
