// Quoting outside text so that menu_Printf reads it back exactly as it is.
#include <string.h>
#include <wchar.h>

#include "editor/form/markup.h"

// Copies the text into the buffer, then inserts escapes in place: '@' before each ']', '#' and
// '@', and '%' before each '%' when percent is set. Both overloads share this template, and length
// receives the unquoted length. Null text gives an empty string and 1; 0 means the result did not
// fit.
template <class C>
static int oq_quote(C* buffer, int size, const C* text, int* length, bool percent)
{
    if (!buffer || size <= 0)
        return 0;
    int tlen = 0;
    if (text)
        while (text[tlen])
            tlen++;
    if (length)
        *length = tlen;
    int n = tlen;
    if (text != buffer) {
        n = tlen < size - 1 ? tlen : size - 1;
        if (text)
            memmove(buffer, text, (size_t)n * sizeof(C));
        buffer[n] = 0;
        if (n < tlen)
            return 0;
    }
    for (int i = 0; i < n; i++) {
        C c = buffer[i];
        C esc = c == ']' || c == '#' || c == '@' ? (C)'@' : percent && c == '%' ? (C)'%' : (C)0;
        if (!esc)
            continue;
        // One more character and the terminator must fit: "a]b" needs size 5 to become "a@]b", and
        // at size 4 it stays unquoted.
        if (n + 2 > size)
            return 0;
        memmove(buffer + i + 1, buffer + i, (size_t)(n - i + 1) * sizeof(C));
        buffer[i] = esc;
        n++;
        i++;
    }
    return 1;
}

int ostrquote(char* buffer, int size, const char* text, int* length, bool percent)
{
    return oq_quote(buffer, size, text, length, percent);
}

int ostrquote(wchar_t* buffer, int size, const wchar_t* text, int* length, bool percent)
{
    return oq_quote(buffer, size, text, length, percent);
}
