// The display window's record (filled by the window that shows the display) and moving that window.
#pragma once
#include <windows.h>

struct _ddemupaint {
    RECT client;          // client area in screen coordinates
    int mode;             // 0 windowed, 1 full screen, 2 system-memory surface
    HWND window;          // the display window; null when none
    int depth;            // bits per pixel
    int paintnest;        // raised while a WM_PAINT repaint runs
    int dblbuf;           // double-buffer setting
    int covercount;       // cover windows opened so far
    RECT* covered;        // covered rectangles
    int coveredcount;
    int coveredcap;
};

// The one record; valid for the whole run.
_ddemupaint* dd_GetEmuPaintPtr();
// A whole repaint asked for where painting cannot run (the window procedure,
// the lock loop): posted to the display window once, done by the read path.
enum { DD_WM_REPAINT = WM_APP + 0x2F1 };
void dd_PostRepaint();
// True once for each posted repaint; the read path asks when the message arrives.
bool dd_TakeRepaint();
// Moves the display window (its size and stacking stay).
void hwnd_Move(int x, int y);
