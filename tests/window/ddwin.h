// The real DirectDraw window for window and editor tests and benchmarks: opened at a place and size, and its surface read
// through the display manager's screen port.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "window/wm/wmreg.h"

// Opens the display on a window with the client's box at (left, top), w x h; false when it did not open at 32 bits.
inline bool ddwin_Open(int left, int top, int w, int h)
{
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    curr_dprefwstruc.left = left;
    curr_dprefwstruc.top = top;
    curr_dprefwstruc.right = left + w;
    curr_dprefwstruc.bottom = top + h;
    disp_SetRateMeasure([](unsigned) { return 1e9; });
    wmgr_Install();
    return disp_Init(win_ModeArg, nullptr) && mgr_dd.bitmap->bits == 32;
}

// A pixel of the display surface at display coordinates (x, y), without alpha.
inline uint32_t ddwin_Pixel(int x, int y)
{
    const KitPort& sp = *mgr_dd.screenport;
    const uint8_t* row = mgr_dd.bitmap->rows[y + sp.portRect.Ymin - sp.origin.Y];
    return ((const uint32_t*)row)[x + sp.portRect.Xmin - sp.origin.X] & 0xFFFFFF;
}
