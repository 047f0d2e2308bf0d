// The display window's procedure, its move, size and paint callbacks, and small window and thread functions.
#include <stdlib.h>
#include "display/dd/ddwin.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"
#include "display/wmhooks.h"
#include "draw/dmgr.h"
#include "draw/tsk.h"

// Answers the display window's messages and passes moves, sizes and paints on to the display
// manager and the window-manager hooks. dd_WndProc does so while an emulated bitmap exists and the
// mode is windowed; otherwise those messages go to DefWindowProcW. While the state is marked as
// waiting for the lock, sizing and repainting are posted for later instead of run. The remaining
// functions are thin helpers for the window, its region and a thread's windows and messages.
void ddemu_OnMove()
{
    if (disp_Ok())
        disp_GetWmHooks()->repaint();
}

void ddemu_OnPaint(int left, int top, int right, int bottom)
{
    // Held until the function returns, so the repaint runs under the lock from start to end.
    tsk_Guard lock;
    _ddemupaint* p = dd_GetEmuPaintPtr();
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    // Lets other code see that a WM_PAINT repaint is running; it is a count, so it must be lowered
    // once for each raise.
    p->paintnest++;
    _opbox box = {left, right, top, bottom};
    disp_GetWmHooks()->paintbox(&box);
    p->paintnest--;
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
}

int ddemu_OnSize(int width, int height, bool notify)
{
    // Height comes first in the array.
    int size[2] = {height, width};
    int r = dig_Control(DIG_DC_SETSIZE, size, nullptr);
    if (notify)
        disp_GetWmHooks()->resize();
    return r;
}

LRESULT CALLBACK dd_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    DirectDrawState& st = dd_state;
    _ddemupaint* p = dd_GetEmuPaintPtr();
    bool windowed = st.emu && p->mode == 0;
    DDApi* api = dd_Api();
    switch (msg) {
    case WM_SIZE:
        // Resizing needs the lock that is being waited for, so the message goes back in the queue
        // with the same parameters.
        if (windowed && wp != SIZE_MINIMIZED && st.waiting) {
            PostMessageW(w, msg, wp, lp);  // taken again once the lock is had
            return 0;
        }
        if (windowed && wp != SIZE_MINIMIZED) {
            ddemu_OnSize(LOWORD(lp), HIWORD(lp), true);
            return 0;
        }
        break;
    case WM_PAINT:
        // If BeginPaint fails the message falls through to DefWindowProcW, which validates the
        // update region.
        if (windowed && GetUpdateRect(w, nullptr, FALSE)) {
            PAINTSTRUCT ps;
            if (BeginPaint(w, &ps)) {
                ddemu_OnPaint(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
                EndPaint(w, &ps);
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // Ends the message loop through WM_QUIT; the window itself is not destroyed here.
        PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION:
        // Zero tells Windows that this window does not agree to the session ending.
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, so Windows does not fill it before the paint.
        return 1;
    case WM_ACTIVATEAPP:
        mgr_OnActivateApp(wp);
        break;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* mm = reinterpret_cast<MINMAXINFO*>(lp);
        mm->ptMinTrackSize.x = 100;
        mm->ptMinTrackSize.y = 50;
        mm->ptMaxTrackSize.x = st.screenw;
        mm->ptMaxTrackSize.y = st.screenh;
        break;
    }
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
        if (windowed && st.waiting)
            dd_PostRepaint();  // no painting inside the lock loop
        else if (windowed)
            ddemu_OnMove();
        // Must still reach DefWindowProcW, which sends WM_SIZE and WM_MOVE in answer to
        // WM_WINDOWPOSCHANGED.
        break;
    case WM_QUERYNEWPALETTE:
        if (api->HasPalette() && p->mode == 0 && st.drawing) {
            api->SetPalette(st.drawing);
            return 1;
        }
        return 0;
    case WM_PALETTECHANGED:
        // wp is the window that caused the change; skipping our own keeps the window from
        // answering itself.
        if (reinterpret_cast<HWND>(wp) != w && api->HasPalette() && p->mode == 0 && st.drawing) {
            api->SetPalette(st.drawing);
            return 1;
        }
        return 0;
    default:
        if (mgr_IsPointerMsg(msg))
            return 0;
        break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

int dd_GetSystemMetrics(int index) { return GetSystemMetrics(index); }

bool dd_IsWinXPOrLater()
{
    OSVERSIONINFOW v;
    v.dwOSVersionInfoSize = sizeof v;
    if (!GetVersionExW(&v))
        return false;
    // Windows XP is 5.1: 5.0 gives false, 5.1 and 6.0 give true.
    return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion >= 1);
}

static HWND win() { return dd_GetEmuPaintPtr()->window; }

void hwnd_SetTopmost() { SetWindowPos(win(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void hwnd_SetForegroundWindow()
{
    HWND w = win();
    if (!IsWindow(w))
        return;
    // A negative key state means Alt is down. Windows limits which process may take the
    // foreground, and an Alt press counts as input that lifts the limit; an Alt the user already
    // holds is left alone.
    if (GetKeyState(VK_MENU) >= 0)
        keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY, 0);
    SetForegroundWindow(w);
    if (GetKeyState(VK_MENU) >= 0)
        keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void hwnd_MoveSize(int x, int y, int w, int h) { SetWindowPos(win(), nullptr, x, y, w, h, SWP_NOZORDER); }
void hwnd_ShowWindow(int cmd) { ShowWindow(win(), cmd); }

void hwnd_GetScreenSize(int out[2])
{
    out[0] = dd_state.screenw;
    out[1] = dd_state.screenh;
}

void hwnd_GetWorkArea(_opbox* out)
{
    const RECT& r = dd_state.winrect;
    *out = {r.left, r.right, r.top, r.bottom};
}

void hwnd_ChangeRegion(int left, int top, int right, int bottom, bool add)
{
    // GetWindowRgn copies into an existing region, so one has to be made first.
    HRGN cur = CreateRectRgn(0, 0, 0, 0);
    HRGN box = CreateRectRgn(left, top, right, bottom);
    GetWindowRgn(win(), cur);
    CombineRgn(cur, cur, box, add ? RGN_OR : RGN_DIFF);
    DeleteObject(box);
    // On success the system owns the region and it must not be deleted; after a failure it is
    // still ours.
    if (!SetWindowRgn(win(), cur, FALSE))
        DeleteObject(cur);
}

static BOOL CALLBACK thr_count_proc(HWND, LPARAM lp)
{
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

int thr_count_windows(unsigned threadid)
{
    int n = 0;
    // EnumThreadWindows also returns false for a thread without windows, so that case and an error
    // both give 0.
    if (!EnumThreadWindows(threadid, thr_count_proc, reinterpret_cast<LPARAM>(&n)))
        return 0;
    return n;
}

int thr_purge_messages()
{
    MSG m;
    int n = 0;
    // The null window covers all windows of the calling thread as well as messages posted to the
    // thread itself. What is taken is counted but not dispatched.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        n++;
    return n;
}
