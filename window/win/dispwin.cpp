// Display metrics in a window's grid: fatal without a display, as the font forms are.
#include "window/win/dispwin.h"
#include "util/err.h"
#include "window/wm/wmstate.h"

// Divides the display's size by a window's scroll steps; the full-size forms first pass
// mode_or_fatal, which raises the caller's error code when there is no display.
static const disp_moderec* mode_or_fatal(int err)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, err, 0);
    return curr_dmgrstruc.dispinfo->mode;
}

int disp_GetHeight(const Win* w)
{
    const disp_moderec* m = mode_or_fatal(ERR_HEIGHT_NODISP);
    // Only whole steps count: a height of 600 with a step of 16 gives 37, the last 8 pixels
    // dropped.
    return (int)((unsigned)m->height / (unsigned)w->GetVtScrollStep());
}

int disp_GetWidth(const Win* w)
{
    const disp_moderec* m = mode_or_fatal(ERR_WIDTH_NODISP);
    return (int)((unsigned)m->width / (unsigned)w->GetHzScrollStep());
}

int disp_GetRestrictedHeight(const Win* w) { return disp_GetRestrictedPixHeight() / w->GetVtScrollStep(); }
int disp_GetRestrictedWidth(const Win* w) { return disp_GetRestrictedPixWidth() / w->GetHzScrollStep(); }
