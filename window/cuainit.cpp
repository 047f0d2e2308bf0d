// Defaults of the CUA maximise/iconify set-up and of the icon-window maker.
#include "window/cuainit.h"

void win_CuaInit() {}

WinMaker* icwin_GetFactory() { return nullptr; }
