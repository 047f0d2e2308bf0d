// The DOS-extender detector and the platform flags set from it.
#include "display/dos/tnt.h"

// Asks kernel32 for one export to tell the DOS extender from plain Windows, then turns the answer
// into three global flags. The look-ups go through replaceable pointers, so a substitute pair has
// to be set before tnt_SetPlatformFlags runs.
int gbl_UnderTNT = 1;
int gbl_UnderRealNT;
int gbl_UnderWin95;

static HMODULE module_real(const char* name) { return GetModuleHandleA(name); }
static FARPROC proc_real(HMODULE mod, const char* name) { return GetProcAddress(mod, name); }
static tnt_modulefn module_fn = module_real;
static tnt_procfn proc_fn = proc_real;

void tnt_SetLookups(tnt_modulefn module, tnt_procfn proc)
{
    module_fn = module ? module : module_real;
    proc_fn = proc ? proc : proc_real;
}

int InitTNTDetector()
{
    HMODULE k = module_fn("kernel32.dll");
    if (!k)
        return 0;
    return proc_fn(k, "IsTNT") ? 1 : 2;
}

int tnt_SetPlatformFlags()
{
    int r = InitTNTDetector();
    // Result 0 matches neither branch and leaves gbl_UnderTNT as it was.
    if (r == 2)
        gbl_UnderTNT = 0;
    else if (r == 1)
        gbl_UnderTNT = 1;
    gbl_UnderRealNT = 0;
    gbl_UnderWin95 = 0;
    if (r == 2) {
        OSVERSIONINFOA vi = {};
        vi.dwOSVersionInfoSize = sizeof vi;
        if (GetVersionExA(&vi)) {
            // Minor version 0 is required too: Windows 98 reports 4.10 and sets neither flag.
            if (vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && vi.dwMinorVersion == 0)
                gbl_UnderWin95 = 1;
            else if (vi.dwPlatformId == VER_PLATFORM_WIN32_NT)
                gbl_UnderRealNT = 1;
        }
    }
    return r;
}
