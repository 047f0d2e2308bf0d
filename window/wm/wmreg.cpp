// Registration of the window system with the display back end.
#include "window/wm/wmreg.h"
#include <vector>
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

// Cover windows, in the order opened: each lies directly under tophead, above
// every window, and paints nothing. They live as long as the root windows.
static std::vector<Win*> covers;

static int cover_open(int n)
{
    if (!disp_Ok() || !curr_dmgrstruc.tophead)
        return static_cast<int>(covers.size());
    tsk_Guard lock;
    while (static_cast<int>(covers.size()) < n) {
        _opbox zero = {0, 0, 0, 0};
        _winopendata d = {&zero, nullptr, curr_dmgrstruc.tophead};
        Win* c = Win::OpenRaw(&Npwin::Factory, &d);
        if (!c)
            break;
        c->SetEmployedFlag(true);
        covers.push_back(c);
    }
    return static_cast<int>(covers.size());
}

// The back end places each cover window over a covered part of the program's
// window. Only the box changes: what a cover window leaves comes back by the
// display window's own repaint.
static void cover_box(int i, const _opbox* b)
{
    if (i < 0 || i >= static_cast<int>(covers.size()) || !b)
        return;
    tsk_Guard lock;
    Win* w = covers[i];
    _opbox nb = *b;
    if (nb.xmax < nb.xmin)
        nb.xmax = nb.xmin;
    if (nb.ymax < nb.ymin)
        nb.ymax = nb.ymin;
    *w->pixboxp() = nb;
    *w->inboxp() = {0, nb.xmax - nb.xmin, 0, nb.ymax - nb.ymin};
}

static void root_stop()
{
    {
        tsk_Guard lock;
        for (Win* w : covers)
            win_CloseIfNotNull(&w);
        covers.clear();
    }
    wmgr_Stop();
}

static void display_mode(int mode) { wmgr_displaymode = mode; }

void wmgr_Install()
{
    win_InstallDrawHooks();
    fsym_SetSwitchHook(wmgr_FontSwitch);
    static const disp_wmhooks hooks = {wmgr_Start,           root_stop,  disp_Repaint, paint_box,
                                       wmgr_DispResizeNotify, cover_open, cover_box,    display_mode};
    disp_SetWmHooks(&hooks);
}
