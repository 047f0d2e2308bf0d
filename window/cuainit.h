// The CUA maximise/iconify behaviour and the icon-window maker, as the CUA border reaches them.
#pragma once

class WinMaker;

// Installs the maximise and iconify behaviour of CUA windows (nothing to install yet).
void win_CuaInit();
// The maker of icon windows; null while no icon-window class is built in.
WinMaker* icwin_GetFactory();
