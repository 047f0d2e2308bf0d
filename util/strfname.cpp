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

template <class Ok>
char* clean(char* dst, const char* src, Ok ok)
{
    for (; *src; src++, dst++) {
        unsigned c = (unsigned char)*src;
        *dst = ok(c) ? (char)c : '_';
    }
    *dst = 0;
    return dst;
}

bool name_char(unsigned c)
{
    return c == '.' || strfname_IsNameChar(c);
}

}  // namespace

char* strcpy_valid_fname(char* dst, const char* src)
{
    clean(dst, src, name_char);
    return dst;
}

char* strcat_valid_fname(char* dst, const char* src)
{
    clean(dst + strlen(dst), src, name_char);
    return dst;
}

char* strcpy_valid_fname_s3(char* dst, const char* src)
{
    clean(dst, src, s3_char);
    return dst;
}

char* strcat_valid_fname_s3(char* dst, const char* src)
{
    clean(dst + strlen(dst), src, s3_char);
    return dst;
}
