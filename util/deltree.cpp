// Deleting files and directory trees without following links.
#include "util/deltree.h"

#include <direct.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include "util/dirscan.h"
#include "util/omalloc.h"

namespace {

bool separator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const DWORD kNoFollow = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

// The final path of an open handle; false when the system cannot tell it.
bool final_path(HANDLE h, char* out, DWORD size)
{
    DWORD n = GetFinalPathNameByHandleA(h, out, size, FILE_NAME_NORMALIZED);
    return n > 0 && n < size;
}

// Removes a junction or symbolic link itself. The link is opened without
// following it and removed through that handle, so what it points to is
// never touched, not even when the entry is swapped meanwhile. Where the
// handle call fails, the name goes with the call for its kind of link
// (RemoveDirectoryA for a folder link, DeleteFileA for a file link), which
// removes a link and not its target. A handle that does not show a reparse
// point means the system followed the link (Wine does, and so do all its
// removal calls): the entry is then left alone and reported.
bool remove_link(const char* name)
{
    HANDLE h = CreateFileA(name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                           OPEN_EXISTING, kNoFollow, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileA(name, DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, kNoFollow, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileA(name, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, kNoFollow, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
        !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        return false;
    }
    FILE_DISPOSITION_INFO del = {TRUE};
    bool ok = SetFileInformationByHandle(h, FileDispositionInfo, &del, sizeof del);
    if (!ok && (tag.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        FILE_BASIC_INFO basic;
        if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
            basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
            if (SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic))
                ok = SetFileInformationByHandle(h, FileDispositionInfo, &del, sizeof del);
        }
    }
    CloseHandle(h);
    if (!ok)
        ok = (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(name) : DeleteFileA(name);
    return ok;
}

// The final path of a folder, for telling an entry that the system reaches
// through a link; empty when it cannot be had.
void folder_final_path(const char* folder, char* out, DWORD size)
{
    out[0] = 0;
    HANDLE h = CreateFileA(*folder ? folder : ".", FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    if (!final_path(h, out, size))
        out[0] = 0;
    CloseHandle(h);
}

// True when the entry `name` of the folder whose final path is `folder`
// opens as something else: a link that the system follows even when asked
// not to, and that shows no reparse point (Wine's file links).
bool followed_link(const char* full, const char* folder, const char* name)
{
    if (!*folder)
        return false;
    HANDLE h = CreateFileA(full, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, kNoFollow, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;  // the removal reports it
    char got[MAX_PATH + 8];
    bool other = false;
    if (final_path(h, got, sizeof got)) {
        size_t n = strlen(folder);
        bool sep = n > 0 && folder[n - 1] == '\\';
        other = _strnicmp(got, folder, n) != 0 || (!sep && got[n] != '\\') ||
                _stricmp(got + n + (sep ? 0 : 1), name) != 0;
    }
    CloseHandle(h);
    return other;
}

bool remove_file(const char* name)
{
    if (remove(name) == 0)
        return true;
    return _chmod(name, _S_IWRITE) == 0 && remove(name) == 0;
}

bool remove_dir(const char* name)
{
    if (_rmdir(name) == 0)
        return true;
    return _chmod(name, _S_IWRITE) == 0 && _rmdir(name) == 0;
}

}  // namespace

int deltree(const char* path, int recurse, int removedir)
{
    if (!path)
        return 0;
    const char* wild = strchr(path, '*');
    if (!wild)
        wild = strchr(path, '?');

    // A link given as the tree itself is not entered either.
    if (!wild) {
        unsigned long a = dirscan_Attributes(path);
        if (a != 0xFFFFFFFFul && (a & FILE_ATTRIBUTE_REPARSE_POINT))
            return removedir ? remove_link(path) : 1;
    }

    dirscan_struct* d = dirscan_Open(path);
    if (!d)
        return 0;

    // Entry names are built on the part before the wildcard, or on the path.
    size_t base = strlen(path);
    if (wild) {
        base = 0;
        for (const char* p = path; p < wild; p++)
            if (separator(*p))
                base = (size_t)(p - path) + 1;
    }
    bool add_sep = base > 0 && !separator(path[base - 1]);

    // The listed folder's final path: an entry must open as itself within it.
    char folder[MAX_PATH + 8];
    {
        char listed[MAX_PATH + 8];
        size_t n = wild ? base : strlen(path);
        if (n >= sizeof listed)
            n = 0;
        memcpy(listed, path, n);
        listed[n] = 0;
        folder_final_path(listed, folder, sizeof folder);
    }

    int result = 1;
    dirscan_entry e;
    while (dirscan_Read(d, &e)) {
        bool dir = (e.attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (dir && (strcmp(e.name, ".") == 0 || strcmp(e.name, "..") == 0))
            continue;
        if (dir && !recurse)
            continue;
        size_t n = strlen(e.name);
        char* full = (char*)omalloc(1, (unsigned)(base + n + 2));
        if (!full) {
            result = 0;
            break;
        }
        memcpy(full, path, base);
        size_t k = base;
        if (add_sep)
            full[k++] = '\\';
        memcpy(full + k, e.name, n + 1);

        if (e.attr & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A linked folder holds nothing of this tree: it goes as a link
            // when folders go, else it stays like an emptied folder.
            if ((!dir || removedir) && !remove_link(full))
                result = 0;
        } else if (followed_link(full, folder, e.name)) {
            // A link the system cannot remove as a link: what it points to stays.
            result = 0;
        } else if (dir) {
            if (!deltree(full, recurse, removedir))
                result = 0;
        } else if (!remove_file(full)) {
            result = 0;
        }
        ofree(1, full);
    }
    dirscan_Close(d);

    if (removedir && !wild && !remove_dir(path))
        result = 0;
    return result;
}
