// 64-bit emulation and the Windows 7 test; a second run as osver_win7.exe
// under Wine's win7 version.
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_osver.h"

#include <gtest/gtest.h>
#include <string.h>
#include <strings.h>

namespace {

// Checks the 64-bit emulation test and the version tests against the system's own answers. Hooks
// that withhold one function by name show that a missing call yields false and not a guess.
// Whether the system should count as Windows 7 is decided by the program's own file name, so the
// same tests serve both runs.
TEST(OsVersion, Wow64AgreesWithTheSystemInfo)
{
    SYSTEM_INFO native, own;
    GetNativeSystemInfo(&native);
    GetSystemInfo(&own);
    // GetSystemInfo tells an emulated process the architecture it is emulated for, and
    // GetNativeSystemInfo tells it the machine's, so they differ just under emulation.
    EXPECT_EQ(sys_IsWow64(), native.wProcessorArchitecture != own.wProcessorArchitecture);
}

FARPROC no_wow64(const char* name, FARPROC real)
{
    return strcmp(name, "IsWow64Process") == 0 ? NULL : real;
}

TEST(OsVersion, MissingIsWow64ProcessIsFalse)
{
    sys_SetBindHook(no_wow64);
    EXPECT_FALSE(sys_IsWow64());
    sys_SetBindHook(NULL);
}

FARPROC no_version(const char* name, FARPROC real)
{
    return strcmp(name, "GetVersionExA") == 0 ? NULL : real;
}

// Without a version every floor refuses, and no version is Windows 7.
TEST(OsVersion, MissingVersionCallPassesNoFloor)
{
    sys_SetBindHook(no_version);
    OSVERSIONINFOA v;
    EXPECT_FALSE(sys_GetVersion(&v));
    EXPECT_FALSE(sys_IsWindowsAtLeast(5, 0));
    EXPECT_FALSE(sys_IsWin8OrLater());
    EXPECT_FALSE(sys_IsWindows7());
    sys_SetBindHook(NULL);
    // With the hook gone the same floor passes, so the refusals above came from the missing call.
    EXPECT_TRUE(sys_IsWindowsAtLeast(5, 0));
}

TEST(OsVersion, Windows7OnlyUnderTheWin7Run)
{
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    const char* base = strrchr(self, '\\') ? strrchr(self, '\\') + 1 : self;
    bool win7_run = strcasecmp(base, "osver_win7.exe") == 0;
    EXPECT_EQ(sys_IsWindows7(), win7_run);
    OSVERSIONINFOA v;
    ASSERT_TRUE(sys_GetVersion(&v));
    EXPECT_EQ(v.dwMajorVersion == 6 && v.dwMinorVersion == 1, win7_run);
}

}  // namespace

namespace {

TEST(OsVersion, VersionFloorsAgainstTheReportedVersion)
{
    OSVERSIONINFOA v;
    ASSERT_TRUE(sys_GetVersion(&v));
    ASSERT_EQ(v.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
    const unsigned major = v.dwMajorVersion, minor = v.dwMinorVersion;
    EXPECT_TRUE(sys_IsWindowsAtLeast(major, minor));
    EXPECT_TRUE(sys_IsWindowsAtLeast(major, 0));
    // The major number decides first: on 6.1 this asks for 5.6, which passes although 6 is above
    // 1.
    EXPECT_TRUE(sys_IsWindowsAtLeast(major - 1, minor + 5));
    EXPECT_FALSE(sys_IsWindowsAtLeast(major, minor + 1));
    EXPECT_FALSE(sys_IsWindowsAtLeast(major + 1, 0));
    EXPECT_EQ(sys_IsWin8OrLater(), major > 6 || (major == 6 && minor >= 2));
}

TEST(OsVersion, Win8FloorRefusesOnlyTheWin7Run)
{
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    const char* base = strrchr(self, '\\') ? strrchr(self, '\\') + 1 : self;
    // Without a supported-OS entry Windows 10 reports 6.2, which passes.
    EXPECT_EQ(sys_IsWin8OrLater(), strcasecmp(base, "osver_win7.exe") != 0);
}

}  // namespace
