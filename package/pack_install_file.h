// File primitives shared by the install, compare and copy operations of PackEngine.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>

class PackEngine;

// The call that sets an installed file's times (SetFileTime); a test may put its own here.
extern BOOL(WINAPI* pack_SetFileTimeCall)(HANDLE, const FILETIME*, const FILETIME*, const FILETIME*);

// The file time of seconds since 1970 (UTC).
FILETIME pack_SecondsToFiletime(uint32_t seconds);
// Seconds since 1970 (UTC) of a file time; 0 for times before 1970.
uint32_t pack_FiletimeToSeconds(const FILETIME& ft);
// The file can be opened for reading.
bool pack_FileExists(const char* path);
// The compare of one installed file; the original's bytes are fetched only when they are needed
// (a null result fails the compare; the fetch reports why).
bool pack_CompareFile(PackEngine* engine, const char* path, uint32_t size, bool compareDate, uint32_t fileTime,
                      bool missingOk, const std::function<const uint8_t*()>& fetchData);
