// String measuring and line fitting in kit font records, Unicode fonts and opened fonts.
#pragma once
#include <wchar.h>
#include "draw/geom.h"
#include "draw/font/ofont.h"

// Declares text measuring and line fitting for kit records, Unicode fonts and opened fonts, mostly
// as pairs for char and wchar_t text. The forward declarations suffice because the fonts are
// passed by pointer. Results come back through rect, width, height or lastWidth, beside an int
// return value.
struct UnicodeFont;
struct _fontRcd;  // a kit font record (the image of a METAFONT file)

int calc_StringRect(_rect* rect, const char* text, int n, const _fontRcd* font, int hjust, int vjust, int proportional,
                    int bold, int scale, int w, int h);
int calc_StringRect(_rect* rect, const wchar_t* text, int n, const _fontRcd* font, int hjust, int vjust,
                    int proportional, int bold, int scale, int w, int h);
// The Unicode font is taken non-const, unlike the kit record above, so a caller holding a const
// font cannot use this overload.
int calc_StringRect(_rect* rect, const char* text, int n, UnicodeFont* font, int hjust, int vjust);
int calc_StringRect(_rect* rect, const wchar_t* text, int n, UnicodeFont* font, int hjust, int vjust);

int ofont_GetStringSize(ofont_struct* font, const char* text, int n, int* width, int* height);
int ofont_GetStringSize(ofont_struct* font, const wchar_t* text, int n, int* width, int* height);
int ofont_CenterOffset(ofont_struct* font, const char* text, int n, int width);
int ofont_CenterOffsetW(ofont_struct* font, const wchar_t* text, int n, int width);
int ofont_FitString(ofont_struct* font, const char* text, int n, int maxWidth, int maxChars, int breakChar,
                    int* lastWidth);
int ofont_FitStringW(ofont_struct* font, const wchar_t* text, int n, int maxWidth, int maxChars, int breakChar,
                     int* lastWidth);
// maxChars comes after breakChar here but before it in ofont_FitString. Both are int, so a swapped
// call compiles without a warning. There is no length argument, and lastWidth is a reference, so a
// variable must be supplied.
int ofont_CalcParagraph(const char* text, ofont_struct* font, int maxWidth, int maxLines, int breakChar,
                        int maxChars, int& lastWidth);
int ofont_CalcParagraph(const wchar_t* text, ofont_struct* font, int maxWidth, int maxLines, int breakChar,
                        int maxChars, int& lastWidth);
const char* ofont_FindBreak(const char* s, int c1, int c2, int n);
const wchar_t* ofont_FindBreakW(const wchar_t* s, int c1, int c2, int n);
