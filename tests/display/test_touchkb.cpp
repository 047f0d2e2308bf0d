// The touch keyboard: Wine's answer for the input pane, then an injected pane, a recorded
// ShellExecuteA and the touch bit set by the tests, on the scripted input's fake clock.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <new>
#include <string>
#include <vector>
#include "display/dd/touchkb.h"
#include "tests/display/fake_pane.h"
#include "tests/display/scripted_input.h"
#include "tests/display/win32_fixture.h"

namespace {

// The pane that create_fake hands out. It points to a local of the running test, and null stands
// for a machine without an input pane.
FakePane* fake;
int creations;
HRESULT wine_result;

HRESULT create_fake(IFrameworkInputPane** out)
{
    creations++;
    *out = fake;
    return fake ? S_OK : E_FAIL;
}

// Calls the real creator but counts the attempt and keeps its result, so the test can show both
// that it failed and that it was not repeated.
HRESULT create_counted_system(IFrameworkInputPane** out)
{
    creations++;
    return wine_result = touchkb_CreateSystemPane(out);
}

// The strings are copied, since the caller's buffers need not outlive the call.
struct Started {
    std::string verb, file;
    int show;
};
std::vector<Started> started;
// ShellExecute reports success with a value above 32, so 42 is a successful start.
INT_PTR start_answer = 42;
HINSTANCE WINAPI record_start(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show)
{
    started.push_back({verb ? verb : "", file ? file : "", show});
    return (HINSTANCE)start_answer;
}

// Works out the path independently from the registry. KEY_WOW64_64KEY reads the 64-bit view even
// from a 32-bit process; CommonW6432Dir is preferred and CommonFilesDir is the fallback.
std::string tabtip_expected()
{
    char dir[MAX_PATH] = "";
    HKEY k;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_READ | KEY_WOW64_64KEY, &k) == ERROR_SUCCESS) {
        DWORD n = sizeof dir;
        if (RegQueryValueExA(k, "CommonW6432Dir", nullptr, nullptr, (BYTE*)dir, &n) != ERROR_SUCCESS) {
            // The failed query may have changed the size, so it is set again before the buffer is
            // reused.
            n = sizeof dir;
            RegQueryValueExA(k, "CommonFilesDir", nullptr, nullptr, (BYTE*)dir, &n);
        }
        RegCloseKey(k);
    }
    return std::string(dir) + "\\microsoft shared\\ink\\TabTip.exe";
}

class TouchKb : public ::testing::Test {
protected:
    ScriptedInput input;
    HWND display = nullptr;
    void SetUp() override
    {
        input.install();
        display = testwin_Shared(L"varn touch display", 100, 300, 300, 200);
        testwin_MakeDisplay(display);
        started.clear();
        start_answer = 42;
        creations = 0;
        fake = nullptr;
        // The recorder takes the place of ShellExecuteA, so a test never starts a real program.
        touchkb_SetShellExecute(record_start);
    }
    void TearDown() override
    {
        touchkb_SetShellExecute(nullptr);
        touchkb_SetCreator(nullptr);
        input.uninstall();
    }
    // Overwrites the whole flag word, so any other event flag is cleared too.
    void touch(bool on) { curr_dmgrstruc.evflags = on ? EVF_TOUCHMODE : 0; }
};

TEST_F(TouchKb, WineHasNoInputPaneAndItIsTriedOnce)
{
    touchkb_SetCreator(create_counted_system);
    EXPECT_FALSE(touchkb_Query(nullptr));
    _opbox b = {1, 2, 3, 4};
    EXPECT_FALSE(touchkb_Query(&b));
    EXPECT_FALSE(touchkb_IsAvailable());
    // Three questions cost one creation: the failure is remembered.
    EXPECT_EQ(creations, 1);
    // A failed query leaves the caller's box as it was.
    EXPECT_EQ(b.xmin, 1);
    EXPECT_TRUE(FAILED(wine_result));
    printf("input pane under Wine: CoCreateInstance answered 0x%08lX\n", (unsigned long)wine_result);
}

TEST_F(TouchKb, TouchModeOffAsksNothing)
{
    FakePane p;
    // The keyboard counts as shown from the start, so a refusal below can only come from the touch
    // mode being off. The location count of 0 shows the pane was not even asked.
    p.show_at = 0;
    fake = &p;
    touchkb_SetCreator(create_fake);
    touch(false);
    _opbox field = {0, 10, 0, 10};
    EXPECT_FALSE(touchkb_Request(true, &field));
    EXPECT_FALSE(touchkb_Request(false, nullptr));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(p.locations, 0);
}

TEST_F(TouchKb, ShowStartsTabTipFromTheMachinesFolder)
{
    touchkb_SetCreator(create_fake);  // no pane
    touch(true);
    // The environment can be changed by whoever starts the process; these values must not reach
    // the path that is launched.
    SetEnvironmentVariableA("CommonProgramW6432", "Z:\\planted");
    SetEnvironmentVariableA("CommonProgramFiles", "Z:\\planted");
    _opbox field = {0, 10, 0, 10};
    EXPECT_TRUE(touchkb_Request(true, &field));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].verb, "open");
    EXPECT_EQ(started[0].file, tabtip_expected());
    EXPECT_EQ(started[0].file.find("planted"), std::string::npos);
    EXPECT_EQ(started[0].show, SW_SHOW);

    _opbox out = {5, 6, 7, 8};
    EXPECT_TRUE(touchkb_ShowHide(true, &out));
    // Without a pane there is no position to report, so the start still succeeds but the box is
    // zeroed.
    EXPECT_EQ(out.xmin | out.xmax | out.ymin | out.ymax, 0);
    // 32 is the highest value that ShellExecute uses for an error, so it checks the boundary; 2 is
    // an ordinary error code.
    for (INT_PTR answer : {32, 2}) {
        start_answer = answer;
        EXPECT_FALSE(touchkb_Request(true, &field));
    }
    // Two successful starts and two failed ones: a failure does not stop the next attempt.
    EXPECT_EQ(started.size(), 4u);
    SetEnvironmentVariableA("CommonProgramW6432", nullptr);
    SetEnvironmentVariableA("CommonProgramFiles", nullptr);
}

TEST_F(TouchKb, ShowWaitsForTheKeyboardOnTheClock)
{
    FakePane p;
    fake = &p;
    touchkb_SetCreator(create_fake);
    _opbox out = {};
    p.show_at = 30;  // appears 30 hundredths after TabTip starts
    EXPECT_TRUE(touchkb_ShowHide(true, &out));
    EXPECT_EQ(started.size(), 1u);
    // The wait has to last until the keyboard appears at 30 and end before the limit of 60, which
    // the last part of this test reaches.
    EXPECT_GE(input.elapsed, 30u);
    EXPECT_LT(input.elapsed, 60u);
    EXPECT_EQ(out.xmin, 0);
    EXPECT_EQ(out.xmax, 1024);
    EXPECT_EQ(out.ymin, 560);
    EXPECT_EQ(out.ymax, 768);

    // Already shown: nothing started, answered at once.
    uint64_t t = input.elapsed;
    EXPECT_TRUE(touchkb_ShowHide(true, &out));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(input.elapsed, t);

    // The keyboard never appears now. The wait gives up after 60 hundredths, with 10 more allowed
    // for the polling step, and answers false although the program was started.
    p.show_at = -1;
    t = input.elapsed;
    EXPECT_FALSE(touchkb_ShowHide(true, &out));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_GE(input.elapsed - t, 60u);
    EXPECT_LE(input.elapsed - t, 70u);
}

LRESULT CALLBACK tip_proc(HWND hw, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(hw, m, w, l); }

TEST_F(TouchKb, HidePostsCloseToTheKeyboardWindow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = tip_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // The code under test finds the keyboard by this window class, so a plain window of the class
    // can stand in for it.
    wc.lpszClassName = "IPTip_Main_Window";
    RegisterClassA(&wc);
    HWND tip = CreateWindowExA(0, "IPTip_Main_Window", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_TRUE(tip);
    FakePane p;
    fake = &p;
    touchkb_SetCreator(create_fake);
    touch(true);
    // Old messages are removed first, so a WM_SYSCOMMAND found later comes from the request.
    testwin_Purge();
    MSG m;

    // The pane reports no keyboard yet, so there is nothing to hide and no message is posted even
    // though the window exists.
    EXPECT_FALSE(touchkb_Request(false, nullptr));
    EXPECT_FALSE(PeekMessageA(&m, tip, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));

    p.show_at = 0;
    EXPECT_TRUE(touchkb_Request(false, nullptr));
    ASSERT_TRUE(PeekMessageA(&m, tip, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, (WPARAM)SC_CLOSE);
    EXPECT_TRUE(started.empty());
    DestroyWindow(tip);
    EXPECT_FALSE(touchkb_ShowHide(false, nullptr));  // shown, but no keyboard window
}

void* freed;
}  // namespace

// Records the last pointer freed, so the handler's deletion can be seen.
void* operator new(size_t n)
{
    // malloc may return null for a size of 0, which operator new may not, so at least one byte is
    // requested.
    void* p = malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept
{
    freed = p;
    free(p);
}
// Compilers may call the sized form from C++14 on, so it has to record the pointer as well.
void operator delete(void* p, size_t) noexcept
{
    freed = p;
    free(p);
}

namespace {

TEST_F(TouchKb, HandlerIsRegisteredOnceAndCountsItsReferences)
{
    FakePane p;
    fake = &p;
    touchkb_SetCreator(create_fake);
    EXPECT_FALSE(touchkb_Query(nullptr));
    EXPECT_FALSE(touchkb_Query(nullptr));
    EXPECT_TRUE(touchkb_IsAvailable());
    EXPECT_EQ(creations, 1);
    // The second query reuses both the pane and the registration made by the first.
    EXPECT_EQ(p.advises, 1);
    EXPECT_EQ(p.advised_window, display);
    IFrameworkInputPaneHandler* h = p.handler;
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Showing(nullptr, TRUE), S_OK);
    EXPECT_EQ(h->Hiding(FALSE), S_OK);

    void* out = nullptr;
    EXPECT_EQ(h->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, (void*)h);
    const IID handler_iid = {0x226C537B, 0x1E76, 0x4D9E, {0xA7, 0x60, 0x33, 0xDB, 0x29, 0x92, 0x2F, 0x18}};
    EXPECT_EQ(h->QueryInterface(handler_iid, &out), S_OK);
    // Filled beforehand so that the clearing to null can be seen; a failed QueryInterface must
    // null the pointer.
    out = h;
    EXPECT_EQ(h->QueryInterface(IID_IDispatch, &out), (HRESULT)0x80004002);
    EXPECT_EQ(out, nullptr);
    // The refused interface must not add a reference: with the pane's one and the two granted
    // queries this call makes 4, and a leak would show as 5.
    EXPECT_EQ(h->AddRef(), 4u);  // the pane's, two queries, this one
    EXPECT_EQ(h->Release(), 3u);
    EXPECT_EQ(h->Release(), 2u);
    EXPECT_EQ(h->Release(), 1u);
    // Cleared just before the last reference goes, so a match below means this Release deleted the
    // handler.
    freed = nullptr;
    EXPECT_EQ(h->Release(), 0u);
    EXPECT_EQ(freed, (void*)h);
}

TEST_F(TouchKb, KeepFieldVisibleMovesUpAndBackHome)
{
    FakePane p;
    fake = &p;
    touchkb_SetCreator(create_fake);
    touch(true);
    RECT r;
    auto top = [&] {
        GetWindowRect(display, &r);
        return (int)r.top;
    };
    ASSERT_EQ(top(), 300);
    p.show_at = 0;
    p.rect = {0, 400, 1024, 768};
    // The box is given as xmin, xmax, ymin, ymax. With the window's top at 300, ymin 150 and ymax
    // 180 become 450 and 480 on screen.
    _opbox field = {10, 110, 150, 180};  // client box: screen 450..480
    EXPECT_TRUE(touchkb_Request(true, &field));
    touchkb_KeepFieldVisible();
    // The field's bottom at 480 is 80 below the keyboard's top at 400, so the window rises by
    // exactly that.
    EXPECT_EQ(top(), 300 - 80);
    touchkb_KeepFieldVisible();  // the field now ends on the keyboard's top
    EXPECT_EQ(top(), 220);
    p.rect.top = 380;  // the keyboard grows
    touchkb_KeepFieldVisible();
    // The field now ends at 400 and the keyboard starts at 380, so 20 more are added to the
    // earlier move.
    EXPECT_EQ(top(), 200);
    p.show_at = -1;
    touchkb_KeepFieldVisible();
    // The way back goes to the position before the first move, not to the 220 between the two
    // moves.
    EXPECT_EQ(top(), 300);
    touchkb_KeepFieldVisible();
    EXPECT_EQ(top(), 300);

    // Out of touch mode nothing moves.
    p.show_at = 0;
    touch(false);
    touchkb_KeepFieldVisible();
    EXPECT_EQ(top(), 300);
}

}  // namespace
