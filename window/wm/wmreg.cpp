// Registration of the window system with the display back end.
#include "window/wm/wmreg.h"
#include "display/dd/ddwin.h"
#include "display/wmhooks.h"
#include "draw/tsk.h"
#include "window/win/fontswitch.h"
#include "window/win/menutop.h"
#include "window/container/npwin.h"
#include "window/wm/paint.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"

static int paint_box(const _opbox* box)
{
    if (!disp_Ok() || !curr_dmgrstruc.paintpool)
        return 0;
    tsk_Guard lock;
    return wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, box, &Win::Paint, nullptr, &Win::Shadow, nullptr);
}

// A cover window lies above every window (directly under tophead) and paints nothing.
static Win* cover(int open, Win* w)
{
    if (!open) {
        win_CloseIfNotNull(&w);
        return nullptr;
    }
    if (!disp_Ok() || !curr_dmgrstruc.tophead)
        return nullptr;
    _opbox zero = {0, 0, 0, 0};
    _winopendata d = {&zero, nullptr, curr_dmgrstruc.tophead};
    Win* c = Win::OpenRaw(&Npwin::Factory, &d);
    if (c)
        c->SetEmployedFlag(true);
    return c;
}

// The back end places each cover window over a covered part of the program's
// window (display coordinates); an empty box takes it out of the way. A cover
// window has no border and paints nothing: the part it leaves is repainted.
static void cover_box(Win* w, const _opbox* b)
{
    if (!w || !b)
        return;
    tsk_Guard lock;
    _opbox old = *w->pixboxp();
    _opbox nb = *b;
    if (nb.xmax < nb.xmin)
        nb.xmax = nb.xmin;
    if (nb.ymax < nb.ymin)
        nb.ymax = nb.ymin;
    *w->pixboxp() = nb;
    *w->inboxp() = nb;
    if (old.xmin < old.xmax && old.ymin < old.ymax)
        paint_box(&old);
}

void wmgr_Install()
{
    ddemu_SetCoverBox = cover_box;
    win_InstallDrawHooks();
    fsym_SetSwitchHook(wmgr_FontSwitch);
    static const disp_wmhooks hooks = {wmgr_Start, wmgr_Stop, disp_Repaint, paint_box, cover,
                                       wmgr_DispResizeNotify};
    disp_SetWmHooks(&hooks);
}
