// 8.3 file-name checks and plain file removal.
#include "util/pcfile.h"

#include <stdio.h>

#include "util/strfname.h"

namespace {

// Checks a file name against the DOS 8.3 form in a single pass over 8-bit or wide text, and wraps
// file removal so that success gives 1.
template <class C>
int valid(const C* name, int wildcard)
{
    if (!name)
        return 0;
    int before = 0, after = 0;
    bool dot = false;
    for (const C* p = name; *p; p++) {
        unsigned c = (unsigned)*p;
        if (c == '.') {
            if (dot || p == name)
                return 0;
            dot = true;
            continue;
        }
        if (!strfname_IsNameChar(c) && !(wildcard == 1 && (c == '*' || c == '?')))
            return 0;
        if (dot)
            after++;
        else
            before++;
    }
    // A wildcard counts as one character: "ABCDEFGH.TXT" passes with 8 and 3, "A.HTML" fails with
    // 4 after the dot.
    return before <= 8 && after <= 3;
}

}  // namespace

int pcfile_IsValid(const char* name, int wildcard)
{
    return valid(reinterpret_cast<const unsigned char*>(name), wildcard);
}

int pcfile_IsValid(const wchar_t* name, int wildcard) { return valid(name, wildcard); }

int pcfile_Remove(const char* path)
{
    return path && remove(path) == 0;
}
