// The demo product's own programs under Wine: the filter modules register,
// serve their class and unregister; the codec tool writes its key; qzb.exe
// shows and logs its start. What is left registered is read from Linux afterwards
// (test_demo_programs_check.py).
#include "setup/sys/codec_register.h"
#include "setup/sys/com_register.h"

#include "demo_programs.h"
#include "sys_testutil.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <vector>

namespace {

// A folder holding a copy of the demo program name.
std::string CopyProgram(const std::string& folder, const char* name)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string from = test_FixturePath("VARN_DEMO_PROGRAMS") + "\\" + name;
    std::string to = folder + "\\" + name;
    EXPECT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from;
    return to;
}

// The answer of CoCreateInstance for the class, and the class the object names.
HRESULT CreateFilter(const char* clsid, CLSID* named)
{
    wchar_t text[64];
    MultiByteToWideChar(CP_ACP, 0, clsid, -1, text, 64);
    CLSID id;
    if (FAILED(CLSIDFromString(text, &id))) return E_INVALIDARG;
    IPersist* filter = nullptr;
    HRESULT hr = CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist, (void**)&filter);
    if (SUCCEEDED(hr)) {
        hr = filter->GetClassID(named);
        if (SUCCEEDED(hr) && !IsEqualCLSID(*named, id)) hr = E_UNEXPECTED;
        filter->Release();
    }
    return hr;
}

class DemoPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(test_FixturePath("VARN_DEMO_PROGRAMS").empty()) << "VARN_DEMO_PROGRAMS not set";
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
};

TEST_F(DemoPrograms, FiltersRegisterServeAndUnregister)
{
    demo_ForgetRegistrations();
    for (const DemoFilter& f : kDemoFilters) {
        SCOPED_TRACE(f.file);
        std::string path = CopyProgram("c:\\demo", f.file);
        ASSERT_TRUE(com_RegisterServer(path.c_str()));
        std::string value;
        ASSERT_TRUE(demo_ReadString(demo_ClassKey(f) + "\\InprocServer32", nullptr, &value));
        EXPECT_EQ(_stricmp(value.c_str(), path.c_str()), 0) << value;
        ASSERT_TRUE(demo_ReadString(demo_ClassKey(f) + "\\InprocServer32", "ThreadingModel", &value));
        EXPECT_EQ(value, "Both");
        ASSERT_TRUE(demo_ReadString(demo_InstanceKey(f), "CLSID", &value));
        EXPECT_EQ(value, f.clsid);
        ASSERT_TRUE(demo_ReadString(demo_InstanceKey(f), "FriendlyName", &value));
        EXPECT_FALSE(value.empty());

        CLSID named;
        EXPECT_EQ(CreateFilter(f.clsid, &named), S_OK);

        ASSERT_TRUE(com_UnregisterServer(path.c_str()));
        EXPECT_FALSE(demo_KeyExists(demo_ClassKey(f)));
        EXPECT_FALSE(demo_KeyExists(demo_InstanceKey(f)));
        EXPECT_EQ(CreateFilter(f.clsid, &named), REGDB_E_CLASSNOTREG);
        // Unregistering what is not registered is no failure.
        EXPECT_TRUE(com_UnregisterServer(path.c_str()));

        // Left registered for the check from Linux.
        EXPECT_TRUE(com_RegisterServer(path.c_str()));
    }
}

// A registry that refuses the class key's subkeys (a volatile class key takes
// no lasting subkey): the registration fails and leaves no part behind.
TEST_F(DemoPrograms, RefusedKeyFailsTheRegistrationWhole)
{
    const DemoFilter& f = kDemoFilters[1];
    std::string path = CopyProgram("c:\\demo_refused", f.file);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, demo_ClassKey(f).c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, demo_InstanceKey(f).c_str());
    HKEY h;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, demo_ClassKey(f).c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_FALSE(com_RegisterServer(path.c_str()));
    EXPECT_FALSE(demo_KeyExists(demo_ClassKey(f) + "\\InprocServer32"));
    EXPECT_FALSE(demo_KeyExists(demo_InstanceKey(f)));
    // The folder's own copy registers again once the key is gone.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, demo_ClassKey(f).c_str());
    EXPECT_TRUE(com_RegisterServer(CopyProgram("c:\\demo", f.file).c_str()));
}

TEST_F(DemoPrograms, CodecToolWritesItsKeyWithItsCommandLine)
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kDemoCodecKey);
    CopyProgram("c:\\demo", "regcodec.exe");
    ASSERT_TRUE(codec_RunRegCodec("c:\\demo"));
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    std::string line;
    ASSERT_TRUE(demo_ReadString(kDemoCodecKey, "CommandLine", &line));
    EXPECT_EQ(line, std::string(system) + "\\regcodec.exe -blind");
    // Registered: the tool is not run again (its copy never reaches the system folder).
    ASSERT_EQ(RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kDemoCodecKey, "CommandLine"), ERROR_SUCCESS);
    EXPECT_TRUE(codec_RunRegCodec("c:\\demo"));
    EXPECT_FALSE(demo_ReadString(kDemoCodecKey, "CommandLine", &line));
    // Back as the installer leaves it, for the check from Linux.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kDemoCodecKey);
    ASSERT_TRUE(codec_RunRegCodec("c:\\demo"));
}

// Adds a child window's text to the list.
BOOL CALLBACK AddChildText(HWND w, LPARAM texts)
{
    char text[512];
    GetWindowTextA(w, text, sizeof text);
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(text);
    return TRUE;
}
// The first visible top-level window of a thread.
BOOL CALLBACK FindTopWindow(HWND w, LPARAM found)
{
    if (!IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

bool MarkHeld()
{
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, "_QZ_EX_");
    if (h) CloseHandle(h);
    return h != nullptr;
}

// One start of qzb.exe: what its window showed (empty when none appeared),
// whether the mark was held while it was open, and its exit code.
struct QzbRun {
    std::vector<std::string> shown;
    bool markWhileOpen = false;
    DWORD code = 999;
};

// Runs folder\qzb.exe with the arguments in folder. With closeIt the test
// closes the window as a user would; otherwise the program closes it itself.
QzbRun RunQzb(const std::string& folder, const std::string& args, bool closeIt)
{
    QzbRun run;
    std::string line = "\"" + folder + "\\qzb.exe\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) return run;
    HWND w = nullptr;
    while (!w && WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT)
        EnumThreadWindows(pi.dwThreadId, FindTopWindow, reinterpret_cast<LPARAM>(&w));
    if (w) {
        run.markWhileOpen = MarkHeld();
        EnumChildWindows(w, AddChildText, reinterpret_cast<LPARAM>(&run.shown));
        if (closeIt) PostMessageA(w, WM_CLOSE, 0, 0);
    }
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &run.code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

TEST_F(DemoPrograms, MainProgramShowsAndLogsItsStart)
{
    const std::string folder = "c:\\qzbrun";
    CopyProgram(folder, "qzb.exe");
    DeleteFileA((folder + "\\qzb.log").c_str());
    // The first left open closes by itself, the second is closed; the mark goes with each.
    const struct {
        const char* args;
        bool closeIt;
        const char* countryFile;
        const char* shownCountry;
    } rows[] = {{"first", false, nullptr, "none"}, {"second", true, "\x07\0\0\0", "7"}};
    for (const auto& r : rows) {
        if (r.countryFile) {
            FILE* f = fopen((folder + "\\qzb_country.dat").c_str(), "wb");
            ASSERT_TRUE(f);
            fwrite(r.countryFile, 1, 4, f);
            fclose(f);
        }
        QzbRun run = RunQzb(folder, r.args, r.closeIt);
        EXPECT_EQ(run.code, 0u) << r.args;
        EXPECT_EQ(run.shown, (std::vector<std::string>{"Command line: \"c:\\qzbrun\\qzb.exe\" " + std::string(r.args),
                                                       "Country code: " + std::string(r.shownCountry)}));
        EXPECT_TRUE(run.markWhileOpen) << r.args;
        EXPECT_FALSE(MarkHeld()) << r.args;
    }

    // A product already running: the mark is busy, the start logged, no window, code 2.
    HANDLE mark = CreateMutexA(nullptr, FALSE, "_QZ_EX_");
    ASSERT_TRUE(mark);
    QzbRun third = RunQzb(folder, "third", true);
    EXPECT_EQ(third.code, 2u);
    EXPECT_TRUE(third.shown.empty());
    CloseHandle(mark);

    std::vector<std::string> want = {
        "started\t\"c:\\qzbrun\\qzb.exe\" first",  "folder\tc:\\qzbrun", "country\tnone", "mark\ttaken",
        "started\t\"c:\\qzbrun\\qzb.exe\" second", "folder\tc:\\qzbrun", "country\t7",    "mark\ttaken",
        "started\t\"c:\\qzbrun\\qzb.exe\" third",  "folder\tc:\\qzbrun", "country\t7",    "mark\tbusy",
    };
    EXPECT_EQ(test_ReadLines(folder + "\\qzb.log"), want);
}

}  // namespace
