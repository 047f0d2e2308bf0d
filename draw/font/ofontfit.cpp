// Line fitting: how much of a text fits a width breaking after whole words, paragraphs, break search.
#include "draw/font/ofontmeas.h"

// Works out where text must break to fit a width, for char and wchar_t alike. fit_FindBreak finds
// the next space or break character, fit_String adds whole words while the measured prefix fits,
// and fit_Chars cuts inside a first word that is too long. fit_Paragraph repeats fit_String line
// by line and counts the lines. All widths come from ofont_GetStringSize, measured from the start
// of the line.
template <typename Ch>
static const Ch* fit_FindBreak(const Ch* s, int c1, int c2, int n)
{
    // Masking makes a signed char such as -23 equal to a break character given as 233.
    const unsigned mask = sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu;
    unsigned a = static_cast<unsigned>(c1) & mask, b = static_cast<unsigned>(c2) & mask;
    for (int i = 0; s && i < n; i++) {
        unsigned c = static_cast<unsigned>(s[i]) & mask;
        if (c == a || c == b)
            return s + i;
        if (c == 0)
            break;
    }
    return nullptr;
}

const char* ofont_FindBreak(const char* s, int c1, int c2, int n) { return fit_FindBreak(s, c1, c2, n); }
const wchar_t* ofont_FindBreakW(const wchar_t* s, int c1, int c2, int n) { return fit_FindBreak(s, c1, c2, n); }

// Longest prefix of at most limit characters that fits maxWidth (a first
// word that does not fit as a whole).
template <typename Ch>
static int fit_Chars(ofont_struct* font, const Ch* text, int limit, int maxWidth, int* lastWidth)
{
    int best = 0, bestW = 0;
    // Stops at the first prefix that is too wide, so the result is 0 when even one character does
    // not fit.
    for (int i = 1; i <= limit; i++) {
        int w = ofont_GetStringSize(font, text, i, nullptr, nullptr);
        if (w > maxWidth)
            break;
        best = i;
        bestW = w;
    }
    *lastWidth = bestW;
    return best;
}

// Returns how many characters go on the line, without the break that ends it. With 8-pixel
// characters, "ab cd ef" in 44 pixels passes the breaks at 2 (16 wide) and 5 (40 wide), fails at 8
// (64 wide) and returns 5 with a width of 40.
template <typename Ch>
static int fit_String(ofont_struct* font, const Ch* text, int n, int maxWidth, int maxChars, int breakChar,
                      int* lastWidth)
{
    int dummy;
    if (!lastWidth)
        lastWidth = &dummy;
    *lastWidth = 0;
    int total = 0;
    while (text && (n < 0 || total < n) && text[total])
        total++;
    if (total <= 0 || maxWidth <= 0)
        return 0;
    // A negative maxChars means no limit beyond the text itself.
    int limit = maxChars < 0 || maxChars > total ? total : maxChars;
    int start = 0, lastBreak = -1, lastBreakW = 0;
    for (;;) {
        const Ch* p = fit_FindBreak(text + start, ' ', breakChar, total - start);
        bool atEnd = !p || *p == 0;
        int k = atEnd ? total : static_cast<int>(p - text);
        int w = ofont_GetStringSize(font, text, k, nullptr, nullptr);
        if (w <= maxWidth && k <= limit) {
            if (w == maxWidth || atEnd || k == limit) {
                *lastWidth = w;
                return k;
            }
            lastBreak = k;
            lastBreakW = w;
            // The next search starts after the break, which still counts in the width of longer
            // prefixes. When the break was the last character, the search range is empty and the
            // end of the text is tried next.
            start = k + 1;
            continue;
        }
        if (lastBreak >= 0) {
            *lastWidth = lastBreakW;
            return lastBreak;
        }
        return fit_Chars(font, text, limit, maxWidth, lastWidth);
    }
}

int ofont_FitString(ofont_struct* font, const char* text, int n, int maxWidth, int maxChars, int breakChar,
                    int* lastWidth)
{ return fit_String(font, text, n, maxWidth, maxChars, breakChar, lastWidth); }
int ofont_FitStringW(ofont_struct* font, const wchar_t* text, int n, int maxWidth, int maxChars, int breakChar,
                     int* lastWidth)
{ return fit_String(font, text, n, maxWidth, maxChars, breakChar, lastWidth); }

// "ab cd ef" at 8 pixels a character and 44 wide gives two lines and a lastWidth of 16. The line
// limit is tested after counting, so text that fits counts as one line even with maxLines 0.
template <typename Ch>
static int fit_Paragraph(const Ch* text, ofont_struct* font, int maxWidth, int maxLines, int breakChar, int maxChars,
                         int& lastWidth)
{
    const unsigned mask = sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu;
    const unsigned brk = static_cast<unsigned>(breakChar) & mask;
    lastWidth = 0;
    int lines = 0;
    const Ch* p = text;
    if (!p)
        return 0;
    for (;;) {
        // Blanks at a line start must go: fit_String would take a break at position 0 as a fit of
        // no characters and could end the count early.
        while (*p && (*p == ' ' || (static_cast<unsigned>(*p) & mask) == brk))
            p++;
        int w = 0;
        int c = fit_String(font, p, -1, maxWidth, maxChars, breakChar, &w);
        // Reached at the end of the text or when not even one character fits; either way p could
        // not move on.
        if (c <= 0)
            return lines;
        lines++;
        lastWidth = w;
        if (lines >= maxLines)
            return lines;
        p += c;
    }
}

int ofont_CalcParagraph(const char* text, ofont_struct* font, int maxWidth, int maxLines, int breakChar,
                        int maxChars, int& lastWidth)
{ return fit_Paragraph(text, font, maxWidth, maxLines, breakChar, maxChars, lastWidth); }
int ofont_CalcParagraph(const wchar_t* text, ofont_struct* font, int maxWidth, int maxLines, int breakChar,
                        int maxChars, int& lastWidth)
{ return fit_Paragraph(text, font, maxWidth, maxLines, breakChar, maxChars, lastWidth); }
