// Sorted symbol lists with stable handles: 8-bit (oslist_) and wide (oslistw_).
#ifndef VARN_UTIL_OSLIST_H
#define VARN_UTIL_OSLIST_H

#include <wchar.h>

#include "util/jarray.h"

// Longest symbol kept; longer ones are cut to their first OSLIST_MAXSYM characters.
#define OSLIST_MAXSYM 191

// An entry block (tag 202) is `datasize` bytes of caller data followed by
// the NUL-terminated symbol.
struct oslist_struct {
    jarray_struct* entries;  // pointer mode, by handle; a free handle is null
    jarray_struct* alpha;    // ints: handles in strcmp order, then freed handles + 1
    int size;                // live entries
    int datasize;            // caller data bytes per entry
};

struct oslistw_struct {
    jarray_struct* entries;
    jarray_struct* alpha;    // handles in wcscmp order, then freed handles + 1
    int size;
    int datasize;
};

oslist_struct* oslist_Open(int initial, int datasize);
void oslist_Close(oslist_struct* l);
// Adds sym (or replaces the data of an existing one); its handle or -1.
int oslist_SetSym(oslist_struct* l, const char* sym, void* data);
// 1 and the alphabetical place of sym, or 0 and the place it would go.
int oslist_FindAlpha(oslist_struct* l, const char* sym, int* pos);
int oslist_FindHandle(oslist_struct* l, const char* sym);
char* oslist_GetSym(oslist_struct* l, int handle);
void* oslist_GetData(oslist_struct* l, int handle);
void oslist_SetData(oslist_struct* l, int handle, void* data);
int oslist_GetAlphaHandle(oslist_struct* l, int i);
int oslist_GetSize(oslist_struct* l);
// 1 when nothing was removed or symbols remain, 0 when the list became empty.
int oslist_Delete(oslist_struct* l, int handle);

oslistw_struct* oslistw_Open(int initial, int datasize);
void oslistw_Close(oslistw_struct* l);
int oslistw_SetSym(oslistw_struct* l, const wchar_t* sym, void* data);
int oslistw_FindAlpha(oslistw_struct* l, const wchar_t* sym, int* pos);
int oslistw_FindHandle(oslistw_struct* l, const wchar_t* sym);
wchar_t* oslistw_GetSym(oslistw_struct* l, int handle);
void* oslistw_GetData(oslistw_struct* l, int handle);
void oslistw_SetData(oslistw_struct* l, int handle, void* data);
int oslistw_GetAlphaHandle(oslistw_struct* l, int i);
int oslistw_GetSize(oslistw_struct* l);
int oslistw_Delete(oslistw_struct* l, int handle);

#endif
