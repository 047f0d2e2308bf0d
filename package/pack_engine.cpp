// PackEngine construction, operating-system probe, error texts and default callbacks.
#include "package/pack_engine.h"
#include "package/pack_update.h"
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Brings the engine to its idle state, finds out which kind of Windows it runs on, and releases
// what it owns at the end. Error texts are kept in two buffers, the first since the last
// ClearErrors and the latest. The callbacks at the end are plain defaults: Progress prints
// percentages and answers true, the error ones answer false.
PackEngine::PackEngine()
    : packageFileMode(0), payloadLength(0), startTime((uint32_t)time(nullptr)), entryCount(0),
      destinations(nullptr), osKind(3), isWow64(0), overallDone(0), overallTotal(1), overallFiles(0),
      packageFile(nullptr), tempFile(nullptr), packageCipher(nullptr), curl(nullptr),
      cachedIndex(INT_MAX), cachedRecord(nullptr), scanText(nullptr), validateText(nullptr),
      downloadText(nullptr), scanTotal(1), scanDone(0) {
    memset(digest, 0, sizeof digest);
    firstError[0] = lastError[0] = 0;
    memset(key, 0, sizeof key);
    memset(iv, 0, sizeof iv);
    memset(&transfer, 0, sizeof transfer);
    // Has to follow the memset, which would wipe it.
    transfer.owner = this;
    sourceFolder[0] = 0;
    tempPath[0] = 0;
    DetectOsKind();
}

PackEngine::~PackEngine() {
    FreeDestinations();
    pack_ReleaseRuns(transfer);
    bf_Destroy(packageCipher);
    free(scanText);
    free(validateText);
    free(downloadText);
    if (packageFile) fclose(packageFile);
}

void PackEngine::DetectOsKind() {
    osKind = 3;
    isWow64 = 0;
    HMODULE k32 = GetModuleHandleA("kernel32.dll");
    // This export settles the kind as 0 before any version query, with isWow64 left at 0.
    if (k32 && GetProcAddress(k32, "IsTNT")) {
        osKind = 0;
        return;
    }
    OSVERSIONINFOA vi;
    static_assert(sizeof vi == 148, "version record is 148 bytes");
    memset(&vi, 0, sizeof vi);
    // GetVersionExA fails unless the size is set beforehand; on failure kind 3 stands.
    vi.dwOSVersionInfoSize = sizeof vi;
    if (!GetVersionExA(&vi)) return;
    if (vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        // Minor version 0 is Windows 95; 98 and Me have higher ones.
        osKind = vi.dwMinorVersion == 0 ? 1 : 2;
    } else if (vi.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        typedef BOOL(WINAPI * IsWow64Fn)(HANDLE, PBOOL);
        HMODULE k = GetModuleHandleA("kernel32");
        // Looked up at run time because older systems lack this export, and a direct import would
        // keep the program from loading there.
        IsWow64Fn fn = k ? reinterpret_cast<IsWow64Fn>(reinterpret_cast<void*>(GetProcAddress(k, "IsWow64Process")))
                         : nullptr;
        BOOL wow = FALSE;
        if (fn && fn(GetCurrentProcess(), &wow) && wow) isWow64 = 1;
    }
}

void PackEngine::ReportError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(lastError, sizeof lastError, fmt, ap);
    va_end(ap);
    lastError[sizeof lastError - 1] = 0;
    // Copies the whole of firstError's size, so lastError must be at least as large.
    if (!firstError[0]) memcpy(firstError, lastError, sizeof firstError);
}

void PackEngine::ClearErrors() { firstError[0] = lastError[0] = 0; }

bool PackEngine::Progress(int ifile, uint32_t size, uint32_t partDone, uint32_t partTotal, int totalFiles,
                          uint32_t overallDoneNow, uint32_t overallTotalNow) {
    // Widened to 64 bits because the product can pass 32: 50,000,000 of 200,000,000 gives
    // 5,000,000,000 / 200,000,000 = 25. A total of 0 counts as 0 percent.
    int64_t part = partTotal ? (int64_t)partDone * 100 / (int64_t)partTotal : 0;
    int64_t all = overallTotalNow ? (int64_t)overallDoneNow * 100 / (int64_t)overallTotalNow : 0;
    printf("ifile: %d size: %u %" PRId64 "%% tot_ifile: %d %" PRId64 "%%\n", ifile, size, part, totalFiles, all);
    return true;
}

bool PackEngine::WriteError() { return false; }
bool PackEngine::CompareMismatch() { return false; }
bool PackEngine::ReadError() { return false; }
void PackEngine::Status(const char*) {}
