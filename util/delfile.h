// Removing one file, read-only or not.
#ifndef VARN_UTIL_DELFILE_H
#define VARN_UTIL_DELFILE_H

// remove; on failure the file is made writable and removed again.
// 1 on success, 0 when the file stays.
int delfile(const char* path);

#endif
