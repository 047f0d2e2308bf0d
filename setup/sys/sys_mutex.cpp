// The product's running mark: "_QZ_EX_" and other named mutexes.
#include "setup/sys/sys_mutex.h"

#include <windows.h>
#include <cstring>

static const char MAIN_PROGRAM_MUTEX[] = "_QZ_EX_";
static HANDLE main_program_mutex;

// The handle when this call made the mutex, else null.
static HANDLE mutex_TryCreate(const char* name)
{
    HANDLE h = CreateMutexA(nullptr, FALSE, name);
    if (!h) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return nullptr;
    }
    return h;
}

static bool mutex_IsTaken(const char* name, int tries, HANDLE* kept)
{
    for (int i = 0; i < tries; i++) {
        HANDLE h = mutex_TryCreate(name);
        if (h) {
            *kept = h;
            return false;
        }
        if (tries > 1) Sleep(500);
    }
    return tries >= 0;
}

bool sys_IsMutexTaken(const char* name, int tries)
{
    HANDLE kept = nullptr;   // held for the rest of the process
    return mutex_IsTaken(name, tries, &kept);
}

bool sys_IsMainProgramRunning(int tries)
{
    return mutex_IsTaken(MAIN_PROGRAM_MUTEX, tries, &main_program_mutex);
}

void sys_ReleaseMainProgram()
{
    if (main_program_mutex) CloseHandle(main_program_mutex);
    main_program_mutex = nullptr;
}
