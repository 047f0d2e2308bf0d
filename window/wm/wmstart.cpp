// The root windows, list heads, background and main window of a display, and the whole-screen paints.
#include "window/wm/wmstart.h"
#include <vector>
#include "display/dd/touchkb.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/font/fsym.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "window/wm/focus.h"
#include "window/container/npwin.h"
#include "window/wm/paint.h"
#include "window/wm/winlists.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

// Builds and tears down a display's window lists and paints the whole screen. wmgr_Start opens the
// paint pool, two list heads, winhead, the background window and, given a maker, the main window;
// a failed step makes the later ones fall through to one cleanup block that returns 0. All of them
// live in curr_dmgrstruc, which the paint functions read, so a successful start must come first.
// close_roots serves both failed starts and wmgr_Stop.
static void close_roots()
{
    wmgr_CloseAll(curr_dmgrstruc.tophead);
    curr_dmgrstruc.tophead = curr_dmgrstruc.winhead = curr_dmgrstruc.botwin = nullptr;
    wmgr_CloseAll(curr_dmgrstruc.sparehead);
    curr_dmgrstruc.sparehead = nullptr;
}

int wmgr_Start(Win::Maker* maker)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_ROOTOPEN_NODISP, 0);
    win_InstallDrawHooks();
    tsk_Guard lock;
    curr_dmgrstruc.pendkey = key_Continue;
    bool ok = wmgr_OpenPaintPool() != 0;
    if (ok) {
        curr_dmgrstruc.tophead = wmgr_OpenRoot();
        // The second root is tried only once the first exists, so testing sparehead alone catches
        // a failure of either.
        curr_dmgrstruc.sparehead = curr_dmgrstruc.tophead ? wmgr_OpenRoot() : nullptr;
        ok = curr_dmgrstruc.sparehead != nullptr;
        if (!ok) {
            wmgr_CloseAll(curr_dmgrstruc.tophead);
            curr_dmgrstruc.tophead = nullptr;
        }
    }
    if (ok) {
        curr_dmgrstruc.tophead->SetEmployedFlag(true);
        _opbox zero = {0, 0, 0, 0};
        _winopendata d = {&zero, nullptr, curr_dmgrstruc.tophead};
        curr_dmgrstruc.winhead = Win::OpenRaw(&Npwin::Factory, &d);
        ok = curr_dmgrstruc.winhead != nullptr;
        if (ok) {
            curr_dmgrstruc.botwin = curr_dmgrstruc.winhead;
            curr_dmgrstruc.winhead->SetEmployedFlag(true);
        }
    }
    // Edges run left, right, top, bottom: a 1024 by 768 display gives {0, 1024, 0, 768}.
    _opbox full = {0, (int)wmgr_Width(), 0, (int)wmgr_Height()};
    if (ok) {
        _opbox b = full;
        _winopendata d = {&b, wmgr_DefaultFont(), nullptr};
        curr_dmgrstruc.bkgwin = Win::OpenRaw(&Npwin::Factory, &d);
        ok = curr_dmgrstruc.bkgwin != nullptr;
        if (ok) {
            curr_dmgrstruc.bkgwin->SetAttr(7);
            curr_dmgrstruc.bkgwin->SetShadowAttr(7);
            curr_dmgrstruc.bkgwin->SetCursorColor(disp_GetAttrFgColor(7));
            curr_dmgrstruc.bkgwin->SetCharSize(false);
        }
    }
    // A null maker is not an error: the start succeeds without a main window.
    if (ok && maker) {
        _opbox b = full;
        _winopendata d = {&b, wmgr_DefaultFont(), curr_dmgrstruc.winhead};
        curr_dmgrstruc.mainwin = Win::OpenRaw(maker, &d);
        if (!curr_dmgrstruc.mainwin) {
            // close_roots does not touch the background window, so it has to be deleted here
            // before the shared cleanup.
            delete curr_dmgrstruc.bkgwin;
            curr_dmgrstruc.bkgwin = nullptr;
            ok = false;
        } else {
            curr_dmgrstruc.mainwin->SetEmployedFlag(true);
            // With no successor the main window ends the list, so botwin moves on from winhead.
            if (!curr_dmgrstruc.mainwin->next)
                curr_dmgrstruc.botwin = curr_dmgrstruc.mainwin;
            _opbox pb = {0, (int)curr_dmgrstruc.mainwin->GetPixWidth(), 0, (int)curr_dmgrstruc.mainwin->GetPixHeight()};
            _ptd p = {curr_dmgrstruc.mainwin, &pb, nullptr};
            curr_dmgrstruc.mainwin->ISave(&p);
        }
    }
    if (!ok) {
        // tophead is null again if either root failed to open, so this runs only for failures
        // after both roots exist.
        if (curr_dmgrstruc.tophead)
            close_roots();
        wmgr_ClosePaintPool();
        wmgr_EndBatch();
        return 0;
    }
    touchkb_Query(nullptr);
    return 1;
}

void wmgr_Stop()
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_ROOTCLOSE_NODISP, 0);
    touchkb_Request(false, nullptr);
    {
        tsk_Guard lock;
        // Flags are cleared along the whole chain first, while the next links are still intact.
        for (Win* w = curr_dmgrstruc.tophead; w; w = w->next)
            w->SetEmployedFlag(false);
        close_roots();
        delete curr_dmgrstruc.bkgwin;
        curr_dmgrstruc.bkgwin = nullptr;
        wmgr_ClosePaintPool();
        fsym_CloseAll();
    }
    // The icon sheets go with the display.
    IconMgr::Destroy();
}

void disp_Clear(unsigned pixel)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_CLEAR_NODISP, 0);
    tsk_Guard lock;
    wmgr_BeginBatch();
    _opbox b = {0, (int)wmgr_Width(), 0, (int)wmgr_Height()};
    // The clear is drawn through the background window, whose box was opened at full display size.
    _ptd p = {curr_dmgrstruc.bkgwin, &b, nullptr};
    dig_table.dClearBox(&p, pixel);
    wmgr_EndBatch();
}

void disp_Repaint()
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_REPAINT_NODISP, 0);
    tsk_Guard lock;
    wmgr_BeginBatch();
    _opbox b = {0, (int)wmgr_Width(), 0, (int)wmgr_Height()};
    wmgr_PaintBox(curr_dmgrstruc.winhead, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    wmgr_EndBatch();
}

void wmgr_DispResizeNotify()
{
    // A handler may close windows: walk a snapshot and skip the ones gone.
    std::vector<Win*> snap;
    for (Win* x : wmgr_AllWins())
        snap.push_back(x);
    // win_Exists must be tested first, because GetAux dereferences the pointer. If the first
    // window's handler closes the third, the third's stale entry is skipped; windows opened during
    // the walk are not told.
    for (Win* x : snap)
        if (win_Exists(x) && x->GetAux())
            x->DoAux(auxmsg_DispResize, nullptr, nullptr);
}
