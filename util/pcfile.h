// Single files: 8.3 name checks and removal without a second attempt.
#ifndef VARN_UTIL_PCFILE_H
#define VARN_UTIL_PCFILE_H

// 1 for a valid 8.3 file name: DOS name characters (with wildcard 1 also
// * and ?), at most one dot and not first, 8 + 3 characters ("" passes).
int pcfile_IsValid(const char* name, int wildcard);
int pcfile_IsValid(const wchar_t* name, int wildcard);
// 1 when remove succeeds.
int pcfile_Remove(const char* path);

#endif
