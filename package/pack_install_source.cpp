// PackEngine source folder of the .dat files: building paths and opening files there.
#include "package/pack_engine.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>

// Turns a name and an extension into a path in the source folder, or in the folder of the running
// executable when none is set, and opens or probes files there. The dat calls go through
// OpenSourceFile, which gets its path from MakeSourcePath. Of these, OpenDatFile alone reports a
// failed open.
void PackEngine::SetSourceFolder(const char* path) {
    sourceFolder[0] = 0;
    if (path) {
        strncpy(sourceFolder, path, sizeof sourceFolder - 1);
        sourceFolder[sizeof sourceFolder - 1] = 0;
    }
}

bool PackEngine::MakeSourcePath(const char* name, const char* extension, char* out) {
    char base[MAX_PATH + 1];
    if (sourceFolder[0]) {
        strcpy(base, sourceFolder);
    } else {
        DWORD n = GetModuleFileNameA(nullptr, base, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return false;
        base[n] = 0;
    }
    // Only the drive and folder part count, as the path splitter gives them.
    char drive[_MAX_DRIVE], dir[_MAX_DIR];
    _splitpath(base, drive, dir, nullptr, nullptr);
    if (!name) name = "";
    if (!extension) extension = "";
    // At most 259 characters fit, as the NUL takes the last of the 260 bytes that out must have.
    if (strlen(drive) + strlen(dir) + strlen(name) + strlen(extension) >= 260) return false;
    strcpy(out, drive);
    strcat(out, dir);
    strcat(out, name);
    strcat(out, extension);
    return true;
}

FILE* PackEngine::OpenSourceFile(const char* name, const char* extension) {
    char path[260];
    if (!MakeSourcePath(name, extension, path)) return nullptr;
    return fopen(path, "rb");
}

FILE* PackEngine::OpenDatFileQuiet(const char* name) { return OpenSourceFile(name, ".dat"); }

FILE* PackEngine::OpenDatFile(const char* name) {
    FILE* f = OpenDatFileQuiet(name);
    if (!f) ReportError("File %.210s couldn't be opened", name ? name : "");
    return f;
}

bool PackEngine::SourceFileExists(const char* name, const char* extension) {
    FILE* f = OpenSourceFile(name, extension);
    if (!f) return false;
    fclose(f);
    return true;
}

bool PackEngine::DatFileExists(const char* name) { return SourceFileExists(name, ".dat"); }
