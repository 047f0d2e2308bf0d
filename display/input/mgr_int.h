// State the Win32 input layer's files share.
#pragma once
#include <windows.h>

// The window messages of touch and pen pointers.
enum {
    MGR_WM_POINTERUPDATE = 0x0245,
    MGR_WM_POINTERDOWN = 0x0246,
    MGR_WM_POINTERUP = 0x0247,
    MGR_WM_POINTERENTER = 0x0249,
    MGR_WM_POINTERLEAVE = 0x024A,
    MGR_WM_POINTERCAPTURECHANGED = 0x024C,
};

inline bool mgr_IsPointerMsg(UINT m)
{
    return (m >= MGR_WM_POINTERUPDATE && m <= MGR_WM_POINTERLEAVE) || m == MGR_WM_POINTERCAPTURECHANGED;
}

struct mgr_state {
    int hexnumpad;        // EnableHexNumpad
    int hexcount;         // hexadecimal entry: keys taken so far, 0 = none running
    int cvt437;           // Latin-1 conversion on
    int vdstep;           // virtual-desktop step, 0 = off
    int panx, pany;       // display window position while panning
    int relx, rely;       // relative-mouse offsets
    POINT relsaved;       // cursor position saved by relative-mouse mode
    RECT limit;           // the pointer limit
    RECT* limitp;         // null = no limit
    RECT savedclip;       // the cursor clip before the mouse started
    DWORD lastpointer;    // tick count of the last pointer message
    int anypointer;       // a pointer message ever arrived
    int nolimit;          // DISABLE_MOU_NOLIMIT at mouse start
    HCURSOR cursors[9];
    HCURSOR cursor;       // the current cursor
};
extern mgr_state mgr;

// The display window, or null.
HWND mgr_DisplayWindow();
// Sets the current cursor again (with a mouse).
void mgr_SetCurrentCursor();
// What the display window's WM_ACTIVATEAPP does (also one taken from the queue):
// the application's state, and outside a window a repaint posted for the read path.
void mgr_OnActivateApp(WPARAM active);
