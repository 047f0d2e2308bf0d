// File-name cleaning and the DOS file-name character set.
#include "util/strfname.h"

#include <string.h>

int strfname_IsNameChar(unsigned c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return 1;
    if (c >= 0x23 && c <= 0x29)
        return 1;
    return c == '!' || c == '-' || c == '{' || c == '}' || c == '_' || c == '^' || c == '~' ||
           c == '@' || c == '`';
}

namespace {

bool s3_char(unsigned c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && strchr("'!-_.()^", (int)c) != nullptr;
}

// Writes src at `at` (dst itself or its end), every character that `ok`
// refuses turned into '_'; returns dst.
template <class Ok>
char* clean(char* dst, char* at, const char* src, Ok ok)
{
    for (; *src; src++, at++) {
        unsigned c = (unsigned char)*src;
        *at = ok(c) ? (char)c : '_';
    }
    *at = 0;
    return dst;
}

bool name_char(unsigned c)
{
    return c == '.' || strfname_IsNameChar(c);
}

}  // namespace

char* strcpy_valid_fname(char* dst, const char* src) { return clean(dst, dst, src, name_char); }
char* strcat_valid_fname(char* dst, const char* src) { return clean(dst, dst + strlen(dst), src, name_char); }
char* strcpy_valid_fname_s3(char* dst, const char* src) { return clean(dst, dst, src, s3_char); }
char* strcat_valid_fname_s3(char* dst, const char* src) { return clean(dst, dst + strlen(dst), src, s3_char); }
