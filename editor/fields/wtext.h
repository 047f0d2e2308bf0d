// Small wide-text helpers of the field kinds: the wide-list mark, bounded narrow/wide comparisons, narrowing.
#ifndef VARN_EDITOR_WTEXT_H
#define VARN_EDITOR_WTEXT_H
#include <stddef.h>
#include <wchar.h>

// True when the data starts with the bytes 0xFF 0xFE (wide characters follow).
bool wtext_HasWideMark(const void* data);
int wtext_wcsncmp(const wchar_t* a, const wchar_t* b, size_t n);
// Over at most n characters: narrow minus wide (wide minus narrow) at the first difference; 0 when equal or both
// end. Bytes widen as 0-255.
int wtext_StrWcsncmp(const char* a, const wchar_t* b, size_t n);
int wtext_WcsStrncmp(const wchar_t* a, const char* b, size_t n);
// One wide character as a byte: '?' above 255.
char wtext_ToByte(wchar_t c);

#endif
