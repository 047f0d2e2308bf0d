// Codec registration: the class key, the registration tool, the codec DLL.
#include "setup/sys/codec_register.h"

#include "setup/sys/com_register.h"

#include <windows.h>

#include <process.h>
#include <stdio.h>
#include <string.h>

// Gets the video codec registered in one of two ways: by running a tool copied to the system
// folder, or by letting the codec DLL register itself. Both entry points first look for the class
// key and report success at once when it exists, so repeated calls do no further work.
static bool codec_Registered()
{
    // The key's existence is the whole test; no value in it is read.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Classes\\CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The system folder followed by tail, when the folder is shorter than limit.
static bool codec_SystemPath(const char* tail, UINT limit, char* out)
{
    // The limit leaves room for strcat: a folder under 237 characters plus the 13 of
    // "\\regcodec.exe" makes at most 249, within MAX_PATH.
    UINT n = GetSystemDirectoryA(out, MAX_PATH);
    if (n == 0 || n >= limit)
        return false;
    strcat(out, tail);
    return true;
}

bool codec_RunRegCodec(const char* folder)
{
    if (codec_Registered())
        return true;
    if (!folder || strlen(folder) + strlen("\\regcodec.exe") >= MAX_PATH)
        return false;
    char source[MAX_PATH], target[MAX_PATH];
    snprintf(source, sizeof source, "%s\\regcodec.exe", folder);
    if (!codec_SystemPath("\\regcodec.exe", 237, target))
        return false;
    // FALSE lets the copy replace a file of the same name.
    if (!CopyFileA(source, target, FALSE))
        return false;
    // Waits for the tool to end, since the copy is deleted right afterwards. The status is its
    // exit code, or -1 when it could not start; only 0 counts as success.
    intptr_t status = _spawnl(_P_WAIT, target, target, "-blind", NULL);
    DeleteFileA(target);
    return status == 0;
}

bool codec_RegisterIr50Dll()
{
    if (codec_Registered())
        return true;
    char dll[MAX_PATH];
    if (!codec_SystemPath("\\ir50_32.dll", 238, dll))
        return false;
    return com_RegisterServer(dll);
}
