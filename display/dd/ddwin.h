// The display window and its DirectDraw surfaces: creation, the lock loop, the dirty list, the clip list,
// the palette, cover windows, the window procedure and small window functions.
#pragma once
#include <windows.h>
#include "display/dd/ddapi.h"
#include "display/dd/ddemu.h"
#include "display/dd/ddemubm.h"
#include "draw/geom.h"

struct DDPaintState {
    unsigned char* region;  // RGNDATA of regionsize bytes, then the covered rectangles
    unsigned regionsize;
    _ddemupaint* paint;     // the record of dd_GetEmuPaintPtr
};

struct DirectDrawState {
    dd_surface drawing;     // locked and drawn into
    dd_surface primary;     // the visible surface when double-buffered
    DDEmuBitmap* emu;
    dd_lockinfo desc;       // filled by every lock
    int usegdi;
    DDPaintState ps;
    int screenw, screenh;
    RECT winrect;
    int desktopdepth;
    int depth, is565;       // the drawing surface's format
    int width, height;      // the drawing surface's size
    RECT* dirty;
    int dirtycount, dirtycap;
    void* lastbits;
    int lastpitch;
    int waiting;            // the lock loop waits (and takes sent messages)
};
extern DirectDrawState dd_state;

HWND dd_CreateWindow(HINSTANCE inst, int showcmd, const char* classname, const char* caption, int width, int height,
                     int depth, int mode, int left, int top, int right, int bottom);
void dd_DestroyWindow();
void dd_Release(DirectDrawState* st);
void* dd_Lock(int refresh);
void dd_Unlock(int refresh);
void* dd_GetSecondarySurface();
void dd_CopySurfaceRect(const RECT* src, const POINT* dst);

void dd_SetPaletteEntries(int first, int last, PALETTEENTRY* entries);
void dd_GetPaletteEntries(int first, int last, PALETTEENTRY* out);
void dd_LoadSystemPalette(DirectDrawState* st, PALETTEENTRY* out, int count);

void dd_ClearDirty();
void dd_AddDirtyRect(const _opbox* box);
void dd_BlitDirty();
void dd_PresentRect(int left, int top, int right, int bottom);

int dd_UpdateClipList(DDPaintState* ps);
void dd_RecomputeCovered(DDPaintState* ps);
void dd_PlaceCoverWins(DDPaintState* ps);
void dd_ResizeClipBuffer(DDPaintState* ps, unsigned regionsize);
void dd_GetClipBounds(DDPaintState* ps, RECT* out);
int dd_DumpClipList(DDPaintState* ps);

// The covered parts of bounds, given the visible rectangles in y-x bands;
// rectangles are clamped to bounds, empty ones dropped; at most capacity are
// written. Returns the number written.
int ddemu_CoveredRects(const RECT* visible, unsigned n, const RECT* bounds, RECT* out, int capacity);
// Cover windows are the window system's (display/wmhooks.h); the count opened is the record's.
int ddemu_OpenCoverWins(int n, DDPaintState* ps);
void ddemu_PlaceCoverWins(int n, const RECT* rects, int clientleft, int clienttop);

LRESULT CALLBACK dd_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
void ddemu_OnMove();
void ddemu_OnPaint(int left, int top, int right, int bottom);
int ddemu_OnSize(int width, int height, bool notify);

HWND dd_SetPaintHwnd(DDPaintState* ps, HWND w);
void dd_UpdateClientRect(DDPaintState* ps);
int dd_GetSystemMetrics(int index);
bool dd_IsWinXPOrLater();
void hwnd_SetTopmost();
void hwnd_SetForegroundWindow();
void hwnd_MoveSize(int x, int y, int w, int h);
void hwnd_ShowWindow(int cmd);
void hwnd_GetScreenSize(int out[2]);
void hwnd_GetWorkArea(_opbox* out);
void hwnd_ChangeRegion(int left, int top, int right, int bottom, bool add);
int thr_count_windows(unsigned threadid);
int thr_purge_messages();

// The lock loop's wait and clock (tests replace them); null restores SleepEx and GetTickCount.
void dd_SetLockWait(void (*wait)(unsigned ms), unsigned (*clock)());
// Reads the double-buffer setting again (it is read once before main).
void dd_ReadDblBuff();
