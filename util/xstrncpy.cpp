// Bounded copies between 8-bit and wide text.
#include "util/xstrncpy.h"

namespace {

// All four copies run through one template; the unused pointer argument of conv only picks the
// overload for the destination type, so widening goes through unsigned char and a byte such as
// 0xE9 becomes 233, not a sign-extended code.
inline wchar_t conv(wchar_t c, wchar_t*) { return c; }
inline wchar_t conv(char c, wchar_t*) { return (wchar_t)(unsigned char)c; }
inline char conv(char c, char*) { return c; }
inline char conv(wchar_t c, char*) { return (unsigned)c > 255 ? '?' : (char)c; }

template <class D, class S>
D* copy_n(D* dst, const S* src, unsigned n)
{
    // Without this test n - 1 would wrap to the largest unsigned value.
    if (n == 0)
        return dst;
    unsigned i = 0;
    for (; i < n - 1 && src[i]; i++)
        dst[i] = conv(src[i], dst);
    // The copy stops at n - 1 at the latest, so at least the last place is zeroed here.
    for (; i < n; i++)
        dst[i] = 0;
    return dst;
}

}  // namespace

char* x_strncpy(char* dst, const char* src, unsigned n) { return copy_n(dst, src, n); }
wchar_t* x_strncpy(wchar_t* dst, const wchar_t* src, unsigned n) { return copy_n(dst, src, n); }
wchar_t* x_strncpy(wchar_t* dst, const char* src, unsigned n) { return copy_n(dst, src, n); }
char* x_strncpy(char* dst, const wchar_t* src, unsigned n) { return copy_n(dst, src, n); }
