// Opening files in shared mode, retrying while another process holds them.
#ifndef VARN_UTIL_FOPEN_RETRY_H
#define VARN_UTIL_FOPEN_RETRY_H

#include <stdio.h>

// _fsopen deny-write, up to 63 attempts, each failure followed by a 16 ms
// pause (about one second).
FILE* fopen_retry(const char* name, const char* mode);
// The same with the caller's share mode (_SH_DENYNO, _SH_DENYWR, ...).
FILE* fsopen_retry(const char* name, const char* mode, int share);

// The open and the pause the retries use (_fsopen, Sleep); a test may put
// its own here to count the attempts.
extern FILE* (*fopen_retry_open)(const char* name, const char* mode, int share);
extern void (*fopen_retry_pause)(unsigned long ms);

#endif
