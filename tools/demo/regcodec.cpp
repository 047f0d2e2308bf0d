// The demo product's codec registration tool: "regcodec -blind" creates the
// codec's class key and stores its own command line there. Without "-blind"
// it reports the outcome in a message box.
#include <windows.h>

#include <cstring>

static const char CODEC_KEY[] = "SOFTWARE\\Classes\\CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}";

static bool regcodec_Register()
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, CODEC_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    static const char name[] = "Halcyra VARN video codec";
    const char* line = GetCommandLineA();
    bool ok = RegSetValueExA(key, nullptr, 0, REG_SZ, (const BYTE*)name, sizeof name) == ERROR_SUCCESS &&
              RegSetValueExA(key, "CommandLine", 0, REG_SZ, (const BYTE*)line, (DWORD)strlen(line) + 1) ==
                  ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

int main(int argc, char** argv)
{
    bool blind = false;
    for (int i = 1; i < argc; i++)
        if (_stricmp(argv[i], "-blind") == 0) blind = true;
    const bool ok = regcodec_Register();
    if (!blind)
        MessageBoxA(nullptr, ok ? "The codec is registered." : "The codec could not be registered.", "regcodec",
                    ok ? MB_ICONINFORMATION : MB_ICONERROR);
    return ok ? 0 : 1;
}
