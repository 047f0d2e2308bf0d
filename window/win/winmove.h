// Moving, sizing and placing windows; pointer confinement.
#pragma once
#include "window/win/win.h"

// Moves may use the display's box copy.
extern int wmgr_UseBlitMove;

// Places the corner of the inner area; the bord_ calls place the corner of the outer frame
// instead.
void win_SetPixPosition(Win* w, int x, int y);
void win_SetPixSize(Win* w, unsigned width, unsigned height);
void bord_SetPixPosition(Win* w, int x, int y);
void bord_SetPosition(Win* w, int row, int col);
void bord_SetPixSize(Win* w, unsigned width, unsigned height);
void bord_SetPixVertex(Win* w, const _opbox* box);
void win_GetPixPosition(Win* w, _opbox* box);
// The right column and bottom row filled in are inclusive.
void win_GetPosition(Win* w, _ocbox* cells);
void win_Center(Win* w);
void win_AdjustVisible(Win* w);
void win_AdjustDispresize(Win* w);
// side goes from 0 to 7, clamped, and is the first place tried.
void win_AdjustAdjacentTo(Win* w, const Win* ref, int side);
void win_LimitMouseParent(Win* w);
void win_UnLimitMouseParent();
int wmgr_RestrictMouse(int xmin, int ymin, int xmax, int ymax);
