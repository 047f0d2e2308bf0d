// Operating-system tests: 64-bit emulation, Windows 7 and version floors.
#ifndef VARN_SETUP_SYS_OSVER_H
#define VARN_SETUP_SYS_OSVER_H

#include <windows.h>

// GetVersionExA into info; false when it fails.
bool sys_GetVersion(OSVERSIONINFOA* info);

// True when this 32-bit process runs under 64-bit Windows.
bool sys_IsWow64();

// True on Windows 7 (NT 6.1).
bool sys_IsWindows7();

// True on NT with a version of at least major.minor.
bool sys_IsWindowsAtLeast(unsigned major, unsigned minor);
// True on Windows 8 (NT 6.2) or later.
bool sys_IsWin8OrLater();

#endif
