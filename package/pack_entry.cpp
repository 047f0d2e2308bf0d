// Entry walk over the record table and reading of a file's block from the package file.
#include <cstring>
#include "package/pack_block_read.h"
#include "package/pack_engine.h"

// Reads records from the loaded table, by index or by name, and gets a record's data from the
// table itself or from the package file. Both lookups go through the eight-argument GetEntry,
// which walks the variable-length records and remembers where it stopped, so a front-to-back pass
// costs one step per entry. Data from the package file goes through ReadPackageBlock into
// fileData, a buffer shared by all entries, so such a pointer is good only until the next block is
// read.
const PkdataRecord* PackEngine::GetEntry(int index, const uint8_t** data, uint32_t* size, const char** name,
                                         uint32_t* fileTime, uint8_t* destination, const PackBlockRef** blockRef,
                                         uint32_t* storedSize) {
    const uint8_t* table = pkdata.Data();
    if (!table || entryCount == 0 || index < 0 || index >= entryCount) return nullptr;
    const uint8_t* end = table + payloadLength;
    const uint8_t* p;
    int count;
    // Records can only be walked forwards, so an index below the cached one starts again at the
    // front. After entry 7, entry 9 takes two steps, but entry 6 takes six from the start.
    if (cachedRecord && index >= cachedIndex) {
        p = reinterpret_cast<const uint8_t*>(cachedRecord);
        count = cachedIndex;
    } else {
        p = table;
        count = 0;
    }
    while (count < index) {
        p += reinterpret_cast<const PkdataRecord*>(p)->length;
        count++;
        if (p >= end) return nullptr;
    }
    const PkdataRecord* rec = reinterpret_cast<const PkdataRecord*>(p);
    // Kept even if the block read below fails, so asking again for the same index takes no steps.
    // The pointer leads into pkdata and must be dropped when that buffer is replaced.
    cachedIndex = index;
    cachedRecord = rec;

    uint32_t nl = (uint32_t)strlen(rec->name);
    if (name) *name = rec->name;
    if (fileTime) *fileTime = rec->fileTime;
    if (destination) *destination = rec->destination;
    if (!packageFileMode) {
        // The data size isn't stored but is what the name and the fixed part leave: a length of
        // PKDATA_RECORD_FIXED + 100 with a 12-character name gives 88.
        uint32_t n = rec->length - nl - PKDATA_RECORD_FIXED;
        if (data) *data = p + nl + PKDATA_RECORD_FIXED;
        if (size) *size = n;
        if (storedSize) *storedSize = n;
        if (blockRef) *blockRef = nullptr;
        return rec;
    }
    // A table validated in inline form carries no reference in a short record.
    if (rec->length != nl + PACK_BLOCK_FIXED) return nullptr;
    const PackBlockRef* ref = reinterpret_cast<const PackBlockRef*>(p + nl + PKDATA_RECORD_FIXED);
    if (size) *size = ref->originalSize;
    if (storedSize) *storedSize = ref->storedSize;
    if (blockRef) *blockRef = ref;
    if (data) {
        *data = nullptr;
        // Without an open package file and cipher, or with nothing stored, the record is still
        // returned with null data, so callers must check data against size.
        if (packageFile && packageCipher && ref->storedSize != 0) {
            // A block that cannot be read, checked or unpacked gives no entry at all.
            if (!ReadPackageBlock(rec, ref, data)) return nullptr;
        }
    }
    return rec;
}

bool PackEngine::ReadPackageBlock(const PkdataRecord* rec, const PackBlockRef* ref, const uint8_t** data) {
    char error[sizeof lastError];
    if (!pack_DecodeBlock(packageFile, packageCipher, rec, ref, fileData, error, sizeof error, &unpackAreas)) {
        if (error[0]) ReportError("%s", error);
        return false;
    }
    *data = fileData.Data();
    return true;
}

bool PackEngine::GetEntry(int index, const uint8_t** data, uint32_t* size, const char** name, uint32_t* fileTime,
                          uint8_t* destination) {
    return GetEntry(index, data, size, name, fileTime, destination, nullptr, nullptr) != nullptr;
}

bool PackEngine::FindEntry(const char* wanted, const uint8_t** data, uint32_t* size, const char** outName,
                           uint32_t* fileTime, uint8_t* destination) {
    if (!wanted) return false;
    for (int i = 0; i < entryCount; i++) {
        const PkdataRecord* rec = GetEntry(i, data, size, outName, fileTime, destination, nullptr, nullptr);
        if (rec) {
            if (_stricmp(rec->name, wanted) == 0) return true;
            continue;
        }
        // This entry's block could not be had: fatal only when it is the one wanted.
        rec = GetEntry(i, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Null even without asking for data means the record itself can't be reached or used, so
        // the search ends there too.
        if (!rec || _stricmp(rec->name, wanted) == 0) return false;
    }
    return false;
}
