// Win32 input: characters, custom and quit messages, mouse and pointer records, waits.
#include <gtest/gtest.h>
#include <process.h>
#include <vector>
#include "display/input/mgr_int.h"
#include "display/dd/ddwin.h"
#include "display/wmhooks.h"
#include "win32_fixture.h"

namespace {

std::vector<WPARAM> other_chars;
LRESULT CALLBACK other_proc(HWND hw, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR)
        other_chars.push_back(wp);
    return DefWindowProcW(hw, msg, wp, lp);
}

std::vector<_moupos> records;
int record_handler(const _moupos* raw, int)
{
    records.push_back(*raw);
    return 'M';
}

class Win32Events : public ::testing::Test {
protected:
    HWND win = nullptr;
    void SetUp() override
    {
        win = testwin_Shared(L"varn events", 100, 50, 200, 120);
        ASSERT_TRUE(win);
        testwin_MakeDisplay(win);
        input_Open();
        keys_Down({});
        testwin_Purge();
        records.clear();
        other_chars.clear();
        curr_dmgrstruc.mouhandler = record_handler;
    }
    void TearDown() override
    {
        input_Close();
        testwin_Purge();
        int off = 0;
        mgr_hControl(DIG_HC_CVT437, &off, nullptr);
    }
    MSG msg(UINT m, WPARAM wp, LPARAM lp, HWND to = nullptr)
    {
        MSG r = {};
        r.hwnd = to ? to : win;
        r.message = m;
        r.wParam = wp;
        r.lParam = lp;
        return r;
    }
};

}  // namespace

TEST_F(Win32Events, CustomMessageAndQuit)
{
    UINT cust = RegisterWindowMessageA("WINMGR_CUST_MSG");
    EXPECT_EQ(pchdatastruc.custmsg, cust);
    PostMessageW(win, cust, 0x1234, 0);
    EXPECT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(kb_Read(), 0x004C0034);
    PostQuitMessage(0);
    EXPECT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(kb_Read(), key_Quit);
    EXPECT_EQ(pchdatastruc.checkpending, 0u);
}

TEST_F(Win32Events, UnicodeCharacterReachesAnotherWindowIntact)
{
    HWND other = testwin_Shared(L"varn unicode", 320, 50, 80, 80, other_proc);
    PostMessageW(other, WM_CHAR, 0x20AC, 1);
    PostMessageW(other, WM_CHAR, 0x00E9, 1);
    EXPECT_EQ(kb_Read(), 0x20AC);
    EXPECT_EQ(kb_Read(), 0xE9);
    ASSERT_EQ(other_chars.size(), 2u);
    EXPECT_EQ(other_chars[0], 0x20ACu);
    EXPECT_EQ(other_chars[1], 0xE9u);
}

TEST_F(Win32Events, Latin1Conversion)
{
    const unsigned from[15] = {0xC4, 0xC7, 0xD1, 0xD6, 0xDC, 0xE1, 0xE4, 0xE7, 0xE9, 0xED, 0xF1, 0xF3, 0xF6, 0xFA, 0xFC};
    const unsigned to[15] = {0x8E, 0x80, 0xA5, 0x99, 0x9A, 0xA0, 0x84, 0x87, 0x82, 0xA1, 0xA4, 0xA2, 0x94, 0xA3, 0x81};
    EXPECT_EQ(hard_SetInputCvt(1), 0);
    for (int i = 0; i < 15; i++) {
        PostMessageW(win, WM_CHAR, from[i], 1);
        EXPECT_EQ(kb_Read(), (int)to[i]);
    }
    PostMessageW(win, WM_CHAR, 0xE8, 1);  // not in the list
    EXPECT_EQ(kb_Read(), 0xE8);
    PostMessageW(win, WM_CHAR, 0xE9, 1);
    EXPECT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(dig_table.hCheckEvent(0), 0x82);  // the wait reports it converted too
    EXPECT_EQ(kb_Read(), 0x82);
    EXPECT_EQ(hard_SetInputCvt(0), 1);
    PostMessageW(win, WM_CHAR, 0xE9, 1);
    EXPECT_EQ(kb_Read(), 0xE9);
}

TEST_F(Win32Events, MouseRecords)
{
    _moupos r;
    // A move, then the same position with the same buttons: nothing.
    MSG m = msg(WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(mgr_MouseToEvent(&m, nullptr), 1);
    EXPECT_EQ(mgr_MouseToEvent(&m, &r), 1);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.buttons, (uint32_t)MOU_MOVED);
    EXPECT_EQ(mgr_MouseToEvent(&m, nullptr), 0);
    // Still, left button down; then moved with it; Ctrl and Shift.
    m = msg(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(mgr_MouseToEvent(&m, nullptr), 1);
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)MOU_LEFTDOWN);
    m = msg(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(11, 20));
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_LEFTMOVED | MOU_CTRL));
    m = msg(WM_RBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(11, 20));
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_LEFTDOWN | MOU_RIGHTDOWN | MOU_SHIFT));
    m = msg(WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(12, 21));
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_LEFTMOVED | MOU_RIGHTMOVED | MOU_MIDMOVED));
    m = msg(WM_LBUTTONUP, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, MAKELPARAM(12, 21));
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_RIGHTDOWN | MOU_MIDDOWN));
    m = msg(WM_LBUTTONDBLCLK, MK_RBUTTON | MK_MBUTTON, MAKELPARAM(12, 21));
    EXPECT_EQ(mgr_MouseToEvent(&m, nullptr), 0);  // double clicks change nothing
    // A given record with no change is filled as moved.
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_RIGHTMOVED | MOU_MIDMOVED));

    // Another window's message is mapped into the display window.
    HWND other = testwin_Shared(L"varn other2", 400, 300, 60, 60);
    m = msg(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6), other);
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.x, 400 - 100 + 5);
    EXPECT_EQ(r.y, 300 - 50 + 6);
}

TEST_F(Win32Events, WheelSteps)
{
    const struct {
        int delta;
        uint32_t bits;
    } cases[] = {{360, 3 << 9 | 0x80}, {-1000, 7 << 9 | 0x100}, {60, 1 << 9 | 0x80}, {-120, 1 << 9 | 0x100}};
    for (auto& c : cases) {
        // Screen position: the window's client area starts at (100, 50).
        MSG m = msg(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, (WORD)(short)c.delta), MAKELPARAM(130, 70));
        _moupos r;
        EXPECT_EQ(mgr_MouseToEvent(&m, nullptr), 1);
        mgr_MouseToEvent(&m, &r);
        EXPECT_EQ(r.buttons & 0xFFF, c.bits) << c.delta;
        EXPECT_EQ(r.buttons & MOU_SHIFT, (uint32_t)MOU_SHIFT);
        EXPECT_EQ(r.x, 30);
        EXPECT_EQ(r.y, 20);
    }
    // Through the queue: a wheel key.
    PostMessageW(win, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)(short)-120), MAKELPARAM(130, 70));
    EXPECT_EQ(kb_Read(), 0x0036000A);
    EXPECT_TRUE(records.empty());
}

TEST_F(Win32Events, MouseThroughTheQueue)
{
    PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(33, 44));
    PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(33, 44));  // no change: dispatched, not reported
    PostMessageW(win, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(33, 44));
    EXPECT_EQ(kb_Read(), 'M');
    EXPECT_EQ(kb_Read(), 'M');
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].x, 33);
    EXPECT_EQ(records[0].buttons, (uint32_t)MOU_MOVED);
    EXPECT_EQ(records[1].buttons, (uint32_t)MOU_LEFTDOWN);
    EXPECT_EQ(curr_dmgrstruc.rawpos.y, 44);
    EXPECT_EQ(kb_CheckWait(0), 0);
}

TEST_F(Win32Events, PointerRecords)
{
    const WORD primary = 0x2000;
    _moupos r;
    // Not the primary pointer: nothing.
    MSG m = msg(MGR_WM_POINTERUPDATE, MAKEWPARAM(1, 0x10), MAKELPARAM(150, 80));
    EXPECT_EQ(mgr_PointerToMouse(&m, nullptr), 0);
    // Enter: no buttons.
    m = msg(MGR_WM_POINTERENTER, MAKEWPARAM(1, primary | 0x10), MAKELPARAM(150, 80));
    EXPECT_EQ(mgr_PointerToMouse(&m, nullptr), 1);
    mgr_PointerToMouse(&m, &r);
    EXPECT_EQ(r.x, 50);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_POINTER | MOU_MOVED));
    // Down with the first button, a drag, the second and third buttons.
    m = msg(MGR_WM_POINTERDOWN, MAKEWPARAM(1, primary | 0x10), MAKELPARAM(150, 80));
    mgr_PointerToMouse(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_POINTER | MOU_LEFTDOWN));
    m = msg(MGR_WM_POINTERUPDATE, MAKEWPARAM(1, primary | 0x60 | MK_CONTROL), MAKELPARAM(152, 80));
    mgr_PointerToMouse(&m, &r);
    EXPECT_EQ(r.buttons, (uint32_t)(MOU_POINTER | MOU_RIGHTMOVED | MOU_MIDMOVED));  // no Ctrl bit
    // Capture change: the last position, no buttons.
    m = msg(MGR_WM_POINTERCAPTURECHANGED, MAKEWPARAM(1, primary), MAKELPARAM(0, 0));
    EXPECT_EQ(mgr_PointerToMouse(&m, nullptr), 1);
    mgr_PointerToMouse(&m, &r);
    EXPECT_EQ(r.x, 52);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.buttons, (uint32_t)MOU_POINTER);

    // Posted: read through the queue, with the pointer time remembered.
    PostMessageW(win, MGR_WM_POINTERDOWN, MAKEWPARAM(1, primary | 0x10), MAKELPARAM(160, 90));
    PostMessageW(win, MGR_WM_POINTERUPDATE, MAKEWPARAM(2, 0x10), MAKELPARAM(170, 90));  // not primary: dropped
    PostMessageW(win, MGR_WM_POINTERUP, MAKEWPARAM(1, primary), MAKELPARAM(160, 90));
    EXPECT_EQ(kb_Read(), 'M');
    EXPECT_EQ(kb_Read(), 'M');
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].buttons, (uint32_t)(MOU_POINTER | MOU_LEFTMOVED));
    EXPECT_EQ(records[0].x, 60);
    EXPECT_EQ(records[1].buttons, (uint32_t)MOU_POINTER);
    EXPECT_EQ(kb_CheckWait(0), 0);
}

namespace {
unsigned __stdcall post_later(void* arg)
{
    Sleep(150);
    PostMessageW((HWND)arg, WM_CHAR, 'w', 1);
    return 0;
}
}  // namespace

TEST_F(Win32Events, WaitsBlockUntilInput)
{
    EXPECT_EQ(kb_CheckWait(0), 0);
    EXPECT_EQ(kb_CheckWait(5), 0);
    HANDLE th = (HANDLE)_beginthreadex(nullptr, 0, post_later, win, 0, nullptr);
    EXPECT_EQ(kb_CheckWait(0xFFFFFFFF), 1);
    EXPECT_EQ(kb_Read(), 'w');
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
    th = (HANDLE)_beginthreadex(nullptr, 0, post_later, win, 0, nullptr);
    EXPECT_EQ(kb_Read(), 'w');
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
    // Messages that are not input are passed on during a wait.
    PostMessageW(win, WM_NULL, 0, 0);
    PostMessageW(win, WM_CHAR, 'x', 1);
    EXPECT_EQ(kb_CheckWait(100), 1);
    EXPECT_EQ(kb_Read(), 'x');
    // A removed WM_ACTIVATEAPP sets the application's state.
    gbl_appactive = 0;
    PostMessageW(win, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(kb_CheckWait(1), 0);
    EXPECT_EQ(gbl_appactive, 1);
    PostMessageW(win, WM_ACTIVATEAPP, 0, 0);
    PostMessageW(win, WM_CHAR, 'y', 1);
    EXPECT_EQ(kb_Read(), 'y');
    EXPECT_EQ(gbl_appactive, 0);
}

TEST_F(Win32Events, Flush)
{
    PostMessageW(win, WM_CHAR, 'a', 1);
    PostMessageW(win, WM_KEYDOWN, VK_UP, 1);
    PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    curr_dmgrstruc.pushkey = 'p';
    kb_Clear();
    EXPECT_EQ(curr_dmgrstruc.pushkey, key_Continue);
    EXPECT_EQ(kb_CheckWait(0), 0);
}

// A window closed before a flush still quits: the flush keeps the quit, whether
// it came as the quit message or as the close that makes one.
TEST_F(Win32Events, FlushKeepsAQuit)
{
    HWND closing = testwin_Shared(L"varn closing", 420, 50, 60, 60, dd_WndProc);
    for (bool byclose : {false, true}) {
        SCOPED_TRACE(byclose);
        PostMessageW(win, WM_CHAR, 'a', 1);
        if (byclose)
            SendMessageW(closing, WM_CLOSE, 0, 0);  // as Alt+F4 closes it
        else
            PostQuitMessage(0);
        PostMessageW(win, WM_CHAR, 'b', 1);
        kb_Clear();
        ASSERT_EQ(kb_CheckWait(0), 1);  // the read would wait for ever
        EXPECT_EQ(kb_Read(), key_Quit);
        EXPECT_EQ(kb_CheckWait(0), 0);
    }
}

// Without a mouse the wait reports no mouse message, so a flush with one queued returns.
TEST_F(Win32Events, FlushWithoutMouse)
{
    mgr_hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(7, 9));
    EXPECT_EQ(mgr_hWait(0), key_None);
    PostMessageW(win, WM_CHAR, 'a', 1);
    PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(8, 9));
    kb_Clear();
    EXPECT_EQ(kb_CheckWait(0), 0);
    EXPECT_EQ(testwin_Purge(), 0);
    mgr_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr);
}

namespace {
int repaints;
void count_repaint() { repaints++; }
}  // namespace

namespace {
// Another thread's window takes the foreground and gives it back.
unsigned __stdcall take_foreground(void* arg)
{
    HWND back = (HWND)arg;
    HWND other = testwin_Create(L"varn other program", 600, 400, 80, 60);
    SetForegroundWindow(other);
    MSG m;
    for (int i = 0; i < 20 && GetForegroundWindow() != other; i++) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        Sleep(10);
    }
    SetForegroundWindow(back);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    DestroyWindow(other);
    return 0;
}

// Reads until the display window is the foreground one again and the queue is empty.
void read_until_back(HWND w)
{
    for (int i = 0; i < 100; i++) {
        while (kb_CheckWait(0))
            kb_Read();
        if (GetForegroundWindow() == w && GetActiveWindow() == w)
            break;
        Sleep(10);
    }
    while (kb_CheckWait(0))
        kb_Read();
}
}  // namespace

// The system sends WM_ACTIVATEAPP when the foreground really leaves and comes
// back: a full-screen display is repainted once, by the read path; a window is not.
TEST_F(Win32Events, ForegroundReturnRepaintsAFullScreenDisplay)
{
    HWND disp = testwin_Shared(L"varn activated display", 100, 100, 200, 150, dd_WndProc);
    testwin_MakeDisplay(disp);
    disp_wmhooks h = {};
    h.repaint = count_repaint;
    disp_SetWmHooks(&h);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        dd_GetEmuPaintPtr()->mode = mode;
        SetForegroundWindow(disp);
        read_until_back(disp);
        ASSERT_EQ(GetForegroundWindow(), disp);
        repaints = 0;
        HANDLE th = (HANDLE)_beginthreadex(nullptr, 0, take_foreground, disp, 0, nullptr);
        // Sent messages are answered while waiting for the thread.
        while (MsgWaitForMultipleObjects(1, &th, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
            MSG m;
            PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(th);
        read_until_back(disp);
        EXPECT_EQ(gbl_appactive, 1);
        EXPECT_EQ(repaints, mode ? 1 : 0);
    }
    dd_GetEmuPaintPtr()->mode = 0;
    disp_SetWmHooks(nullptr);
    testwin_MakeDisplay(win);
}

TEST_F(Win32Events, VirtualDesktopPansWithTheWheel)
{
    // A display window larger than the 1024x768 screen.
    HWND big = testwin_Shared(L"varn big display", 0, 0, 1400, 1000);
    testwin_MakeDisplay(big);
    const char* steps[] = {"VIRTUAL_DESKTOP=1", "VIRTUAL_DESKTOP=0", "VIRTUAL_DESKTOP=100"};
    const int want[] = {600, 600, 100};
    for (int i = 0; i < 3; i++) {
        _putenv(steps[i]);
        mgr_hOpen(&dig_table);
        EXPECT_EQ(mgr.vdstep, want[i]) << steps[i];
    }
    auto pos = [&] {
        RECT r;
        GetWindowRect(big, &r);
        return std::make_pair((int)r.left, (int)r.top);
    };
    auto wheel = [&](int delta) {
        PostMessageW(big, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)delta), MAKELPARAM(10, 10));
        EXPECT_EQ(kb_CheckWait(0), 0);  // panning, no event
    };
    // Forward: along a row, then to the start of the next one; it stops at the far corner.
    const std::pair<int, int> forward[] = {{-100, 0},    {-200, 0},    {-300, 0},    {-400, 0},    {0, -100},
                                           {-100, -100}, {-200, -100}, {-300, -100}, {-400, -100}, {0, -200},
                                           {-100, -200}, {-200, -200}, {-300, -200}, {-400, -200}, {0, -300},
                                           {-100, -300}, {-200, -300}, {-300, -300}, {-400, -300}, {-400, -300}};
    for (auto& p : forward) {
        wheel(120);
        EXPECT_EQ(pos(), p);
    }
    // Backward: along the row, then to the end of the row above.
    const std::pair<int, int> back[] = {{-300, -300}, {-200, -300}, {-100, -300}, {0, -300}, {-400, -200},
                                        {-300, -200}};
    for (auto& p : back) {
        wheel(-120);
        EXPECT_EQ(pos(), p);
    }
    for (int i = 0; i < 14; i++)
        wheel(-120);
    EXPECT_EQ(pos(), std::make_pair(0, 0));
    wheel(-120);
    EXPECT_EQ(pos(), std::make_pair(0, 0));
    // A display window of the screen's size does not pan.
    SetWindowPos(big, nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    testwin_MakeDisplay(big);
    mgr_hOpen(&dig_table);
    EXPECT_EQ(mgr.vdstep, 0);
    _putenv("VIRTUAL_DESKTOP=");
    mgr_hOpen(&dig_table);
    EXPECT_EQ(mgr.vdstep, 0);
    SetWindowPos(big, nullptr, 2000, 2000, 10, 10, SWP_NOZORDER);
    testwin_MakeDisplay(win);
}

namespace {
HWND hook_win;
bool hook_posted;
LRESULT CALLBACK post_on_peek(int code, WPARAM remove, LPARAM lp)
{
    const MSG* m = (const MSG*)lp;
    if (code == HC_ACTION && !remove && m->message == WM_TIMER && !hook_posted) {
        // Input arriving between the wait's look and its removal of the timer message.
        hook_posted = true;
        KillTimer(hook_win, 7);
        PostMessageW(hook_win, WM_CHAR, 'x', 1);
    }
    return CallNextHookEx(nullptr, code, remove, lp);
}
}  // namespace

TEST_F(Win32Events, WaitRemovesThePeekedMessageOnly)
{
    hook_win = win;
    hook_posted = false;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, post_on_peek, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    SetTimer(win, 7, 10, nullptr);
    for (int i = 0; i < 200 && !hook_posted; i++)
        kb_CheckWait(1);
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(hook_posted);
    // The character that came in meanwhile was not dispatched away: it is reported and read.
    ASSERT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(kb_Read(), 'x');
}
