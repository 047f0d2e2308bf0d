// What the window layer reads of the display record: size, default font, cursor mode, pointer refresh.
#pragma once
#include <stdint.h>
#include "display/disp.h"
#include "display/input/keys.h"
#include "display/input/pchdata.h"
#include "draw/dig.h"
#include "draw/dmgr.h"

// The display's mode word (0: windowed); gbl_appactive (display/input/pchdata.h) is
// false only while another application has the screen in full-screen mode.
extern int wmgr_displaymode;

inline unsigned wmgr_Width()
{
    const disp_infohead* i = curr_dmgrstruc.dispinfo;
    return i && i->mode && i->mode->width > 0 ? (unsigned)i->mode->width : 0;
}
inline unsigned wmgr_Height()
{
    const disp_infohead* i = curr_dmgrstruc.dispinfo;
    return i && i->mode && i->mode->height > 0 ? (unsigned)i->mode->height : 0;
}
inline ofont_struct* wmgr_DefaultFont() { return dig_screen.font; }
// The display draws the text cursor as part of the paint (no saved image).
inline bool wmgr_CursorRepaint()
{
    return curr_dmgrstruc.dispinfo && curr_dmgrstruc.dispinfo->cursorimage;
}
// Sets event-flag bit 1 when a mouse handler is installed.
inline void wmgr_Refind()
{
    if (curr_dmgrstruc.mouhandler)
        curr_dmgrstruc.evflags |= EVF_REDELIVER1;
}
