// SessionLog: lazily opened append log with session markers and optional prefixes.
#include "package/session_log.h"
#include <x86intrin.h>
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "util/fopen_retry.h"

namespace {

const char kStartMarker[] = " - Start of session =======================================\n\n";
const char kEndMarker[] = " - End of session =========================================\n\n\n";

// Gives null both for null text and for lack of memory. The caller owns the copy and releases it
// with free.
char* CopyText(const char* s) {
    if (!s) return nullptr;
    size_t n = strlen(s) + 1;
    char* p = static_cast<char*>(malloc(n));
    if (p) memcpy(p, s, n);
    return p;
}

}  // namespace

void log_FormatNow(char* buf, size_t size) {
    if (!buf || size == 0) return;
    time_t now = time(nullptr);
    struct tm* lt = localtime(&now);
    // The text takes 20 bytes with its NUL. When strftime reports that it does not fit, the
    // buffer's contents are undefined, so it is made an empty string.
    if (!lt || strftime(buf, size, "%Y.%m.%d %H:%M:%S", lt) == 0) buf[0] = 0;
}

bool log_CloseFile(FILE* f, bool writeEndMarker, const char* endText) {
    if (!f) return false;
    bool ok = true;
    if (writeEndMarker) {
        char stamp[32];
        log_FormatNow(stamp, sizeof stamp);
        ok = fprintf(f, "\n%s%s", stamp, endText ? endText : kEndMarker) >= 0;
    }
    // Closed even if the marker could not be written; a failure of either step gives false.
    if (fclose(f) != 0) ok = false;
    return ok;
}

SessionLog::SessionLog()
    : file(nullptr), path(nullptr), startText(nullptr), ticksPerUnit(1), lastStamp(0), startStamp(0),
      startMarker(true), consoleCopy(false), timing(false), milliseconds(false), threadId(false),
      flush(false) {}

SessionLog::~SessionLog() {
    if (file) log_CloseFile(file, true, nullptr);
    free(path);
    free(startText);
}

void SessionLog::SetPath(const char* p, bool marker, const char* text) {
    // Only notes where the next lazy opening goes; a file already open stays in use. The old
    // strings are freed before the new ones are copied, so the arguments must not point into them.
    // A null or empty path turns lazy opening off.
    free(path);
    free(startText);
    path = nullptr;
    startText = nullptr;
    if (!p || !*p) return;
    path = CopyText(p);
    startText = CopyText(text);
    startMarker = marker;
}

bool SessionLog::Open(const char* p, bool writeStartMarker, const char* text, bool binary) {
    // A file still open gets its end marker first, so Open with a null path serves as a plain
    // close.
    if (file) {
        log_CloseFile(file, true, nullptr);
        file = nullptr;
    }
    if (!p) return true;
    bool existed = true;
    // Opening for append creates the file, so whether it existed has to be found out beforehand.
    if (binary) {
        FILE* probe = fopen(p, "rb");
        existed = probe != nullptr;
        if (probe) fclose(probe);
    }
    file = fopen_retry(p, binary ? "a+b" : "a");
    if (!file) {
        if (consoleCopy) printf("Log file %s couldn't be opened\n", p);
        return false;
    }
    if (binary && !existed) {
        // The UTF-8 byte order mark and the separator line belong at the very start of a file, so
        // they are written only when it is new.
        if (fputs("\xEF\xBB\xBF" "sep=\\t\n", file) < 0) return false;
    }
    if (writeStartMarker) {
        char stamp[32];
        log_FormatNow(stamp, sizeof stamp);
        if (fprintf(file, "\n\n%s%s", stamp, text ? text : kStartMarker) < 0) return false;
        if (flush && fflush(file) != 0) return false;
    }
    return true;
}

void SessionLog::SetTiming(bool on, double clockHz, bool ms) {
    milliseconds = ms;
    uint32_t ticks = 0;
    // At 3 GHz a unit is 3000000 ticks in milliseconds or 3000 in microseconds. A clock too slow
    // for one whole tick per unit gives 0 and leaves timing off, which keeps ticksPerUnit from
    // ever being a zero divisor.
    if (on && clockHz > 0) ticks = (uint32_t)(ms ? clockHz / 1000.0 : clockHz / 1000000.0);
    if (ticks > 0) {
        ticksPerUnit = ticks;
        timing = true;
        startStamp = lastStamp = __rdtsc();
    } else {
        ticksPerUnit = 1;
        timing = false;
    }
}

bool SessionLog::OpenLazily() {
    // The path is kept, so a file that cannot be opened now is tried again at the next write.
    if (!file && path) Open(path, startMarker, startText, false);
    return file != nullptr;
}

// Takes finished numbers instead of reading the clock, so that console and file show the same
// times for one message.
bool SessionLog::WritePrefix(FILE* f, uint64_t total, uint64_t delta) {
    bool ok = true;
    if (threadId) ok = fprintf(f, "[%lu]", (unsigned long)GetCurrentThreadId()) >= 0 && ok;
    if (timing) {
        const char* fmt = milliseconds ? "[%7" PRIu64 " %6" PRIu64 "ms] " : "[%10" PRIu64 " %9" PRIu64 "us] ";
        ok = fprintf(f, fmt, total, delta) >= 0 && ok;
    }
    return ok;
}

bool SessionLog::Printf(const char* fmt, ...) {
    uint64_t total = 0, delta = 0;
    if (timing) {
        uint64_t now = __rdtsc();
        total = (now - startStamp) / ticksPerUnit;
        delta = (now - lastStamp) / ticksPerUnit;
        // Each message restarts the delta that the next one and Elapsed measure from; total keeps
        // running from startStamp.
        lastStamp = now;
    }
    bool ok = true;
    va_list ap;
    if (consoleCopy) {
        ok = WritePrefix(stdout, total, delta) && ok;
        va_start(ap, fmt);
        ok = vprintf(fmt, ap) >= 0 && ok;
        va_end(ap);
    }
    if (OpenLazily()) {
        ok = WritePrefix(file, total, delta) && ok;
        // Started anew because vprintf has used up the argument list.
        va_start(ap, fmt);
        ok = vfprintf(file, fmt, ap) >= 0 && ok;
        va_end(ap);
        if (flush && fflush(file) != 0) ok = false;
    }
    return ok;
}

bool SessionLog::WriteTimestamp() {
    char stamp[32];
    log_FormatNow(stamp, sizeof stamp);
    bool ok = true;
    if (consoleCopy) ok = printf("%s\n", stamp) >= 0;
    if (OpenLazily()) {
        ok = fprintf(file, "%s\n", stamp) >= 0 && ok;
        if (flush && fflush(file) != 0) ok = false;
    }
    return ok;
}

uint64_t SessionLog::Elapsed() {
    if (!timing) return 1;
    uint64_t d = (__rdtsc() - lastStamp) / ticksPerUnit;
    // Never less than 1, also without timing, so that callers can divide by it.
    return d ? d : 1;
}

uint64_t SessionLog::ElapsedTotal() {
    if (!timing) return 1;
    uint64_t d = (__rdtsc() - startStamp) / ticksPerUnit;
    return d ? d : 1;
}

bool SessionLog::Flush() { return file ? fflush(file) == 0 : true; }

bool SessionLog::CopyFile(const char* textPath) {
    if (!IsActive()) return true;
    FILE* in = fopen(textPath, "r");
    if (!in) return false;
    bool ok = true;
    char piece[256];
    while (fgets(piece, sizeof piece, in)) {
        // A line longer than 255 characters comes in pieces, and each piece without its own
        // newline gets one: 600 characters become lines of 255, 255 and 90. A last line without a
        // newline is ended in the same way.
        size_t n = strlen(piece);
        // Passed through "%s" so that percent signs in the text are not taken as formats.
        ok = Printf("%s", piece) && ok;
        if (n == 0 || piece[n - 1] != '\n') ok = Printf("\n") && ok;
    }
    fclose(in);
    return ok;
}
