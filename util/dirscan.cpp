// Directory scan over FindFirstFileA and FindNextFileA.
#include "util/dirscan.h"

#include <string.h>
#include <windows.h>

#include "util/omalloc.h"

// Turns a path into a search pattern and hands out the matches one at a time. FindFirstFileA
// already delivers an entry when the scan opens, so the pending flag holds it for the first read;
// later reads fetch their own. Each scan owns a find handle and a block, which dirscan_Close
// releases.
struct dirscan_struct {
    HANDLE find;
    bool pending;  // data holds an entry not yet read
    WIN32_FIND_DATAA data;
};

namespace {

// Looks only behind the last separator, so a wildcard in an earlier component does not count.
bool has_wildcard_last(const char* path)
{
    const char* last = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            last = p + 1;
    return strpbrk(last, "*?") != nullptr;
}

}  // namespace

dirscan_struct* dirscan_Open(const char* path)
{
    if (!path)
        return nullptr;
    size_t n = strlen(path);
    // Five extra bytes hold a backslash, the three characters of the wildcard and the terminator.
    char* pattern = (char*)omalloc(1, (unsigned)n + 5);
    if (!pattern)
        return nullptr;
    memcpy(pattern, path, n + 1);
    // An empty path lists the current directory; testing n first keeps path[n - 1] in bounds.
    if (n == 0 || path[n - 1] == '\\' || path[n - 1] == '/' || path[n - 1] == ':') {
        strcpy(pattern + n, "*.*");
    } else if (!has_wildcard_last(path)) {
        DWORD a = GetFileAttributesA(path);
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
            strcpy(pattern + n, "\\*.*");
    }
    dirscan_struct* d = (dirscan_struct*)omalloc(706, sizeof(dirscan_struct));
    if (!d) {
        ofree(1, pattern);
        return nullptr;
    }
    d->find = FindFirstFileA(pattern, &d->data);
    ofree(1, pattern);
    // This is also the result when a pattern matches nothing.
    if (d->find == INVALID_HANDLE_VALUE) {
        ofree(706, d);
        return nullptr;
    }
    d->pending = true;
    return d;
}

int dirscan_Read(dirscan_struct* d, dirscan_entry* e)
{
    if (!d)
        return 0;
    if (!d->pending) {
        if (!FindNextFileA(d->find, &d->data))
            return 0;
    }
    d->pending = false;
    const WIN32_FIND_DATAA& f = d->data;
    e->attr = f.dwFileAttributes;
    e->size = f.nFileSizeLow;
    FILETIME local;
    WORD date = 0, tim = 0;
    // DOS dates begin in 1980; a time that cannot be converted is given as 0 for both fields.
    if (!FileTimeToLocalFileTime(&f.ftLastWriteTime, &local) ||
        !FileTimeToDosDateTime(&local, &date, &tim)) {
        date = 0;
        tim = 0;
    }
    e->dosdate = date;
    e->dostime = tim;
    memcpy(e->name, f.cFileName, sizeof e->name);
    e->name[sizeof e->name - 1] = 0;
    return 1;
}

void dirscan_Close(dirscan_struct* d)
{
    if (!d)
        return;
    FindClose(d->find);
    ofree(706, d);
}

unsigned long dirscan_Attributes(const char* path)
{
    return GetFileAttributesA(path);
}
