// Where the setup calls find the display window.
#include "setup/sys_dispwin.h"

static HWND display_window;

HWND sys_DisplayWindow() { return display_window; }

void sys_SetDisplayWindow(HWND window) { display_window = window; }
