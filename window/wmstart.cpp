// The root windows, list heads, background and main window of a display, and the whole-screen paints.
#include "window/wmstart.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "window/focus.h"
#include "window/npwin.h"
#include "window/paint.h"
#include "window/wmstack.h"
#include "window/wmstate.h"

// Keeps the window manager's roots in the shared wmgr record, from opening through whole-screen
// painting to closing. wmgr_Start carries a running ok flag through its stages, and once that
// turns false the remaining stages are skipped and what was opened is released. wmgr_Stop undoes a
// successful start, while disp_Clear and disp_Repaint need one to have happened. Each entry point
// ends in err_Fatal when no display is available.
static void close_roots()
{
    wmgr_CloseAll(wmgr.tophead);
    wmgr.tophead = wmgr.winhead = wmgr.botwin = nullptr;
    wmgr_CloseAll(wmgr.sparehead);
    wmgr.sparehead = nullptr;
}

int wmgr_Start(Win::Maker* maker)
{
    if (!wmgr_DispOk())
        err_Fatal(ERR_MOD_WINDOW, ERR_ROOTOPEN_NODISP, 0);
    win_InstallDrawHooks();
    tsk_Guard lock;
    wmgr.pendkey = key_Continue;
    bool ok = wmgr_OpenPaintPool() != 0;
    if (ok) {
        wmgr.tophead = wmgr_OpenRoot();
        wmgr.sparehead = wmgr.tophead ? wmgr_OpenRoot() : nullptr;
        ok = wmgr.sparehead != nullptr;
        if (!ok) {
            wmgr_CloseAll(wmgr.tophead);
            wmgr.tophead = nullptr;
        }
    }
    if (ok) {
        wmgr.tophead->SetEmployedFlag(true);
        _opbox zero = {0, 0, 0, 0};
        // The third field names the window to open against: tophead here, winhead for the main
        // window, and null for the background window.
        _winopendata d = {&zero, nullptr, wmgr.tophead};
        wmgr.winhead = Win::OpenRaw(&Npwin::Factory, &d);
        ok = wmgr.winhead != nullptr;
        if (ok) {
            // At this point winhead is the last window in the list, so it serves as both head and
            // bottom.
            wmgr.botwin = wmgr.winhead;
            wmgr.winhead->SetEmployedFlag(true);
        }
    }
    _opbox full = {0, (int)wmgr.width, 0, (int)wmgr.height};
    if (ok) {
        _opbox b = full;
        _winopendata d = {&b, wmgr_DefaultFont(), nullptr};
        wmgr.bkgwin = Win::OpenRaw(&Npwin::Factory, &d);
        ok = wmgr.bkgwin != nullptr;
        if (ok) {
            wmgr.bkgwin->SetAttr(7);
            wmgr.bkgwin->SetShadowAttr(7);
            wmgr.bkgwin->SetCursorColor(wmgr_AttrFg(7));
            wmgr.bkgwin->SetCharSize(false);
        }
    }
    if (ok && maker) {
        _opbox b = full;
        _winopendata d = {&b, wmgr_DefaultFont(), wmgr.winhead};
        wmgr.mainwin = Win::OpenRaw(maker, &d);
        if (!wmgr.mainwin) {
            // The background window is outside the lists that close_roots closes and needs its own
            // delete.
            delete wmgr.bkgwin;
            wmgr.bkgwin = nullptr;
            ok = false;
        } else {
            wmgr.mainwin->SetEmployedFlag(true);
            if (!wmgr.mainwin->next)
                wmgr.botwin = wmgr.mainwin;
            // The box is relative to the window, so it starts at 0: a 640 by 480 window gives {0,
            // 640, 0, 480}.
            _opbox pb = {0, (int)wmgr.mainwin->GetPixWidth(), 0, (int)wmgr.mainwin->GetPixHeight()};
            _ptd p = {wmgr.mainwin, &pb, nullptr};
            wmgr.mainwin->ISave(&p);
        }
    }
    if (!ok) {
        if (wmgr.tophead)
            close_roots();
        wmgr_ClosePaintPool();
        wmgr_EndBatch();
        return 0;
    }
    return 1;
}

void wmgr_Stop()
{
    if (!wmgr_DispOk())
        err_Fatal(ERR_MOD_WINDOW, ERR_ROOTCLOSE_NODISP, 0);
    tsk_Guard lock;
    for (Win* w = wmgr.tophead; w; w = w->next)
        w->SetEmployedFlag(false);
    // This resets winhead and botwin too, since they point into the tophead chain being closed.
    // The paint pool goes last, after every window.
    close_roots();
    delete wmgr.bkgwin;
    wmgr.bkgwin = nullptr;
    wmgr_ClosePaintPool();
}

void disp_Clear(unsigned pixel)
{
    if (!wmgr_DispOk())
        err_Fatal(ERR_MOD_WINDOW, ERR_CLEAR_NODISP, 0);
    tsk_Guard lock;
    wmgr_BeginBatch();
    _opbox b = {0, (int)wmgr.width, 0, (int)wmgr.height};
    _ptd p = {wmgr.bkgwin, &b, nullptr};
    dig_table.dClearBox(&p, pixel);
    wmgr_EndBatch();
}

void disp_Repaint()
{
    if (!wmgr_DispOk())
        err_Fatal(ERR_MOD_WINDOW, ERR_REPAINT_NODISP, 0);
    tsk_Guard lock;
    wmgr_BeginBatch();
    _opbox b = {0, (int)wmgr.width, 0, (int)wmgr.height};
    // Painting starts at winhead, so the background window, which is held apart from the list, is
    // not the starting point. The batch calls bracket the whole pass.
    wmgr_PaintBox(wmgr.winhead, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    wmgr_EndBatch();
}
