// Destination folders by number, and the folder checks behind them.
#include <direct.h>
#include <cstdlib>
#include <cstring>
#include "package/pack_engine.h"
#include "util/pcdir.h"
#include "util/pcdir_link.h"

namespace {

// Checks, creates and remembers destination folders numbered 0 to 255. SetDestination passes a
// path through CheckFolder before storing its own copy, in a table allocated on first use and
// released by FreeDestinations. Failures are put into words by ReportError and returned as false.
bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }


// The folder above path exists but is reached through a link.
bool ParentIsLinked(const char* path) {
    char parent[MAX_PATH + 1];
    if (!pcdir_Ascend(parent, sizeof parent, path)) return false;
    return Exists(parent) && !pcdir_IsPlainFolder(parent);
}

}  // namespace

// Modes 0 and 1 take only a folder reached through no link, so nothing is made or written elsewhere.
bool PackEngine::CheckFolder(const char* path, uint8_t mode) {
    if (!path || !*path) {
        ReportError("Invalid directory");
        return false;
    }
    // Modes above 1 accept any non-empty path unchecked, even one that does not exist.
    if (mode > 1 || pcdir_IsPlainFolder(path)) return true;
    // Only mode 0 creates, and just the last level. An existing link or a linked parent skips
    // _mkdir and fails the check below.
    if (mode == 0 && !pcdir_IsFolder(path) && !ParentIsLinked(path) && _mkdir(path) != 0) {
        ReportError("Error creating directory %.200s", path);
        ReportError("Error creating directory %.220s", path);
        return false;
    }
    if (!pcdir_IsPlainFolder(path)) {
        ReportError("Error verifying directory %.220s", path);
        return false;
    }
    return true;
}

bool PackEngine::MakeDirectory(const char* path, uint8_t mode) { return CheckFolder(path, mode); }

bool PackEngine::SetDestination(uint8_t n, const char* path, uint8_t mode) {
    if (!CheckFolder(path, mode)) return false;
    if (!destinations) {
        destinations = static_cast<DestinationTable*>(calloc(1, sizeof(DestinationTable)));
        if (!destinations) {
            ReportError("Not enough memory");
            return false;
        }
    }
    // A path refused above leaves the old entry in place, but a failed allocation below leaves it
    // null.
    free(destinations->entry[n]);
    destinations->entry[n] = nullptr;
    size_t len = strlen(path);
    // CheckFolder has refused empty paths, so len - 1 is a valid index. A 4-character path without
    // a final backslash gets 6 bytes, for the backslash and the terminator.
    bool slash = path[len - 1] == '\\';
    char* copy = static_cast<char*>(malloc(len + (slash ? 1 : 2)));
    if (!copy) {
        ReportError("Not enough memory");
        return false;
    }
    memcpy(copy, path, len);
    if (!slash) copy[len++] = '\\';
    copy[len] = 0;
    destinations->entry[n] = copy;
    return true;
}

const char* PackEngine::GetDestination(int n) const {
    if (n < 0 || n > 255 || !destinations) return nullptr;
    return destinations->entry[n];
}

void PackEngine::FreeDestinations() {
    if (!destinations) return;
    for (char*& e : destinations->entry) {
        free(e);
        e = nullptr;
    }
    free(destinations);
    // Null again, so a second call does nothing and SetDestination can start a new table.
    destinations = nullptr;
}

bool PackEngine::CreateFileFolders(const char* path) {
    if (pcdir_CreateAll(path)) return true;
    ReportError("Error creating directory for file %.200s", path);
    return false;
}

bool PackEngine::CreateFolder(const char* path) {
    // Unlike CheckFolder, this fails when the folder already exists, because _mkdir does.
    if (path && _mkdir(path) == 0) return true;
    ReportError("Error creating directory %.200s", path ? path : "");
    return false;
}
