// The wait and read slots over the thread's message queue.
#include "display/dd/ddemu.h"
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"
#include "display/wmhooks.h"

// Waits for input and reads it from the thread's message queue. mgr_hWait peeks without removing:
// classify turns the message into a key code, or returns key_Continue, and then remove_peeked
// takes it out. A reported message stays queued with checkpending set, until mgr_hRead takes it,
// returns its code or fills the record, and clears the flag. Both sides therefore need matching
// tests for keys, mouse and pointers, or the read would block on something the wait had promised.
static void dispatch(MSG* m)
{
    TranslateMessage(m);
    DispatchMessageW(m);
}

void mgr_OnActivateApp(WPARAM active)
{
    gbl_appactive = (int)active;
    // Back from another program's full screen: everything is drawn again, outside any paint batch.
    if (active && dd_GetEmuPaintPtr()->mode != 0)
        dd_PostRepaint();
}

// The posted repaint, taken from the queue.
static void take_repaint()
{
    if (!dd_TakeRepaint())
        return;
    disp_GetWmHooks()->repaint();
    mgr_SetCurrentCursor();
}

static bool is_mouse(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL; }

// Alt+F4 as the system reads it: passed on, it closes the window (WM_SYSCOMMAND, WM_CLOSE), and the
// quit message follows.
static bool is_close_key(const MSG& m)
{
    return m.message == WM_SYSKEYDOWN && m.wParam == VK_F4 && (HIWORD(m.lParam) & KF_ALTDOWN);
}

// What the wait reports for a peeked message without removing it; key_Continue: remove it.
static int classify(const MSG& m)
{
    _pchdata& p = pchdatastruc;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // A key without a code is removed and dispatched, and TranslateMessage then posts its
        // WM_CHAR, which a later pass reports. Keys of a hexadecimal entry also give key_None, so
        // they are removed here and counted once, although a reported key is translated again by
        // the read.
        int k = is_close_key(m) ? key_None : mgr_TranslateVKey((unsigned)m.wParam, m.message == WM_SYSKEYDOWN);
        if (k == key_None)
            return key_Continue;
        p.checkpending = 1;
        return k;
    }
    case WM_CHAR:
        p.checkpending = 1;
        return (int)mgr_Cvt437((unsigned)m.wParam);
    case WM_QUIT:
        p.checkpending = 1;
        return key_Quit;
    default:
        break;
    }
    // Without a mouse the read passes mouse and pointer messages on: reporting one would leave it waiting.
    if (m.message == WM_MOUSEWHEEL && mgr.vdstep)
        mgr_WheelPan((short)HIWORD(m.wParam) > 0);
    else if (is_mouse(m.message) && p.mouse && mgr_MouseToEvent(&m, nullptr)) {
        p.checkpending = 1;
        return key_MouseRaw;
    }
    if (p.custmsg && m.message == p.custmsg) {
        p.checkpending = 1;
        return key_CustMsg | (int)(m.wParam & 0xFF);
    }
    if (mgr_IsPointerMsg(m.message)) {
        mgr.lastpointer = GetTickCount();
        mgr.anypointer = 1;
        if (p.mouse && mgr_PointerToMouse(&m, nullptr)) {
            p.checkpending = 1;
            return key_MouseRaw;
        }
    }
    return key_Continue;
}

// Removes the message the peek found and passes it on, or drops it.
static void remove_peeked(const MSG& peeked)
{
    MSG m;
    // A null filter would match messages of every window; -1 restricts the peek to thread
    // messages, those posted without a window.
    HWND filter = peeked.hwnd ? peeked.hwnd : (HWND)-1;
    if (!PeekMessageW(&m, filter, peeked.message, peeked.message, PM_REMOVE))
        return;
    // These are dropped because the default window procedure would turn pointer messages into
    // mouse messages and take a lone Alt release as a call for the menu.
    if (mgr_IsPointerMsg(m.message) || (m.message == WM_SYSKEYUP && m.wParam == VK_MENU))
        return;
    dispatch(&m);
    if (m.message == WM_ACTIVATEAPP)
        mgr_OnActivateApp(m.wParam);
    else if (m.message == DD_WM_REPAINT)
        take_repaint();
}

int mgr_hWait(unsigned time)
{
    // 0 polls once, 0xFFFFFFFF waits without limit, and other values are hundredths of a second.
    bool timed = time != 0 && time != 0xFFFFFFFFu;
    unsigned start = timed ? GetTickCount() / 10 : 0;
    for (;;) {
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            int k = classify(m);
            if (k != key_Continue)
                return k;
            remove_peeked(m);
        } else if (time == 0) {
            Sleep(1);
            return key_None;
        } else {
            DWORD wait = INFINITE;
            if (timed) {
                unsigned spent = hard_SubHSecs(start, GetTickCount() / 10);
                if (spent > time)
                    break;
                // Time left until the hundredth in which spent first exceeds time. With time 5,
                // spent 2 and a tick count ending in 7, that is 4 * 10 - 7 = 33 ms.
                wait = (time + 1 - spent) * 10 - GetTickCount() % 10;
            }
            // MWMO_INPUTAVAILABLE also wakes for input that an earlier peek saw and left in the
            // queue; without it the call could sleep on such input.
            MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (time == 0) {
            Sleep(1);
            return key_None;
        }
        // Checked after each removed message too, so a steady stream of unreported messages cannot
        // stretch the wait.
        if (timed && hard_SubHSecs(start, GetTickCount() / 10) > time)
            break;
    }
    Sleep(1);
    return key_None;
}

// Fills rec from a message that changes the reported state.
static int take_record(MSG* m, _moupos* rec, int (*fill)(const MSG*, _moupos*), bool other)
{
    _pchdata& p = pchdatastruc;
    p.checkpending = 1;
    fill(m, rec);
    // A message for another window still reaches that window, while one for the display window
    // ends in the record.
    if (other)
        dispatch(m);
    p.checkpending = 0;
    return p.mouse ? key_MouseRaw : key_None;
}

int mgr_hRead(_moupos* rec)
{
    _pchdata& p = pchdatastruc;
    HWND disp = mgr_DisplayWindow();
    MSG m;
    for (;;) {
        // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the read as key_Quit.
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) {
            p.checkpending = 0;
            return key_Quit;
        }
        bool other = m.hwnd != disp;
        switch (m.message) {
        case WM_ACTIVATEAPP:
            dispatch(&m);
            mgr_OnActivateApp(m.wParam);
            continue;
        case DD_WM_REPAINT:
            take_repaint();
            continue;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            int k = is_close_key(m) ? key_None : mgr_TranslateVKey((unsigned)m.wParam, m.message == WM_SYSKEYDOWN);
            if (k == key_None) {
                dispatch(&m);
                continue;
            }
            p.checkpending = 0;
            if (other)
                dispatch(&m);
            return k;
        }
        case WM_CHAR:
            p.checkpending = 0;
            if (other)
                dispatch(&m);
            return (int)mgr_Cvt437((unsigned)m.wParam);
        default:
            break;
        }
        if (m.message == WM_MOUSEWHEEL && mgr.vdstep) {
            mgr_WheelPan((short)HIWORD(m.wParam) > 0);
            dispatch(&m);
            continue;
        }
        if (is_mouse(m.message) && rec && p.mouse) {
            mgr_SetCurrentCursor();
            // The test comes first because filling a record overwrites the last position and
            // buttons. After a wait reported the message, checkpending makes the test succeed.
            if (mgr_MouseToEvent(&m, nullptr))
                return take_record(&m, rec, mgr_MouseToEvent, other);
            dispatch(&m);
            continue;
        }
        if (p.custmsg && m.message == p.custmsg) {
            p.checkpending = 0;
            return key_CustMsg | (int)(m.wParam & 0xFF);
        }
        if (mgr_IsPointerMsg(m.message)) {
            if (rec && p.mouse) {
                mgr_SetCurrentCursor();
                mgr.lastpointer = GetTickCount();
                mgr.anypointer = 1;
                if (mgr_PointerToMouse(&m, nullptr))
                    return take_record(&m, rec, mgr_PointerToMouse, other);
                // A pointer message that changes nothing is dropped without dispatch, as in the
                // wait.
                continue;
            }
            if (m.message != MGR_WM_POINTERCAPTURECHANGED)
                dispatch(&m);
            continue;
        }
        dispatch(&m);
    }
}
