// Bounded copies between 8-bit and wide text, always terminated.
#ifndef VARN_UTIL_XSTRNCPY_H
#define VARN_UTIL_XSTRNCPY_H

// Copy at most n - 1 characters, zero the rest of the first n - 1 places and
// put the terminator at place n - 1; n = 0 writes nothing. Widening takes
// each byte as the code 0-255; narrowing turns codes above 255 into '?'.
char* x_strncpy(char* dst, const char* src, unsigned n);
wchar_t* x_strncpy(wchar_t* dst, const wchar_t* src, unsigned n);
wchar_t* x_strncpy(wchar_t* dst, const char* src, unsigned n);
char* x_strncpy(char* dst, const wchar_t* src, unsigned n);

#endif
