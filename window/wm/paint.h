// The paint engine: a box of the display painted down the window stack with a pair of window members.
#pragma once
#include "draw/dig.h"
#include "draw/geom.h"
#include "window/win/win.h"

int wmgr_OpenPaintPool();
void wmgr_ClosePaintPool();
struct slotarr_struct;
// One step of an entry's walk and split: 1 when it pushed a child entry, 0 when its piece is final.
int wmgr_SplitPaintBox(slotarr_struct* pool, int entry, Win* from, Win* stop);
// A fresh entry (from its parent's walk when parent >= 0); -1 when the pool cannot grow.
int wmgr_PushPaintEntry(slotarr_struct* pool, int parent);
// Entries whose covering window is w are told it leaves the stack; a paint member may close
// a window the engine is working through.
void wmgr_PaintForget(Win* w);
int wmgr_PaintBox(Win* from, Win* stop, const _opbox* box, winmember paint, void* paintdata, winmember shadow,
                  void* shadowdata);

// The box painted with the paint pair (Paint, Shadow) or the save pair (SavePtd, ShadowSave).
void wmgr_PaintPair(Win* from, Win* stop, const _opbox* box);
void wmgr_SavePair(Win* from, Win* stop, const _opbox* box);

void win_Paint(Win* w);
void win_Expose(Win* w, winmember paint, void* pd, winmember shadow, void* sd);
void win_ExposePixBox(Win* w, const _opbox* box, winmember paint, void* pd, winmember shadow, void* sd);
void bord_Paint(Win* w);
void bord_Expose(Win* w, winmember paint, void* pd, winmember shadow, void* sd);
void win_PaintRow(Win* w, int row, int col, int count);
void win_PaintCol(Win* w, int row, int col, int count);
void win_PaintBox(Win* w, _ocbox* cells);
void win_PaintPixBox(Win* w, const _opbox* box);
void win_ScrollPix(Win* w, int dx, int dy);
void win_PaintScrollPix(Win* w, int dx, int dy);
void win_PaintScrollPixBox(Win* w, _opbox* box, int dx, int dy);
void win_PaintScrollBox(Win* w, _ocbox* cells, int rows, int cols);
// The cursor box clipped to the window, exposed with one member.
void win_PaintCursorBox(Win* w, winmember m);

// Paint batches (display controls 15, 16) and dirty boxes (17).
inline void wmgr_BeginBatch() { dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr); }
inline void wmgr_EndBatch() { dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr); }
