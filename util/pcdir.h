// Directories in the Windows path convention: listings with a type filter,
// building, splitting and walking paths, path checks, creating every level.
// Functions writing a caller's buffer take its size in characters and
// return 0 when the result with its terminator does not fit; input and
// output may be the same buffer.
#ifndef VARN_UTIL_PCDIR_H
#define VARN_UTIL_PCDIR_H

#include <time.h>

// Type filter bits of a listing.
enum { PCDIR_ALL = 1, PCDIR_FILES = 2, PCDIR_DIRS = 4 };

// One directory entry.
struct _ofile {
    unsigned char kind;  // 1 unclassified (mode has bit 1), else 2 file, 4 directory
    tm mtime;            // modification time (local, normalised)
    unsigned long size;  // size in bytes
    char name[142];      // directory part of the listing plus entry name, lower-cased
};

// Listing of a directory (a path ending with '\' or ':' or naming a
// directory) or of a pattern; null or "" lists the current directory.
void* pcdir_Open(const char* path, unsigned char mode);
// 1 with the next entry that passes the filter, 0 at the end.
int pcdir_Read(void* listing, _ofile* entry);
void pcdir_Close(void* listing);
// 1 when an entry with these attributes passes the filter of `mode`.
int typemask(unsigned char attr, unsigned char mode);

// buf = dir with a trailing backslash ("" stays "").
int pcdir_MakePath(char* buf, int size, const char* dir);
int pcdir_MakePath(wchar_t* buf, int size, const wchar_t* dir);
// buf = parent directory of dir; 0 for a root.
int pcdir_Ascend(char* buf, int size, const char* dir);
// pcdir_MakePath, then pcdir_Ascend `levels` times.
int odir_AscendLevels(char* buf, int size, const char* dir, int levels);
// buf = dir followed by sub, with a trailing backslash.
int pcdir_Descend(char* buf, int size, const char* dir, const char* sub);
// Split at the last backslash (else the last ':'); dir or name may be null.
int pcdir_Split(const char* path, char* dir, int dirsize, char* name, int namesize);
int pcdir_Split(const wchar_t* path, wchar_t* dir, int dirsize, wchar_t* name, int namesize);
// buf = dir followed directly by name; needs one spare character.
int pcdir_Join(char* buf, int size, const char* dir, const char* name);
int pcdir_Join(wchar_t* buf, int size, const wchar_t* dir, const wchar_t* name);
// Lower-cases s in place.
char* pcdir_StripCase(char* s);
// Current directory, lower-cased, with a trailing backslash.
int pcdir_GetCurrDir(char* buf, int size);

// 1 when path names an existing folder (a link to one included).
int pcdir_IsFolder(const char* path);

// 1 for a valid 8.3 directory path ("" passes).
int pcdir_IsValid(const char* path);

// Creates every missing directory of the part of `path` up to its last
// backslash; 1 when all of them exist afterwards.
int pcdir_CreateAll(const char* path);

#endif
