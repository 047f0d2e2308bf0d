// The display window's record, the posted repaint and the window's move.
#include "display/dd/ddemu.h"

static _ddemupaint emupaint;

_ddemupaint* dd_GetEmuPaintPtr() { return &emupaint; }

static bool repaint_posted;

void dd_PostRepaint()
{
    if (repaint_posted || !emupaint.window)
        return;
    repaint_posted = PostMessageW(emupaint.window, DD_WM_REPAINT, 0, 0) != 0;
}

bool dd_TakeRepaint()
{
    bool was = repaint_posted;
    repaint_posted = false;
    return was;
}

void hwnd_Move(int x, int y)
{
    SetWindowPos(emupaint.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
