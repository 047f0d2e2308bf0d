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

// Destinations assigned outside the table.
enum { DEST_DESKTOP = 50, DEST_QUICKLAUNCH = 51, DEST_BACKUP = 52 };
