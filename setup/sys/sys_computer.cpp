// Reading and setting the computer name.
#include "setup/sys/sys_computer.h"

#include "setup/sys/sys_bind.h"

#include <windows.h>

#include <string.h>

// Wraps the system's calls for reading and setting the computer name; the setter is bound at run
// time, so its absence gives false.
typedef BOOL(WINAPI* SetNameFn)(COMPUTER_NAME_FORMAT, LPCSTR);

bool sys_GetComputerName(char* buffer, unsigned size)
{
    // Goes in as the buffer's size and comes back as the name's length, which is dropped.
    DWORD n = size;
    return GetComputerNameA(buffer, &n) != FALSE;
}

bool sys_SetComputerName(const char* name)
{
    char current[256];
    if (!name || !sys_GetComputerName(current, sizeof current))
        return false;
    if (_stricmp(current, name) == 0)
        return true;
    SetNameFn set = sys_BindAs<SetNameFn>(GetModuleHandleA("kernel32"), "SetComputerNameExA");
    return set && set(ComputerNamePhysicalDnsHostname, name);
}
