// Installed files checked against their package entries and held while elevated code uses them.
#include <windows.h>
#include "package/pack_table.h"
#include "setup/install_folders.h"
#include "setup/setup_varn.h"
#include "util/pcdir_link.h"

HANDLE setup_HoldFile(const string& path)
{
    // Readers only: no one writes, renames or deletes the file while it is held.
    return pcdir_CreatePlainFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

HANDLE SetupVARN::HoldInstalledFile(const string& folder, const char* name, bool* hasEntry)
{
    *hasEntry = false;
    string path = folder + "\\" + name;
    for (int n = FIRST_PRODUCT_PACKAGE; n <= LAST_PRODUCT_PACKAGE; n++) {
        const uint8_t* data = nullptr;
        uint32_t size = 0, fileTime = 0;
        uint8_t destination = 0;
        if (!LoadPkdata(&PackDescriptorTable[n]) ||
            !FindEntry(name, &data, &size, nullptr, &fileTime, &destination) || destination != DEST_INSTALL)
            continue;
        *hasEntry = true;
        HANDLE held = setup_HoldFile(path);
        if (held == INVALID_HANDLE_VALUE) {
            ReportError("File %.220s doesn't exist", path.c_str());
            return held;
        }
        // Compared while held: what is used is what was compared.
        if (CompareInstalledFile(path.c_str(), data, size, false, fileTime, false)) return held;
        CloseHandle(held);
        return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}
