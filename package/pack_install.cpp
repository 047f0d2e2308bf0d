// PackEngine install and compare loops, single-entry and single-file copies, progress accounting.
#include "package/pack_engine.h"
#include "package/pack_block_read.h"
#include "package/pack_install_file.h"
#include "util/pcdir.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Writes the entries of the loaded table to their destination folders, compares them with what is
// installed there, and copies single entries or outside files by the same rules. WalkEntries owns
// the loop, the path building and the progress count, while ExtractAll and CompareAll supply the
// action for one entry. The table must be loaded first, which InstallPackage, VerifyPackage and
// InstallEntry do themselves, and the walk also needs the destinations set. A false from an action
// or from Progress ends the walk, and files already written stay.
bool HasSubFolder(const char* name) { return strchr(name, '\\') != nullptr; }

// The part of a path after its last folder separator.
const char* FileNamePart(const char* path) {
    // A path without a separator is returned whole, and one that ends in a separator gives an
    // empty name. The colon counts too, so "C:setup.dat" gives "setup.dat".
    const char* p = path;
    for (const char* s = path; *s; s++)
        if (*s == '\\' || *s == '/' || *s == ':') p = s + 1;
    return p;
}

}  // namespace

// Must run before the walks or copies whose progress is to be counted together, as they only add
// to these counters. A total of 0 becomes 1, so a Progress handler can divide by it.
void PackEngine::ResetProgress(uint32_t total) {
    overallDone = 0;
    overallFiles = 0;
    overallTotal = total ? total : 1;
}

bool PackEngine::WalkEntries(bool topLevelOnly,
                             const std::function<bool(int, const char*, const char*, uint32_t, uint32_t)>& action) {
    if (!destinations) {
        ReportError("Destination paths are not set");
        return false;
    }
    uint32_t partDone = 0;
    for (int i = 0; i < entryCount; i++) {
        uint32_t size = 0, fileTime = 0;
        const char* name = nullptr;
        uint8_t dest = 0;
        const PkdataRecord* rec = GetEntry(i, nullptr, &size, &name, &fileTime, &dest, nullptr, nullptr);
        if (!rec) {
            ReportError("File #%d to be copied not found", i);
            return false;
        }
        uint32_t nameLen = (uint32_t)strlen(name);
        // Destination 0 keeps an entry out of the action, as does a subfolder in its name when
        // topLevelOnly is set. Skipped entries still count below, so the progress sums don't
        // depend on what was left out.
        if (dest != 0 && !(topLevelOnly && HasSubFolder(name))) {
            const char* folder = GetDestination(dest);
            // The 1 is for the terminator: a folder of 200 characters takes a name of up to 59,
            // and 60 is refused before the copy into path.
            if (!folder || strlen(folder) + nameLen + 1 > 260) {
                ReportError("Destination path #%d not set", dest);
                return false;
            }
            char path[261];
            strcpy(path, folder);
            strcat(path, name);
            if (!action(i, name, path, size, fileTime)) return false;
        }
        // In package-file mode the record holds only a reference, so its length says nothing of
        // the file's size, and the units are worked out from the name and the unpacked size
        // instead.
        uint32_t units = packageFileMode ? nameLen + PACK_BLOCK_FIXED + pack_RoundUp8(size) : rec->length;
        partDone += units;
        overallDone += units;
        overallFiles += 1;
        if (!Progress(i, units, partDone, payloadLength, (int)overallFiles, overallDone, overallTotal)) {
            ReportError("Error: Compare process aborted");
            return false;
        }
    }
    return true;
}

// The entry's bytes, or null after reporting that they cannot be had.
const uint8_t* PackEngine::EntryData(int index) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Null data is right only for an empty file. With a size above 0 it means the bytes were not
    // read, and going on would lose the file's content.
    if (!GetEntry(index, &data, &size, nullptr, nullptr, nullptr, nullptr, nullptr) || (!data && size != 0)) {
        ReportError("File #%d to be copied not found", index);
        return nullptr;
    }
    // An empty file gets the address of this byte, so that null from EntryData means failure and
    // nothing else.
    static const uint8_t none = 0;
    return data ? data : &none;
}

// Uses the block that ahead has ready for this entry, or reads it here when Take answers 0. It
// then queues later entries, starting after the last one queued or after index, whichever is
// further: with index 4 and Last() 6 it goes on at 7, so none is queued twice. After a failure
// nothing more is queued.
const uint8_t* PackEngine::EntryDataAhead(PackBlockAhead& ahead, int index, bool topLevelOnly) {
    char error[sizeof lastError];
    const uint8_t* data = nullptr;
    int got = ahead.Take(index, &data, error, sizeof error);
    if (got == 0) {
        data = EntryData(index);
    } else if (got < 0) {
        if (error[0]) ReportError("%s", error);
        ReportError("File #%d to be copied not found", index);
    }
    // The next entries to be written whose blocks are in the package file, while there is room.
    for (int j = (ahead.Last() > index ? ahead.Last() : index) + 1; data && j < entryCount; j++) {
        const char* name = nullptr;
        uint8_t dest = 0;
        const PackBlockRef* ref = nullptr;
        // No data is asked for here. That would read a block into fileData, which the pointer
        // about to be returned may still refer to.
        const PkdataRecord* rec = GetEntry(j, nullptr, nullptr, &name, nullptr, &dest, &ref, nullptr);
        if (!rec || !ref) break;
        // Has to skip what WalkEntries skips, or blocks would be read for files that are not
        // written. Entries with nothing stored have no block to read.
        if (ref->storedSize == 0 || dest == 0 || (topLevelOnly && HasSubFolder(name))) continue;
        if (!ahead.Start(j, rec, ref)) break;
    }
    return data;
}

bool PackEngine::ExtractAll(bool keepExisting, bool topLevelOnly) {
    // Folders this loop has already made or found: the next file there needs no second look.
    std::unordered_set<std::string> folders;
    // The next files' blocks are read and unpacked while this one is written.
    PackBlockAhead ahead(packageFileMode ? packageFile : nullptr, packageCipher);
    return CatchNoMemory([&] {
        return WalkEntries(topLevelOnly, [&](int i, const char* name, const char* path, uint32_t size,
                                             uint32_t fileTime) {
            if (HasSubFolder(name)) {
                // WalkEntries appends the name to the folder, so a backslash in the name is also
                // in path and strrchr can't return null here.
                std::string folder(path, strrchr(path, '\\') - path);
                if (!folders.count(folder)) {
                    if (!pcdir_CreateAll(path)) {
                        ReportError("Error creating directory for file %.200s", path);
                        return false;
                    }
                    folders.insert(folder);
                }
            }
            // keepExisting is still passed to WriteFile below, because the file may appear between
            // this check and the write.
            if (keepExisting && pack_FileExists(path)) return true;   // kept: no data needed
            const uint8_t* data = EntryDataAhead(ahead, i, topLevelOnly);
            if (!data) return false;
            // After a failed write the owner decides: true from WriteError passes over this file
            // and goes on with the next, false ends the walk.
            return WriteFile(path, data, size, fileTime, keepExisting) || WriteError();
        });
    });
}

// Verification is a second walk over the whole table after all files are written. Each walk adds
// its units to overallDone, so a package installed with verifyAfter counts twice.
bool PackEngine::InstallPackage(const PackDescriptor* descriptor, bool keepExisting, bool verifyAfter,
                                bool compareDate, bool topLevelOnly) {
    if (!LoadPkdata(descriptor)) return false;
    if (!ExtractAll(keepExisting, topLevelOnly)) return false;
    return verifyAfter ? CompareAll(compareDate, topLevelOnly) : true;
}

bool PackEngine::VerifyPackage(const PackDescriptor* descriptor, bool compareDate) {
    if (!LoadPkdata(descriptor)) return false;
    return CompareAll(compareDate, false);
}

bool PackEngine::CompareAll(bool compareDate, bool topLevelOnly) {
    return CatchNoMemory([&] {
        return WalkEntries(topLevelOnly, [&](int i, const char*, const char* path, uint32_t size,
                                             uint32_t fileTime) {
            // The entry's bytes are read only once the file's size and date agree.
            bool unreadable = false;
            bool same = pack_CompareFile(this, path, size, compareDate, fileTime, false, [&]() {
                const uint8_t* data = EntryData(i);
                unreadable = data == nullptr;
                return data;
            });
            // Failing to get the original's bytes says nothing about the installed file, so it
            // ends the walk without asking CompareMismatch. A missing or different file does go to
            // CompareMismatch, whose true lets the walk continue.
            if (unreadable) return false;
            return same || CompareMismatch();
        });
    });
}

bool PackEngine::WriteToDestination(const uint8_t* data, uint32_t size, uint32_t fileTime, uint8_t destination,
                                    const char* name, bool keepExisting, bool verifyAfter, bool compareDate) {
    // Destination 0 means no folder here: the name is used as the path as it stands. This differs
    // from WalkEntries, which passes over such entries.
    const char* folder = (destinations && destination != 0) ? GetDestination(destination) : "";
    if (!name || !folder || strlen(folder) + strlen(name) + 1 > 260) {
        ReportError("Destination path #%d not set", destination);
        return false;
    }
    char path[261];
    strcpy(path, folder);
    strcat(path, name);
    if (HasSubFolder(name)) pcdir_CreateAll(path);   // a missing folder makes the write fail
    if (!WriteFile(path, data, size, fileTime, keepExisting)) return false;
    // Reads the file back from disk and compares it with the same buffer that was just written.
    return verifyAfter ? CompareInstalledFile(path, data, size, compareDate, fileTime, false) : true;
}

bool PackEngine::CopyFileToDestination(const char* path, uint8_t n, bool inSourceFolder, const char* newName,
                                       bool keepExisting, bool verifyAfter, bool compareDate) {
    if (!path) {
        ReportError("File %.220s not found", "");
        return false;
    }
    char source[260];
    if (inSourceFolder) {
        if (!MakeSourcePath(path, "", source)) {
            ReportError("File %.220s not found", path);
            return false;
        }
    } else {
        // A path of 259 characters is the longest that fits with its terminator.
        if (strlen(path) >= sizeof source) {
            ReportError("File %.220s not found", path);
            return false;
        }
        strcpy(source, path);
    }
    uint32_t size = 0, fileTime = 0;
    uint8_t* data = ReadWholeFile(source, &size, &fileTime);
    if (!data) return false;
    const char* name = newName ? newName : FileNamePart(source);
    bool ok = WriteToDestination(data, size, fileTime, n, name, keepExisting, verifyAfter, compareDate);
    // The buffer belongs to this method and is freed whether or not the write worked.
    free(data);
    return ok;
}

bool PackEngine::CopyEntry(const char* name, const char* newName, bool keepExisting, bool verifyAfter,
                           bool compareDate) {
    if (!name) name = "";
    for (int i = 0; i < entryCount; i++) {
        const char* entryName = nullptr;
        // The search asks for names only, so no block is read for the entries passed over; the
        // second GetEntry fetches the data of the match. If names repeat, the first one is copied.
        if (!GetEntry(i, nullptr, nullptr, &entryName, nullptr, nullptr, nullptr, nullptr)) break;
        if (_stricmp(entryName, name) != 0) continue;
        const uint8_t* data = nullptr;
        uint32_t size = 0, fileTime = 0;
        uint8_t dest = 0;
        if (!GetEntry(i, &data, &size, nullptr, &fileTime, &dest, nullptr, nullptr) || (!data && size != 0))
            break;
        const char* written = newName ? newName : entryName;
        if (!WriteToDestination(data, size, fileTime, dest, written, keepExisting, verifyAfter, compareDate))
            return false;
        uint32_t units = size + (uint32_t)strlen(written) + PKDATA_RECORD_FIXED;
        overallDone += units;
        overallFiles += 1;
        // A single copy is reported as file 0 with its part complete at once, while the overall
        // counters go on from earlier copies.
        if (!Progress(0, units, units, payloadLength, (int)overallFiles, overallDone, overallTotal)) {
            ReportError("Error: Copy process aborted");
            return false;
        }
        return true;
    }
    ReportError("File %.210s to be copied not found", name);
    return false;
}

bool PackEngine::InstallEntry(const PackDescriptor* descriptor, const char* name, const char* newName,
                              bool keepExisting, bool verifyAfter, bool compareDate) {
    if (!LoadPkdata(descriptor)) return false;
    return CopyEntry(name, newName, keepExisting, verifyAfter, compareDate);
}
