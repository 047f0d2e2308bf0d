// Opening and closing the window manager's roots around a display; whole-screen clear, repaint
// and resize notice.
#pragma once
#include "window/win/win.h"

int wmgr_Start(Win::Maker* maker);
void wmgr_Stop();
void disp_Clear(unsigned pixel);
void disp_Repaint();
// Every window with an aux handler is told the display changed size.
void wmgr_DispResizeNotify();
