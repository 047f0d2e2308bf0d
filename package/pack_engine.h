// PackEngine: reads, installs, verifies and updates the embedded packages.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>
#include <curl/curl.h>
#include "package/blowfish.h"
#include "package/memblk.h"
#include "package/pack_descriptor.h"
#include "package/pack_records.h"
#include "package/session_log.h"

typedef Memblk_<EmptyClass> Memblk;

// bzip2's work areas kept from one block to the next (the blocks of a package all need the same).
struct PackUnpackAreas {
    void* area[4] = {};
    int size[4] = {};
    PackUnpackAreas() = default;
    PackUnpackAreas(const PackUnpackAreas&) = delete;
    PackUnpackAreas& operator=(const PackUnpackAreas&) = delete;
    ~PackUnpackAreas();
};

// Folder paths by destination number; each set entry ends in '\'.
struct DestinationTable {
    char* entry[256];
};

namespace OnlineIndex {
// A valid block found by the scan of the package file, its first part unscrambled.
struct PackSource {
    uint32_t blockLength;
    uint32_t fileTime;
    uint8_t destination;
    char name[PKDATA_NAME_MAX + 1];
    PackBlockRef ref;
    uint32_t fpos() const { return ref.fpos; }
};
typedef std::vector<PackSource> PackSourceList;
}  // namespace OnlineIndex

class PackEngine;
class PackBlockAhead;
struct PackPendingBlock;
class PackRunSaver;

// Counters and download target of the online update; reached by the curl write callback.
struct TransferState {
    uint32_t filesChecked;
    uint32_t expectedBytes;    // sum of the block lengths of all entries
    uint32_t footprint;        // sum of the entries' install progress units
    uint32_t bytesPresent;     // block lengths of the entries found locally
    uint32_t rebuildIndex;     // entries handled in the rebuild
    uint32_t downloadTotal;
    uint32_t downloadDone;
    uint8_t* writePtr;         // into the block buffer
    uint32_t requested;        // bytes of the current range
    uint32_t remaining;
    PackEngine* owner;
    uint8_t stopFlag;
    // A run of blocks in one request: each is checked and saved as soon as it is whole.
    const PackPendingBlock* runBlocks;   // null: none
    const char* runPath;
    uint8_t* runStart;         // the run's first byte in the block buffer
    int runCount, runSaved;    // blocks in the run, blocks saved so far
    int runHeld;               // the first block that did not pass (left for the end), -1 none
    uint32_t runSavedEnd;      // bytes of the blocks saved
    // Kept from one run to the next within a rebuild (released at its end): the worker that
    // saves the blocks while they arrive (null: saved on the transfer's thread) and the buffer.
    PackRunSaver* saver;
    uint8_t* runBuffer;
    uint32_t runBufferBytes;
    uint32_t runMaxBytes;      // bytes a run's request may take, 0: the update's own bound
};

class PackEngine : public SessionLog {
public:
    PackEngine();
    virtual ~PackEngine();

    // Callbacks to the owner, in slot order.
    virtual bool Progress(int ifile, uint32_t size, uint32_t partDone, uint32_t partTotal, int totalFiles,
                          uint32_t overallDone, uint32_t overallTotal);
    virtual bool WriteError();
    virtual bool CompareMismatch();
    virtual bool ReadError();
    virtual void Status(const char* text);

    // Operating system
    void DetectOsKind();
    bool IsWow64() const { return isWow64 != 0; }

    // Package index
    bool LoadPkdata(const PackDescriptor* descriptor);
    bool CheckPkdata(const uint8_t* digest, const uint8_t* key, const uint8_t* iv, uint32_t unpackedSize);
    bool LoadPkdataFromStream(FILE* f, uint32_t pos, uint32_t size, const uint8_t* digest, const uint8_t* key,
                              const uint8_t* iv, uint32_t unpackedSize);
    bool DecodePkdata();
    bool UnpackPkdata(uint32_t unpackedSize, int* code);
    bool ValidateTable(int* count);
    // areas: bzip2's work areas to reuse (null: fresh ones); one thread at a time.
    static bool UnpackBlock(Memblk& block, uint32_t storedSize, uint32_t originalSize, int* code,
                            PackUnpackAreas* areas = nullptr);
    // The same into originalSize bytes at out: false with *code 3 (bzip2 failed) or 4 (another size).
    static bool UnpackInto(uint8_t* out, uint32_t originalSize, const uint8_t* in, uint32_t storedSize, int* code,
                           PackUnpackAreas* areas);
    bool ChecksumEquals(const uint8_t* digest16) const;
    int EntryCount() const { return entryCount; }

    // Entries; every output is optional (null = not wanted).
    const PkdataRecord* GetEntry(int index, const uint8_t** data, uint32_t* size, const char** name,
                                 uint32_t* fileTime, uint8_t* destination, const PackBlockRef** blockRef,
                                 uint32_t* storedSize);
    bool GetEntry(int index, const uint8_t** data, uint32_t* size, const char** name, uint32_t* fileTime,
                  uint8_t* destination);
    bool FindEntry(const char* name, const uint8_t** data, uint32_t* size, const char** outName,
                   uint32_t* fileTime, uint8_t* destination);

    // Destinations
    bool SetDestination(uint8_t n, const char* path, uint8_t mode);
    bool MakeDirectory(const char* path, uint8_t mode);
    const char* GetDestination(int n) const;
    void FreeDestinations();
    bool CreateFileFolders(const char* path);
    bool CreateFolder(const char* path);

    // Errors
    void ReportError(const char* fmt, ...) __attribute__((format(gnu_printf, 2, 3)));
    void ClearErrors();
    bool HasError() const { return firstError[0] != 0; }
    const char* FirstError() const { return firstError; }
    const char* LastError() const { return lastError; }

    // Install, verify and file copy
    bool InstallPackage(const PackDescriptor* descriptor, bool keepExisting, bool verifyAfter, bool compareDate,
                        bool topLevelOnly);
    bool ExtractAll(bool keepExisting, bool topLevelOnly);
    bool VerifyPackage(const PackDescriptor* descriptor, bool compareDate);
    bool CompareAll(bool compareDate, bool topLevelOnly);
    bool CompareInstalledFile(const char* path, const uint8_t* data, uint32_t size, bool compareDate,
                              uint32_t fileTime, bool missingOk);
    bool WriteFile(const char* path, const uint8_t* data, uint32_t size, uint32_t fileTime, bool keepExisting);
    bool WriteFileOnce(const char* path, const uint8_t* data, uint32_t size, uint32_t fileTime,
                       bool keepExisting);
    bool WriteToDestination(const uint8_t* data, uint32_t size, uint32_t fileTime, uint8_t destination,
                            const char* name, bool keepExisting, bool verifyAfter, bool compareDate);
    bool CopyFileToDestination(const char* path, uint8_t n, bool inSourceFolder, const char* newName,
                               bool keepExisting, bool verifyAfter, bool compareDate);
    bool CopyEntry(const char* name, const char* newName, bool keepExisting, bool verifyAfter,
                   bool compareDate);
    bool InstallEntry(const PackDescriptor* descriptor, const char* name, const char* newName, bool keepExisting,
                      bool verifyAfter, bool compareDate);
    uint8_t* ReadWholeFile(const char* path, uint32_t* size, uint32_t* fileTime);   // free() the result
    void ResetProgress(uint32_t total);

    // Source folder of the .dat files (empty = the program's folder)
    void SetSourceFolder(const char* path);
    bool MakeSourcePath(const char* name, const char* extension, char* out);   // out: 260 chars
    FILE* OpenDatFile(const char* name);
    FILE* OpenDatFileQuiet(const char* name);
    FILE* OpenSourceFile(const char* name, const char* extension);
    bool DatFileExists(const char* name);
    bool SourceFileExists(const char* name, const char* extension);

    // Online update of the package file
    bool UpdatePackage(const PackDescriptor* const* list, const char* packagePath, const char* baseUrl,
                       const char* scanText, const char* validateText, const char* downloadText);
    bool DownloadBlock(const char* packagePath, const char* url, const PkdataRecord* record);
    // Checks a received block against its record (checks (a) and (b)) and appends it.
    bool SaveDownloadedBlock(const char* packagePath, const PkdataRecord* record, uint8_t* block);
    // The run's blocks that have arrived whole, checked and appended while the rest arrives.
    void SaveArrivedBlocks();
    // Blocks consecutive in the package file with one range request, each checked and appended;
    // a request that fails falls back to DownloadBlock for each. False with *failed = the index of
    // the block that could not be had (reported).
    bool DownloadRun(const char* packagePath, const char* url, const PackPendingBlock* blocks, int n,
                     int* failed);
    bool AppendLocalBlock(const char* packagePath, const OnlineIndex::PackSource& p);
    // The same block written where ref puts it, with ref as its tail.
    bool AppendLocalBlock(const char* packagePath, const OnlineIndex::PackSource& p, const PackBlockRef& ref);
    bool DownloadRange(const char* packagePath, const char* url, long fpos, uint32_t length, uint8_t* buffer);
    bool DownloadRangeRetry(const char* packagePath, const char* url, long fpos, uint32_t length,
                            uint8_t* buffer);
    static size_t CurlWrite(char* bytes, size_t size, size_t count, void* transferState);
    bool ScanPackageStream(FILE* f, OnlineIndex::PackSourceList& list);
    bool ScanPackageFile(const char* path, OnlineIndex::PackSourceList& list);
    bool RefreshPackageFile(const PackDescriptor* const* list, const char* packagePath, const char* url);
    bool CreateTempPackage(const char* packagePath);
    bool CloseTempPackage();
    bool ReplacePackageFile(const char* packagePath);

protected:
    Memblk pkdata;                // loaded pkdata block, then the record table
    Memblk fileData;              // data of the last package-file block read
    uint8_t digest[16];           // MD5 of the last pkdata block loaded
    uint8_t packageFileMode;      // 1: records carry a PackBlockRef
    char firstError[256];
    char lastError[256];
    uint8_t key[32];              // cipher key of the last pkdata loaded
    uint32_t payloadLength;       // L; after unpacking the record table's length
    uint8_t iv[8];
    uint32_t startTime;           // time() at construction
    int32_t entryCount;
    DestinationTable* destinations;

public:
    // OS kind: 0 DOS extender, 1 Windows 95, 2 other Windows 9x, 3 Windows NT family.
    uint8_t osKind;
    uint8_t isWow64;

protected:
    uint32_t overallDone, overallTotal, overallFiles;
    TransferState transfer;
    FILE* packageFile;            // open package file (read only)
    FILE* tempFile;               // temp package being written
    BlowfishContext* packageCipher;   // keyed with PackFileKey; freed with bf_Destroy
    CURL* curl;
    char sourceFolder[260];
    int32_t cachedIndex;          // INT_MAX = none
    char tempPath[129];
    const PkdataRecord* cachedRecord;
    char* scanText;               // heap copies (free()), null when not given
    char* validateText;
    char* downloadText;
    uint32_t scanTotal, scanDone;
    PackUnpackAreas unpackAreas;   // of the blocks this thread unpacks

    bool CheckFolder(const char* path, uint8_t mode);
    // Runs f(); running out of memory inside it (the containers throw) is reported as
    // "Not enough memory" and answers false: no exception leaves the engine.
    template <class F>
    bool CatchNoMemory(F&& f) {
        try {
            return f();
        } catch (const std::bad_alloc&) {
            ReportError("Not enough memory");
            return false;
        }
    }
    // Install and compare loops: action(index, name, install path, size, file time) for each entry
    // to be handled; progress accounting for all.
    bool WalkEntries(bool topLevelOnly,
                     const std::function<bool(int, const char*, const char*, uint32_t, uint32_t)>& action);
    const uint8_t* EntryData(int index);   // null (reported) when the bytes cannot be had
    // The same through ahead, which then starts on the next entry the walk writes.
    const uint8_t* EntryDataAhead(PackBlockAhead& ahead, int index, bool topLevelOnly);
    // Rebuild phase of the update: the temp package from local and downloaded blocks.
    bool RebuildPackageFile(const PackDescriptor* const* list, const char* packagePath, const char* url,
                            const OnlineIndex::PackSourceList& local);
    bool ReadPackageBlock(const PkdataRecord* record, const PackBlockRef* ref, const uint8_t** data);
    // The scan proper; its list may throw std::bad_alloc.
    bool ScanBlocks(FILE* f, OnlineIndex::PackSourceList& list);
};

// Package-file helpers of the online update.
bool pack_CopyFileRange(const char* path, long offset, FILE* out, uint32_t n);
const OnlineIndex::PackSource* pack_FindPackSource(const OnlineIndex::PackSource* first,
                                                   const OnlineIndex::PackSource* last,
                                                   const OnlineIndex::PackSource& key);
bool pack_TruncateAt(const char* path, uint32_t fpos);
