// A plain test window as the display window, with the Win32 input layer opened on it.
#pragma once
#include <windows.h>
#include <string.h>
#include <wchar.h>
#include <initializer_list>
#include "display/dd/ddemu.h"
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "display/input/pchdata.h"

// Creates a visible window with a Unicode window procedure (default: DefWindowProcW).
inline HWND testwin_Create(const wchar_t* title, int x, int y, int w, int h, WNDPROC proc = nullptr)
{
    static int n;
    wchar_t cls[32];
    swprintf(cls, 32, L"varn_test%d", n++);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc ? proc : DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    HWND hw = CreateWindowExW(0, cls, title, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                              wc.hInstance, nullptr);
    return hw;
}

// One window per title for the whole test program: Wine takes two seconds to
// destroy a mapped window on a display without a window manager.
inline HWND testwin_Shared(const wchar_t* title, int x, int y, int w, int h, WNDPROC proc = nullptr)
{
    HWND hw = FindWindowW(nullptr, title);
    if (hw && GetWindowThreadProcessId(hw, nullptr) == GetCurrentThreadId()) {
        SetWindowPos(hw, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        return hw;
    }
    return testwin_Create(title, x, y, w, h, proc);
}

// Makes hw the display window: the record the display window fills.
inline void testwin_MakeDisplay(HWND hw)
{
    _ddemupaint* dd = dd_GetEmuPaintPtr();
    dd->window = hw;
    dd->mode = 0;
    POINT o = {0, 0};
    ClientToScreen(hw, &o);
    RECT r;
    GetClientRect(hw, &r);
    dd->client = {o.x, o.y, o.x + r.right, o.y + r.bottom};
}

// Removes every message of the thread; answers how many there were besides paint requests.
inline int testwin_Purge()
{
    MSG m;
    int n = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT)
            ValidateRect(m.hwnd, nullptr);
        else
            n++;
    }
    return n;
}

// Opens the input layer as the display open does, with a mouse.
inline void input_Open()
{
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
    mgr_hOpen(&dig_table);
    mgr_hControl(DIG_HC_INIT, nullptr, nullptr);
    mgr_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr);
    dig_table.caps = 0x1F;
    curr_dmgrstruc.pushkey = key_Continue;
    curr_dmgrstruc.pendkey = key_Continue;
    curr_dmgrstruc.rawpos.buttons = MOU_NONE;
}

inline void input_Close()
{
    mgr_hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    mgr_hControl(DIG_HC_CLOSE, nullptr, nullptr);
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
}

// Sets the keyboard state: exactly these keys down.
inline void keys_Down(std::initializer_list<int> vks)
{
    BYTE st[256] = {};
    for (int vk : vks)
        st[vk] = 0x80;
    SetKeyboardState(st);
}
