// The installer's run on the real engine, with the window replaced by the
// recorder: start-up order, refusals, the quiet installs, verify and the menu.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "demo_programs.h"
#include "prompt_recorder.h"
#include "sys_testutil.h"
#include <shlobj.h>
#include "setup/setup_varn.h"
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_folder.h"
#include "setup/sys/sys_mutex.h"
#include "setup/sys/sys_osver.h"

namespace {

// The demo's package file (VARN_DEMO is the build's demo folder on the Linux side).
std::string DemoPackage()
{
    const char* demo = getenv("VARN_DEMO");
    return demo ? std::string("Z:") + demo + "/setup_varn_online.bin" : std::string();
}

// An update that must not reach any server: nothing listens on port 9.
const char kNoServer[] = "https://127.0.0.1:9/installer";

bool refuse_admin;
BOOL WINAPI FakeMembership(HANDLE token, PSID sid, PBOOL member)
{
    BOOL ok = CheckTokenMembership(token, sid, member);
    if (refuse_admin) *member = FALSE;
    return ok;
}
FARPROC AdminHook(const char* name, FARPROC real)
{
    return strcmp(name, "CheckTokenMembership") == 0 ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FakeMembership)) : real;
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        sys_SetBindHook(AdminHook);
    }
    void TearDown() override
    {
        refuse_admin = false;
        sys_ReleaseMainProgram();
    }

    static int Run(RecordingSetup& s, std::vector<const char*> args)
    {
        std::vector<char*> argv = {(char*)"setup_varn_online.exe", (char*)"X"};
        for (const char* a : args) argv.push_back((char*)a);
        s.driverCallbacks = true;
        return s.Run((int)argv.size(), argv.data());
    }
    // The calls of one kind, as logged.
    static std::vector<std::string> Calls(const RecordingSetup& s, const char* kind)
    {
        std::vector<std::string> out;
        std::string tag = std::string("{\"call\":\"") + kind + "\"";
        for (const std::string& c : s.calls)
            if (c.compare(0, tag.size(), tag) == 0) out.push_back(c);
        return out;
    }
    static std::string Notify(const char* text, const char* title)
    {
        return "{\"call\":\"Notify\",\"text\":" + JsonText(text) + ",\"title\":" + JsonText(title) +
               ",\"x\":-10000,\"y\":-10000,\"icon\":0,\"message\":false}";
    }
    static std::string Status(const char* text) { return "{\"call\":\"SetStatus\",\"text\":" + JsonText(text) + "}"; }
    static void WriteFile(const std::string& path, const std::string& data)
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f) << path;
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
    // An install folder holding the demo's package file.
    static void PackageInPlace(const std::string& folder)
    {
        CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_FALSE(DemoPackage().empty()) << "VARN_DEMO not set";
        ASSERT_TRUE(CopyFileA(DemoPackage().c_str(), (folder + "\\setup_varn_online.bin").c_str(), FALSE));
    }
};

const char kBuild[] = " (Build 2024.12.01)";

TEST_F(Driver, StartUpOrderAndMenuUntilTheQuitKey)
{
    RecordingSetup s(kNoServer);
    s.answers = {-1, 99, -2};
    EXPECT_EQ(Run(s, {}), 0);
    std::string title = std::string(" Halcyra VARN Online Installation Menu") + kBuild +
                        "| Men\xA3 de instalaci\xA2" "n de Halcyra VARN Online" + kBuild;
    std::string choose = "{\"call\":\"Choose\",\"title\":" + JsonText(title.c_str()) +
                         ",\"choices\":[\" Install Halcyra VARN| Instalar Halcyra VARN\","
                         "\" Install Halcyra VARN (no sys files)| Instalar Halcyra VARN (sin sys files)\","
                         "\" View readme.txt| Ver readme.txt\","
                         "\" Reset all presets to factory defaults.  WARNING!| Poner todas las configuraciones en "
                         "valores de f\\u00a0brica.  ATENCION!\","
                         "\" Verify Halcyra VARN Installation| Verificar Instalaci\\u00a2n Halcyra VARN\","
                         "\" Unistall Halcyra VARN.  WARNING!| Desinstalar Halcyra VARN.  ATENCION!\","
                         "\" Quit.| Salir.\"],\"answer\":";
    std::vector<std::string> want = {
        "{\"call\":\"Open\",\"class\":\"Halcyra VARN Online Installer\",\"caption\":\"Halcyra VARN Online "
        "Installer\",\"rect\":[96,16,704,560]}",
        "{\"call\":\"Need32BitColour\"}",
        "{\"call\":\"LoadLogo\",\"file\":\"logovarn_online.icn\"}",
        "{\"call\":\"BuildMenu\",\"args\":[10,80,80]}",
        "{\"call\":\"SetLanguage\",\"n\":0}",
    };
    // Escape and an unknown index show the menu again; the quit key ends the loop.
    for (int answer : {-1, 99, -2}) {
        want.push_back("{\"call\":\"CloseProgress\"}");
        want.push_back("{\"call\":\"SetDefaultChoice\",\"n\":0}");
        want.push_back(choose + std::to_string(answer) + "}");
    }
    EXPECT_EQ(s.calls, want);
}

TEST_F(Driver, WindowRefusalsEndWithOne)
{
    RecordingSetup noWindow(kNoServer);
    noWindow.openAnswer = false;
    EXPECT_EQ(Run(noWindow, {}), 1);
    EXPECT_EQ(noWindow.calls.size(), 1u);

    RecordingSetup fewColours(kNoServer);
    fewColours.colourAnswer = false;
    EXPECT_EQ(Run(fewColours, {}), 1);
    ASSERT_EQ(fewColours.calls.size(), 2u);
    EXPECT_EQ(fewColours.calls.back(), "{\"call\":\"Need32BitColour\"}");
}

TEST_F(Driver, FailedSwitchScanTouchesNoWindow)
{
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-q", "-1000"}), 1);
    EXPECT_TRUE(s.calls.empty());
}

TEST_F(Driver, RunningProductIsRefused)
{
    HANDLE held = CreateMutexA(nullptr, FALSE, "_QZ_EX_");
    ASSERT_TRUE(held);
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-q"}), 1);
    EXPECT_EQ(s.calls.back(), Notify("Qzb.exe is running. Please close it", "Setup Error"));
    EXPECT_TRUE(Calls(s, "Choose").empty());
    CloseHandle(held);
}

// Run a second time as driver_win7.exe under Wine's win7 version.
TEST_F(Driver, WindowsBefore8IsRefused)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    const char* base = strrchr(self, '\\') ? strrchr(self, '\\') + 1 : self;
    const bool win7 = _stricmp(base, "driver_win7.exe") == 0;
    RecordingSetup s(kNoServer);
    s.answers = {-2};
    const int rc = Run(s, {});
    if (win7) {
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(s.calls.back(), Notify("This application requires Win8 or better", "Setup Error"));
        EXPECT_TRUE(Calls(s, "BuildMenu").empty());
    } else {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(Calls(s, "Choose").size(), 1u);
    }
}

TEST_F(Driver, RefusedQuietInstallEndsWithOneAndStartsNothing)
{
    const std::string folder = "c:\\refused";
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFile(folder + "\\qzb_country.dat", std::string("\x05\0\0\0", 4));
    refuse_admin = true;
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-a", "-p", folder.c_str()}), 1);
    EXPECT_EQ(s.calls.back(), Notify("Installer must be run with Administrator privileges", "Setup Error"));
    EXPECT_STREQ(s.FirstError(), "Installer must be run with Administrator privileges");
    // The old country file stays: the run did not get to the product's start.
    EXPECT_EQ(test_ReadFile(folder + "\\qzb_country.dat"), std::string("\x05\0\0\0", 4));
    EXPECT_FALSE(test_Exists(folder + "\\dicom"));
}

TEST_F(Driver, MissingParentFailsTheInstall)
{
    const std::string folder = "c:\\no_such_parent\\wmz";
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-qs", "-p", folder.c_str()}), 1);
    EXPECT_EQ(s.calls.back(), Notify(("Error creating directory " + folder).c_str(), "Setup Error"));
    EXPECT_TRUE(Calls(s, "SetProgress").empty());
}

TEST_F(Driver, FailedUpdateKeepsTheCountryFileAndEndsWithOne)
{
    const std::string folder = "c:\\noupdate";
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFile(folder + "\\qzb_country.dat", std::string("\x05\0\0\0", 4));
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-a", "-7", "-p", folder.c_str()}), 1);
    std::vector<std::string> notes = Calls(s, "Notify");
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.back().find("\"title\":\"Setup Error\""), std::string::npos) << notes.back();
    EXPECT_EQ(test_ReadFile(folder + "\\qzb_country.dat"), std::string("\x05\0\0\0", 4));
}

TEST_F(Driver, QuietInstallWithoutSystemFilesThenVerify)
{
    const std::string folder = "c:\\inst";
    PackageInPlace(folder);
    {
        RecordingSetup s(kNoServer);
        ASSERT_EQ(Run(s, {"-qs", "-p", "c:\\inst\\\\"}), 0) << s.FirstError();
        std::vector<std::string> status = Calls(s, "SetStatus");
        ASSERT_FALSE(status.empty());
        std::string noSys = std::string("Installing Halcyra VARN (no sys)") + kBuild +
                            " ...|Instalando Halcyra VARN (no sys)" + kBuild + " ...";
        std::string withSys = std::string("Installing Halcyra VARN") + kBuild + " ...|Instalando Halcyra VARN" +
                              kBuild + " ...";
        EXPECT_EQ(status.front(), Status(noSys.c_str()));
        EXPECT_EQ(status.back(), Status(withSys.c_str()));
        // No completion prompt, no Windows 7 hint in a quiet run.
        for (const std::string& n : Calls(s, "Notify")) EXPECT_EQ(n.find("Installation Complete"), std::string::npos);
        EXPECT_TRUE(Calls(s, "Prompt2").empty());
        std::vector<std::string> progress = Calls(s, "SetProgress");
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), "{\"call\":\"SetProgress\",\"percent\":0}");
        for (const std::string& p : progress) {
            int percent = atoi(p.c_str() + p.find(":", 20) + 1);
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
        }
        EXPECT_TRUE(test_Exists(folder + "\\qzb.exe"));
    }
    sys_ReleaseMainProgram();
    {
        // A clean verify shows nothing and ends with 0.
        RecordingSetup s(kNoServer);
        s.answers = {4, 6};
        EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 0) << s.FirstError();
        EXPECT_TRUE(Calls(s, "Notify").empty());
        std::string verify = " Verifying Halcyra VARN Installation ...| Verificando Instalaci\xA2" "n Halcyra VARN ...";
        std::vector<std::string> status = Calls(s, "SetStatus");
        ASSERT_GE(status.size(), 2u);
        EXPECT_EQ(status.front(), Status(verify.c_str()));
        EXPECT_EQ(status.back(), Status(verify.c_str()));
    }
    sys_ReleaseMainProgram();
    {
        // A changed file: "Compare Error" with the engine's last text, and 1 after Quit.
        WriteFile(folder + "\\qzb.exe", "changed");
        RecordingSetup s(kNoServer);
        s.answers = {4, 6};
        EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 1);
        std::vector<std::string> notes = Calls(s, "Notify");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("\"title\":\"Compare Error\""), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find("qzb.exe"), std::string::npos) << notes[0];
    }
}

// Removes a folder tree (files and folders, no links in it).
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName, p = dir + "\\" + n;
            if (n == "." || n == "..") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(p);
            else DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// The Quick Launch folder (51): an install makes it when missing (a fresh prefix has none); a
// verify with it missing shows its error and goes on. The install removes the earlier
// generation's desktop items (50). Escape before "Quit." keeps the last action's exit code.
// (A missing desktop folder is not looked up at all: the shell gives no path for it.)
TEST_F(Driver, ShellFoldersMadeByTheInstallAndCheckedByTheVerify)
{
    const std::string folder = "c:\\shell";
    const std::string desktop = sys_GetCommonDesktopFolder(), quickLaunch = sys_GetQuickLaunchFolder();
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(quickLaunch.empty());
    PackageInPlace(folder);
    RemoveTree(quickLaunch);
    {
        RecordingSetup s(kNoServer);
        ASSERT_EQ(Run(s, {"-qs", "-p", folder.c_str()}), 0) << s.FirstError();
        EXPECT_TRUE(test_Exists(desktop + "\\Halcyra VARN.url"));
        EXPECT_TRUE(test_Exists(quickLaunch + "\\Media.url"));
    }
    sys_ReleaseMainProgram();
    {
        // The earlier generation's folder and its .pif files go; other items stay.
        ASSERT_TRUE(CreateDirectoryA((desktop + "\\Tessaly").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((desktop + "\\Tessaly\\sub").c_str(), nullptr));
        WriteFile(desktop + "\\Tessaly\\sub\\a.txt", "a");
        WriteFile(desktop + "\\Tessaly 2.pif", "p");
        WriteFile(desktop + "\\TESSALY.PIF", "p");
        WriteFile(desktop + "\\Tessaly.txt", "t");
        WriteFile(desktop + "\\Other.pif", "o");
        RecordingSetup s(kNoServer);
        ASSERT_EQ(Run(s, {"-qs", "-p", folder.c_str()}), 0) << s.FirstError();
        EXPECT_FALSE(test_Exists(desktop + "\\Tessaly"));
        EXPECT_FALSE(test_Exists(desktop + "\\Tessaly 2.pif"));
        EXPECT_FALSE(test_Exists(desktop + "\\TESSALY.PIF"));
        EXPECT_TRUE(test_Exists(desktop + "\\Tessaly.txt"));
        EXPECT_TRUE(test_Exists(desktop + "\\Other.pif"));
    }
    for (const std::string* missing : {&quickLaunch}) {
        sys_ReleaseMainProgram();
        RemoveTree(*missing);
        WriteFile(folder + "\\qzb.exe", "changed");
        RecordingSetup s(kNoServer);
        s.answers = {4, -1, 6};   // verify, Escape, then Quit
        EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 1);
        std::vector<std::string> notes = Calls(s, "Notify");
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], Notify(("Error verifying directory " + *missing).c_str(), "Setup Error"));
        // The verify went on: the changed file is a compare error.
        EXPECT_NE(notes[1].find("\"title\":\"Compare Error\""), std::string::npos) << notes[1];
        EXPECT_NE(notes[1].find("qzb.exe"), std::string::npos) << notes[1];
        ASSERT_TRUE(CreateDirectoryA(missing->c_str(), nullptr));
    }
    sys_ReleaseMainProgram();
    {
        // The install again, then a clean verify, Escape and Quit: 0.
        RecordingSetup install(kNoServer);
        ASSERT_EQ(Run(install, {"-qs", "-p", folder.c_str()}), 0) << install.FirstError();
        sys_ReleaseMainProgram();
        RecordingSetup s(kNoServer);
        s.answers = {4, -1, 6};
        EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 0) << s.FirstError();
        EXPECT_TRUE(Calls(s, "Notify").empty());
    }
}

DWORD WINAPI HoldMarkBriefly(LPVOID ready)
{
    HANDLE h = CreateMutexA(nullptr, FALSE, "_QZ_EX_");
    SetEvent((HANDLE)ready);
    Sleep(1500);
    CloseHandle(h);
    return 0;
}

// With -a the installer waits for the product to close; then it installs,
// writes the country file, releases the mark and starts the product.
TEST_F(Driver, LaunchWaitsForTheProductThenStartsIt)
{
    const std::string folder = "c:\\launch";
    PackageInPlace(folder);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE holder = CreateThread(nullptr, 0, HoldMarkBriefly, ready, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-as", "-7", "-p", folder.c_str()}), 0) << s.FirstError();
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    CloseHandle(ready);
    EXPECT_TRUE(Calls(s, "Notify").empty());
    EXPECT_EQ(test_ReadFile(folder + "\\qzb_country.dat"), std::string("\x07\0\0\0", 4));
    // The mark is free for the product.
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, "_QZ_EX_");
    EXPECT_FALSE(h);
    if (h) CloseHandle(h);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    // The stand-in runs on its own; its log line comes when it has opened the product.
    std::string standin;
    for (int i = 0; i < 300 && standin.find("result") == std::string::npos; i++) {
        Sleep(100);
        standin = test_ReadFile(std::string(windows) + "\\explorer_standin.log");
    }
    EXPECT_NE(standin.find("args\t\"c:\\launch\\qzb.exe\"\ncwd\tc:\\launch\n"), std::string::npos) << standin;

    // Without a country code an old country file goes.
    sys_ReleaseMainProgram();
    RecordingSetup again(kNoServer);
    EXPECT_EQ(Run(again, {"-as", "-p", folder.c_str()}), 0) << again.FirstError();
    EXPECT_FALSE(test_Exists(folder + "\\qzb_country.dat"));
}

// The netsh recorder's log (the recorder stands in for the system's netsh).
std::string NetshLog() { return test_OutFolder() + "\\netsh.log"; }

// The rules the firewall commands added, in order, as logged by the recorder.
std::vector<std::string> AddedRules()
{
    std::vector<std::string> rules;
    for (const std::string& l : test_ReadLines(NetshLog())) {
        size_t at = l.find(" add rule name=\"");
        if (l.compare(0, 8, "command ") != 0 || at == std::string::npos) continue;
        size_t from = at + 16, to = l.find('"', from);
        rules.push_back(l.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    return rules;
}

struct LaterWin7Setup;

// An install with system files from the menu; the prompts it showed.
class SystemInstall : public Driver {
protected:
    void SetUp() override
    {
        Driver::SetUp();
        demo_ForgetRegistrations();
        DeleteFileA(NetshLog().c_str());
        SetEnvironmentVariableA("VARN_RECORDER_LOG", NetshLog().c_str());
    }
    static void ExpectRegistered(const std::string& folder, const DemoFilter& f, bool registered)
    {
        std::string server;
        bool found = demo_ReadString(demo_ClassKey(f) + "\\InprocServer32", nullptr, &server);
        EXPECT_EQ(found, registered) << f.file;
        if (found) {
            EXPECT_EQ(_stricmp(server.c_str(), (folder + "\\" + f.file).c_str()), 0) << server;
        }
    }
    static void ExpectCodecAndFirewall()
    {
        std::string line;
        EXPECT_TRUE(demo_ReadString(kDemoCodecKey, "CommandLine", &line));
        EXPECT_NE(line.find("regcodec.exe -blind"), std::string::npos) << line;
        EXPECT_EQ(AddedRules(), (std::vector<std::string>{"Halcyra VARN DICOM Server", "Halcyra VARN HTTP Server"}));
    }
    // One menu action on folder, then Quit, with Windows 7 answering from the menu on.
    static int RunOnLaterWin7(LaterWin7Setup& s, const std::string& folder, int action);
};

const char kComplete[] = "Installation Complete|Instalaci\xA2" "n completa";

TEST_F(SystemInstall, RegistersTheComponentsAndCompletes)
{
    const std::string folder = "c:\\withsys";
    PackageInPlace(folder);
    RecordingSetup s(kNoServer);
    s.answers = {0, 6};
    EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 0) << s.FirstError();
    EXPECT_EQ(Calls(s, "Notify"), std::vector<std::string>{Notify(kComplete, "Halcyra VARN")});
    EXPECT_TRUE(Calls(s, "Prompt2").empty());
    for (const DemoFilter& f : kDemoFilters) ExpectRegistered(folder, f, true);
    ExpectCodecAndFirewall();
    EXPECT_TRUE(test_Exists(folder + "\\qzdrvhlp.sys"));
    std::vector<std::string> status = Calls(s, "SetStatus");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front().find("(no sys)"), std::string::npos) << status.front();
}

// The registry refuses component 2's class key (a volatile key takes no
// lasting subkey): its prompt, the others, the codec and the firewall still
// go on; no completion.
TEST_F(SystemInstall, ComponentTwoFailingAlone)
{
    const std::string folder = "c:\\comp2";
    PackageInPlace(folder);
    HKEY h;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, demo_ClassKey(kDemoFilters[1]).c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
    RecordingSetup s(kNoServer);
    s.answers = {0, 6};
    EXPECT_EQ(Run(s, {"-p", folder.c_str()}), 0) << s.FirstError();
    EXPECT_EQ(Calls(s, "Notify"), std::vector<std::string>{Notify("Error registering component 2", "Setup Error")});
    ExpectRegistered(folder, kDemoFilters[0], true);
    ExpectRegistered(folder, kDemoFilters[1], false);
    ExpectRegistered(folder, kDemoFilters[2], true);
    ExpectCodecAndFirewall();
}

// Windows 7 answers only after the start-up checks (which refuse it): the
// hint comes before the completion prompt.
bool pretend_win7;
BOOL WINAPI FakeVersion(OSVERSIONINFOA* info)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL ok = GetVersionExA(info);
#pragma GCC diagnostic pop
    if (ok && pretend_win7) {
        info->dwMajorVersion = 6;
        info->dwMinorVersion = 1;
    }
    return ok;
}
FARPROC VersionHook(const char* name, FARPROC real)
{
    if (strcmp(name, "GetVersionExA") == 0) return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FakeVersion));
    return AdminHook(name, real);
}
struct LaterWin7Setup : RecordingSetup {
    using RecordingSetup::RecordingSetup;
    int Choose(const char* title, const char* const* choices) override
    {
        pretend_win7 = true;
        return RecordingSetup::Choose(title, choices);
    }
};

int SystemInstall::RunOnLaterWin7(LaterWin7Setup& s, const std::string& folder, int action)
{
    sys_SetBindHook(VersionHook);
    s.answers = {action, 6};
    const int rc = Run(s, {"-p", folder.c_str()});
    pretend_win7 = false;
    return rc;
}

TEST_F(SystemInstall, Win7HintBeforeCompletion)
{
    ASSERT_TRUE(sys_IsWow64()) << "the test prefix runs 32-bit programs under 64-bit Windows";
    const std::string folder = "c:\\win7";
    PackageInPlace(folder);
    LaterWin7Setup s(kNoServer);
    EXPECT_EQ(RunOnLaterWin7(s, folder, 0), 0) << s.FirstError();
    std::vector<std::string> tail;
    for (const std::string& c : s.calls)
        if (c.find("\"call\":\"Notify\"") != std::string::npos || c.find("\"call\":\"Prompt2\"") != std::string::npos)
            tail.push_back(c);
    std::vector<std::string> want = {
        "{\"call\":\"Prompt2\",\"title\":\"Windows 7 64-bit detected\",\"text\":\"Verify that 'Control Panel', "
        "'Programs and Features',\",\"text2\":\"'Turn Windows features on or off', has 'Windows Media Center' "
        "unchecked\",\"x\":-10000,\"y\":-10000,\"icon\":0}",
        Notify(kComplete, "Halcyra VARN")};
    EXPECT_EQ(tail, want);
}

// Index 1 from the menu, on Windows 7 under Wow64: the obsolete files go, and
// nothing after them runs (no links, registrations, codec, firewall, hint or
// completion).
TEST_F(SystemInstall, WithoutSystemFilesEndsAfterTheObsoleteFiles)
{
    ASSERT_TRUE(sys_IsWow64()) << "the test prefix runs 32-bit programs under 64-bit Windows";
    const std::string folder = "c:\\nosys";
    PackageInPlace(folder);
    // The first and the last name removed.
    const char* const obsolete[] = {"convex_probe.obj", "Urinary_Ureter_Right_Diffuse_2K.jpg"};
    for (const char* name : obsolete) WriteFile(folder + "\\" + name, "left by an earlier version");
    const std::string quickLaunchLink = sys_GetQuickLaunchFolder() + "\\Shortcut to MEDIA.lnk";
    DeleteFileA(quickLaunchLink.c_str());
    LaterWin7Setup s(kNoServer);
    EXPECT_EQ(RunOnLaterWin7(s, folder, 1), 0) << s.FirstError();
    for (const char* name : obsolete) EXPECT_FALSE(test_Exists(folder + "\\" + name)) << name;
    EXPECT_TRUE(test_Exists(folder + "\\qzb.exe"));
    EXPECT_TRUE(Calls(s, "Notify").empty());
    EXPECT_TRUE(Calls(s, "Prompt2").empty());
    EXPECT_FALSE(test_Exists(folder + "\\Halcyra VARN.lnk"));
    EXPECT_FALSE(test_Exists(quickLaunchLink));
    for (const DemoFilter& f : kDemoFilters) ExpectRegistered(folder, f, false);
    std::string line;
    EXPECT_FALSE(demo_ReadString(kDemoCodecKey, "CommandLine", &line)) << line;
    EXPECT_TRUE(AddedRules().empty());
}

// The driver file goes missing before its copy (removed as soon as the
// package's install wrote it): no prompt, no error, exit 0.
struct LostDriverFileSetup : RecordingSetup {
    using RecordingSetup::RecordingSetup;
    std::string file;
    void SetProgress(int percent) override
    {
        DeleteFileA(file.c_str());
        RecordingSetup::SetProgress(percent);
    }
};

TEST_F(Driver, MissingDriverFileLeavesNoTrace)
{
    const std::string folder = "c:\\nodriver";
    PackageInPlace(folder);
    LostDriverFileSetup s(kNoServer);
    s.file = folder + "\\qzdrvhlp.sy_";
    EXPECT_EQ(Run(s, {"-qs", "-p", folder.c_str()}), 0) << s.FirstError();
    EXPECT_TRUE(Calls(s, "Notify").empty());
    EXPECT_STREQ(s.FirstError(), "");
    EXPECT_FALSE(test_Exists(folder + "\\qzdrvhlp.sys"));
    EXPECT_TRUE(test_Exists(folder + "\\qzb.exe"));
}

// Files of the elevated step swapped after they were installed: a component of another class in
// place of component 2, a program of ours in place of regcodec.exe. Neither is used: component 2
// gets its error prompt, the stand-in program never runs; the rest goes on.
struct SwappedFilesSetup : RecordingSetup {
    using RecordingSetup::RecordingSetup;
    std::string folder;
    bool swapped = false;
    void SetProgress(int percent) override
    {
        if (!swapped && test_Exists(folder + "\\regcodec.exe") && test_Exists(folder + "\\mryrend.ax")) {
            char system[MAX_PATH];
            GetSystemDirectoryA(system, sizeof system);
            swapped = ::CopyFileA((folder + "\\mryrend.ax").c_str(), (folder + "\\qzbdump.ax").c_str(), FALSE) &&
                      ::CopyFileA((std::string(system) + "\\netsh.exe").c_str(), (folder + "\\regcodec.exe").c_str(),
                                FALSE);
        }
        RecordingSetup::SetProgress(percent);
    }
};

TEST_F(SystemInstall, SwappedFilesAreNotRunElevated)
{
    const std::string folder = "c:\\swapped";
    PackageInPlace(folder);
    SwappedFilesSetup s(kNoServer);
    s.folder = folder;
    s.answers = {0, 6};
    Run(s, {"-p", folder.c_str()});
    ASSERT_TRUE(s.swapped);
    EXPECT_EQ(Calls(s, "Notify"), std::vector<std::string>{Notify("Error registering component 2", "Setup Error")});
    ExpectRegistered(folder, kDemoFilters[0], true);
    ExpectRegistered(folder, kDemoFilters[1], false);
    ExpectRegistered(folder, kDemoFilters[2], true);
    for (const std::string& l : test_ReadLines(NetshLog())) EXPECT_EQ(l.find("-blind"), std::string::npos) << l;
    EXPECT_EQ(AddedRules(), (std::vector<std::string>{"Halcyra VARN DICOM Server", "Halcyra VARN HTTP Server"}));
}

// A held file takes readers only: no writer, no rename, no deletion until it is let go.
TEST(HeldFile, DeniesWritesAndDeletionWhileHeld)
{
    const std::string dir = "c:\\held", path = dir + "\\tool.exe";
    CreateDirectoryA(dir.c_str(), nullptr);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("MZ", f);
    fclose(f);
    HANDLE held = setup_HoldFile(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE w = CreateFileA(path.c_str(), GENERIC_WRITE, all, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(w, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(MoveFileA(path.c_str(), (dir + "\\moved.exe").c_str()));
    HANDLE r = CreateFileA(path.c_str(), GENERIC_READ, all, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(r, INVALID_HANDLE_VALUE) << "readers (the loader, a copy) still open it";
    if (r != INVALID_HANDLE_VALUE) CloseHandle(r);
    CloseHandle(held);
    EXPECT_TRUE(MoveFileA(path.c_str(), (dir + "\\moved.exe").c_str()));
    EXPECT_TRUE(DeleteFileA((dir + "\\moved.exe").c_str()));
}

// A backup that fails, then an update that fails: the backup's text is shown.
TEST_F(Driver, FailedBackupAndUpdateShowTheBackupsText)
{
    const std::string folder = "c:\\badbackup";
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFile(folder + "\\cnf", "a file where the backup folder goes");
    RecordingSetup s(kNoServer);
    EXPECT_EQ(Run(s, {"-qs", "-p", folder.c_str()}), 1);
    std::vector<std::string> notes = Calls(s, "Notify");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], Notify("Error making backup of configuration files", nullptr));
    EXPECT_EQ(notes[1], Notify(s.FirstError(), "Setup Error"));
    EXPECT_NE(notes[1].find("cnf"), std::string::npos) << notes[1];
}

TEST_F(Driver, ProgressIsClampedToAHundred)
{
    RecordingSetup s(kNoServer);
    const uint32_t rows[][3] = {{0, 5, 0}, {1, 3, 33}, {5, 5, 100}, {7, 5, 100}, {0xFFFFFFFFu, 1, 100},
                                {0xFFFFFFFFu, 0xFFFFFFFFu, 100}, {0x7FFFFFFFu, 0xFFFFFFFFu, 49}};
    for (const auto& r : rows) {
        s.calls.clear();
        EXPECT_TRUE(s.SetupVARN::Progress(0, 0, 0, 0, 0, r[0], r[1]));
        ASSERT_EQ(s.calls.size(), 1u);
        EXPECT_EQ(s.calls[0], "{\"call\":\"SetProgress\",\"percent\":" + std::to_string(r[2]) + "}")
            << r[0] << "/" << r[1];
    }
}

}  // namespace
