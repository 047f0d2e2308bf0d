// PackEngine file primitives: the write rule, the compare of one installed file, whole-file reads.
#include "package/pack_engine.h"
#include "package/pack_install_file.h"
#include "util/pcdir_link.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>

namespace {

// Writes one file with its times, compares one installed file with the original's bytes, and reads
// a whole file into memory, all through Windows file handles. WriteFile repeats WriteFileOnce,
// which reports nothing itself, and reports once when the last attempt has failed.
// CompareInstalledFile and the CompareAll walk share pack_CompareFile, which fetches the
// original's bytes only after the cheaper checks pass. File times travel as 32-bit Unix seconds
// and are converted only at the system calls.
const uint64_t kUnixEpochAsFiletime = 116444736000000000ull;   // 1970-01-01 in 100 ns units

// The test is case-sensitive: "filter.ax" matches and "filter.AX" doesn't. WriteFileOnce uses it
// to forgive a file time that could not be set.
bool EndsInAx(const char* path) {
    size_t n = strlen(path);
    return n >= 2 && path[n - 2] == 'a' && path[n - 1] == 'x';
}

// WriteFile of the kernel takes a 32-bit count; larger files go in pieces.
bool WriteAll(HANDLE h, const uint8_t* data, uint32_t size) {
    while (size) {
        DWORD put = 0;
        // A successful call that wrote nothing counts as a failure, or the loop would never end.
        if (!::WriteFile(h, data, size, &put, nullptr) || put == 0) return false;
        data += put;
        size -= put;
    }
    return true;
}

bool ReadAll(HANDLE h, uint8_t* data, uint32_t size) {
    while (size) {
        DWORD got = 0;
        // Zero bytes read means the file ended before size bytes came, for example because it was
        // shortened after its size was taken.
        if (!::ReadFile(h, data, size, &got, nullptr) || got == 0) return false;
        data += got;
        size -= got;
    }
    return true;
}

HANDLE OpenForReading(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

// WriteFileOnce sets file times through this pointer, so another function with the same signature
// can be put in place of SetFileTime.
BOOL(WINAPI* pack_SetFileTimeCall)(HANDLE, const FILETIME*, const FILETIME*, const FILETIME*) = SetFileTime;

// Widened to 64 bits before multiplying, as the product soon exceeds 32 bits. One second gives
// 116444736010000000.
FILETIME pack_SecondsToFiletime(uint32_t seconds) {
    uint64_t t = (uint64_t)seconds * 10000000ull + kUnixEpochAsFiletime;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    return ft;
}

// Times before 1970 give 0 and fractions of a second are cut off: 116444736019999999 gives 1. Date
// compares therefore work in whole seconds.
uint32_t pack_FiletimeToSeconds(const FILETIME& ft) {
    uint64_t t = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    if (t < kUnixEpochAsFiletime) return 0;
    return (uint32_t)((t - kUnixEpochAsFiletime) / 10000000ull);
}

// True only if the path can be opened for reading, so a folder, or a file another program has
// locked against reading, answers false.
bool pack_FileExists(const char* path) {
    HANDLE h = OpenForReading(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool PackEngine::WriteFileOnce(const char* path, const uint8_t* data, uint32_t size, uint32_t fileTime,
                               bool keepExisting) {
    if (!path || (!data && size != 0)) return false;   // never an empty file in place of missing data
    // Never through a link: a link in the file's place or above it is refused, not followed.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = pcdir_CreatePlainFile(path, GENERIC_WRITE, share, keepExisting ? CREATE_NEW : CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE) {
        if (keepExisting) return pack_FileExists(path);   // kept as it is
        // Has to be tested before GetFileAttributesA, which may replace the last error.
        if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME) return false;   // a link: its target's attributes stay
        DWORD attr = GetFileAttributesA(path);
        if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
        // CREATE_ALWAYS fails on a read-only file, so the attribute is cleared and the open tried
        // once more.
        if (!SetFileAttributesA(path, attr & ~(DWORD)FILE_ATTRIBUTE_READONLY)) return false;
        h = pcdir_CreatePlainFile(path, GENERIC_WRITE, share, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        if (h == INVALID_HANDLE_VALUE) return false;
    }
    bool ok = true;
    if (data && size) ok = WriteAll(h, data, size);
    // The times go on the open handle: nothing writes through it afterwards.
    bool timesSet = false;
    if (ok) {
        // The access time is the engine's start time, so files written by one engine share it. The
        // creation time is passed as null and left alone.
        FILETIME access = pack_SecondsToFiletime(startTime), modified = pack_SecondsToFiletime(fileTime);
        timesSet = pack_SetFileTimeCall(h, nullptr, &access, &modified) != 0;
    }
    if (!CloseHandle(h)) ok = false;
    if (ok && !timesSet && !EndsInAx(path)) ok = false;
    return ok;
}

bool PackEngine::WriteFile(const char* path, const uint8_t* data, uint32_t size, uint32_t fileTime,
                           bool keepExisting) {
    // Ten tries with 100 ms after each give another program about a second to let go of the file
    // before the error is reported.
    for (int attempt = 0; attempt < 10; attempt++) {
        if (WriteFileOnce(path, data, size, fileTime, keepExisting)) return true;
        Sleep(100);
    }
    ReportError("Error writing file %.220s", path ? path : "");
    return false;
}

bool PackEngine::CompareInstalledFile(const char* path, const uint8_t* data, uint32_t size, bool compareDate,
                                      uint32_t fileTime, bool missingOk) {
    return CatchNoMemory([&] {
        return pack_CompareFile(this, path, size, compareDate, fileTime, missingOk, [&]() {
            // Reached only when the sizes agree and are not 0, so null data for an empty file
            // still passes.
            if (!data) ReportError("File %.220s compare error", path);   // never a null pointer compared
            return data;
        });
    });
}

bool pack_CompareFile(PackEngine* engine, const char* path, uint32_t size, bool compareDate, uint32_t fileTime,
                      bool missingOk, const std::function<const uint8_t*()>& fetchData) {
    HANDLE h = OpenForReading(path);
    if (h == INVALID_HANDLE_VALUE) {
        if (missingOk) return true;
        engine->ReportError("File %.220s doesn't exist", path);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        CloseHandle(h);
        engine->ReportError("File %.220s read error", path);
        return false;
    }
    // The high part must be 0 because size has 32 bits: a file of 4294967306 bytes has a low part
    // of 10 and would otherwise match a size of 10.
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow != size) {
        CloseHandle(h);
        engine->ReportError("File %.200s doesn't match size of original", path);
        return false;
    }
    if (compareDate && pack_FiletimeToSeconds(info.ftLastWriteTime) != fileTime) {
        CloseHandle(h);
        engine->ReportError("File %.200s doesn't match date of original", path);
        return false;
    }
    // Two empty files are equal, so neither the fetch nor the buffer is needed.
    if (size == 0) {
        CloseHandle(h);
        return true;
    }
    const uint8_t* data = fetchData();
    if (!data) {   // the original's bytes are not at hand (reported by the fetch): never a pass
        CloseHandle(h);
        return false;
    }
    uint8_t* buf = static_cast<uint8_t*>(malloc(size));
    if (!buf) {
        CloseHandle(h);
        engine->ReportError("File %.220s: not enough memory", path);
        return false;
    }
    bool readOk = ReadAll(h, buf, size);
    CloseHandle(h);
    if (!readOk) {
        free(buf);
        engine->ReportError("File %.220s read error", path);
        return false;
    }
    bool same = memcmp(buf, data, size) == 0;
    free(buf);
    if (!same) {
        engine->ReportError("File %.220s compare error", path);
        return false;
    }
    return true;
}

uint8_t* PackEngine::ReadWholeFile(const char* path, uint32_t* size, uint32_t* fileTime) {
    HANDLE h = OpenForReading(path);
    if (h == INVALID_HANDLE_VALUE) {
        ReportError("File %.220s not found", path);
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        CloseHandle(h);
        ReportError("Error reading file %.220s", path);
        return nullptr;
    }
    // Checked before the allocation, and the high part first, so the size taken below is the
    // file's full size.
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow > PKDATA_INLINE_MAX) {
        CloseHandle(h);
        ReportError("File %.220s too large", path);
        return nullptr;
    }
    uint32_t n = info.nFileSizeLow;
    // malloc(0) may return null, which would look like a lack of memory. With at least one byte,
    // an empty file gives a valid pointer that the caller frees as usual.
    uint8_t* buf = static_cast<uint8_t*>(malloc(n ? n : 1));
    if (!buf) {
        CloseHandle(h);
        ReportError("Not enough memory");
        return nullptr;
    }
    bool ok = ReadAll(h, buf, n);
    CloseHandle(h);
    if (!ok) {
        free(buf);
        ReportError("Error reading file %.220s", path);
        return nullptr;
    }
    // The outputs are set only on success; after a failure the caller's values are unchanged.
    if (size) *size = n;
    if (fileTime) *fileTime = pack_FiletimeToSeconds(info.ftLastWriteTime);
    return buf;
}
