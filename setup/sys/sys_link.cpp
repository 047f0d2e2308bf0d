// Folder trees through the shell, and shell links through IShellLinkA.
#include "setup/sys/sys_link.h"

#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_com.h"

#include <shlobj.h>

// Creates folder trees with a shell function bound at run time, and writes shortcut files through
// the shell's link object. A shortcut is built in memory by setting properties on the object, then
// written to disk through its file interface. The two public functions are independent, so a
// shortcut's folder is not created for it.
typedef int(WINAPI* CreateTreeFn)(HWND, LPCSTR, const SECURITY_ATTRIBUTES*);

bool sys_CreateDirectoryTree(const char* path)
{
    HMODULE shell = LoadLibraryA("shell32");
    CreateTreeFn create = sys_BindAs<CreateTreeFn>(shell, "SHCreateDirectoryExA");
    bool ok = false;
    if (create) {
        int rc = create(NULL, path, NULL);
        // An existing folder counts as success, so the call can be repeated.
        ok = rc == ERROR_SUCCESS || rc == ERROR_ALREADY_EXISTS;
    }
    if (shell)
        FreeLibrary(shell);
    return ok;
}

// The setters' answers are not checked: the save decides.
static void link_Fill(IShellLinkA* link, const std::string& target,
                      const std::string& description, const std::string& arguments,
                      const std::string& working_folder, const std::string& icon_file,
                      int icon_index, int show)
{
    link->SetPath(target.c_str());
    if (!description.empty())
        link->SetDescription(description.c_str());
    if (!arguments.empty())
        link->SetArguments(arguments.c_str());
    if (!working_folder.empty())
        link->SetWorkingDirectory(working_folder.c_str());
    if (!icon_file.empty())
        link->SetIconLocation(icon_file.c_str(), icon_index);
    // 0 is SW_HIDE, a real show value, so only negative numbers mean unset.
    if (show >= 0)
        link->SetShowCmd(show);
}

bool sys_CreateShortcut(const std::string& target, const std::string& link,
                        const std::string& description, const std::string& arguments,
                        const std::string& working_folder, const std::string& icon_file,
                        int icon_index, int show)
{
    if (target.empty() || link.empty())
        return false;
    WCHAR wide[MAX_PATH];
    // A link path that does not fit MAX_PATH with its terminator is refused before COM is touched.
    if (!MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH))
        return false;

    // Must outlive both interface pointers, which are released by hand below.
    ComScope com;
    IShellLinkA* shell_link = NULL;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell_link))))
        return false;
    bool ok = false;
    IPersistFile* file = NULL;
    // The same object seen through its file interface; it holds a reference of its own, hence the
    // two releases.
    if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        link_Fill(shell_link, target, description, arguments, working_folder, icon_file,
                  icon_index, show);
        // Save writes the properties held at this moment, so the filling has to come first.
        ok = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    shell_link->Release();
    return ok;
}
