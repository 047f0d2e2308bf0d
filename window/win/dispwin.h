// Display size in a window's own grid (its scroll steps).
#pragma once
#include "window/win/win.h"

int disp_GetHeight(const Win* w);
int disp_GetWidth(const Win* w);
int disp_GetRestrictedHeight(const Win* w);
int disp_GetRestrictedWidth(const Win* w);
