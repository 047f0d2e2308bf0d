// Helpers of the install, verify and update tests: paths of the build tree, files, times.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testutil {

// A Linux path of the build as seen under Wine (drive Z:).
inline std::string WinPath(const std::string& unixPath)
{
    // The drive letter is simply put in front, so the path has to be absolute: /b/out becomes
    // Z:\b\out.
    std::string s = "Z:" + unixPath;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// An unset VARN_BUILD gives an empty string, which a caller can tell from a real path, since
// WinPath's result starts with a drive letter.
inline std::string BuildDir()
{
    const char* b = getenv("VARN_BUILD");
    return b ? WinPath(b) : std::string();
}

// Removes a folder and everything in it (read-only files too).
inline void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            std::string p = dir + "\\" + fd.cFileName;
            // DeleteFileA refuses read-only files, so the attributes are reset first. The folder
            // test below still works because it looks at the attributes the listing stored in fd.
            SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        // The search handle has to go before the folder does: while it is open, Windows keeps the
        // directory in use.
        FindClose(h);
    }
    // Reached also when the listing failed. The result is ignored, so a folder that does not exist
    // yet is no problem for Scratch.
    RemoveDirectoryA(dir.c_str());
}

// A fresh scratch folder T:\<test>\<name>\ (with a trailing backslash).
inline std::string Scratch(const std::string& test, const std::string& name)
{
    std::string base = "T:\\" + test;
    // CreateDirectoryA makes one level at a time, hence the base first; its failure on an existing
    // base is ignored.
    CreateDirectoryA(base.c_str(), nullptr);
    std::string dir = base + "\\" + name;
    RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\";
}

inline bool ReadBytes(const std::string& path, std::vector<uint8_t>* out)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Cleared after the open, so a false return leaves the caller's old contents in place.
    out->clear();
    uint8_t buf[65536];
    // End of file is a successful read of 0 bytes, hence the test of got.
    DWORD got;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out->insert(out->end(), buf, buf + got);
    CloseHandle(h);
    return true;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // CREATE_ALWAYS has already left a file of length 0, so empty data needs no write. Otherwise a
    // short write counts as failure too.
    bool ok = data.empty() || (WriteFile(h, data.data(), (DWORD)data.size(), &put, nullptr) && put == data.size());
    CloseHandle(h);
    return ok;
}

inline bool WriteText(const std::string& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline uint64_t ToUnix100ns(const FILETIME& ft)
{
    // FILETIME counts 100 ns steps from 1601; the constant is the distance from there to 1970.
    return (((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime) - 116444736000000000ull;
}

// Modification time in seconds since 1970; -1 when the file is missing.
inline int64_t MTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return (int64_t)(ToUnix100ns(a.ftLastWriteTime) / 10000000ull);
}

inline bool SetMTime(const std::string& path, uint32_t seconds)
{
    // Setting times needs just the attribute right, so the contents need not be writable.
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // The reverse of ToUnix100ns, widened before the multiplication because 32 bits would overflow
    // from 430 seconds on.
    uint64_t t = (uint64_t)seconds * 10000000ull + 116444736000000000ull;
    FILETIME ft = {(DWORD)t, (DWORD)(t >> 32)};
    // The two null pointers leave the creation and access times as they are.
    bool ok = SetFileTime(h, nullptr, nullptr, &ft) != 0;
    CloseHandle(h);
    return ok;
}

}  // namespace testutil
