// The install tree: destination numbers and the folders they name.
#pragma once
#include <cstdint>

struct InstallFolderRow {
    uint8_t number;       // destination number
    const char* suffix;   // appended to the install folder ("" for the folder itself)
};

// Parents before their children.
extern const InstallFolderRow InstallFolderTable[];
extern const int InstallFolderCount;

// The install folder itself, and the destinations assigned outside the table.
enum { DEST_INSTALL = 1, DEST_DESKTOP = 50, DEST_QUICK_LAUNCH = 51, DEST_BACKUP = 52 };
