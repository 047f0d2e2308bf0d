// SetupVARN::BackupConfiguration: the configuration files into a time-stamped folder.
#include <cstring>
#include <ctime>
#include "setup/install_folders.h"
#include "setup/setup_backup.h"
#include "setup/setup_varn.h"
#include "util/dirscan.h"

// Selects configuration files by name and copies them from the top level of the install folder
// into a new folder named after the local time. BackupConfiguration makes the folders, then scans
// the directory and asks backup_IsConfigFile about each plain file. One failed copy does not stop
// the others, but it makes the result false and brings up a single prompt at the end.
bool backup_IsConfigFile(const char* name)
{
    static const char* const named[] = {"acrnema.map", "dicom.ini", "REPORT MODEL.txt"};
    size_t len = strlen(name);
    // ".cnf" alone has 4 characters and fails; "a.cnf" has 5, and its tail is compared from index
    // 1.
    if (len >= 5 && _stricmp(name + len - 4, ".cnf") == 0) return true;
    for (const char* n : named)
        if (_stricmp(name, n) == 0) return true;
    return false;
}

bool SetupVARN::BackupConfiguration(const string& installFolder)
{
    bool ok = false;
    char stamp[64];
    time_t now = time(nullptr);
    const tm* local = localtime(&now);
    // The folders are set from parent to child; any failure skips the scan and leaves ok false.
    if (local && strftime(stamp, sizeof stamp, "\\cnf\\backups\\%Y-%m-%d_%H-%M-%S", local) > 0 &&
        SetDestination(DEST_BACKUP, (installFolder + "\\cnf").c_str(), 0) &&
        SetDestination(DEST_BACKUP, (installFolder + "\\cnf\\backups").c_str(), 0) &&
        SetDestination(DEST_BACKUP, (installFolder + stamp).c_str(), 0)) {
        if (dirscan_struct* d = dirscan_Open(installFolder.c_str())) {
            ok = true;
            dirscan_entry e;
            while (dirscan_Read(d, &e)) {
                if ((e.attr & FILE_ATTRIBUTE_DIRECTORY) || !backup_IsConfigFile(e.name)) continue;
                string path = installFolder + "\\" + e.name;
                if (!CopyFileToDestination(path.c_str(), DEST_BACKUP, false, nullptr, false, false, false))
                    ok = false;
            }
            dirscan_Close(d);
        }
    }
    if (!ok) Prompt("Error making backup of configuration files", nullptr);
    return ok;
}
