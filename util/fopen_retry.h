// Opening files in shared mode, retrying while another process holds them.
#ifndef VARN_UTIL_FOPEN_RETRY_H
#define VARN_UTIL_FOPEN_RETRY_H

#include <stdio.h>

// _fsopen deny-write, up to 63 attempts 16 ms apart (about one second).
FILE* fopen_retry(const char* name, const char* mode);
// The same with the caller's share mode (_SH_DENYNO, _SH_DENYWR, ...).
FILE* fsopen_retry(const char* name, const char* mode, int share);

#endif
