// Input controls of the Win32 layer: start and stop, the mouse, pointer shapes, relative mode, touch.
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddemu.h"
#include "display/input/keys.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"
#include "draw/tsk.h"

// Carries out the Win32 layer's input controls through the switch in mgr_hControl, where the code
// decides what in points to. DIG_HC_INIT has to come first, as it prepares pchdatastruc;
// DIG_HC_MOUSEINIT then sets the mouse flag that shape, capture, limit and position requests
// depend on. Cursor handles, the saved clip rectangle and the relative-mode offset stay in mgr
// between calls. Codes without a case go to pch_CommonControl.
static _mouseshape current_shape = moushape_Arrow;

static int wine_present()
{
    // Wine's ntdll exports wine_get_version, which Windows' own does not. GetModuleHandleA adds no
    // reference, so nothing is released.
    HMODULE nt = GetModuleHandleA("ntdll.dll");
    return nt && GetProcAddress(nt, "wine_get_version") != nullptr;
}
static int (*wine_probe)() = wine_present;

void mgr_SetWineProbe(int (*probe)()) { wine_probe = probe ? probe : wine_present; }

static int mutex_exists(const char* name)
{
    HANDLE h = OpenMutexA(MUTEX_MODIFY_STATE, FALSE, name);
    if (!h)
        return 0;
    // Closed at once, since an open handle would keep the mutex alive after its owner exits and
    // make later checks answer 1.
    CloseHandle(h);
    return 1;
}

int winvnc_running() { return mutex_exists("WinVNC_Win32_Instance_Mutex"); }
int teamviewer_running() { return mutex_exists("TeamViewer_Win32_Instance_Mutex"); }

// System cursors in the order they are loaded.
enum { CUR_SIZEWE, CUR_SIZENS, CUR_SIZENWSE, CUR_SIZENESW, CUR_SIZEALL, CUR_ARROW, CUR_IBEAM, CUR_WAIT, CUR_CROSS };

void mgr_SetCurrentCursor()
{
    if (pchdatastruc.mouse && mgr.cursor)
        SetCursor(mgr.cursor);
}

// Shapes are recognised by address, not content: a copy of a stock shape gets the arrow, as does
// null.
static int cursor_of(const _mouseshape* s)
{
    if (s == &moushape_DblArrowHz) return CUR_SIZEWE;
    if (s == &moushape_DblArrowVt) return CUR_SIZENS;
    if (s == &moushape_DblArrowULLR) return CUR_SIZENWSE;
    if (s == &moushape_DblArrowLLUR) return CUR_SIZENESW;
    if (s == &moushape_FourArrow) return CUR_SIZEALL;
    if (s == &moushape_IBeam) return CUR_IBEAM;
    if (s == &moushape_Wait) return CUR_WAIT;
    if (s == &moushape_Cross) return CUR_CROSS;
    return CUR_ARROW;
}

static int mouse_start()
{
    _pchdata& p = pchdatastruc;
    p.mouse = 1;
    p.checkpending = 0;
    p.lastx = p.lasty = 0;
    p.lastbuttons = 0;
    // Only the variable's presence counts; a value of 0 turns this on as well.
    mgr.nolimit = getenv("DISABLE_MOU_NOLIMIT") != nullptr;
    // The order must match the CUR_ values, which index mgr.cursors.
    static const LPCSTR ids[9] = {IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEALL,
                                  IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,     IDC_CROSS};
    for (int i = 0; i < 9; i++)
        mgr.cursors[i] = LoadCursorA(nullptr, ids[i]);
    mgr.cursor = mgr.cursors[CUR_ARROW];
    SetCursor(mgr.cursor);
    // Kept for DIG_HC_MOUSECLOSE to restore, and for relative_start to find a centre when it gets
    // no box.
    GetClipCursor(&mgr.savedclip);
    ShowCursor(FALSE);
    return 1;
}

static int relative_start(const _opbox* box)
{
    if (HWND a = GetActiveWindow())
        SetCapture(a);
    GetCursorPos(&mgr.relsaved);
    // ShowCursor counts its calls, so this one has to be balanced by DIG_HC_RELEND.
    ShowCursor(FALSE);
    // The unsigned difference stays right when the tick count wraps, after about 49.7 days.
    bool recent_touch = mgr.anypointer && GetTickCount() - mgr.lastpointer <= 500;
    // In these cases the pointer is not moved to the centre, and relx and rely stay unchanged.
    if (recent_touch || winvnc_running() || teamviewer_running() || GetSystemMetrics(SM_REMOTESESSION) ||
        wine_probe() || mgr.nolimit)
        return 1;
    int cx, cy;
    if (box) {
        cx = (box->xmin + box->xmax) / 2;
        cy = (box->ymin + box->ymax) / 2;
    } else {
        cx = (mgr.savedclip.left + mgr.savedclip.right) / 2;
        cy = (mgr.savedclip.top + mgr.savedclip.bottom) / 2;
    }
    SetCursorPos(cx, cy);
    // Offset from the centre back to the old position: 100 with a centre of 320 gives -220.
    mgr.relx = mgr.relsaved.x - cx;
    mgr.rely = mgr.relsaved.y - cy;
    return 1;
}

typedef BOOL(WINAPI* feedback_fn)(HWND, int, DWORD, UINT32, const void*);

static int touch_settings(const int* flags)
{
    int f = flags ? *flags : 0;
    int dig = GetSystemMetrics(94 /* SM_DIGITIZER */);
    // Both the ready bit 0x80 and the integrated touch bit 0x01 must be set; 0x80 alone fails.
    if ((dig & 0x81) != 0x81)
        return 0;
    HWND w = mgr_DisplayWindow();
    if (!SetPropA(w, "MicrosoftTabletPenServiceProperty", (HANDLE)(ULONG_PTR)(0x10010 + ((f & 1) ? 9 : 0))))
        return 0;
    HMODULE u = GetModuleHandleA("user32");
    // Looked up at run time because Windows before 8 lacks this export, and a direct import would
    // stop the program from loading there.
    auto fb = u ? (feedback_fn)(void*)GetProcAddress(u, "SetWindowFeedbackSetting") : nullptr;
    if (!fb)
        return 0;
    // Bit 1 switches the contact visuals off; null flags count as 0 and leave them on.
    BOOL on = (f & 2) ? FALSE : TRUE;
    return fb(w, 1 /* FEEDBACK_TOUCH_CONTACTVISUALIZATION */, 0, sizeof on, &on) ? 1 : 0;
}

int mgr_hControl(_dig_hcmsg code, void* in, void* out)
{
    _pchdata& p = pchdatastruc;
    switch (code) {
    case DIG_HC_INIT:
        p.soundon = 1;
        p.mouse = 0;
        p.link = {nullptr, 0};
        p.shape = &current_shape;
        // Every program that registers this string gets the same message number, so they can
        // exchange the message.
        p.custmsg = RegisterWindowMessageA("WINMGR_CUST_MSG");
        tsk_InitLock();
        return 1;
    case DIG_HC_MOUSEINIT:
        return mouse_start();
    case DIG_HC_MOUSECLOSE:
        // savedclip is filled by mouse_start, so it is only applied if the mouse was started.
        if (p.mouse)
            ClipCursor(&mgr.savedclip);
        p.mouse = 0;
        return 1;
    case DIG_HC_CAPTURE:
        return p.mouse ? mgr_CaptureBox((const _opbox*)in) : 1;
    case DIG_HC_SETSHAPE: {
        if (!p.mouse)
            return 0;
        const _mouseshape* s = (const _mouseshape*)in;
        mgr.cursor = mgr.cursors[cursor_of(s)];
        SetCursor(mgr.cursor);
        // Copied because p.shape points at current_shape. Null shows the arrow but keeps the
        // previous shape stored.
        if (s)
            current_shape = *s;
        return 1;
    }
    case DIG_HC_FLUSH:
        if (dig_table.caps & DIG_CAP_POLL) {
            _moupos rec;
            bool quit = false;
            while (mgr_hWait(0) != key_None)
                quit |= mgr_hRead(&rec) == key_Quit;
            // Posted after the loop: inside it, the next read would take the new quit again and
            // the flush would not end.
            if (quit)
                PostQuitMessage(0);  // a quit is never flushed away
        }
        return 1;
    case DIG_HC_RELEND:
        SetCursorPos(mgr.relsaved.x, mgr.relsaved.y);
        mgr.relx = mgr.rely = 0;
        ShowCursor(TRUE);
        ReleaseCapture();
        return 1;
    case DIG_HC_RELSTART:
        return relative_start((const _opbox*)in);
    case DIG_HC_SETPOS:
        if (p.mouse && gbl_appactive && in) {
            const _opoint* pt = (const _opoint*)in;
            // Adds the client origin to get screen coordinates: left 200 and x 50 give 250.
            const RECT& c = dd_GetEmuPaintPtr()->client;
            SetCursorPos(c.left + pt->x, c.top + pt->y);
        }
        return 1;
    case DIG_HC_CVT437: {
        int old = mgr.cvt437;
        // Null only asks for the current setting.
        if (in)
            mgr.cvt437 = *(const int*)in;
        return old;
    }
    case DIG_HC_LIMIT:
        return p.mouse ? mgr_ClipCursorBox((const _opbox*)in) : 1;
    case DIG_HC_TOUCH:
        return touch_settings((const int*)in);
    default: {
        int r = pch_CommonControl(code, out);
        // A negative answer is reported as 1.
        return r < 0 ? 1 : r;
    }
    }
}
