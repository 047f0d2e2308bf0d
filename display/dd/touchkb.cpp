// The Windows touch keyboard: the input pane, TabTip.exe, and keeping a field clear of the keyboard.
#include "display/dd/touchkb.h"
#include <string.h>
#include <shellapi.h>
#include <initializer_list>
#include "display/dd/ddemu.h"
#include "display/input/kb.h"
#include "draw/dig.h"
#include "draw/dmgr.h"

// Finds, shows and hides the Windows touch keyboard, and shifts the display window so that the
// keyboard does not cover the field being edited. The state is one static record, kbs, whose input
// pane is created by the first query and then reused. A request remembers the field's box;
// touchkb_KeepFieldVisible later compares it with the keyboard's place, so it has to be called
// again as the keyboard comes and goes. Requests and window moves happen only in touch mode,
// queries at any time.
static const CLSID clsid_inputpane = {0xD5120AA3, 0x46BA, 0x44C5, {0x82, 0x2D, 0xCA, 0x80, 0x92, 0xC1, 0xFC, 0x72}};
static const IID iid_inputpane = {0x5752238B, 0x24F0, 0x495A, {0x82, 0xF1, 0x2F, 0xD5, 0x93, 0x05, 0x67, 0x96}};
static const IID iid_handler = {0x226C537B, 0x1E76, 0x4D9E, {0xA7, 0x60, 0x33, 0xDB, 0x29, 0x92, 0x2F, 0x18}};

static struct {
    IFrameworkInputPane* pane;
    bool tried, advised;
    // In client coordinates of the display window; empty when no field is remembered.
    _opbox field;
    bool wasshown, moved;
    POINT home;   // the window's position before the first move
    POINT shift;  // and where it was moved
} kbs;

static touchkb_creator creator = touchkb_CreateSystemPane;
static touchkb_shellexec shellexec = ShellExecuteA;

HRESULT touchkb_CreateSystemPane(IFrameworkInputPane** out)
{
    return CoCreateInstance(clsid_inputpane, nullptr, CLSCTX_ALL, iid_inputpane, (void**)out);
}

void touchkb_SetCreator(touchkb_creator create)
{
    creator = create ? create : touchkb_CreateSystemPane;
    // Clearing tried makes the next touchkb_Query call the new creator.
    memset(&kbs, 0, sizeof kbs);
}

void touchkb_SetShellExecute(touchkb_shellexec run) { shellexec = run ? run : ShellExecuteA; }

HRESULT touchkb_Handler::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_handler)) {
        *out = this;
        // COM requires a reference for the pointer handed out, and a null pointer when the
        // interface is refused.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG touchkb_Handler::AddRef() { return (ULONG)InterlockedIncrement(&count); }

ULONG touchkb_Handler::Release()
{
    // The new count is held in a local, because the object may be gone by the time it is returned.
    // Counting starts at zero, so the first AddRef makes the pane the owner.
    LONG n = InterlockedDecrement(&count);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

HRESULT touchkb_Handler::Showing(RECT*, BOOL) { return S_OK; }
HRESULT touchkb_Handler::Hiding(BOOL) { return S_OK; }

static bool touchmode() { return (curr_dmgrstruc.evflags & EVF_TOUCHMODE) != 0; }

bool touchkb_Query(_opbox* out)
{
    if (!kbs.tried) {
        // Set before the attempt, so a failure is remembered and not repeated on later queries.
        kbs.tried = true;
        // A successful CoInitialize, even one reporting COM as already initialised, needs a
        // matching CoUninitialize. That is done at once if no pane came back; otherwise COM stays
        // up for the pane.
        if (SUCCEEDED(CoInitialize(nullptr))) {
            IFrameworkInputPane* p = nullptr;
            if (SUCCEEDED(creator(&p)) && p)
                kbs.pane = p;
            else
                CoUninitialize();
        }
    }
    if (!kbs.pane)
        return false;
    // Starts zeroed, and an all-zero rectangle means the keyboard is hidden.
    RECT r = {0, 0, 0, 0};
    kbs.pane->Location(&r);
    bool shown = r.left || r.top || r.right || r.bottom;
    if (!kbs.advised) {
        kbs.advised = true;
        DWORD cookie;
        kbs.pane->AdviseWithHWND(dd_GetEmuPaintPtr()->window, new touchkb_Handler, &cookie);
    }
    // RECT and _opbox order their fields differently, hence the rearrangement. While the keyboard
    // is hidden, out is not written.
    if (shown && out)
        *out = {(int)r.left, (int)r.right, (int)r.top, (int)r.bottom};
    return shown;
}

bool touchkb_IsAvailable()
{
    if (!kbs.tried)
        touchkb_Query(nullptr);
    // Tells whether the pane exists, not whether the keyboard is on the screen.
    return kbs.pane != nullptr;
}

// Counts in hundredths of a second: 1500 ticks of GetTickCount give 150.
static unsigned clock_now() { return dig_table.hTimer ? dig_table.hTimer() : GetTickCount() / 10; }

static void clock_sleep(unsigned t)
{
    if (dig_table.hSleep)
        dig_table.hSleep(t);
    else
        Sleep(t * 10);
}

// The common-files folder from the machine's own settings (not from environment a
// user can set for an elevated program), else the usual place.
static void common_files(char* dir, DWORD size)
{
    HKEY k;
    bool found = false;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &k) == ERROR_SUCCESS) {
        // The key is opened in the 64-bit view, and the first name with a usable value wins.
        for (const char* name : {"CommonW6432Dir", "CommonFilesDir"}) {
            DWORD n = size, type = 0;
            if (RegQueryValueExA(k, name, nullptr, &type, (BYTE*)dir, &n) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ) && n > 1 && n <= size) {
                // Registry strings need not be stored with a terminator, so one is forced. The
                // size n includes it, which is why a value of one byte counts as empty.
                dir[n - 1] = 0;
                found = dir[0] != 0;
                if (found)
                    break;
            }
        }
        RegCloseKey(k);
    }
    if (!found)
        lstrcpynA(dir, "c:\\Program Files\\Common Files", (int)size);
}

bool touchkb_ShowHide(bool show, _opbox* out)
{
    if (!show) {
        if (!touchkb_Query(nullptr))
            return false;
        HWND tip = FindWindowA("IPTip_Main_Window", nullptr);
        // True means the close message was posted; the keyboard may still be visible at that
        // moment.
        return tip && PostMessageA(tip, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    if (!touchkb_Query(nullptr)) {
        // The extra 40 bytes hold the 32-character tail added below, as common_files may use up to
        // MAX_PATH.
        char path[MAX_PATH + 40];
        common_files(path, MAX_PATH);
        lstrcatA(path, "\\microsoft shared\\ink\\TabTip.exe");
        // ShellExecute reports success by a value above 32.
        if ((INT_PTR)shellexec(nullptr, "open", path, nullptr, nullptr, SW_SHOW) <= 32)
            return false;
    }
    // A caller who wants the box waits for it, polling every 0.1 second and giving up after about
    // 0.6. Without a pane the place cannot be learned, so the box is returned empty with success.
    if (kbs.pane && out) {
        unsigned start = clock_now();
        for (;;) {
            if (touchkb_Query(out))
                return true;
            if (hard_SubHSecs(start, clock_now()) >= 60)
                return false;
            clock_sleep(10);
        }
    }
    if (out)
        *out = {0, 0, 0, 0};
    return true;
}

bool touchkb_Request(bool show, const _opbox* fieldbox)
{
    if (!touchmode())
        return false;
    if (!show) {
        // Forgotten even if hiding fails, so the window is not moved for a field that lost the
        // cursor.
        kbs.field = {0, 0, 0, 0};
        return touchkb_ShowHide(false, nullptr);
    }
    if (!touchkb_ShowHide(true, nullptr))
        return false;
    kbs.field = fieldbox ? *fieldbox : _opbox{0, 0, 0, 0};
    return true;
}

void touchkb_KeepFieldVisible()
{
    if (!touchmode())
        return;
    _opbox kb = {0, 0, 0, 0};
    HWND hw = dd_GetEmuPaintPtr()->window;
    if (!touchkb_Query(&kb)) {
        kbs.wasshown = false;
        // The keyboard has gone: a window that was moved returns to its first position.
        if (kbs.moved) {
            hwnd_Move(kbs.home.x, kbs.home.y);
            kbs.moved = false;
        }
        return;
    }
    kbs.wasshown = true;
    if (opbox_empty(&kb) || opbox_empty(&kbs.field))
        return;
    // Home is taken only before the first move; later moves continue from shift, so the way back
    // is not lost.
    if (!kbs.moved) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(hw, &r);
        kbs.home = {r.left, r.top};
        kbs.shift = kbs.home;
    }
    POINT o = {0, 0};
    // Uses the window's present position, so a field already lifted clear no longer overlaps.
    ClientToScreen(hw, &o);
    _opbox field = kbs.field;
    _box_trans(&field, o.x, o.y);
    _opbox cut = field;
    if (!opbox_clipbox(&kb, &cut) || cut.ymax <= cut.ymin)
        return;
    // Lifts the window just enough to put the field's bottom on the keyboard's top edge: top 700
    // and bottom 750 move it by -50.
    kbs.shift.y += kb.ymin - field.ymax;
    hwnd_Move(kbs.shift.x, kbs.shift.y);
    kbs.moved = true;
}
