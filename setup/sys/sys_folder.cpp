// Shell folder look-up through item lists, and one wrapper per folder.
#include "setup/sys/sys_folder.h"

#include "setup/sys/sys_bind.h"

#include <shlobj.h>

// Turns shell folder numbers into paths. One function asks the shell for the folder's item list
// and converts that to a path, and the named wrappers only supply the number. Every failure comes
// out as an empty text, which callers must test before appending to it.
typedef HRESULT(WINAPI* FolderLocationFn)(HWND, int, LPITEMIDLIST*);

std::string sys_GetShellFolder(int csidl)
{
    std::string path;
    HMODULE shell = LoadLibraryA("shell32");
    FolderLocationFn location = sys_BindAs<FolderLocationFn>(shell, "SHGetSpecialFolderLocation");
    LPITEMIDLIST items = NULL;
    // Without the function, or for a folder the system does not know, path stays empty.
    if (location && location(NULL, csidl, &items) == S_OK && items) {
        char buffer[MAX_PATH];
        // A folder that has no place in the file system has an item list but no path, and also
        // ends as "".
        if (SHGetPathFromIDListA(items, buffer))
            path = buffer;
        IMalloc* alloc = NULL;
        // The shell allocated the item list, so it goes back through the shell's own allocator.
        if (SHGetMalloc(&alloc) == S_OK && alloc) {
            alloc->Free(items);
            alloc->Release();
        }
    }
    // Balances the load above; location must not be called after this.
    if (shell)
        FreeLibrary(shell);
    return path;
}

std::string sys_GetStartupFolder() { return sys_GetShellFolder(CSIDL_STARTUP); }
std::string sys_GetCommonStartupFolder() { return sys_GetShellFolder(CSIDL_COMMON_STARTUP); }
std::string sys_GetDesktopFolder() { return sys_GetShellFolder(CSIDL_DESKTOPDIRECTORY); }
std::string sys_GetCommonDesktopFolder() { return sys_GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY); }
std::string sys_GetCDBurnAreaFolder() { return sys_GetShellFolder(CSIDL_CDBURN_AREA); }
std::string sys_GetAppDataFolder() { return sys_GetShellFolder(CSIDL_APPDATA); }
std::string sys_GetCommonAppDataFolder() { return sys_GetShellFolder(CSIDL_COMMON_APPDATA); }
std::string sys_GetCommonDocumentsFolder() { return sys_GetShellFolder(CSIDL_COMMON_DOCUMENTS); }
std::string sys_GetLocalAppDataFolder() { return sys_GetShellFolder(CSIDL_LOCAL_APPDATA); }
std::string sys_GetProgramsFolder() { return sys_GetShellFolder(CSIDL_PROGRAMS); }
std::string sys_GetProgramFilesFolder() { return sys_GetShellFolder(CSIDL_PROGRAM_FILES); }
std::string sys_GetPersonalFolder() { return sys_GetShellFolder(CSIDL_PERSONAL); }
std::string sys_GetPrintHoodFolder() { return sys_GetShellFolder(CSIDL_PRINTHOOD); }
std::string sys_GetNetHoodFolder() { return sys_GetShellFolder(CSIDL_NETHOOD); }
std::string sys_GetSystemFolder() { return sys_GetShellFolder(CSIDL_SYSTEM); }
std::string sys_GetMyPicturesFolder() { return sys_GetShellFolder(CSIDL_MYPICTURES); }
std::string sys_GetCommonPicturesFolder() { return sys_GetShellFolder(CSIDL_COMMON_PICTURES); }

std::string sys_GetQuickLaunchFolder()
{
    std::string base = sys_GetAppDataFolder();
    // Without this test the result would be a path from the root of the current drive,
    // "\Microsoft\...".
    if (base.empty())
        return base;
    return base + "\\Microsoft\\Internet Explorer\\Quick Launch";
}
