// Execution state and shutdown-block reason, bound at run time.
#include "setup/sys/sys_power.h"

#include "display/dd/ddemu.h"
#include "setup/sys/sys_bind.h"

// Both functions look their system call up by name at run time, so where Windows lacks it they
// answer 0 or false.
typedef EXECUTION_STATE(WINAPI* ExecStateFn)(EXECUTION_STATE);
typedef BOOL(WINAPI* BlockCreateFn)(HWND, LPCWSTR);
typedef BOOL(WINAPI* BlockDestroyFn)(HWND);

unsigned long sys_KeepAwake(bool on)
{
    HMODULE kernel = LoadLibraryA("kernel32");
    ExecStateFn set = sys_BindAs<ExecStateFn>(kernel, "SetThreadExecutionState");
    unsigned long previous = 0;
    // ES_CONTINUOUS makes the request last beyond this call; given alone it clears the earlier
    // one. The state belongs to the calling thread, so the same thread must end it.
    if (set)
        previous = set(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED |
                                ES_AWAYMODE_REQUIRED
                          : ES_CONTINUOUS);
    if (kernel)
        FreeLibrary(kernel);
    return previous;
}

bool sys_BlockShutdown(bool create, const wchar_t* reason)
{
    HMODULE user = LoadLibraryA("user32");
    // Windows accepts a block reason just from the thread that created this window.
    HWND window = dd_GetEmuPaintPtr()->window;
    bool ok = false;
    if (create) {
        BlockCreateFn fn = sys_BindAs<BlockCreateFn>(user, "ShutdownBlockReasonCreate");
        ok = fn && fn(window, reason);
    } else {
        BlockDestroyFn fn = sys_BindAs<BlockDestroyFn>(user, "ShutdownBlockReasonDestroy");
        ok = fn && fn(window);
    }
    // Released last, since fn points into this library.
    if (user)
        FreeLibrary(user);
    return ok;
}
