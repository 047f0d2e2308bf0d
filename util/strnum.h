// Decimal number texts: rounding to places within a width and thousands
// separators, by the separators of the locale record (util/ocountry.h).
#ifndef VARN_UTIL_STRNUM_H
#define VARN_UTIL_STRNUM_H

// Separators placed in a right-justified number; the width is kept, one
// leading blank of room is used per separator added.
char* strcomma(char* s);
wchar_t* strcomma(wchar_t* s);
// Separators removed; the text before each moves right, blanks enter in front.
char* strnocomma(char* s);
wchar_t* strnocomma(wchar_t* s);
// Rounds or extends the decimals to `places`; the text stays within `width`
// characters (the buffer holds width + 1).
char* strround(char* s, int places, int width);
wchar_t* strround(wchar_t* s, int places, int width);
// strround on the text after a leading '-' with width - 1.
char* strroundsigned(char* s, int places, int width);
wchar_t* strroundsigned(wchar_t* s, int places, int width);

#endif
