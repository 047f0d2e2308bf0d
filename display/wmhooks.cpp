// The registered window-system entries, with do-nothing stand-ins for unset ones.
#include "display/wmhooks.h"

static int no_start(WinMaker*) { return 1; }
static void no_stop() {}
static void no_repaint() {}
static int no_paintbox(const _opbox*) { return 0; }
static Win* no_cover(int, Win*) { return nullptr; }
static void no_resize() {}

static const disp_wmhooks empty = {no_start, no_stop, no_repaint, no_paintbox, no_cover, no_resize};
static disp_wmhooks current = empty;

void disp_SetWmHooks(const disp_wmhooks* h)
{
    current = empty;
    if (!h)
        return;
    if (h->rootstart)
        current.rootstart = h->rootstart;
    if (h->rootstop)
        current.rootstop = h->rootstop;
    if (h->repaint)
        current.repaint = h->repaint;
    if (h->paintbox)
        current.paintbox = h->paintbox;
    if (h->cover)
        current.cover = h->cover;
    if (h->resize)
        current.resize = h->resize;
}

const disp_wmhooks* disp_GetWmHooks() { return &current; }
