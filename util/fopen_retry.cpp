// Shared-mode file opening with retries.
#include "util/fopen_retry.h"

#include <share.h>
#include <windows.h>

namespace {
const int kAttempts = 63;
const DWORD kPauseMs = 16;

FILE* share_open(const char* name, const char* mode, int share)
{
    return _fsopen(name, mode, share);
}

void pause(unsigned long ms)
{
    Sleep(ms);
}
}  // namespace

FILE* (*fopen_retry_open)(const char* name, const char* mode, int share) = share_open;
void (*fopen_retry_pause)(unsigned long ms) = pause;

// Any failure is retried, whatever its cause, so a missing file also costs all 63 pauses before
// null comes back.
FILE* fsopen_retry(const char* name, const char* mode, int share)
{
    for (int i = 0; i < kAttempts; i++) {
        FILE* f = fopen_retry_open(name, mode, share);
        if (f)
            return f;
        fopen_retry_pause(kPauseMs);
    }
    return nullptr;
}

FILE* fopen_retry(const char* name, const char* mode)
{
    // Deny-write lets others read the file while it is open but not write to it.
    return fsopen_retry(name, mode, _SH_DENYWR);
}
