// The window layer's part of a font-set switch: top-level windows move to the new font of a row.
#include "window/win/fontswitch.h"
#include "draw/font/fsym.h"
#include "window/border/syscolor.h"
#include "window/wm/winlists.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"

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
    if (old && (old == syssettingsstruc.titlefont || old == syssettingsstruc.widetitlefont))
        r |= FSYM_SWITCH_KEEP;
    for (Win* w : wmgr_AllWins())
        if (w->GetFont() == old)
            r |= FSYM_SWITCH_KEEP;
    return r;
}
