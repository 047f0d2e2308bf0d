// Validity of 8.3 directory paths.
#include "util/pcdir.h"

#include "util/strfname.h"

namespace {

// Walks a path component by component after an optional drive prefix, letting backslashes and dot
// components pass and testing the characters of other names.
bool dot_component(const char* p)
{
    if (p[0] != '.')
        return false;
    // The dots must fill the whole component: "..a" is not matched here and is then refused below
    // for its empty base name.
    int k = p[1] == '.' ? 2 : 1;
    return p[k] == 0 || p[k] == '\\';
}

}  // namespace

int pcdir_IsValid(const char* path)
{
    if (!path)
        return 0;
    const char* p = path;
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':')
        p += 2;
    while (*p) {
        if (*p == '\\') {
            p++;
            continue;
        }
        if (dot_component(p)) {
            p += p[1] == '.' ? 2 : 1;
            continue;
        }
        int n = 0;
        for (; *p && *p != '\\' && *p != '.'; p++, n++)
            if (n < 8 && !strfname_IsNameChar((unsigned char)*p))
                return 0;
        if (*p == '.') {
            if (n == 0)
                return 0;
            p++;
            if (*p == 0 || *p == '\\')
                return 0;
            // A second dot fails in this loop, since the dot is not a name character.
            for (; *p && *p != '\\'; p++)
                if (!strfname_IsNameChar((unsigned char)*p))
                    return 0;
        }
    }
    return 1;
}
