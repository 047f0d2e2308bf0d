// Folders and files reached through no link: the checks that keep writes inside their tree.
#ifndef VARN_UTIL_PCDIR_LINK_H
#define VARN_UTIL_PCDIR_LINK_H

#include <stddef.h>
#include <stdio.h>
#include <windows.h>

// Length of the root of an absolute path ("c:\" or "\\server\share\"); 0 when the path has none.
size_t pcdir_RootLength(const char* path);

// 1 when `path` names a folder that is reached through no link: no level below the root is a link
// (a reparse point standing for another name, mount points included), and the folder opens as
// itself (its final path is its parent's final path and its name, or a drive's root).
int pcdir_IsPlainFolder(const char* path);

// CreateFileA for writing a file of a plain folder, never through a link: the file is opened
// without following a link in its place, and refused (INVALID_HANDLE_VALUE) when the handle shows
// a link or its final path is not the folder's final path and the file's name (the last error is
// then ERROR_CANT_RESOLVE_FILENAME; a file the call made there is removed again). CREATE_ALWAYS and
// TRUNCATE_EXISTING empty the file only after those checks.
HANDLE pcdir_CreatePlainFile(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes);

// fopen(path, "wb") through pcdir_CreatePlainFile: a new or emptied file, never through a link.
FILE* pcdir_OpenPlainFile(const char* path);

#endif
