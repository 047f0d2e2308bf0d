// Execution state, shutdown-block reason, desktop colour, wallpaper and CD
// burner (against a recording COM server registered for this user), and the
// COM balance of these calls.
#include "display/dd/ddemu.h"
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_cdburn.h"
#include "setup/sys/sys_desktop.h"
#include "setup/sys/sys_link.h"
#include "setup/sys/sys_power.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The recorder test also checks its length of 40 characters, so a change of wording must change
// that number too.
const wchar_t reason_text[] = L"Halcyra VARN Online Installer is running";

TEST(KeepAwake, ReturnsThePreviousState)
{
    unsigned long s0 = sys_KeepAwake(true);
    // Each call returns the state left by the one before, so the order of these lines matters.
    // 0x80000043 is ES_CONTINUOUS with the system (1), display (2) and away-mode (0x40) bits;
    // after switching off, ES_CONTINUOUS alone remains.
    EXPECT_EQ(sys_KeepAwake(true), 0x80000043ul);
    EXPECT_EQ(sys_KeepAwake(false), 0x80000043ul);
    EXPECT_EQ(sys_KeepAwake(false), 0x80000000ul);
    // The first answer is the state the process started with.
    EXPECT_EQ(s0 & ES_AWAYMODE_REQUIRED, 0ul);
}

// Answers NULL for every name, as if the system had none of the functions asked for.
FARPROC missing_hook(const char*, FARPROC) { return NULL; }

TEST(KeepAwake, MissingFunctionGivesZero)
{
    sys_SetBindHook(missing_hook);
    EXPECT_EQ(sys_KeepAwake(true), 0ul);
    sys_SetBindHook(NULL);
}

// Recorders of the shutdown-block functions.
struct BlockCall {
    std::string name;
    HWND window;
    // A copy of the text, so the record doesn't depend on the caller's buffer after the call.
    std::wstring reason;
};
std::vector<BlockCall> block_calls;

BOOL WINAPI rec_create(HWND window, LPCWSTR reason)
{
    // A null reason is stored as the text "(null)", which keeps it distinct from an empty one.
    block_calls.push_back({"create", window, reason ? reason : L"(null)"});
    return TRUE;
}

BOOL WINAPI rec_destroy(HWND window)
{
    block_calls.push_back({"destroy", window, L""});
    return TRUE;
}

// Swaps in the two recorders by name and hands back the real address for any other function.
FARPROC block_hook(const char* name, FARPROC real)
{
    if (strcmp(name, "ShutdownBlockReasonCreate") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_create));
    if (strcmp(name, "ShutdownBlockReasonDestroy") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_destroy));
    return real;
}

// sys_BlockShutdown takes no window argument; the fixture puts a real one in the shared paint
// record, where the tests expect it to be found. Teardown clears that pointer before destroying
// the window, so the record never holds a dead handle.
class BlockShutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        // STATIC is a class the system registers itself, so none has to be registered here.
        // Without WS_VISIBLE the window stays hidden.
        window = CreateWindowExW(0, L"STATIC", L"varn display", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
        ASSERT_TRUE(window);
        dd_GetEmuPaintPtr()->window = window;  // as the display window fills it
        block_calls.clear();
    }
    void TearDown() override
    {
        // Teardown runs even after a failed assertion, so a hook can't leak into the next test.
        sys_SetBindHook(NULL);
        dd_GetEmuPaintPtr()->window = NULL;
        DestroyWindow(window);
    }
    HWND window = NULL;
};

TEST_F(BlockShutdown, ProgramWindowAndExactReason)
{
    sys_SetBindHook(block_hook);
    EXPECT_TRUE(sys_BlockShutdown(true, reason_text));
    EXPECT_TRUE(sys_BlockShutdown(false, L"ignored"));
    EXPECT_TRUE(sys_BlockShutdown(false, NULL));
    // The size is asserted because the lines below index the first three records.
    ASSERT_EQ(block_calls.size(), 3u);
    EXPECT_EQ(block_calls[0].name, "create");
    EXPECT_EQ(block_calls[0].window, window);
    EXPECT_EQ(block_calls[0].reason, std::wstring(reason_text));
    EXPECT_EQ(block_calls[0].reason.size(), 40u);
    EXPECT_EQ(block_calls[1].name, "destroy");
    EXPECT_EQ(block_calls[1].window, window);
    EXPECT_EQ(block_calls[2].name, "destroy");
}

TEST_F(BlockShutdown, MissingFunctionFails)
{
    sys_SetBindHook(missing_hook);
    EXPECT_FALSE(sys_BlockShutdown(true, reason_text));
    EXPECT_FALSE(sys_BlockShutdown(false, NULL));
}

TEST_F(BlockShutdown, RealCallAnswersAsTheDirectCall)
{
    typedef BOOL(WINAPI * CreateFn)(HWND, LPCWSTR);
    typedef BOOL(WINAPI * DestroyFn)(HWND);
    HMODULE user = GetModuleHandleA("user32");
    CreateFn create = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "ShutdownBlockReasonCreate")));
    DestroyFn destroy = reinterpret_cast<DestroyFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "ShutdownBlockReasonDestroy")));
    ASSERT_TRUE(create && destroy);
    // Whether the system accepts the request is not fixed here, so the direct answers serve as the
    // expectation. Destroying the reason again leaves the window as it was before the wrapper is
    // tried.
    bool direct_create = create(window, reason_text) != 0;
    bool direct_destroy = destroy(window) != 0;
    EXPECT_EQ(sys_BlockShutdown(true, reason_text), direct_create);
    EXPECT_EQ(sys_BlockShutdown(false, NULL), direct_destroy);
}

TEST(SysColor, DesktopColourTakesEachPartAsAByte)
{
    // The colour is a system setting that outlasts the test, so it is saved here and put back at
    // the end. The checks between are EXPECTs, which don't return early and skip the restore.
    COLORREF before = GetSysColor(COLOR_BACKGROUND);
    EXPECT_TRUE(sys_SetSysColor(0x12, 0x34, 0x56));
    // A COLORREF holds red in its lowest byte, so 0x12, 0x34, 0x56 reads back as 0x563412.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x563412ul);
    EXPECT_TRUE(sys_SetSysColor(0x1FF, 0x100, 0x280));
    // Only the low byte of each part counts: 0x1FF becomes 0xFF, 0x100 becomes 0 and 0x280 becomes
    // 0x80.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x8000FFul);
    EXPECT_TRUE(sys_SetSysColor(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0ul);
    INT element = COLOR_BACKGROUND;
    SetSysColors(1, &element, &before);
}

// The recording server, registered for both class ids. Wine's class look-up
// reads only the machine's classes (HKCU\Software\Classes is not merged in),
// and its shell has an active-desktop object of its own, which this replaces
// in the test's private prefix.
const char* const server_classes[] = {
    "{75048700-EF1F-11D0-9888-006097DEACF9}",
    "{FBEB8A05-BEEE-4442-804E-409D6C4515E9}",
};

// Tests steer the COM server through environment variables and read what it was asked to do from a
// log file. Each test starts with no forced failure, no drive text and no old log. VARN_OUT_WIN
// and VARN_DESK_SERVER must be set beforehand.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* out = getenv("VARN_OUT_WIN");
        ASSERT_TRUE(out);
        log_path = std::string(out) + "\\com.log";
        SetEnvironmentVariableA("VARN_COM_LOG", log_path.c_str());
        SetEnvironmentVariableA("VARN_COM_FAIL", NULL);
        SetEnvironmentVariableA("VARN_COM_DRIVE", NULL);
        DeleteFileA(log_path.c_str());
        Register(true);
    }
    void TearDown() override { Register(false); }

    // Writes or deletes the machine-wide class keys. A failed ASSERT leaves only this function,
    // not its caller.
    void Register(bool on)
    {
        const char* server = getenv("VARN_DESK_SERVER");
        ASSERT_TRUE(server);
        // The server is given as a Unix path, which Wine shows under drive Z: "/a/b.dll" becomes
        // "Z:\a\b.dll".
        std::string dll = std::string("Z:") + server;
        for (char& c : dll)
            if (c == '/')
                c = '\\';
        for (const char* cls : server_classes) {
            std::string key = std::string("SOFTWARE\\Classes\\CLSID\\") + cls;
            if (!on) {
                RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
                continue;
            }
            HKEY h;
            ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (key + "\\InprocServer32").c_str(), 0,
                                      NULL, 0, KEY_WRITE, NULL, &h, NULL),
                      ERROR_SUCCESS);
            RegSetValueExA(h, NULL, 0, REG_SZ, (const BYTE*)dll.c_str(), dll.size() + 1);
            // The size counts the terminator: four letters plus one. "Both" lets the object be
            // created directly in either kind of apartment, which the multithreaded test relies
            // on.
            RegSetValueExA(h, "ThreadingModel", 0, REG_SZ, (const BYTE*)"Both", 5);
            RegCloseKey(h);
        }
    }

    // Reads the log and deletes it, so each call returns only the lines added since the last one,
    // or nothing when no file was written.
    std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        {
            // The inner block closes the stream before the delete, which an open file could
            // otherwise block.
            std::ifstream in(log_path);
            std::string line;
            while (std::getline(in, line))
                lines.push_back(line);
        }
        DeleteFileA(log_path.c_str());
        return lines;
    }

    std::string log_path;
};

// Spells each UTF-16 unit as four hex digits and adds the count: L"C:" gives " 0043 003a len=2".
// Comparing codes shows exactly which wide characters reached the server.
std::string utf16_codes(const wchar_t* text)
{
    std::string out;
    size_t n = 0;
    for (; text[n]; n++) {
        char code[8];
        snprintf(code, sizeof code, " %04x", (unsigned)text[n]);
        out += code;
    }
    return out + " len=" + std::to_string(n);
}

TEST_F(Desktop, WallpaperSetOptionsAndApplied)
{
    EXPECT_TRUE(sys_SetWallpaper("C:\\Program Files\\VARN\\desktop7.jpg", 2));
    std::vector<std::string> want = {
        "SetWallpaper" + utf16_codes(L"C:\\Program Files\\VARN\\desktop7.jpg"),
        "SetWallpaper flags=0",
        "SetWallpaperOptions 8 2 flags=0",
        "ApplyChanges 7",
        "Release desktop",
    };
    EXPECT_EQ(Log(), want);
}

TEST_F(Desktop, FailingStepGivesFalse)
{
    const char* steps[] = {"SetWallpaper", "SetWallpaperOptions", "ApplyChanges"};
    for (const char* step : steps) {
        SetEnvironmentVariableA("VARN_COM_FAIL", step);
        EXPECT_FALSE(sys_SetWallpaper("C:\\w.jpg", 0)) << step;
        std::vector<std::string> log = Log();
        ASSERT_FALSE(log.empty());
        // The object must be released whichever step failed.
        EXPECT_EQ(log.back(), "Release desktop") << step;
    }
}

TEST_F(Desktop, NoServerGivesFalse)
{
    // Teardown removes the keys again, which does no harm as the delete's result is ignored.
    Register(false);
    EXPECT_FALSE(sys_SetWallpaper("C:\\w.jpg", 0));
    EXPECT_FALSE(sys_HasRecordableDrive());
    char letter = 0;
    EXPECT_FALSE(sys_GetRecorderDriveLetter(&letter));
    EXPECT_FALSE(sys_CDBurn(NULL));
    EXPECT_TRUE(Log().empty());
}

TEST_F(Desktop, Burner)
{
    // Not a real window: the value is only passed through and logged as eight hex digits.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_TRUE(sys_CDBurn(owner));
    EXPECT_EQ(Log(), (std::vector<std::string>{"Burn 00001234", "Release burner"}));
    SetEnvironmentVariableA("VARN_COM_FAIL", "Burn");
    EXPECT_FALSE(sys_CDBurn(owner));
    SetEnvironmentVariableA("VARN_COM_FAIL", NULL);

    EXPECT_FALSE(sys_HasRecordableDrive());  // no drive text: none
    char letter = 0;
    EXPECT_FALSE(sys_GetRecorderDriveLetter(&letter));
    // Throws away the lines of the failed burn and the driveless queries, so the list compared
    // below starts with the next call.
    Log();
    SetEnvironmentVariableA("VARN_COM_DRIVE", "E:\\");
    EXPECT_TRUE(sys_HasRecordableDrive());
    EXPECT_TRUE(sys_GetRecorderDriveLetter(&letter));
    EXPECT_EQ(letter, 'E');
    // The 4 is room for "E:\" and its terminator.
    EXPECT_EQ(Log(), (std::vector<std::string>{"HasRecordableDrive", "Release burner",
                                               "GetRecorderDriveLetter 4", "Release burner"}));
    // A drive text that doesn't begin with a letter is refused.
    SetEnvironmentVariableA("VARN_COM_DRIVE", "4:\\");
    EXPECT_FALSE(sys_GetRecorderDriveLetter(&letter));
    SetEnvironmentVariableA("VARN_COM_DRIVE", "E:\\");
    // The drive text is valid again, so the false result can come only from the failing call.
    SetEnvironmentVariableA("VARN_COM_FAIL", "HasRecordableDrive");
    EXPECT_FALSE(sys_HasRecordableDrive());
}

// From a thread in the multithreaded apartment, CoInitialize fails with
// RPC_E_CHANGED_MODE; the calls must not take the thread's COM away.
DWORD WINAPI mta_thread(void* param)
{
    HRESULT* results = static_cast<HRESULT*>(param);
    results[0] = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    const char* out = getenv("VARN_OUT_WIN");
    // The results are ignored; these calls matter only for what they do to the thread's COM count.
    sys_SetWallpaper("C:\\w.jpg", 0);
    sys_HasRecordableDrive();
    sys_CreateShortcut("C:\\windows\\notepad.exe", std::string(out) + "\\mta.lnk", "", "", "",
                       "", 0, -1);
    // This gives S_FALSE only while the thread is still initialised. Had a call above
    // uninitialised COM once too often, it would start afresh and give S_OK.
    results[1] = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    if (SUCCEEDED(results[1]))
        CoUninitialize();
    // Pairs with the first CoInitializeEx; the conditional call above pairs with the second.
    CoUninitialize();
    return 0;
}

TEST_F(Desktop, MultithreadedApartmentKeepsItsCom)
{
    // Seeded with failures, so a thread that never filled them in can't pass.
    HRESULT results[2] = {E_FAIL, E_FAIL};
    HANDLE thread = CreateThread(NULL, 0, mta_thread, results, 0, NULL);
    ASSERT_TRUE(thread);
    // The thread writes into this function's stack array, so the wait must finish before the
    // function returns.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(results[0], S_OK);
    EXPECT_EQ(results[1], S_FALSE);
}

}  // namespace
