// Fatal error reporter: formats the numbered message, calls the hook, shows
// the system message box, prints the text and exits with status 1.
#include "util/err.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static err_hook err_hk;
static bool err_hkset = false;

void err_SetHookRecord(const err_hook* hook)
{
    if (hook) {
        err_hk = *hook;
        err_hkset = true;
    } else {
        err_hkset = false;
    }
}

void err_Format(char* buf, unsigned size, int module, int number, int extra)
{
    if (module == ERR_MOD_WINDOW)
        snprintf(buf, size, "VESK: Error Number %d.", number);
    else if (module == ERR_MOD_EDITOR && extra == 0)
        snprintf(buf, size, "PELL: Error Number %d.", number);
    else if (module == ERR_MOD_EDITOR)
        snprintf(buf, size, "PELL: Error Number %d in menu_Printf() %d.", number, extra);
    else
        snprintf(buf, size, "QZ: Error %d in module %d.", number, module);
}

void err_Fatal(int module, int number, int extra)
{
    char text[100];
    err_Format(text, sizeof text, module, number, extra);
    if (err_hkset)
        err_hk.call(err_hk.obj, err_hk.fn, text);
    MessageBoxA(NULL, text, "Program Error", MB_ICONERROR | MB_OK);
    puts(text);
    exit(1);
}
