// The CUA maximise/iconify behaviour and the icon-window maker, as the CUA border reaches them.
#pragma once

class WinMaker;

// Installs the maximise and iconify behaviour of CUA windows.
void win_CuaInit();
// The maker of icon windows: the graphic one while a vector layer is active, else the text one.
WinMaker* icwin_GetFactory();
