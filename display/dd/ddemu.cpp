// The display window's record and its move.
#include "display/dd/ddemu.h"

static _ddemupaint emupaint;

_ddemupaint* dd_GetEmuPaintPtr() { return &emupaint; }

void hwnd_Move(int x, int y)
{
    SetWindowPos(emupaint.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
