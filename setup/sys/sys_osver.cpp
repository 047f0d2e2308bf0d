// 64-bit emulation through IsWow64Process; the Windows version.
#include "setup/sys/sys_osver.h"

#include "setup/sys/sys_bind.h"

#include <windows.h>

typedef BOOL(WINAPI* IsWow64Fn)(HANDLE, PBOOL);

bool sys_IsWow64()
{
    IsWow64Fn is_wow64 = sys_BindAs<IsWow64Fn>(GetModuleHandleA("kernel32"), "IsWow64Process");
    BOOL wow64 = FALSE;
    return is_wow64 && is_wow64(GetCurrentProcess(), &wow64) && wow64;
}

typedef BOOL(WINAPI* GetVersionExFn)(OSVERSIONINFOA*);

// Bound by name like the other optional calls, so that a test can answer as
// another Windows version once the start-up checks have passed.
bool sys_GetVersion(OSVERSIONINFOA* info)
{
    ZeroMemory(info, sizeof *info);
    info->dwOSVersionInfoSize = sizeof *info;
    GetVersionExFn get_version = sys_BindAs<GetVersionExFn>(GetModuleHandleA("kernel32"), "GetVersionExA");
    return get_version && get_version(info) != FALSE;
}

bool sys_IsWindows7()
{
    OSVERSIONINFOA info;
    if (!sys_GetVersion(&info))
        return false;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 6 &&
           info.dwMinorVersion == 1;
}

bool sys_IsWindowsAtLeast(unsigned major, unsigned minor)
{
    OSVERSIONINFOA info;
    if (!sys_GetVersion(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return false;
    return info.dwMajorVersion > major || (info.dwMajorVersion == major && info.dwMinorVersion >= minor);
}

bool sys_IsWin8OrLater() { return sys_IsWindowsAtLeast(6, 2); }
