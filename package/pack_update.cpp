// Online update of the package file: check, truncate or rebuild, and the final reopen.
#include "package/pack_update.h"
#include "package/pack_settings.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Brings the local package file in line with a list of descriptors. UpdatePackage runs the whole
// job: RefreshPackageFile scans the blocks on disk and compares them with the entries of each
// table, then cuts the tail if they already lie in order or hands the scan to RebuildPackageFile,
// which writes a new file from local and downloaded blocks. Afterwards the package is opened for
// reading. The counters in transfer are filled by the check and used by the rebuild and the final
// progress reset, so the steps can't be swapped.
char* CopyText(const char* text) {
    // Empty text is kept as null, the same as none; a failed allocation also gives null and isn't
    // reported.
    if (!text || !*text) return nullptr;
    char* s = static_cast<char*>(malloc(strlen(text) + 1));
    if (s) strcpy(s, text);
    return s;
}

void FreeText(char*& text) {
    free(text);
    text = nullptr;
}

}  // namespace

bool pack_WantedEntry(PackEngine& engine, int index, PackWanted* out) {
    const char* name = nullptr;
    uint32_t fileTime = 0, size = 0, stored = 0;
    uint8_t dest = 0;
    const PackBlockRef* ref = nullptr;
    const PkdataRecord* rec = engine.GetEntry(index, nullptr, &size, &name, &fileTime, &dest, &ref, &stored);
    if (!rec || !ref) return false;
    // Computed in 64 bits to see lengths that a block's 32-bit field can't hold. A 10-character
    // name with 100 stored bytes needs 10 + 38 + 104 = 152.
    uint64_t blockLength = pack_BlockLength((uint32_t)strlen(name), stored);
    if (blockLength > UINT32_MAX) return false;   // no such block can exist
    out->record = rec;
    out->name = name;
    out->nameLength = (uint32_t)strlen(name);
    out->fileTime = fileTime;
    out->destination = dest;
    out->ref = ref;
    out->blockLength = (uint32_t)blockLength;
    return true;
}

// Leaves out fpos, so a block that merely lies elsewhere still counts as reusable.
bool pack_SameContent(const OnlineIndex::PackSource& local, const PackWanted& w) {
    return local.blockLength == w.blockLength && local.fileTime == w.fileTime && local.destination == w.destination &&
           local.ref.originalSize == w.ref->originalSize && local.ref.storedSize == w.ref->storedSize &&
           memcmp(local.ref.digest, w.ref->digest, sizeof local.ref.digest) == 0 &&
           strcmp(local.name, w.name) == 0;
}

// PackBlockRef is packed without gaps, so memcmp covers each field, fpos included: same data at
// the same offset.
bool pack_SameBlock(const OnlineIndex::PackSource& local, const PackWanted& w) {
    return memcmp(&local.ref, w.ref, sizeof local.ref) == 0 && pack_SameContent(local, w);
}

// Returns last when nothing matches, as std::find does. The key is recast as a PackWanted with a
// null record, which pack_SameContent doesn't read.
const OnlineIndex::PackSource* pack_FindPackSource(const OnlineIndex::PackSource* first,
                                                   const OnlineIndex::PackSource* last,
                                                   const OnlineIndex::PackSource& key) {
    PackWanted w = {nullptr, key.name, (uint32_t)strlen(key.name), key.fileTime, key.destination, &key.ref,
                    key.blockLength};
    for (; first != last; ++first)
        if (pack_SameContent(*first, w)) return first;
    return last;
}

bool PackEngine::UpdatePackage(const PackDescriptor* const* list, const char* packagePath, const char* baseUrl,
                               const char* scanTextIn, const char* validateTextIn, const char* downloadTextIn) {
    FreeText(scanText);
    FreeText(validateText);
    FreeText(downloadText);
    Status(nullptr);
    transfer.stopFlag = 0;
    // No path switches package-file mode off, so tables loaded later are checked as inline
    // records.
    if (!packagePath) {
        packageFileMode = 0;
        if (packageFile) fclose(packageFile);
        packageFile = nullptr;
        return true;
    }
    // Must be set before RefreshPackageFile, which refuses to run without it, and before tables
    // are loaded, as ValidateTable picks the record layout by it.
    packageFileMode = 1;
    scanText = CopyText(scanTextIn);
    validateText = CopyText(validateTextIn);
    downloadText = CopyText(downloadTextIn);

    // The download URL: base, a slash, the package file's name and extension.
    char fname[_MAX_FNAME], ext[_MAX_EXT], url[768];
    _splitpath(packagePath, nullptr, nullptr, fname, ext);
    // For C:\app\x.pak this gives baseUrl, a slash and x.pak. snprintf returns the length it
    // needed, so 768 or more means the URL was cut.
    int n = snprintf(url, sizeof url, "%s/%s%s", baseUrl ? baseUrl : "", fname, ext);
    if (n < 0 || n >= (int)sizeof url) {
        ReportError("Error starting update of package file %.200s", packagePath);
        Status(nullptr);
        return false;
    }
    if (!RefreshPackageFile(list, packagePath, url)) {
        Status(nullptr);
        return false;
    }

    Status(nullptr);
    // Opened anew, since a rebuild closes packageFile and replaces the file on disk.
    if (packageFile) fclose(packageFile);
    packageFile = fopen(packagePath, "rb");
    if (!packageFile) {
        ReportError("Local package file %.200s couldn't be opened", packagePath);
        Status(nullptr);
        return false;
    }
    // The key is set up once; later updates reuse the cipher.
    if (!packageCipher) {
        packageCipher = new (std::nothrow) BlowfishContext;
        if (!packageCipher) {
            ReportError("Not enough memory");
            return false;
        }
        bf_SetKey(packageCipher, PackFileKey, sizeof PackFileKey, 0, 0);
    }
    ResetProgress(transfer.footprint);
    return true;
}

bool PackEngine::RefreshPackageFile(const PackDescriptor* const* list, const char* packagePath, const char* url) {
    // A list without a descriptor can match nothing: the package file is left as it is.
    if (!packageFileMode || !packagePath || !list || !*list) {
        ReportError("Error starting update of package file %.200s", packagePath ? packagePath : "");
        return false;
    }

    // Scan.
    Status(scanText);
    OnlineIndex::PackSourceList local;
    uint32_t fileSize = 0;
    bool fileThere = false;
    if (FILE* f = fopen(packagePath, "rb")) {
        fileThere = true;
        if (fseek(f, 0, SEEK_END) == 0) {
            long size = ftell(f);
            if (size > 0) {
                fileSize = (uint32_t)size;
                scanTotal = fileSize;
                scanDone = 0;
                // The exception becomes a flag so that f is closed before the return.
                bool noMemory = false;
                try {
                    ScanBlocks(f, local);
                } catch (const std::bad_alloc&) {
                    noMemory = true;
                }
                if (noMemory) {
                    fclose(f);
                    ReportError("Not enough memory");
                    return false;
                }
            }
        }
        fclose(f);
    }

    // Check: every entry must find its block where its reference puts it, one after the other.
    Status(validateText);
    TransferState& ts = transfer;
    ts.filesChecked = ts.expectedBytes = ts.footprint = ts.bytesPresent = 0;
    ts.rebuildIndex = ts.downloadDone = 0;
    scanDone = 0;
    // Starts false when there is no file, which leads to a rebuild.
    bool inOrder = fileThere;
    long run = -1;   // list element of the last entry found in order
    for (const PackDescriptor* const* d = list; d && *d; d++) {
        if (!LoadPkdata(*d)) return false;
        for (int t = 0; t < entryCount; t++) {
            PackWanted w;
            if (!pack_WantedEntry(*this, t, &w)) {
                ReportError("File #%d to be checked not found", t);
                return false;
            }
            bool found = false;
            if (inOrder) {
                // The first entry may match a block anywhere; each later one must match the next
                // block or the current one again. With blocks A B C D, entries B C C D move run
                // through 1 2 2 3, while B followed by D ends the order.
                if (run < 0) {
                    for (size_t k = 0; k < local.size() && !found; k++)
                        if (pack_SameBlock(local[k], w)) {
                            found = true;
                            run = (long)k;
                        }
                } else if ((size_t)run + 1 < local.size() && pack_SameBlock(local[run + 1], w)) {
                    found = true;
                    run++;
                } else if (pack_SameBlock(local[run], w)) {
                    found = true;   // two entries sharing one block
                }
                // Not set back later, so one misplaced entry means a rebuild. The loop still goes
                // on, to add up what is present and expected.
                if (!found) inOrder = false;
            }
            // A block at the wrong place still saves its download.
            if (!found)
                for (const OnlineIndex::PackSource& p : local)
                    if (pack_SameContent(p, w)) {
                        found = true;
                        break;
                    }
            // Entries that share a block each add its full length, here and to expectedBytes
            // alike.
            if (found) ts.bytesPresent += w.blockLength;
            ts.filesChecked += 1;
            ts.expectedBytes += w.blockLength;
            // Goes by originalSize where expectedBytes goes by storedSize: a 10-character name and
            // a 1000-byte file add 10 + 38 + 1000 = 1048, however small the compressed block is.
            ts.footprint += w.nameLength + PACK_BLOCK_FIXED + pack_RoundUp8(w.ref->originalSize);
            scanDone += w.blockLength;
            if (!Progress((int)ts.filesChecked, 0, 0, 1, 0, scanDone, scanTotal)) {
                ReportError("Error: Validating process aborted");
                return false;
            }
        }
    }

    if (inOrder) {
        // Cut what follows the last block needed; with no entry matched nothing is cut.
        if (run < 0) return true;
        // First byte after the last needed block: fpos 1000 and length 152 give 1152, and a file
        // of exactly that size is left alone.
        uint32_t end = local[run].ref.fpos + local[run].blockLength;
        if (fileSize > end && !pack_TruncateAt(packagePath, end)) {
            ReportError("Error truncating package file %.200s", packagePath);
            return false;
        }
        return true;
    }
    return RebuildPackageFile(list, packagePath, url, local);
}

// Writes the blocks in list order, since the fpos in each reference fixes where its block must
// lie. Needs the counters that the check in RefreshPackageFile has just filled.
bool PackEngine::RebuildPackageFile(const PackDescriptor* const* list, const char* packagePath, const char* url,
                                    const OnlineIndex::PackSourceList& local) {
    Status(downloadText);
    Progress(0, 0, 0, 1, 0, 0, 1);
    TransferState& ts = transfer;
    // Blocks already on disk count as done from the start, so progress covers the whole package
    // and not just the downloads.
    ts.downloadDone = ts.bytesPresent;
    ts.downloadTotal = ts.expectedBytes ? ts.expectedBytes : 1;
    if (ts.expectedBytes == 0) ts.expectedBytes = 1;

    if (!CreateTempPackage(packagePath)) return false;
    // Local blocks are copied from the old file, kept open for the whole rebuild.
    if (packageFile) fclose(packageFile);
    packageFile = local.empty() ? nullptr : fopen(packagePath, "rb");

    // Missing blocks wait in a run until a block breaks it; the run goes in one range request.
    PackPendingBlock single;
    PackPendingBlock* run = static_cast<PackPendingBlock*>(malloc(sizeof(PackPendingBlock) * PACK_RUN_MAX_BLOCKS));
    // Without memory for a full run the single slot on the stack serves, and runCap tells
    // pack_JoinsRun that there is room for one.
    int runCap = run ? (int)PACK_RUN_MAX_BLOCKS : 1;
    if (!run) run = &single;
    int runCount = 0;
    uint32_t runBytes = 0;
    bool downloadFailed = false, stopped = false;
    // Empties the run whether or not the download worked. A failure is only remembered: later
    // blocks are skipped while their entries are still counted. failed is a position in run, from
    // which the entry number is looked up.
    auto fetchRun = [&]() {
        int failed = 0;
        if (runCount && !DownloadRun(packagePath, url, run, runCount, &failed)) {
            ReportError("File #%d could't be downloaded (package %.200s)", run[failed].entry, packagePath);
            downloadFailed = true;
        }
        runCount = 0;
        runBytes = 0;
    };

    // Held by value, since it is compared across LoadPkdata calls that replace the table.
    PackBlockRef lastWritten;
    bool anyWritten = false;
    for (const PackDescriptor* const* d = list; d && *d && !stopped; d++) {
        if (!LoadPkdata(*d)) {
            stopped = true;
            break;
        }
        for (int e = 0; e < entryCount; e++) {
            PackWanted w;
            if (!pack_WantedEntry(*this, e, &w)) {
                ReportError("File #%d to be copied not found (package %.200s)", e, packagePath);
                stopped = true;
                break;
            }
            // Looks at the previous block only, so sharing works for neighbouring entries:
            // references A A B write two blocks. A block still waiting in the run counts as
            // written.
            if (anyWritten && memcmp(&lastWritten, w.ref, sizeof lastWritten) == 0) {
                ts.rebuildIndex += 1;   // shares the block just written
                continue;
            }
            // After a failed download every later block would land at a shifted position.
            if (!downloadFailed) {
                const OnlineIndex::PackSource* src = nullptr;
                for (const OnlineIndex::PackSource& p : local)
                    if (pack_SameContent(p, w)) {
                        src = &p;
                        break;
                    }
                if (src) {
                    // The pending blocks come before this one in the file, so they must be
                    // appended first; if that fails, the local copy is skipped too.
                    fetchRun();
                    if (!downloadFailed && !AppendLocalBlock(packagePath, *src, *w.ref)) {
                        ReportError("File #%d could't be appended to package %.200s", e, packagePath);
                        stopped = true;
                        break;
                    }
                } else {
                    // An empty run takes a block without asking; otherwise one that doesn't fit
                    // sends the run off and starts the next.
                    const PackPendingBlock* prev = runCount ? &run[runCount - 1] : nullptr;
                    if (prev && !pack_JoinsRun(*prev, runCount, runCap, runBytes, pack_RunMaxBytes(transfer), w)) fetchRun();
                    // Tested again because fetchRun may just have failed.
                    if (!downloadFailed) {
                        pack_PendBlock(&run[runCount++], w, e, ts.rebuildIndex);
                        runBytes += w.blockLength;
                    }
                }
                if (!downloadFailed) {
                    lastWritten = *w.ref;
                    anyWritten = true;
                }
            }
            ts.rebuildIndex += 1;
        }
    }
    // Blocks missing at the end of the list have no later block to send them off.
    if (!stopped) fetchRun();
    if (run != &single) free(run);

    if (curl) curl_easy_cleanup(curl);
    curl = nullptr;
    pack_ReleaseRuns(ts);
    // Closed before ReplacePackageFile, since Windows won't replace a file that fopen holds open.
    if (packageFile) fclose(packageFile);
    packageFile = nullptr;
    // ReplacePackageFile isn't reached after a stop, so the old package file stays in place.
    if (stopped) {
        CloseTempPackage();
        return false;
    }
    if (!CloseTempPackage()) return false;
    // Reached after a failed download as well: the new file, with the blocks written before the
    // failure, takes the old one's place, and the caller still gets false.
    if (!ReplacePackageFile(packagePath)) return false;
    return !downloadFailed;
}
