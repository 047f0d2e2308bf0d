// Binding optional system functions by name at run time, with a hook for tests.
#ifndef VARN_SETUP_SYS_BIND_H
#define VARN_SETUP_SYS_BIND_H

#include <windows.h>

// A hook sees every binding: the function's name and what the system gave
// (null when missing); what it returns is used instead.
typedef FARPROC (*sys_BindHook)(const char* name, FARPROC real);

// GetProcAddress of name in lib (null lib: missing), passed through the hook.
FARPROC sys_Bind(HMODULE lib, const char* name);

// Installs a hook (null removes it); returns the one before.
sys_BindHook sys_SetBindHook(sys_BindHook hook);

// sys_Bind cast to the function's type.
template <class F>
F sys_BindAs(HMODULE lib, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(sys_Bind(lib, name)));
}

#endif
