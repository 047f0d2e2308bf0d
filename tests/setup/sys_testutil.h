// Small helpers of the system-integration tests: the output folder of the
// private prefix, fixture paths handed in by the build, file contents.
#ifndef VARN_TESTS_SETUP_SYS_TESTUTIL_H
#define VARN_TESTS_SETUP_SYS_TESTUTIL_H

#include <windows.h>

#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

// The folder of the prefix copy where a test may leave files (VARN_OUT_WIN).
inline std::string test_OutFolder()
{
    const char* out = getenv("VARN_OUT_WIN");
    return out ? out : "C:\\varn-out";
}

// A Linux path handed in through the environment variable name, as a
// Windows path on drive Z:; "" when the variable is not set.
inline std::string test_FixturePath(const char* name)
{
    const char* path = getenv(name);
    if (!path)
        return "";
    std::string win = std::string("Z:") + path;
    for (char& c : win)
        if (c == '/')
            c = '\\';
    return win;
}

// The file's bytes, "" when it is missing. Waits while it is held
// exclusively: under Wine a tool's console host keeps its inherited log
// handle a moment after the tool ended.
inline std::string test_ReadFile(const std::string& path)
{
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 200 && h == INVALID_HANDLE_VALUE; i++) {
        h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                        OPEN_EXISTING, 0, NULL);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION)
            return "";
        if (h == INVALID_HANDLE_VALUE)
            Sleep(10);
    }
    std::string text;
    char buffer[4096];
    DWORD got;
    while (h != INVALID_HANDLE_VALUE && ReadFile(h, buffer, sizeof buffer, &got, NULL) && got)
        text.append(buffer, got);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return text;
}

inline std::vector<std::string> test_ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(test_ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline bool test_Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

#endif
