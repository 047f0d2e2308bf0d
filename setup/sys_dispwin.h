// The display window of the installer, for system calls that act on it.
#ifndef VARN_SETUP_SYS_DISPWIN_H
#define VARN_SETUP_SYS_DISPWIN_H

#include <windows.h>

// The window the display back end draws into; null when there is none.
HWND sys_DisplayWindow();

// Set by whoever opens the display window.
void sys_SetDisplayWindow(HWND window);

#endif
