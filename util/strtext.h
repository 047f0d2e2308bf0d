// In-place text helpers for fixed-width fields: trim, pad, justify, centre,
// fill, compact and quote; each comes for 8-bit and wide text and returns s.
#ifndef VARN_UTIL_STRTEXT_H
#define VARN_UTIL_STRTEXT_H

// Leading blanks removed, padded with blanks and cut to n (buffer n + 1).
char* strleft(char* s, int n);
wchar_t* strleft(wchar_t* s, int n);
// Trailing blanks removed; a shorter text is moved right to end at n.
char* strright(char* s, int n);
wchar_t* strright(wchar_t* s, int n);
// Trimmed; a shorter text is centred in n (the odd blank to the right).
char* strcenter(char* s, int n);
wchar_t* strcenter(wchar_t* s, int n);
// Trailing blanks removed.
char* strclip(char* s);
wchar_t* strclip(wchar_t* s);
// Leading blanks removed.
char* strpreclip(char* s);
wchar_t* strpreclip(wchar_t* s);
// Padded with blanks and cut to n characters.
char* strpad(char* s, int n);
wchar_t* strpad(wchar_t* s, int n);
// n copies of c, terminated.
char* strfill(char* s, char c, int n);
wchar_t* strfill(wchar_t* s, wchar_t c, int n);
// Every space, tab, line feed and carriage return removed.
char* strcompact(char* s);
wchar_t* strcompact(wchar_t* s);
// Copy with a backslash before every '"' and '\'; dst may be src.
char* strquote(char* dst, const char* src);
wchar_t* strquote(wchar_t* dst, const wchar_t* src);

// Display attribute with foreground and background swapped.
char invert_char(char c);

#endif
