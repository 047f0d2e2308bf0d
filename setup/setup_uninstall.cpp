// SetupVARN::Uninstall: the product's links and work folders, only in a product folder.
#include <windows.h>
#include "setup/setup_uninstall.h"
#include "setup/setup_varn.h"
#include "util/deltree.h"
#include "util/pcdir_link.h"

namespace {

bool IsPlainFile(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool uninstall_IsProductFolder(const std::string& folder)
{
    size_t root = pcdir_RootLength(folder.c_str());
    if (!root || root >= folder.size()) return false;
    // Every component below the root is a real name.
    bool named = false;
    for (size_t i = root; i <= folder.size();) {
        size_t end = folder.find_first_of("\\/", i);
        if (end == std::string::npos) end = folder.size();
        std::string part = folder.substr(i, end - i);
        if (part == "." || part == "..") return false;
        if (!part.empty()) named = true;
        else if (end != folder.size()) return false;   // doubled separator
        i = end + 1;
    }
    if (!named) return false;
    // Neither the folder nor one above it is a link: the work folders go only where they are.
    if (!pcdir_IsPlainFolder(folder.c_str())) return false;
    return IsPlainFile(folder + "\\qzb.exe") || IsPlainFile(folder + "\\setup_varn_online.bin");
}

void SetupVARN::Uninstall(const string& installFolder, const string& desktop, const string& quickLaunch)
{
    if (!uninstall_IsProductFolder(installFolder)) {
        Prompt("Halcyra VARN is not installed in this folder; nothing was removed", "Setup Error");
        return;
    }
    static const char* const choices[] = {" Continue| Continuar", " Return to menu| Volver al men\xA3", nullptr};
    SetDefaultChoice(1);
    if (Choose(" Warning: This procedure will erase all programs| Atenci\xA2" "n: Este proceso borra todos los "
               "programas",
               choices) != 0)
        return;
    if (Choose(" Do you really want to erase all programs?| Realmente desea borrar todos los programas?", choices) != 0)
        return;
    SetStatus("Uninstalling Halcyra VARN ...|Desinstalando Halcyra VARN ...");
    if (!desktop.empty()) {
        deltree((desktop + "\\Halcyra VARN.*").c_str(), 0, 0);
        deltree((desktop + "\\Halcyra VARN Languages").c_str(), 1, 1);
    }
    if (!quickLaunch.empty()) {
        deltree((quickLaunch + "\\Shortcut to MEDIA.*").c_str(), 0, 0);
        deltree((quickLaunch + "\\Shortcut to D_STY.*").c_str(), 0, 0);
    }
    static const char* const workFolders[] = {"\\spool", "\\swp", "\\tbl", "\\doc", "\\odbc"};
    for (const char* sub : workFolders) deltree((installFolder + sub).c_str(), 1, 1);
    // The plain files of the install folder; its other folders stay.
    deltree(installFolder.c_str(), 0, 0);
}
