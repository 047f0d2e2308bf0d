// Run-time binding of system functions through one hookable point.
#include "setup/sys/sys_bind.h"

static sys_BindHook bind_hook;

FARPROC sys_Bind(HMODULE lib, const char* name)
{
    FARPROC real = lib ? GetProcAddress(lib, name) : NULL;
    return bind_hook ? bind_hook(name, real) : real;
}

sys_BindHook sys_SetBindHook(sys_BindHook hook)
{
    sys_BindHook old = bind_hook;
    bind_hook = hook;
    return old;
}
