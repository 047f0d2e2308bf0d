// What the display window is made as: mode, depth, styles, rectangle and device from the environment and the desktop.
#pragma once
#include <windows.h>

// What the decision reads.
struct ddc_input {
    const char* (*getenv)(const char* name);  // the environment
    int desktopdepth;                         // BITSPIXEL of the screen
    int cxscreen, cyscreen;                   // SM_CXSCREEN, SM_CYSCREEN
    int tablet;                               // SM_TABLETPC
    RECT workarea;                            // SPI_GETWORKAREA
    int hasdpicall;                           // user32 exports SetThreadDpiAwarenessContext
    int width, height, depth, mode;           // the caller's request (0 = screen / desktop)
    int left, top, right, bottom;             // left == right: the work area
};

// What is made.
struct ddc_output {
    int mode;          // 0 windowed, 1 full screen, 2 system-memory surface
    int depth;         // requested depth after the variables (0 = the desktop's)
    DWORD style, exstyle;
    int screenw, screenh;
    RECT rect;         // the window's outer rectangle
    int device;        // DDD_*
    int dpicall;       // call SetThreadDpiAwarenessContext
    int dpicontext;    // with this context value (-1 .. -5)
};

void ddc_Decide(const ddc_input* in, ddc_output* out);
