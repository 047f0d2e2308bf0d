// Mouse, wheel and pointer messages to raw pointer records; capture, clip limits and panning.
#include <stdlib.h>
#include "display/dd/ddemu.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"

// Turns one Win32 mouse or pointer message into a raw record of position, button and modifier
// bits. mgr_MouseToEvent and mgr_PointerToMouse bring the coordinates into the display window,
// then share report, which compares them with the last values kept in pchdatastruc. With a null
// record they only test for a change and leave that state alone, so a caller tests first and calls
// again with a record to take it. The remaining functions pan the display window by wheel steps
// and confine, hide or show the cursor.
HWND mgr_DisplayWindow() { return dd_GetEmuPaintPtr()->window; }

// Steps common to mouse and pointer records: change test, then the record.
// left/right/middle: the Win32 button flags; mods: MK_SHIFT and MK_CONTROL honoured.
static int report(int x, int y, unsigned buttons, unsigned wheel, unsigned left, unsigned right, unsigned middle,
                  bool mods, unsigned extra, _moupos* rec)
{
    _pchdata& p = pchdatastruc;
    bool moved = x != p.lastx || y != p.lasty;
    // Mouse messages keep Shift and Ctrl in buttons, so a modifier change alone counts as a
    // change. An unchanged state asked for with a record is still delivered, as a move.
    if (!moved && buttons == p.lastbuttons && !wheel) {
        if (!rec)
            return 0;
        moved = true;
    }
    if (!rec)
        return 1;
    p.lastx = x;
    p.lasty = y;
    p.lastbuttons = buttons;
    uint32_t word = wheel;
    // With one button held, a new position gives the moved flag and the same position the down
    // flag. Releasing the last button in place sets neither.
    if (buttons & left)
        word |= moved ? MOU_LEFTMOVED : MOU_LEFTDOWN;
    if (buttons & right)
        word |= moved ? MOU_RIGHTMOVED : MOU_RIGHTDOWN;
    if (buttons & middle)
        word |= moved ? MOU_MIDMOVED : MOU_MIDDOWN;
    if (moved && !word)
        word = MOU_MOVED;
    if (mods && (buttons & MK_CONTROL))
        word |= MOU_CTRL;
    if (mods && (buttons & MK_SHIFT))
        word |= MOU_SHIFT;
    *rec = {x, y, word | extra};
    return 1;
}

int mgr_MouseToEvent(const MSG* msg, _moupos* rec)
{
    // The wait has already reported this message, so the test agrees without comparing again.
    if (!rec && pchdatastruc.checkpending)
        return 1;
    HWND disp = mgr_DisplayWindow();
    POINT pt = {(short)LOWORD(msg->lParam) + mgr.relx, (short)HIWORD(msg->lParam) + mgr.rely};
    if (msg->message == WM_MOUSEWHEEL) {
        // Wheel positions are screen coordinates.
        ScreenToClient(disp ? disp : msg->hwnd, &pt);
    } else if (disp && msg->hwnd != disp) {
        MapWindowPoints(msg->hwnd, disp, &pt, 1);
    }
    unsigned buttons = LOWORD(msg->wParam);
    unsigned wheel = 0;
    switch (msg->message) {
    case WM_LBUTTONDOWN: buttons |= MK_LBUTTON; break;
    case WM_LBUTTONUP: buttons &= ~MK_LBUTTON; break;
    case WM_RBUTTONDOWN: buttons |= MK_RBUTTON; break;
    case WM_RBUTTONUP: buttons &= ~MK_RBUTTON; break;
    case WM_MBUTTONDOWN: buttons |= MK_MBUTTON; break;
    case WM_MBUTTONUP: buttons &= ~MK_MBUTTON; break;
    case WM_MOUSEWHEEL: {
        int delta = (short)HIWORD(msg->wParam);
        // One notch is 120. A delta of -360 gives n = 3, stored as 3 << 9 with the wheel-down
        // flag; a delta of 30 still counts as 1.
        int n = abs(delta) / 120;
        n = n < 1 ? 1 : n > 7 ? 7 : n;
        wheel = n << 9 | (delta > 0 ? MOU_WHEELUP : MOU_WHEELDOWN);
        break;
    }
    default: break;
    }
    return report(pt.x, pt.y, buttons, wheel, MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, true, 0, rec);
}

int mgr_PointerToMouse(const MSG* msg, _moupos* rec)
{
    _pchdata& p = pchdatastruc;
    if (!rec) {
        if (p.checkpending)
            return 1;
        if (!(HIWORD(msg->wParam) & 0x2000))
            return 0;
    }
    HWND disp = mgr_DisplayWindow();
    POINT origin = {0, 0};
    // Pointer positions are screen coordinates. A client area at screen (100, 50) gives origin
    // (-100, -50), the offset added below.
    ScreenToClient(disp ? disp : msg->hwnd, &origin);
    int x, y;
    unsigned buttons;
    // Losing the capture counts as letting go of the buttons at the last known position.
    if (msg->message == MGR_WM_POINTERCAPTURECHANGED) {
        x = p.lastx;
        y = p.lasty;
        buttons = 0;
    } else {
        x = (short)LOWORD(msg->lParam) + mgr.relx + origin.x;
        y = (short)HIWORD(msg->lParam) + mgr.rely + origin.y;
        buttons = msg->message == MGR_WM_POINTERENTER ? 0 : HIWORD(msg->wParam) & 0x70;
    }
    return report(x, y, buttons, 0, 0x10, 0x20, 0x40, false, MOU_POINTER, rec);
}

void mgr_WheelPan(bool forward)
{
    const _ddemupaint* dd = dd_GetEmuPaintPtr();
    int dw = dd->client.right - dd->client.left, dh = dd->client.bottom - dd->client.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = mgr.panx, y = mgr.pany, step = mgr.vdstep;
    if (forward) {
        // With a width of 1280 on an 800-pixel screen and step 600, x goes from 0 to -600; then
        // 680 fits, so the next turn starts a new row at x = 0.
        if (x + dw > sw) {
            x -= step;
        } else if (y + dh > sh) {
            x = 0;
            y -= step;
        }
    } else {
        if (x < 0) {
            x += step;
        } else if (y < 0) {
            x = 0;
            while (x + dw > sw)
                x -= step;
            y += step;
        }
    }
    if (x != mgr.panx || y != mgr.pany) {
        mgr.panx = x;
        mgr.pany = y;
        hwnd_Move(x, y);
    }
}

static POINT active_origin()
{
    POINT o = {0, 0};
    if (HWND a = GetActiveWindow())
        ClientToScreen(a, &o);
    return o;
}

int mgr_CaptureBox(const _opbox* box)
{
    if (!box) {
        ReleaseCapture();
        return ClipCursor(mgr.limitp);
    }
    POINT o = active_origin();
    SetCapture(GetActiveWindow());
    RECT r = {o.x + box->xmin, o.y + box->ymin, o.x + box->xmax - 3, o.y + box->ymax - 3};
    return ClipCursor(&r);
}

int mgr_ClipCursorBox(const _opbox* box)
{
    if (!box) {
        mgr.limitp = nullptr;
        return 1;
    }
    POINT o = active_origin();
    mgr.limit = {o.x + box->xmin, o.y + box->ymin, o.x + box->xmax, o.y + box->ymax};
    // Kept so that ending a capture in mgr_CaptureBox puts this limit back.
    mgr.limitp = &mgr.limit;
    return ClipCursor(&mgr.limit);
}

int mgr_HidePointer()
{
    // The system counts these calls, so each hide needs its own show.
    ShowCursor(FALSE);
    return 1;
}

int mgr_ShowPointer()
{
    ShowCursor(TRUE);
    return 1;
}
