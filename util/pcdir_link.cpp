// Folders and files reached through no link: no level a link, and final paths that agree.
#include "util/pcdir_link.h"

#include <ctype.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>

#include <new>
#include <string>
#include <unordered_map>

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const size_t kLong = 1024;
const size_t kKeptFolders = 4096;

bool separator(char c)
{
    return c == '\\' || c == '/';
}

// A link in the name's place: a reparse point that stands for another name (symbolic link,
// junction), or one whose kind cannot be read.
bool is_link_attr(const char* path, DWORD attr)
{
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE f = FindFirstFileA(path, &fd);
    if (f == INVALID_HANDLE_VALUE)
        return true;
    FindClose(f);
    return fd.dwReserved0 == 0 || IsReparseTagNameSurrogate(fd.dwReserved0);
}

bool handle_is_link(HANDLE h)
{
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag))
        return false;
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (tag.ReparseTag == 0 || IsReparseTagNameSurrogate(tag.ReparseTag));
}

bool final_path(HANDLE h, char* out, size_t size)
{
    DWORD n = GetFinalPathNameByHandleA(h, out, (DWORD)size, FILE_NAME_NORMALIZED);
    return n > 0 && n < size;
}

// The final path of an existing folder, following links.
bool folder_final(const char* path, char* out, size_t size)
{
    HANDLE h = CreateFileA(path, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
              final_path(h, out, size);
    CloseHandle(h);
    return ok;
}

// got equals parent, a separator and name, ignoring case.
bool is_child(const char* got, const char* parent, const char* name, size_t nameLength)
{
    size_t n = strlen(parent);
    if (_strnicmp(got, parent, n) != 0)
        return false;
    got += n;
    if (n == 0 || parent[n - 1] != '\\') {
        if (*got != '\\')
            return false;
        got++;
    }
    return strlen(got) == nameLength && _strnicmp(got, name, nameLength) == 0;
}

// A final path that names the root of a drive: a folder that is also another drive's root (Wine's
// drive letters map Linux folders, so Z:\...\scratch may be T:\) is reached as that root.
bool is_drive_root(const char* got)
{
    if (strncmp(got, "\\\\?\\", 4) == 0)
        got += 4;
    return isalpha((unsigned char)got[0]) && got[1] == ':' && got[2] == '\\' && got[3] == 0;
}

// Folders found plain, by full path, with their final paths: an install writes thousands of
// files into a few hundred folders.
std::unordered_map<std::string, std::string>& found_plain()
{
    static std::unordered_map<std::string, std::string> found;
    return found;
}

void keep_plain(const char* full, const char* final)
{
    try {
        std::unordered_map<std::string, std::string>& found = found_plain();
        if (found.size() >= kKeptFolders)
            found.clear();
        found[full] = final;
    } catch (const std::bad_alloc&) {
        found_plain().clear();   // not kept: the next file checks its folder again
    }
}

// The kept final path of the folder full: 1 into out, 0 none kept, -1 kept but longer than size.
int kept_final(const char* full, char* out, size_t size)
{
    std::unordered_map<std::string, std::string>::const_iterator k = found_plain().find(full);
    if (k == found_plain().end())
        return 0;
    if (k->second.size() >= size)
        return -1;
    strcpy(out, k->second.c_str());
    return 1;
}

// The final path of a plain folder into out; false when a level is missing or a link, or the folder
// opens as something else than its parent's entry of its name. Folders found plain are kept for
// the files and folders made in them: those are checked against the kept final path, so a folder
// swapped for a link since is still refused.
bool plain_folder_final(const char* given, char* out, size_t size, bool cached)
{
    char full[kLong];
    DWORD n = GetFullPathNameA(given, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return false;
    while (n > 0 && separator(full[n - 1]) && n > pcdir_RootLength(full))
        full[--n] = 0;
    if (cached) {
        int kept = kept_final(full, out, size);
        if (kept != 0)
            return kept > 0;
    }
    size_t root = pcdir_RootLength(full);
    if (root == 0)
        return false;
    size_t last = n;   // where the folder's own name starts
    while (last > root && !separator(full[last - 1]))
        last--;
    char level[kLong], parent[kLong];
    // A folder made in a kept one: its own level alone is looked at, and it must open as the kept
    // folder's entry of its name (a level above swapped for a link since fails that).
    bool parentKept = false;
    if (cached && last > root) {
        memcpy(level, full, last - 1);
        level[last - 1] = 0;
        parentKept = kept_final(level, parent, sizeof parent) > 0;
    }
    // No level below the root is a link.
    for (size_t i = parentKept ? last : root; i < n;) {
        size_t end = i;
        while (end < n && !separator(full[end]))
            end++;
        size_t length = end - i;
        if (length == 0 || (length == 1 && full[i] == '.') || (length == 2 && full[i] == '.' && full[i + 1] == '.'))
            return false;
        memcpy(level, full, end);
        level[end] = 0;
        if (is_link_attr(level, GetFileAttributesA(level)))
            return false;
        i = end + 1;
    }
    // The folder itself opens as its parent's entry (a link the system shows as none is told so).
    char got[kLong];
    if (!folder_final(full, got, sizeof got))
        return false;
    if (last > root) {
        memcpy(level, full, last - 1);
        level[last - 1] = 0;
        if ((!parentKept && !folder_final(level, parent, sizeof parent)) ||
            (!is_child(got, parent, full + last, n - last) && !is_drive_root(got)))
            return false;
    }
    if (strlen(got) >= size)
        return false;
    strcpy(out, got);
    keep_plain(full, got);
    return true;
}

}  // namespace

size_t pcdir_RootLength(const char* p)
{
    if (!p)
        return 0;
    size_t len = strlen(p);
    if (len >= 3 && isalpha((unsigned char)p[0]) && p[1] == ':' && separator(p[2]))
        return 3;
    if (len < 2 || !separator(p[0]) || !separator(p[1]))
        return 0;
    const char* server = p + 2;
    size_t serverLength = strcspn(server, "\\/");
    if (serverLength == 0 || server[serverLength] == 0)
        return 0;
    const char* share = server + serverLength + 1;
    size_t shareLength = strcspn(share, "\\/");
    if (shareLength == 0)
        return 0;
    size_t end = (size_t)(share - p) + shareLength;
    return p[end] ? end + 1 : end;
}

int pcdir_IsPlainFolder(const char* path)
{
    char got[kLong];
    return path && *path && plain_folder_final(path, got, sizeof got, false);
}

HANDLE pcdir_CreatePlainFile(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes)
{
    size_t n = path ? strlen(path) : 0;
    size_t cut = n;
    while (cut > 0 && !separator(path[cut - 1]))
        cut--;
    char folder[kLong], folderFinal[kLong];
    if (cut == 0 || cut == n || cut >= sizeof folder) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    memcpy(folder, path, cut);
    folder[cut] = 0;
    DWORD attr = INVALID_FILE_ATTRIBUTES;
    if (!plain_folder_final(folder, folderFinal, sizeof folderFinal, true) ||
        is_link_attr(path, attr = GetFileAttributesA(path))) {
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return INVALID_HANDLE_VALUE;
    }
    bool empty = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    DWORD open = disposition == CREATE_ALWAYS ? OPEN_ALWAYS : disposition == TRUNCATE_EXISTING ? OPEN_EXISTING
                                                                                                : disposition;
    // A file this call may make is opened so that it can be taken back when it lies elsewhere.
    bool mayMake = attr == INVALID_FILE_ATTRIBUTES && open != OPEN_EXISTING;
    HANDLE h = CreateFileA(path, access | (mayMake ? DELETE : 0), share, nullptr, open,
                           attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    bool existed = open == OPEN_ALWAYS && GetLastError() == ERROR_ALREADY_EXISTS;
    // A file that OPEN_ALWAYS has just made is empty already.
    if (open == OPEN_ALWAYS && !existed)
        empty = false;
    char got[kLong];
    if (handle_is_link(h) || !final_path(h, got, sizeof got) || !is_child(got, folderFinal, path + cut, n - cut)) {
        if (mayMake && !existed) {
            FILE_DISPOSITION_INFO gone = {TRUE};
            SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
        }
        CloseHandle(h);
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return INVALID_HANDLE_VALUE;
    }
    if (empty && (SetFilePointer(h, 0, nullptr, FILE_BEGIN) != 0 || !SetEndOfFile(h))) {
        DWORD e = GetLastError();
        CloseHandle(h);
        SetLastError(e);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

FILE* pcdir_OpenPlainFile(const char* path)
{
    HANDLE h = pcdir_CreatePlainFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    int fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    FILE* f = _fdopen(fd, "wb");
    if (!f)
        _close(fd);
    return f;
}
