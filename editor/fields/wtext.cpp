// Small wide-text helpers of the field kinds.
#include "editor/fields/wtext.h"

// Compares wide text with narrow text character by character without converting either, and
// recognises marked wide data by its first two bytes; null data counts as unmarked.
bool wtext_HasWideMark(const void* data)
{
    const unsigned char* p = (const unsigned char*)data;
    return p && p[0] == 0xFF && p[1] == 0xFE;
}

int wtext_wcsncmp(const wchar_t* a, const wchar_t* b, size_t n) { return wcsncmp(a, b, n); }

int wtext_WcsStrncmp(const wchar_t* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        // The cast keeps byte 0xE9 at 233 rather than a negative value.
        int x = a[i], y = (unsigned char)b[i];
        if (x != y)
            return x - y;
        if (!x)
            break;
    }
    return 0;
}

int wtext_StrWcsncmp(const char* a, const wchar_t* b, size_t n) { return -wtext_WcsStrncmp(b, a, n); }

char wtext_ToByte(wchar_t c) { return c > 255 ? '?' : (char)c; }
