// menu_Printf conversions: %d and %s exactly, strings and characters by our own
// code, numbers through the wide formatter with an explicit count.
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"

// Turns one % conversion of a format into wide characters in the caller's buffer. Plain d and s
// take a short way; others are first collected into a small string, checked, and then padded here
// or handed to swprintf. Results are a character count without a closing zero, or a negative PELL
// number, which the caller raises. The argument list is passed by pointer, so that arguments taken
// here stay taken for the next conversion.
#define MP_CONVMAX 40  // a conversion of this many characters is refused

static const int MP_LIMIT = MP_EXPSIZE - 1;  // 511 characters or more: PELL 53

// The longest int, -2147483648, has 11 characters and fits tmp with its zero.
static int mp_decimal(int v, wchar_t* out)
{
    char tmp[16];
    int n = snprintf(tmp, sizeof tmp, "%d", v);
    for (int i = 0; i < n; i++)
        out[i] = (wchar_t)tmp[i];
    return n;
}

// Flags, width and precision of a string or character conversion.
struct mp_flags {
    bool left;
    int width;
    int prec;  // -1: none
};

// Expects conv to start with '%'. Width and precision stop at 100000, so long digit strings cannot
// overflow an int; a '.' without digits means precision 0.
static void mp_parseflags(const char* conv, mp_flags* s)
{
    s->left = false;
    s->width = 0;
    s->prec = -1;
    const char* p = conv + 1;
    for (; *p && strchr("-+ #0", *p); p++)
        if (*p == '-')
            s->left = true;
    for (; *p >= '0' && *p <= '9'; p++)
        s->width = s->width * 10 + (*p - '0') > 100000 ? 100000 : s->width * 10 + (*p - '0');
    if (*p == '.') {
        s->prec = 0;
        for (p++; *p >= '0' && *p <= '9'; p++)
            s->prec = s->prec * 10 + (*p - '0') > 100000 ? 100000 : s->prec * 10 + (*p - '0');
    }
}

// Text of n characters (narrow bytes widened or wide as given), padded.
template <class C>
static int mp_padded(const mp_flags& s, const C* text, int n, wchar_t* out)
{
    if (s.prec >= 0 && n > s.prec)
        n = s.prec;
    // "%8.3s" with "abcdef" cuts n to 3 and pads 5, giving 8 characters.
    int pad = s.width > n ? s.width - n : 0;
    if (n + pad >= MP_LIMIT)
        return -PELL_CONV_LONG;
    int k = 0;
    if (!s.left)
        for (int i = 0; i < pad; i++)
            out[k++] = L' ';
    // Narrow bytes pass through unsigned char, or those above 127 could turn negative.
    for (int i = 0; i < n; i++)
        out[k++] = sizeof(C) == 1 ? (wchar_t)(unsigned char)text[i] : (wchar_t)text[i];
    if (s.left)
        for (int i = 0; i < pad; i++)
            out[k++] = L' ';
    return k;
}

// Length up to the closing zero, or cap if none comes sooner.
template <class C>
static int mp_len(const C* t, int cap)
{
    int n = 0;
    while (n < cap && t[n])
        n++;
    return n;
}

// On entry *pfmt stands just behind the '%'; on success it stands behind the conversion.
int mprintf_Convert(const unsigned char** pfmt, va_list* ap, wchar_t* out)
{
    const unsigned char* fmt = *pfmt;
    if (fmt[0] == 'd') {
        *pfmt = fmt + 1;
        return mp_decimal(va_arg(*ap, int), out);
    }
    if (fmt[0] == 's') {
        *pfmt = fmt + 1;
        const char* s = va_arg(*ap, const char*);
        if (!s)
            return 0;
        int n = mp_len(s, MP_LIMIT);
        if (n >= MP_LIMIT)
            return -PELL_CONV_LONG;
        for (int i = 0; i < n; i++)
            out[i] = (wchar_t)(unsigned char)s[i];
        return n;
    }
    char conv[MP_CONVMAX + 1];
    int len = 0;
    conv[len++] = '%';
    char kind = 0;
    for (;;) {
        unsigned char c = *fmt;
        if (!c)
            return -PELL_CONV_BAD;  // the format ended inside the conversion
        fmt++;
        conv[len++] = (char)c;
        if (len >= MP_CONVMAX)
            return -PELL_CONV_BAD;
        // Flags, digits and size letters are gathered; the first other character is the kind. A
        // '*' thus counts as a kind and is refused below, so widths cannot come from arguments.
        if (strchr("-+ #0123456789.hlw", c))
            continue;
        kind = (char)c;
        break;
    }
    conv[len] = 0;
    *pfmt = fmt;
    // A size letter counts only directly before the kind.
    char before = conv[len - 2];
    if (!strchr("efgiosuxGcdXE%", kind))
        return -PELL_CONV_BAD;
    if (kind == '%') {
        out[0] = L'%';
        return 1;
    }
    mp_flags fl;
    if (kind == 's') {
        mp_parseflags(conv, &fl);
        if (before == 'l' || before == 'w') {
            const wchar_t* w = va_arg(*ap, const wchar_t*);
            // A null string gives no characters, not even padding.
            return w ? mp_padded(fl, w, mp_len(w, 1 << 20), out) : 0;
        }
        const char* s = va_arg(*ap, const char*);
        return s ? mp_padded(fl, s, mp_len(s, 1 << 20), out) : 0;
    }
    if (kind == 'c') {
        mp_parseflags(conv, &fl);
        int v = va_arg(*ap, int);
        wchar_t ch = before == 'l' || before == 'w' ? (wchar_t)v : (wchar_t)(unsigned char)v;
        // A zero character gives nothing, as it would read as the end of the format in the caller.
        return ch ? mp_padded(fl, &ch, 1, out) : 0;
    }
    // A width or precision the expansion buffer cannot hold is refused
    // before the formatter sees it.
    mp_parseflags(conv, &fl);
    if (fl.width >= MP_LIMIT || fl.prec >= MP_LIMIT)
        return -PELL_CONV_LONG;
    wchar_t wconv[MP_CONVMAX + 1];
    for (int i = 0; i <= len; i++)
        wconv[i] = (wchar_t)(unsigned char)conv[i];
    int n;
    // The argument type must match the kind, or later arguments are read from the wrong place.
    if (strchr("eEfgG", kind)) {
        n = swprintf(out, MP_EXPSIZE, wconv, va_arg(*ap, double));
    } else {
        int v = va_arg(*ap, int);
        // "%hd" of 70000 prints 70000 - 65536 = 4464.
        if (before == 'h')
            v = kind == 'd' || kind == 'i' ? (int)(short)v : (int)(unsigned short)v;
        n = swprintf(out, MP_EXPSIZE, wconv, v);
    }
    // swprintf answers a negative number when the result does not fit.
    if (n < 0 || n >= MP_LIMIT)
        return -PELL_CONV_LONG;
    return n;
}
