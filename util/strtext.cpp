// In-place text helpers over 8-bit and wide text through one template each.
#include "util/strtext.h"
#include "util/txtlen.h"

namespace {

// Trims, pads, justifies and escapes text for fixed-width fields, with one template per operation
// for both character types. The justifying functions are chains of the small ones: left strips the
// front and pads, right strips the end and shifts, and center strips both ends, shifts and pads.
// Buffer sizes are not passed in, so the caller must provide room for the result and its
// terminator.
template <class C>
C* clip(C* s)
{
    int n = txt_Len(s);
    while (n > 0 && s[n - 1] == ' ')
        n--;
    s[n] = 0;
    return s;
}

template <class C>
C* preclip(C* s)
{
    int k = 0;
    while (s[k] == ' ')
        k++;
    if (k > 0) {
        int i = 0;
        // Copying upwards is right because the source lies k ahead, and the loop ends only after
        // the terminator has moved too.
        do
            s[i] = s[i + k];
        while (s[i++]);
    }
    return s;
}

template <class C>
C* pad(C* s, int n)
{
    int i = txt_Len(s);
    for (; i < n; i++)
        s[i] = ' ';
    // Longer text is cut here; a negative n leaves an empty text.
    s[n < 0 ? 0 : n] = 0;
    return s;
}

// Puts k blanks in front of the text (the buffer has room).
template <class C>
void shift_right(C* s, int k)
{
    // Goes from the terminator downwards so that no character is overwritten before it has moved.
    for (int i = txt_Len(s); i >= 0; i--)
        s[i + k] = s[i];
    for (int i = 0; i < k; i++)
        s[i] = ' ';
}

template <class C>
C* left(C* s, int n)
{
    return pad(preclip(s), n);
}

template <class C>
C* right(C* s, int n)
{
    int l = txt_Len(clip(s));
    // Text longer than n is left whole, unlike in left, which cuts it through pad.
    if (l < n)
        shift_right(s, n - l);
    return s;
}

template <class C>
C* center(C* s, int n)
{
    int l = txt_Len(preclip(clip(s)));
    if (l < n) {
        // "ab" in a field of 5 has a gap of 3, moves by 1 and is padded to " ab  ".
        shift_right(s, (n - l) / 2);
        pad(s, n);
    }
    return s;
}

template <class C>
C* fill(C* s, C c, int n)
{
    int i = 0;
    for (; i < n; i++)
        s[i] = c;
    s[i] = 0;
    return s;
}

template <class C>
C* compact(C* s)
{
    int j = 0;
    for (int i = 0; s[i]; i++) {
        C c = s[i];
        // The write index never passes the read index, so unread text stays intact.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s[j++] = c;
    }
    s[j] = 0;
    return s;
}

// Works from the end, so dst may be src.
template <class C>
C* quote(C* dst, const C* src)
{
    int n = txt_Len(src), extra = 0;
    for (int i = 0; i < n; i++)
        if (src[i] == '"' || src[i] == '\\')
            extra++;
    // The final length is fixed first and j stays at or above i, so writing in place never hits
    // unread characters. The buffer needs n + extra + 1 characters, up to 2n + 1 when each one is
    // escaped.
    int j = n + extra;
    dst[j] = 0;
    for (int i = n - 1; i >= 0; i--) {
        C c = src[i];
        dst[--j] = c;
        if (c == '"' || c == '\\')
            dst[--j] = '\\';
    }
    return dst;
}

}  // namespace

char* strleft(char* s, int n) { return left(s, n); }
wchar_t* strleft(wchar_t* s, int n) { return left(s, n); }
char* strright(char* s, int n) { return right(s, n); }
wchar_t* strright(wchar_t* s, int n) { return right(s, n); }
char* strcenter(char* s, int n) { return center(s, n); }
wchar_t* strcenter(wchar_t* s, int n) { return center(s, n); }
char* strclip(char* s) { return clip(s); }
wchar_t* strclip(wchar_t* s) { return clip(s); }
char* strpreclip(char* s) { return preclip(s); }
wchar_t* strpreclip(wchar_t* s) { return preclip(s); }
char* strpad(char* s, int n) { return pad(s, n); }
wchar_t* strpad(wchar_t* s, int n) { return pad(s, n); }
char* strfill(char* s, char c, int n) { return fill(s, c, n); }
wchar_t* strfill(wchar_t* s, wchar_t c, int n) { return fill(s, c, n); }
char* strcompact(char* s) { return compact(s); }
wchar_t* strcompact(wchar_t* s) { return compact(s); }
char* strquote(char* dst, const char* src) { return quote(dst, src); }
wchar_t* strquote(wchar_t* dst, const wchar_t* src) { return quote(dst, src); }

char invert_char(char c)
{
    // Unsigned, so the right shift brings in zeros: 0x1E becomes 0xE1.
    unsigned char u = (unsigned char)c;
    return (char)(((u & 0x0F) << 4) | (u >> 4));
}
