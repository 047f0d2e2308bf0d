// A filter DLL for the registration tests. Built as FILTER_OK (registers a
// class key under HKLM\SOFTWARE\Classes\CLSID, unregistering removes it),
// FILTER_FAIL (answers E_FAIL) and FILTER_NOEXPORT (has no entry points).
// Each entry point called appends "<dll name> register|unregister" to
// %VARN_OUT_WIN%\filters.log.
#include <windows.h>

#include <stdio.h>

#ifndef FILTER_NOEXPORT
static HMODULE self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        self = instance;
    return TRUE;
}

static void record(const char* what)
{
    char out[MAX_PATH], name[MAX_PATH], path[MAX_PATH * 2];
    if (!GetEnvironmentVariableA("VARN_OUT_WIN", out, MAX_PATH))
        return;
    GetModuleFileNameA(self, name, MAX_PATH);
    const char* base = strrchr(name, '\\') ? strrchr(name, '\\') + 1 : name;
    snprintf(path, sizeof path, "%s\\filters.log", out);
    FILE* f = fopen(path, "a");
    if (f) {
        fprintf(f, "%s %s\n", base, what);
        fclose(f);
    }
}

#ifdef FILTER_OK
static const char key[] = "SOFTWARE\\Classes\\CLSID\\{5A1C0F00-7E57-4A1D-9C0D-0000000000F1}";
#endif

extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer()
{
    record("register");
#ifdef FILTER_OK
    HKEY h;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, NULL, 0, KEY_WRITE, NULL, &h, NULL))
        return E_FAIL;
    RegSetValueExA(h, NULL, 0, REG_SZ, (const BYTE*)"VARN test filter", 17);
    RegCloseKey(h);
    return S_OK;
#else
    return E_FAIL;
#endif
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllUnregisterServer()
{
    record("unregister");
#ifdef FILTER_OK
    return RegDeleteKeyA(HKEY_LOCAL_MACHINE, key) == ERROR_SUCCESS ? S_OK : E_FAIL;
#else
    return E_FAIL;
#endif
}
#else
extern "C" __declspec(dllexport) int WINAPI FilterVersion() { return 1; }
#endif
