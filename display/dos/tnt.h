// Start-up probe for the DOS extender's Win32 emulation, and the platform flags.
#pragma once
#include <windows.h>

// 0: no kernel32 handle; 1: kernel32 exports "IsTNT" (the DOS extender); 2: plain Windows.
int InitTNTDetector();

extern int gbl_UnderTNT;
extern int gbl_UnderRealNT;
extern int gbl_UnderWin95;

// Sets the three flags from the detector and the Windows version; the detector's answer.
int tnt_SetPlatformFlags();

// The module and export look-ups the detector makes; replaceable, null restores them.
typedef HMODULE (*tnt_modulefn)(const char* name);
typedef FARPROC (*tnt_procfn)(HMODULE mod, const char* name);
void tnt_SetLookups(tnt_modulefn module, tnt_procfn proc);
