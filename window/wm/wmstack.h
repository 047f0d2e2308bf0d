// The window stack: list links, putting a window under another, taking it off the screen, queries.
#pragma once
#include "draw/geom.h"

class Win;

Win* wmgr_OpenRoot();
void wmgr_CloseAll(Win* head);
void win_LinkAbove(Win* a, Win* b);
void win_Unlink(Win* w);

int win_ReallyPutUnder(Win* win, Win* over);
int win_ReallyUnEmploy(Win* win);

int win_IsAbove(Win* a, Win* b);
int win_Exists(Win* w);
Win* obj_FindWindow(const char* name);
Win* wmgr_PointWin(int x, int y);
Win* wmgr_FindBelow(Win* w);
Win* wmgr_IsObscuredPixBox(Win* from, Win* stop, const _opbox* box, int mode);
unsigned wmgr_WinVisibleBox(const Win* w, _opbox* out, int mode);
// The box (display pixels) is not wholly on the display, or a window above w
// that w does not hold through a dependent link overlaps it.
bool wmgr_BoxObscured(Win* w, const _opbox* box);
bool win_checkobscured(Win* w);
Win* wmgr_TopOfFamily(Win* w);
void win_CloseIfNotNull(Win** pw);
