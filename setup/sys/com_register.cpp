// DllRegisterServer / DllUnregisterServer of each DLL, under OLE.
#include "setup/sys/com_register.h"

#include <windows.h>
#include <ole2.h>

// Loads each DLL in turn, calls its exported registration or unregistration function and releases
// it again, all between one OLE start and its matching end. A failure is remembered while the loop
// carries on.
typedef HRESULT(STDAPICALLTYPE* RegisterFn)();

bool com_RegisterServers(const char** dlls, int count, bool do_register)
{
    // A null list is accepted only when there is nothing to read from it.
    if (!dlls && count > 0)
        return false;
    HRESULT init = OleInitialize(NULL);
    if (FAILED(init))
        return false;
    bool ok = true;
    for (int i = 0; i < count; i++) {
        // A null entry counts as a failed DLL.
        HMODULE dll = dlls[i] ? LoadLibraryA(dlls[i]) : NULL;
        if (!dll) {
            ok = false;
            continue;
        }
        RegisterFn entry = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(
            dll, do_register ? "DllRegisterServer" : "DllUnregisterServer")));
        if (!entry || FAILED(entry()))
            ok = false;
        // Released only after entry has returned, because its code lives in the DLL.
        FreeLibrary(dll);
    }
    OleUninitialize();
    return ok;
}

bool com_RegisterServer(const char* dll) { return com_RegisterServers(&dll, 1, true); }

bool com_UnregisterServer(const char* dll) { return com_RegisterServers(&dll, 1, false); }
