// Online update, rebuild steps: ranged HTTPS downloads, local block copies, the temp package.
#include "package/md5.h"
#include "package/pack_update.h"
#include "util/pcdir_link.h"
#include "pack_trusted_root.h"

#include <windows.h>
#include <cctype>
#include <climits>
#include <io.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

const uint32_t kCopyPiece = 4096;

// Scrambles (or unscrambles) the first part of a block: head, name with its NUL, tail.
void ScrambleFirstPart(uint8_t* block, uint32_t nameLength) {
    // The table position runs on through the three pieces, so they must be passed in this order
    // and with the right nameLength. A second call with the same length restores the bytes. The
    // stored file and its padding are not touched.
    const unsigned char* t = pack_XorTable(block, PACK_HEAD_BYTES, nullptr);
    t = pack_XorTable(block + PACK_HEAD_BYTES, nameLength + 1, t);
    pack_XorTable(block + PACK_HEAD_BYTES + nameLength + 1, sizeof(PackBlockRef), t);
}

}  // namespace

bool pack_CopyStreamRange(FILE* in, long offset, FILE* out, uint32_t n) {
    if (!in || !out || fseek(in, offset, SEEK_SET) != 0) return false;
    uint8_t buf[kCopyPiece];
    while (n) {
        // A request for 10000 bytes is copied as 4096, 4096 and 1808. A source that ends early
        // fails at the read, and what was copied until then stays in out.
        uint32_t k = n < kCopyPiece ? n : kCopyPiece;
        if (fread(buf, 1, k, in) != k) return false;
        if (fwrite(buf, 1, k, out) != k) return false;
        n -= k;
    }
    return !ferror(in);
}

bool pack_CopyFileRange(const char* path, long offset, FILE* out, uint32_t n) {
    FILE* in = path ? fopen(path, "rb") : nullptr;
    if (!in) return false;
    bool ok = pack_CopyStreamRange(in, offset, out, n);
    fclose(in);
    return ok;
}

bool pack_TruncateAt(const char* path, uint32_t fpos) {
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    // The offset goes through a 64-bit value, so positions of 2 GiB and more are not taken as
    // negative. A file shorter than fpos would be extended by SetEndOfFile, not refused.
    at.QuadPart = fpos;
    bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    if (!CloseHandle(h)) ok = false;
    return ok;
}

bool PackEngine::CreateTempPackage(const char* packagePath) {
    // The temp package is the package path with its last character made 't'; a path that does not
    // fit the 128 characters, or that already ends in 't' (files compare without case), is refused.
    size_t n = packagePath ? strlen(packagePath) : 0;
    if (n < 5 || n > sizeof tempPath - 1 || tolower((unsigned char)packagePath[n - 1]) == 't') {
        ReportError("Error creating temp package for %.200s", packagePath ? packagePath : "");
        return false;
    }
    // The copy includes the NUL, then only the last character changes: data.pkg gives data.pkt.
    memcpy(tempPath, packagePath, n + 1);
    tempPath[n - 1] = 't';
    tempFile = pcdir_OpenPlainFile(tempPath);   // never through a link
    if (!tempFile) {
        ReportError("Error creating temp package for %.200s", packagePath);
        return false;
    }
    // Has to come before the first write, as setvbuf is only valid on a stream not yet used. Bytes
    // may now wait in this 64 KiB buffer, which is why CutBack flushes before it cuts.
    setvbuf(tempFile, nullptr, _IOFBF, 1 << 16);
    return true;
}

// The close writes out the last buffered bytes, so its failure means an incomplete temp package.
// It has to come before ReplacePackageFile, which still finds the name in tempPath. With no file
// open it does nothing and returns true.
bool PackEngine::CloseTempPackage() {
    if (!tempFile) return true;
    bool ok = fclose(tempFile) == 0;
    tempFile = nullptr;
    if (!ok) ReportError("Error closing package file %.200s", tempPath);
    return ok;
}

// The two names differ only in their last character, so the rename stays within one directory.
bool PackEngine::ReplacePackageFile(const char* packagePath) {
    // One step: the old file stays until the new one takes its name.
    if (!MoveFileExA(tempPath, packagePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ReportError("Error renaming package file %.200s", packagePath);
        return false;
    }
    return true;
}

// Keeps the block's own reference, so it fits only a block that stays at the same position; the
// overload below can move one.
bool PackEngine::AppendLocalBlock(const char* packagePath, const OnlineIndex::PackSource& p) {
    return AppendLocalBlock(packagePath, p, p.ref);
}

bool PackEngine::AppendLocalBlock(const char* packagePath, const OnlineIndex::PackSource& p,
                                  const PackBlockRef& ref) {
    uint32_t nameLength = (uint32_t)strlen(p.name);
    uint32_t fixed = nameLength + PACK_BLOCK_FIXED;
    // Each block carries its own position in its reference, so it may only be appended where the
    // temp package ends at exactly ref.fpos. No seek is made to reach it.
    long at = tempFile ? ftell(tempFile) : -1;
    if (at < 0 || (uint32_t)at != ref.fpos) {
        ReportError("Error in fpos of package %.200s, %ld, %u", packagePath, (long)ref.fpos, p.blockLength);
        return false;
    }
    uint8_t first[PACK_HEAD_BYTES + PKDATA_NAME_MAX + 1 + sizeof(PackBlockRef)];
    memcpy(first, &p.blockLength, 4);
    memcpy(first + 4, &p.fileTime, 4);
    first[8] = p.destination;
    memcpy(first + PACK_HEAD_BYTES, p.name, nameLength + 1);
    // Takes the new reference instead of p.ref, so a block can move without its stored file being
    // touched. This is why the first part is built afresh and scrambled again, while the rest is
    // copied as it is.
    memcpy(first + PACK_HEAD_BYTES + nameLength + 1, &ref, sizeof ref);
    ScrambleFirstPart(first, nameLength);
    if (fwrite(first, 1, fixed, tempFile) != fixed) return false;
    // Nothing follows the tail when the entry has neither stored bytes nor padding.
    if (p.blockLength <= fixed) return true;
    // The source position comes from the old reference, not the new one. For a block at 1000 with
    // a 10-character name the fixed part is 48 bytes, so the copy starts at 1048.
    long from = (long)(p.ref.fpos + fixed);
    // An already open package is read through its stream; otherwise the file is opened and closed
    // for this one block.
    if (packageFile) return pack_CopyStreamRange(packageFile, from, tempFile, p.blockLength - fixed);
    return pack_CopyFileRange(packagePath, from, tempFile, p.blockLength - fixed);
}

bool PackEngine::DownloadBlock(const char* packagePath, const char* url, const PkdataRecord* record) {
    uint32_t nameLength = (uint32_t)strlen(record->name);
    const PackBlockRef* ref =
        reinterpret_cast<const PackBlockRef*>(reinterpret_cast<const uint8_t*>(record) + PKDATA_RECORD_FIXED +
                                              nameLength);
    // Computed in 64 bits and compared with its 32-bit cut below, so a length that does not fit is
    // refused instead of giving a buffer that is too small.
    uint64_t wide = pack_BlockLength(nameLength, ref->storedSize);
    uint32_t blockLength = (uint32_t)wide;
    long fpos = (long)ref->fpos;
    long at = tempFile ? ftell(tempFile) : -1;
    // Tested before memory is taken or a request made, so a position that does not match costs no
    // transfer.
    if (at != fpos) {
        ReportError("Error in fpos of package %.200s, %ld, %u", packagePath, fpos, blockLength);
        return false;
    }
    // A block past 32 bits cannot be held (nor named by a range).
    uint8_t* buf = wide == blockLength ? static_cast<uint8_t*>(malloc(blockLength)) : nullptr;
    if (!buf) {
        ReportError("Not enough memory");
        return false;
    }
    // The whole block is held in memory and checked before a byte of it reaches the temp package,
    // so a failed transfer leaves nothing to undo there.
    if (!DownloadRangeRetry(packagePath, url, fpos, blockLength, buf)) {
        free(buf);
        ReportError("Error downloading package %.200s, %ld, %u", packagePath, fpos, blockLength);
        return false;
    }
    bool ok = SaveDownloadedBlock(packagePath, record, buf);
    free(buf);
    return ok;
}

namespace {

// Checks (a) and (b) of a received block against its record: 0 passed, 'a' or 'b' failed; the
// block is left as received.
int CheckDownloadedBlock(const PkdataRecord* record, uint8_t* buf) {
    uint32_t nameLength = (uint32_t)strlen(record->name);
    const PackBlockRef* ref =
        reinterpret_cast<const PackBlockRef*>(reinterpret_cast<const uint8_t*>(record) + PKDATA_RECORD_FIXED +
                                              nameLength);
    uint32_t fixed = nameLength + PACK_BLOCK_FIXED;
    uint32_t blockLength = (uint32_t)pack_BlockLength(nameLength, ref->storedSize);
    // Unscrambled in place for the comparison and scrambled again right after it, whether it
    // matched or not. The same bytes go to the temp package in package form, and a block held back
    // during a run is checked a second time.
    ScrambleFirstPart(buf, nameLength);
    uint32_t gotLength, gotTime;
    memcpy(&gotLength, buf, 4);
    memcpy(&gotTime, buf + 4, 4);
    // The whole reference is compared, position included, so a block that is sound in itself but
    // belongs at another offset fails as 'a'.
    bool headOk = gotLength == blockLength && gotTime == record->fileTime && buf[8] == record->destination &&
                  memcmp(buf + PACK_HEAD_BYTES, record->name, nameLength + 1) == 0 &&
                  memcmp(buf + PACK_HEAD_BYTES + nameLength + 1, ref, sizeof *ref) == 0;
    ScrambleFirstPart(buf, nameLength);   // as received
    if (!headOk) return 'a';
    uint8_t sum[16];
    // The digest covers only the stored bytes, which are never scrambled; the padding after them
    // is not checked.
    md5_Buffer(buf + fixed, ref->storedSize, sum);
    return memcmp(sum, ref->digest, sizeof sum) == 0 ? 0 : 'b';
}

// The temp package cut back to at, its end.
bool CutBack(FILE* f, long at) {
    // The order matters: the flush empties the stream's buffer so that no old bytes are written
    // after the cut, _chsize then works on the descriptor below the stream, and the seek puts the
    // stream back at the new end for the next append.
    return f && fflush(f) == 0 && _chsize(_fileno(f), at) == 0 && fseek(f, at, SEEK_SET) == 0;
}

}  // namespace

bool PackEngine::SaveDownloadedBlock(const char* packagePath, const PkdataRecord* record, uint8_t* buf) {
    uint32_t nameLength = (uint32_t)strlen(record->name);
    const PackBlockRef* ref =
        reinterpret_cast<const PackBlockRef*>(reinterpret_cast<const uint8_t*>(record) + PKDATA_RECORD_FIXED +
                                              nameLength);
    uint32_t blockLength = (uint32_t)pack_BlockLength(nameLength, ref->storedSize);
    long fpos = (long)ref->fpos;
    // Checks the raw received bytes itself, so the caller passes them as they came. Nothing is
    // written unless both checks pass.
    int check = CheckDownloadedBlock(record, buf);
    if (check == 'a') {
        ReportError("Error validating (a) downloaded package %.200s, %ld, %u", packagePath, fpos, blockLength);
        return false;
    }
    if (check == 'b') {
        ReportError("Error validating (b) downloaded package %.200s, %ld, %u", packagePath, fpos, blockLength);
        return false;
    }
    if (fwrite(buf, 1, blockLength, tempFile) != blockLength) {
        ReportError("Error saving downloaded package %.200s, %ld, %u", packagePath, fpos, blockLength);
        return false;
    }
    return true;
}

void pack_SaveWholeBlocks(TransferState& ts, FILE* temp, uint32_t received) {
    while (ts.runHeld < 0 && ts.runSaved < ts.runCount) {
        const PackPendingBlock& b = ts.runBlocks[ts.runSaved];
        // runSavedEnd never exceeds received, so the difference cannot wrap. With blocks of 100,
        // 60 and 80 bytes and 170 received, two are saved, runSavedEnd becomes 160, and the 10
        // bytes left over wait for a later call.
        if (received - ts.runSavedEnd < b.blockLength) return;
        uint8_t* block = ts.runStart + ts.runSavedEnd;
        // A run is consecutive in the package and starts at the end of the temp package, so an
        // offset in the run's buffer plus the first block's fpos is also the offset in temp.
        long at = (long)(ts.runBlocks[0].fpos + ts.runSavedEnd);
        // A block that does not pass, or cannot be written, waits for the end of the request:
        // the error is then the one the whole run would give.
        if (CheckDownloadedBlock(b.Record(), block) != 0 || fwrite(block, 1, b.blockLength, temp) != b.blockLength) {
            // Any value from 0 up stops the loop here and makes NextNeed report that no block is
            // due.
            ts.runHeld = ts.runSaved;
            // INT_MAX stands for a temp package that could not be cut back. DownloadRun gives up
            // on it, whereas an ordinary held block is tried once more.
            if (!CutBack(temp, at)) ts.runHeld = INT_MAX;
            return;
        }
        ts.runSavedEnd += b.blockLength;
        ts.runSaved++;
    }
}

void PackEngine::SaveArrivedBlocks() {
    TransferState& ts = transfer;
    long code = 0;
    // The status line comes before the body, so the code is already known when the first bytes
    // arrive.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (code != 206) return;   // not the range: nothing of it is kept
    // CurlWrite has already lowered remaining by the piece just copied, so this count includes it.
    uint32_t received = ts.requested - ts.remaining;
    if (ts.saver)
        ts.saver->Arrived(received);
    else
        pack_SaveWholeBlocks(ts, tempFile, received);
}

uint8_t* pack_RunBuffer(TransferState& ts, uint32_t bytes) {
    if (ts.runBuffer && ts.runBufferBytes >= bytes) return ts.runBuffer;
    // Freed rather than resized, since nothing in it is carried over to the next run. A pointer
    // from an earlier call is no longer valid once the buffer grows.
    free(ts.runBuffer);
    ts.runBuffer = static_cast<uint8_t*>(malloc(bytes));
    // Zero after a failed allocation, so that pointer and size agree and the next call tries
    // again.
    ts.runBufferBytes = ts.runBuffer ? bytes : 0;
    return ts.runBuffer;
}

void pack_ReleaseRuns(TransferState& ts) {
    // The worker reads the run's buffer, so it has to be ended before the buffer is freed. Both
    // members are reset, so a second call does nothing.
    delete ts.saver;
    ts.saver = nullptr;
    free(ts.runBuffer);
    ts.runBuffer = nullptr;
    ts.runBufferBytes = 0;
}

void pack_PendBlock(PackPendingBlock* out, const PackWanted& w, int entry, uint32_t rebuildIndex) {
    // Copies only the part in use. The reference follows the name directly, and readers of
    // Record() find it again from the name's length.
    memcpy(out->record, w.record, PKDATA_RECORD_FIXED + w.nameLength + sizeof(PackBlockRef));
    out->entry = entry;
    out->rebuildIndex = rebuildIndex;
    out->fpos = w.ref->fpos;
    out->blockLength = w.blockLength;
}

bool pack_JoinsRun(const PackPendingBlock& prev, int runCount, int runCap, uint32_t runBytes, uint32_t maxBytes,
                   const PackWanted& w) {
    // The order of the tests keeps the subtraction from wrapping. With a bound of 48 MiB and 40
    // MiB in the run, a block of up to 8 MiB may join. It must also start where prev ends: after
    // 64 bytes at 1000, only a block at 1064 fits.
    return runCount < runCap && runBytes <= maxBytes && w.blockLength <= maxBytes - runBytes &&
           (uint64_t)prev.fpos + prev.blockLength == w.ref->fpos;
}

bool pack_RunBytes(const PackPendingBlock* blocks, int n, uint32_t* total) {
    uint64_t sum = 0;
    for (int k = 0; k < n; k++) sum += blocks[k].blockLength;
    *total = (uint32_t)sum;
    // total has been set in either case, but holds the true sum only when this returns true.
    return sum <= UINT32_MAX;
}

bool PackEngine::DownloadRun(const char* packagePath, const char* url, const PackPendingBlock* blocks, int n,
                             int* failed) {
    TransferState& ts = transfer;
    uint32_t keptIndex = ts.rebuildIndex;
    uint32_t total = 0;
    bool fits = pack_RunBytes(blocks, n, &total);
    long at = tempFile ? ftell(tempFile) : -1;
    // A single block, a total past 32 bits, a temp package that does not end at the run's start or
    // a lack of memory all leave buf null and lead to the block-by-block loop at the end.
    uint8_t* buf = fits && n > 1 && at == (long)blocks[0].fpos ? pack_RunBuffer(ts, total) : nullptr;
    if (buf) {
        // One request for the whole run; a request that fails leaves no trace but its log lines,
        // and the blocks are then fetched one by one as always.
        uint32_t noted = ts.downloadDone;
        char first[sizeof firstError], last[sizeof lastError];
        memcpy(first, firstError, sizeof first);
        memcpy(last, lastError, sizeof last);
        // The progress callback reports this index during the request, so it is set to the value
        // noted when the first block was pended and put back afterwards.
        ts.rebuildIndex = blocks[0].rebuildIndex;
        // The blocks are checked and saved while the rest of the run arrives.
        ts.runBlocks = blocks;
        // All of the run's state has to be set before Begin, which reads it to work out how many
        // bytes the first block needs. A non-null runBlocks is also what makes CurlWrite save
        // blocks as they arrive.
        ts.runPath = packagePath;
        ts.runStart = buf;
        ts.runCount = n;
        ts.runSaved = 0;
        ts.runHeld = -1;
        ts.runSavedEnd = 0;
        // The worker is kept in ts for later runs. If none can be had, saver stays null and
        // SaveArrivedBlocks saves the blocks itself inside the transfer's callback.
        if (!ts.saver) {
            ts.saver = new (std::nothrow) PackRunSaver;
            if (ts.saver && !ts.saver->Start()) {
                delete ts.saver;
                ts.saver = nullptr;
            }
        }
        if (ts.saver) ts.saver->Begin(&ts, tempFile);
        // One attempt only: the loop below, which retries each block, takes the place of a second
        // one.
        bool fetched = DownloadRange(packagePath, url, (long)blocks[0].fpos, total, buf);
        // Until this returns the worker may still be writing, so neither the saving state nor the
        // temp package may be touched earlier, even after a failed request.
        if (ts.saver) ts.saver->Drain();
        // Cleared so that the single-block requests below do not set off the saving of a run;
        // DownloadBlock saves its own block.
        ts.runBlocks = nullptr;
        ts.rebuildIndex = keptIndex;
        // A request that fails takes back what it saved, as if nothing had been written.
        if (ts.runHeld == INT_MAX || (!fetched && !CutBack(tempFile, at))) {
            int k = ts.runHeld == INT_MAX ? ts.runSaved : 0;
            ReportError("Error saving downloaded package %.200s, %ld, %u", packagePath, (long)blocks[k].fpos,
                        blocks[k].blockLength);
            *failed = k;
            return false;
        }
        // An abort from the progress callback ends the run here; without this test the blocks
        // would be requested again one by one.
        if (!fetched && ts.stopFlag) {
            ReportError("Error downloading package %.200s, %ld, %u", packagePath, (long)blocks[0].fpos,
                        blocks[0].blockLength);
            *failed = 0;
            return false;
        }
        if (fetched) {
            // Goes on from the first block not yet saved. That is either nothing, when all were
            // saved on arrival, or the held block, which is checked again here so that its error
            // gets reported.
            uint8_t* b = buf + ts.runSavedEnd;
            for (int k = ts.runSaved; k < n; k++) {
                if (!SaveDownloadedBlock(packagePath, blocks[k].Record(), b)) {
                    *failed = k;
                    return false;
                }
                b += blocks[k].blockLength;
            }
            return true;
        }
        // Error texts and byte count go back to their values before the request; otherwise the
        // blocks fetched again would be counted twice in the progress.
        memcpy(firstError, first, sizeof first);
        memcpy(lastError, last, sizeof last);
        ts.downloadDone = noted;
    }
    for (int k = 0; k < n; k++) {
        ts.rebuildIndex = blocks[k].rebuildIndex;
        bool ok = DownloadBlock(packagePath, url, blocks[k].Record());
        ts.rebuildIndex = keptIndex;
        if (!ok) {
            *failed = k;
            return false;
        }
    }
    return true;
}

bool PackEngine::DownloadRangeRetry(const char* packagePath, const char* url, long fpos, uint32_t length,
                                    uint8_t* buffer) {
    uint32_t noted = transfer.downloadDone;
    // A failed attempt that a later one makes good leaves no error text behind.
    char first[sizeof firstError], last[sizeof lastError];
    memcpy(first, firstError, sizeof first);
    memcpy(last, lastError, sizeof last);
    for (int attempt = 1; attempt <= 10; attempt++) {
        if (DownloadRange(packagePath, url, fpos, length, buffer)) {
            if (attempt > 1) {
                memcpy(firstError, first, sizeof first);
                memcpy(lastError, last, sizeof last);
            }
            return true;
        }
        // An abort is final; only failures of the transfer itself are tried again.
        if (transfer.stopFlag) return false;
        // CurlWrite has counted the bytes of the failed attempt, so they are taken off before the
        // range is fetched from its start again. After the tenth failure the error texts stay for
        // the caller.
        transfer.downloadDone = noted;
        if (attempt < 10) Printf("retrying %d...\n", attempt);
    }
    return false;
}

bool PackEngine::DownloadRange(const char* /*packagePath*/, const char* url, long fpos, uint32_t length,
                               uint8_t* buffer) {
    // The handle is made once and reused, which lets libcurl keep its connection open from one
    // range to the next.
    if (!curl) {
        curl = curl_easy_init();
        if (!curl) return false;
        // A build with its own trusted root verifies the chain and the host name against that root
        // alone; without one, the system's store does.
        if (kTrustedRootPem[0]) {
            // With NOCOPY libcurl reads the certificate from this array, which must therefore
            // outlive the handle. The length leaves out the closing NUL.
            curl_blob root = {const_cast<char*>(kTrustedRootPem), sizeof kTrustedRootPem - 1, CURL_BLOB_NOCOPY};
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &root);
        }
    }
    transfer.owner = this;
    transfer.writePtr = buffer;
    transfer.requested = transfer.remaining = length;
    char range[48];
    // Both ends of an HTTP range are inclusive, hence the minus 1: 64 bytes from 1000 are asked
    // for as 1000-1063.
    snprintf(range, sizeof range, "%ld-%ld", fpos, fpos + (long)length - 1);
    curl_easy_setopt(curl, CURLOPT_URL, url);
    // HTTPS only, redirects not followed; peer and host verification stay at libcurl's defaults (on).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &PackEngine::CurlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Together these two end a stalled transfer: less than 30 bytes per second for 60 seconds
    // makes the request fail.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 30L);
    curl_easy_setopt(curl, CURLOPT_RANGE, range);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, (long)PACK_RECEIVE_BUFFER);
    Printf("%ld\t%ld\t%u\n", fpos, fpos + (long)length - 1, length);

    CURLcode res = curl_easy_perform(curl);
    if (IsActive()) Printf("...ended. %u bytes/s\n", (unsigned)(length / (Elapsed() * 0.001)));
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    // A server that ignores the range answers 200 with the file from its start, so only 206
    // counts. remaining at 0 shows that the requested length was filled.
    if (res == CURLE_OK && code == 206 && transfer.remaining == 0) return true;
    if (transfer.stopFlag) {
        Printf("Error: Copy process aborted");
        ReportError("Error: Copy process aborted");
    } else {
        Printf("curl_easy_perform() failed: %s http_code: %d\n", curl_easy_strerror(res), (int)code);
        ReportError("%.210s http_code:%d", curl_easy_strerror(res), (int)code);
    }
    return false;
}

size_t PackEngine::CurlWrite(char* bytes, size_t size, size_t count, void* state) {
    TransferState* ts = static_cast<TransferState*>(state);
    size_t n = size * count;
    if (n == 0 || n > ts->remaining) return n;   // would overrun the range: dropped, the attempt fails
    memcpy(ts->writePtr, bytes, n);
    // The pointer and counters move on before the saving and the progress call, since both work
    // out what has arrived from remaining.
    ts->writePtr += n;
    ts->remaining -= (uint32_t)n;
    ts->downloadDone += (uint32_t)n;
    PackEngine* e = ts->owner;
    if (ts->runBlocks) e->SaveArrivedBlocks();
    if (!e->Progress((int)ts->rebuildIndex, ts->requested, ts->requested - ts->remaining, ts->expectedBytes,
                     (int)ts->filesChecked, ts->downloadDone, ts->downloadTotal)) {
        ts->stopFlag = 1;
        // Returning less than n makes libcurl end the transfer with a write error. stopFlag lets
        // the callers tell this abort from a broken connection.
        return 0;
    }
    return n;
}
