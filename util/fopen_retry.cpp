// Shared-mode file opening with retries.
#include "util/fopen_retry.h"

#include <share.h>
#include <windows.h>

namespace {
const int kAttempts = 63;
const DWORD kPauseMs = 16;
}  // namespace

FILE* fsopen_retry(const char* name, const char* mode, int share)
{
    for (int i = 0; i < kAttempts; i++) {
        FILE* f = _fsopen(name, mode, share);
        if (f)
            return f;
        if (i + 1 < kAttempts)
            Sleep(kPauseMs);
    }
    return nullptr;
}

FILE* fopen_retry(const char* name, const char* mode)
{
    return fsopen_retry(name, mode, _SH_DENYWR);
}
