// Input controls of the Win32 layer under Wine: pointer shapes, relative mode, position, clip, touch,
// the remote-control mutexes, the shift state and the sound table.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "display/input/mgr_int.h"
#include "draw/exepath.h"
#include "win32_fixture.h"
#include <mmsystem.h>

namespace {

// Drives the input layer mostly through mgr_hControl codes and compares the results with what
// Win32 itself reports: the current cursor, its position, the capture, the clip and the named
// mutexes. For each test the fixture makes one window both the active and the display window, then
// opens input; teardown undoes the state that outlives a test before closing it. Positions change
// between screen and client coordinates on the way, with the client area starting at screen (200,
// 100). Two replaceable functions, the Wine probe and the sound player, let the tests reach the
// non-Wine path and record sounds instead of playing them.
class Win32Controls : public ::testing::Test {
protected:
    HWND win = nullptr;
    void SetUp() override
    {
        win = testwin_Shared(L"varn controls", 200, 100, 300, 200);
        ASSERT_TRUE(win);
        // The tests compare against GetActiveWindow() for the capture and for the client origin of
        // the clip, so this window has to be the active one.
        SetForegroundWindow(win);
        SetActiveWindow(win);
        testwin_MakeDisplay(win);
        input_Open();
        // Drops what the window calls above left in the queue, so that the kb_Read of the touch
        // test meets its own posted message.
        testwin_Purge();
    }
    void TearDown() override
    {
        mgr_SetWineProbe(nullptr);
        ReleaseCapture();
        // The clip belongs to the whole system, not to the window: left in place, it would hold
        // the SetCursorPos calls of later tests inside the old rectangle.
        ClipCursor(nullptr);
        input_Close();
        testwin_Purge();
    }
    POINT cursor()
    {
        POINT p;
        GetCursorPos(&p);
        return p;
    }
};

// Answers "not Wine", so that relative mode takes the path that moves the cursor even though the
// test runs under Wine.
int no_wine() { return 0; }

}  // namespace

TEST_F(Win32Controls, PointerShapes)
{
    const struct {
        const _mouseshape* shape;
        LPCSTR id;
    } cases[] = {
        {&moushape_DblArrowHz, IDC_SIZEWE},   {&moushape_DblArrowVt, IDC_SIZENS},
        {&moushape_DblArrowULLR, IDC_SIZENWSE}, {&moushape_DblArrowLLUR, IDC_SIZENESW},
        {&moushape_FourArrow, IDC_SIZEALL},   {&moushape_IBeam, IDC_IBEAM},
        {&moushape_Wait, IDC_WAIT},           {&moushape_Cross, IDC_CROSS},
        {&moushape_Arrow, IDC_ARROW},
    };
    for (auto& c : cases) {
        EXPECT_EQ(mgr_hControl(DIG_HC_SETSHAPE, (void*)(const void*)c.shape, nullptr), 1);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.id));
        _mouseshape got = {};
        EXPECT_EQ(mgr_hControl(DIG_HC_GETSHAPE, nullptr, &got), 1);
        EXPECT_EQ(got.image, c.shape->image);
        EXPECT_EQ(got.hotx, c.shape->hotx);
    }
    // A shape of the caller's: the arrow cursor, the record copied.
    _mouseshape mine = moushape_Cross;
    // The image is still that of the cross, so a lookup by image alone would wrongly give
    // IDC_CROSS below.
    mine.hotx = 3;
    mgr_hControl(DIG_HC_SETSHAPE, &mine, nullptr);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    _mouseshape got = {};
    mgr_hControl(DIG_HC_GETSHAPE, nullptr, &got);
    EXPECT_EQ(got.hotx, 3);
    // Null: the arrow, the record kept.
    mgr_hControl(DIG_HC_SETSHAPE, (void*)(const void*)&moushape_Wait, nullptr);
    mgr_hControl(DIG_HC_SETSHAPE, nullptr, nullptr);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    mgr_hControl(DIG_HC_GETSHAPE, nullptr, &got);
    EXPECT_EQ(got.image, moushape_Wait.image);
    EXPECT_EQ(pchdatastruc.shape->image, moushape_Wait.image);
    // Without a mouse: 0.
    mgr_hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    EXPECT_EQ(mgr_hControl(DIG_HC_SETSHAPE, (void*)(const void*)&moushape_IBeam, nullptr), 0);
    EXPECT_EQ(mgr_hControl(DIG_HC_HASMOUSE, nullptr, nullptr), 0);
}

TEST_F(Win32Controls, RelativeModeUnderWineLeavesTheCursor)
{
    SetCursorPos(250, 150);
    POINT before = cursor();
    // The centre of this box is (50, 30), well away from (250, 150), so a cursor that was centred
    // would show.
    _opbox box = {0, 100, 0, 60};
    EXPECT_EQ(mgr_hControl(DIG_HC_RELSTART, &box, nullptr), 1);
    POINT after = cursor();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(mgr.relx, 0);
    EXPECT_EQ(mgr.rely, 0);
    EXPECT_EQ(GetCapture(), GetActiveWindow());
    EXPECT_EQ(mgr_hControl(DIG_HC_RELEND, nullptr, nullptr), 1);
}

TEST_F(Win32Controls, RelativeModeCentresTheCursor)
{
    mgr_SetWineProbe(no_wine);
    SetCursorPos(250, 150);
    // Read back rather than assumed: the offsets and the restored position below are measured from
    // where the cursor really landed.
    POINT saved = cursor();
    // The order is left, right, top, bottom, in screen coordinates: the centre is ((300 + 500) /
    // 2, (200 + 400) / 2) = (400, 300), with no window origin added.
    _opbox box = {300, 500, 200, 400};
    EXPECT_EQ(mgr_hControl(DIG_HC_RELSTART, &box, nullptr), 1);
    POINT c = cursor();
    EXPECT_EQ(c.x, 400);
    EXPECT_EQ(c.y, 300);
    // From (250, 150) both offsets are -150, so the client position (100, 100) is reported as
    // (-50, -50) below. The program sees the pointer continue from its old place although the
    // cursor has jumped.
    EXPECT_EQ(mgr.relx, saved.x - 400);
    EXPECT_EQ(mgr.rely, saved.y - 300);
    // Reported positions carry the offsets.
    MSG m = {};
    m.hwnd = win;
    m.message = WM_MOUSEMOVE;
    m.lParam = MAKELPARAM(100, 100);
    _moupos r;
    mgr_MouseToEvent(&m, &r);
    EXPECT_EQ(r.x, 100 + saved.x - 400);
    EXPECT_EQ(r.y, 100 + saved.y - 300);
    EXPECT_EQ(mgr_hControl(DIG_HC_RELEND, nullptr, nullptr), 1);
    c = cursor();
    EXPECT_EQ(c.x, saved.x);
    EXPECT_EQ(c.y, saved.y);
    EXPECT_EQ(mgr.relx, 0);
}

TEST_F(Win32Controls, RelativeModeKeepsTheCursorAfterATouchOrUnderRemoteControl)
{
    mgr_SetWineProbe(no_wine);
    // 0x2000 marks the primary pointer and 0x10 its first button. The message takes effect only
    // when kb_Read handles it, so the handler may be set after the post; its return value becomes
    // the key read.
    PostMessageW(win, MGR_WM_POINTERDOWN, MAKEWPARAM(1, 0x2010), MAKELPARAM(260, 160));
    curr_dmgrstruc.mouhandler = [](const _moupos*, int) { return (int)'t'; };
    EXPECT_EQ(kb_Read(), 't');
    SetCursorPos(250, 150);
    _opbox box = {300, 500, 200, 400};
    mgr_hControl(DIG_HC_RELSTART, &box, nullptr);
    EXPECT_EQ(cursor().x, 250);
    EXPECT_EQ(GetCapture(), GetActiveWindow());
    mgr_hControl(DIG_HC_RELEND, nullptr, nullptr);

    // Forgets the touch. Otherwise the cursor would stay put on that account, and the mutex cases
    // would prove nothing.
    mgr.anypointer = 0;
    const char* names[] = {"WinVNC_Win32_Instance_Mutex", "TeamViewer_Win32_Instance_Mutex"};
    for (const char* name : names) {
        // Holds only while neither program runs on the machine. From the second pass on it also
        // shows that closing the last handle removed the previous mutex.
        EXPECT_EQ(winvnc_running() + teamviewer_running(), 0);
        HANDLE mx = CreateMutexA(nullptr, FALSE, name);
        // Compares pointers, not text, which works because name is copied out of the same array.
        EXPECT_EQ(winvnc_running(), name == names[0]);
        EXPECT_EQ(teamviewer_running(), name == names[1]);
        SetCursorPos(250, 150);
        mgr_hControl(DIG_HC_RELSTART, &box, nullptr);
        EXPECT_EQ(cursor().x, 250) << name;
        mgr_hControl(DIG_HC_RELEND, nullptr, nullptr);
        CloseHandle(mx);
    }
    EXPECT_EQ(winvnc_running() + teamviewer_running(), 0);
}

TEST_F(Win32Controls, PointerPositionLimitAndTouch)
{
    _opoint p = {10, 15};
    gbl_appactive = 1;
    EXPECT_EQ(mgr_hControl(DIG_HC_SETPOS, &p, nullptr), 1);
    POINT c = cursor();
    EXPECT_EQ(c.x, 200 + 10);
    EXPECT_EQ(c.y, 100 + 15);
    gbl_appactive = 0;
    // If it were obeyed, this would put the cursor at x = 250; the 210 below is left from the
    // first call.
    p = {50, 50};
    mgr_hControl(DIG_HC_SETPOS, &p, nullptr);
    EXPECT_EQ(cursor().x, 210);  // not active: left where it is
    gbl_appactive = 1;

    _opbox box = {10, 110, 20, 80};
    EXPECT_TRUE(mgr_hControl(DIG_HC_LIMIT, &box, nullptr));
    RECT clip;
    GetClipCursor(&clip);
    // Oracle: the clip Wine keeps for the rectangle the limit must pass.
    POINT o = {0, 0};
    ClientToScreen(GetActiveWindow(), &o);
    // With the client origin at (200, 100) this is (210, 120) to (310, 180). Unlike relative mode,
    // the limit takes its box in client coordinates.
    RECT want = {o.x + 10, o.y + 20, o.x + 110, o.y + 80}, kept;
    // The clip set by the limit has to be read before this point, as these calls replace it.
    ClipCursor(nullptr);
    ClipCursor(&want);
    GetClipCursor(&kept);
    EXPECT_TRUE(EqualRect(&clip, &kept)) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    EXPECT_EQ(mgr_hControl(DIG_HC_LIMIT, nullptr, nullptr), 1);
    EXPECT_EQ(mgr.limitp, nullptr);

    int flags = 3;
    EXPECT_EQ(mgr_hControl(DIG_HC_TOUCH, &flags, nullptr), 0);  // no digitizer here
    EXPECT_EQ(mgr_hControl(12, nullptr, nullptr), 1);
    EXPECT_EQ(mgr_hControl(40, nullptr, nullptr), 1);
    int on = 1;
    // The answer is the previous setting: 0 as conversion was off, then 1 as it was on. The second
    // call also leaves it off for later tests.
    EXPECT_EQ(mgr_hControl(DIG_HC_CVT437, &on, nullptr), 0);
    on = 0;
    EXPECT_EQ(mgr_hControl(DIG_HC_CVT437, &on, nullptr), 1);
}

TEST_F(Win32Controls, ShiftStateAndClock)
{
    BYTE st[256] = {};
    // In a key state 0x80 means held down and 0x01 toggled on.
    st[VK_SHIFT] = 0x80;
    st[VK_CAPITAL] = 0x01;
    st[VK_INSERT] = 0x01;
    SetKeyboardState(st);
    // Shift sets both low bits and Caps Lock 0x40. Bit 0x80 follows Insert the other way round:
    // absent here with the toggle on, present below (0xFC in all) with it off.
    EXPECT_EQ(mgr_hGetShift(), 0x03u | 0x40u);
    st[VK_SHIFT] = 0;
    st[VK_CONTROL] = 0x80;
    st[VK_MENU] = 0x80;
    st[VK_SCROLL] = 0x01;
    st[VK_NUMLOCK] = 0x01;
    st[VK_INSERT] = 0;
    SetKeyboardState(st);
    EXPECT_EQ(mgr_hGetShift(), 0x04u | 0x08u | 0x10u | 0x20u | 0x40u | 0x80u);
    keys_Down({});
    // The timer counts in units of 10 ms. Reading the clock before and after it allows for a tick
    // that passes between the calls.
    unsigned a = GetTickCount() / 10;
    unsigned t = mgr_hTimer();
    unsigned b = GetTickCount() / 10;
    EXPECT_LE(a, t);
    EXPECT_LE(t, b);
}

namespace {
struct Played {
    std::string name;
    DWORD flags;
};
std::vector<Played> played;
// Takes the place of PlaySoundA and copies the name, so the record doesn't depend on the caller's
// buffer. The name must not be null, as a std::string is built from it.
BOOL record_play(const char* name, HMODULE, DWORD flags)
{
    played.push_back({name, flags});
    return TRUE;
}
}  // namespace

TEST_F(Win32Controls, SoundTable)
{
    mgr_SetPlaySound(record_play);
    const std::string dir = get_exe_path();
    // Without SND_ASYNC the call returns only when the sound has ended.
    const DWORD F = SND_FILENAME, A = SND_FILENAME | SND_ASYNC;
    const struct {
        unsigned tone, duration;
        const char* name;  // null: nothing played
        DWORD flags;
        // True if the name is a file, expected with the program's directory in front; a system
        // alias is passed as it stands. The directory must end in its separator, as none is added.
        bool file;
    } cases[] = {
        {1500, 60, "chime50.wav", F, true},    {1500, 50, "chime50.wav", F, true},
        {1500, 1, "SystemExclamation", SND_ASYNC, false},
        {1500, 5, "chime10.wav", A, true},     {1500, 2, "chime5.wav", A, true},
        {1191, 5, nullptr, 0, false},          {1001, 5, nullptr, 0, false},
        {750, 5, nullptr, 0, false},           {750, 6, "chime5.wav", A, true},
        {751, 5, "chime10r.wav", A, true},     {751, 6, "classic.wav", A, true},
        {751, 7, "click.wav", F, true},        {751, 8, "none.wav", F, true},
        {751, 9, "click_s.wav", F, true},      {751, 10, "chime5.wav", A, true},
        {10000, 2, "chime5.wav", A, true},
    };
    for (auto& c : cases) {
        played.clear();
        mgr_hSound(c.tone, c.duration);
        if (!c.name) {
            EXPECT_TRUE(played.empty()) << c.tone << "/" << c.duration;
            continue;
        }
        // Has to stop the test on failure, since played[0] doesn't exist in an empty list.
        ASSERT_EQ(played.size(), 1u) << c.tone << "/" << c.duration;
        EXPECT_EQ(played[0].name, c.file ? dir + c.name : std::string(c.name)) << c.tone << "/" << c.duration;
        EXPECT_EQ(played[0].flags, c.flags) << c.tone << "/" << c.duration;
    }
    // Sound off: nothing; on again.
    played.clear();
    EXPECT_EQ(mgr_hControl(DIG_HC_SOUNDOFF, nullptr, nullptr), 1);
    EXPECT_EQ(mgr_hControl(DIG_HC_SOUNDQUERY, nullptr, nullptr), 0);
    // With sound on, this pair plays chime10.wav, so the silence comes from the switch and not
    // from the table.
    mgr_hSound(1500, 5);
    EXPECT_TRUE(played.empty());
    mgr_hControl(DIG_HC_SOUNDON, nullptr, nullptr);
    EXPECT_EQ(mgr_hControl(DIG_HC_SOUNDQUERY, nullptr, nullptr), 1);
    // The files are there, and the real player returns from the synchronous ones.
    for (const char* n : {"chime50", "chime10", "chime10r", "chime5", "classic", "click", "click_s", "none"}) {
        FILE* f = fopen_in_exepath((std::string(n) + ".wav").c_str(), "rb");
        EXPECT_TRUE(f) << n;
        if (f)
            fclose(f);
    }
    mgr_SetPlaySound(nullptr);
    // By the table, none.wav and click_s.wav are played to their end before the call returns,
    // while chime10.wav is started and left running.
    mgr_hSound(751, 8);
    mgr_hSound(751, 9);
    mgr_hSound(1500, 5);
    // The last one plays on by itself: stopped here, as Wine's sound thread can fault when the
    // process ends under it.
    PlaySoundA(nullptr, nullptr, 0);
    SUCCEED();
}
