// The window layer's part of a font-set switch: top-level windows move to the new font of a row.
#include "window/win/fontswitch.h"
#include "draw/font/fsym.h"
#include "window/border/syscolor.h"
#include "window/wm/winlists.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"

// True while a window or the title bars use f.
static bool font_Held(const ofont_struct* f)
{
    if (f && (f == syssettingsstruc.titlefont || f == syssettingsstruc.widetitlefont))
        return true;
    for (Win* w : wmgr_AllWins())
        if (w->GetFont() == f)
            return true;
    return false;
}

int wmgr_FontSwitch(fsym_font_spec* row, ofont_struct* old)
{
    if (!row) {
        if (disp_Ok())
            disp_Repaint();
        return 0;
    }
    int r = 0;
    for (Win* w : wmgr_AllWins())
        if (!w->GetParent() && w->GetFont() == old && !w->ChangeFont(row, true))
            r |= FSYM_SWITCH_REFUSED;
    // The old font stays open while any window or the title bars still use it.
    if (font_Held(old))
        r |= FSYM_SWITCH_KEEP;
    return r;
}

void wmgr_FontLetGo(ofont_struct* f)
{
    if (f && fsym_IsKept(f) && !font_Held(f))
        fsym_CloseKept(f);
}
