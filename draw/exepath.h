// The program folder and opening files in it.
#pragma once
#include <stdio.h>

// The program folder, ending in a backslash: PROG when set and not empty,
// else the folder of the program file. Cached after the first call.
const char* get_exe_path();

// Opens name in the program folder; null when the joined path does not fit
// in 260 bytes or the open fails.
FILE* fopen_in_exepath(const char* name, const char* mode);
