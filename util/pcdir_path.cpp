// Building, splitting and walking directory paths in bounded buffers.
#include "util/pcdir.h"
#include "util/txtlen.h"

#include <ctype.h>
#include <direct.h>
#include <string.h>

namespace {

// Builds, cuts and joins backslash-style paths in buffers supplied by the caller, with templates
// where 8-bit and wide text share the work. The path builders return 0 when a pointer is null or
// the result and its terminator do not fit. Their lengths are measured before anything moves and
// the copies go through memmove, so a buffer may serve as input and output at once;
// odir_AscendLevels depends on that when it climbs in place through pcdir_Ascend.
template <class C>
void move(C* dst, const C* src, int n)
{
    memmove(dst, src, (size_t)n * sizeof(C));
}

template <class C>
bool bare_drive(const C* s, int n)
{
    return n == 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

template <class C>
int make_path(C* buf, int size, const C* dir)
{
    if (!buf || !dir || size < 1)
        return 0;
    int n = txt_Len(dir);
    // "c:" means the current directory of that drive; a backslash added to it would turn it into
    // the root.
    bool add = n > 0 && dir[n - 1] != '\\' && !bare_drive(dir, n);
    if (n + (add ? 1 : 0) + 1 > size)
        return 0;
    move(buf, dir, n);
    if (add)
        buf[n++] = '\\';
    buf[n] = 0;
    return 1;
}

template <class C>
int split(const C* path, C* dir, int dirsize, C* name, int namesize)
{
    if (!path)
        return 0;
    // Working from a copy lets dir or name share the buffer of path.
    C copy[260];
    int n = 0;
    for (; n < 259 && path[n]; n++)
        copy[n] = path[n];
    copy[n] = 0;
    // The last backslash decides, and a colon counts only when there is none. "c:\a\b.txt" has cut
    // 4 and splits into "c:\a\" and "b.txt"; "c:b.txt" splits into "c:" and "b.txt"; without
    // either character the directory is empty.
    int cut = -1;
    for (int i = 0; i < n; i++)
        if (copy[i] == '\\')
            cut = i;
    if (cut < 0)
        for (int i = 0; i < n; i++)
            if (copy[i] == ':')
                cut = i;
    int dn = cut + 1;
    if (dir) {
        if (dn + 1 > dirsize)
            return 0;
        move(dir, copy, dn);
        dir[dn] = 0;
    }
    if (name) {
        if (n - dn + 1 > namesize)
            return 0;
        move(name, copy + dn, n - dn + 1);
    }
    return 1;
}

template <class C>
int join(C* buf, int size, const C* dir, const C* name)
{
    if (!buf || !dir || !name)
        return 0;
    int ld = txt_Len(dir), ln = txt_Len(name);
    if (ld + ln + 2 > size)
        return 0;
    // The name moves first: if buf is also the name, copying the directory first would overwrite
    // it. If buf is the directory, the name lands behind its ld characters and harms nothing.
    move(buf + ld, name, ln + 1);
    move(buf, dir, ld);
    return 1;
}

}  // namespace

int pcdir_MakePath(char* buf, int size, const char* dir) { return make_path(buf, size, dir); }
int pcdir_MakePath(wchar_t* buf, int size, const wchar_t* dir) { return make_path(buf, size, dir); }

int pcdir_Split(const char* path, char* dir, int dirsize, char* name, int namesize)
{
    return split(path, dir, dirsize, name, namesize);
}

int pcdir_Split(const wchar_t* path, wchar_t* dir, int dirsize, wchar_t* name, int namesize)
{
    return split(path, dir, dirsize, name, namesize);
}

int pcdir_Join(char* buf, int size, const char* dir, const char* name) { return join(buf, size, dir, name); }
int pcdir_Join(wchar_t* buf, int size, const wchar_t* dir, const wchar_t* name)
{
    return join(buf, size, dir, name);
}

int pcdir_Ascend(char* buf, int size, const char* dir)
{
    if (!make_path(buf, size, dir))
        return 0;
    int n = txt_Len(buf);
    // A root has no parent, so the climb fails here with the root left in buf.
    if ((n == 1 && buf[0] == '\\') || (n == 3 && bare_drive(buf, 2) && buf[2] == '\\'))
        return 0;
    bool dots = n >= 3 && buf[n - 1] == '\\' && buf[n - 2] == '.' && buf[n - 3] == '.';
    // These paths cannot be shortened to reach the parent, so a step up is appended: "" gives
    // "..\", "c:" gives "c:..\" and "..\" gives "..\..\". The 4 covers those three characters and
    // the terminator.
    if (n == 0 || bare_drive(buf, n) || dots) {
        if (n + 4 > size)
            return 0;
        strcpy(buf + n, "..\\");
        return 1;
    }
    // "c:\a\b\" is cut after the backslash at index 4 and leaves "c:\a\"; "c:a\" stops at the
    // colon and leaves "c:"; "a\" runs to -1 and leaves "".
    int i = n - 2;  // the character before the trailing backslash
    while (i >= 0 && buf[i] != '\\' && buf[i] != ':')
        i--;
    buf[i + 1] = 0;
    return 1;
}

int odir_AscendLevels(char* buf, int size, const char* dir, int levels)
{
    if (!pcdir_MakePath(buf, size, dir))
        return 0;
    for (int i = 0; i < levels; i++)
        if (!pcdir_Ascend(buf, size, buf))
            return 0;
    return 1;
}

int pcdir_Descend(char* buf, int size, const char* dir, const char* sub)
{
    if (!buf || !dir || !sub)
        return 0;
    int ld = txt_Len(dir), ls = txt_Len(sub);
    // A non-empty sub decides by its own last character; dir is looked at only when sub is empty.
    // Nothing is put between the two, so dir must bring its own backslash.
    bool add = !(ls > 0 ? sub[ls - 1] == '\\' : ld > 0 && dir[ld - 1] == '\\');
    if (ld + ls + (add ? 1 : 0) + 1 > size)
        return 0;
    memmove(buf + ld, sub, (size_t)ls);
    memmove(buf, dir, (size_t)ld);
    int n = ld + ls;
    if (add)
        buf[n++] = '\\';
    buf[n] = 0;
    return 1;
}

char* pcdir_StripCase(char* s)
{
    if (s)
        for (char* p = s; *p; p++)
            *p = (char)tolower((unsigned char)*p);
    return s;
}

int pcdir_GetCurrDir(char* buf, int size)
{
    if (!buf || size < 1 || !_getcwd(buf, size))
        return 0;
    pcdir_StripCase(buf);
    int n = txt_Len(buf);
    if (n > 0 && buf[n - 1] == '\\')
        return 1;
    if (n + 2 > size)
        return 0;
    buf[n] = '\\';
    buf[n + 1] = 0;
    return 1;
}
