// The registered window-system entries, with do-nothing stand-ins for unset ones.
#include "display/wmhooks.h"

static int no_start(WinMaker*) { return 1; }
static void no_stop() {}
static void no_repaint() {}
static int no_paintbox(const _opbox*) { return 0; }
static void no_resize() {}
static int no_covers(int) { return 0; }
static void no_coverbox(int, const _opbox*) {}
static void no_displaymode(int) {}

static const disp_wmhooks empty = {no_start,  no_stop,   no_repaint,  no_paintbox,
                                   no_resize, no_covers, no_coverbox, no_displaymode};
static disp_wmhooks current = empty;

template <typename F> static void take(F& to, F from)
{
    if (from)
        to = from;
}

void disp_SetWmHooks(const disp_wmhooks* h)
{
    // Starting afresh keeps entries of an earlier registration from surviving where the new record
    // has null.
    current = empty;
    if (!h)
        return;
    take(current.rootstart, h->rootstart);
    take(current.rootstop, h->rootstop);
    take(current.repaint, h->repaint);
    take(current.paintbox, h->paintbox);
    take(current.resize, h->resize);
    take(current.covers, h->covers);
    take(current.coverbox, h->coverbox);
    take(current.displaymode, h->displaymode);
}

const disp_wmhooks* disp_GetWmHooks() { return &current; }
