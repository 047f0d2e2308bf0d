// A ddraw.dll planted beside a program: when loaded it leaves a mark beside itself, and it creates nothing.
#include <windows.h>
#include <stdio.h>
#include <string.h>

BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(inst, path, MAX_PATH - 16);
        char* slash = strrchr(path, '\\');
        if (n && slash) {
            strcpy(slash + 1, "planted_loaded");
            FILE* f = fopen(path, "w");
            if (f)
                fclose(f);
        }
    }
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DirectDrawCreateEx(void*, void** out, const void*, void*)
{
    *out = nullptr;
    return E_FAIL;
}
