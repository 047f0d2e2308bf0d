// The default aux handlers of windows and their chime.
#pragma once
#include "window/win/win.h"

int aux_WinDefault(Common* obj, int msg, void* in, void* out);
int aux_UserDefault(Win* w, int msg, void* in, void* out);
// The same as an aux handler (for Common::SetAux); obj is a window.
int aux_UserDefault(Common* obj, int msg, void* in, void* out);
void aux_Chime();
