// Clipping of pixel-map blits against a paint descriptor, for the display's pixmap slots.
#pragma once
#include "draw/geom.h"

struct pmap_struct;

// The absolute inner origin of a window (its pixel box's top-left plus its
// inner box's top-left); the window system installs it. Unset, or for a null
// window, the origin is (0, 0).
extern void (*mgr_WinOriginFunc)(const Win* win, int* x, int* y);

// The text cursor of a window: its x (cell's left edge), y (cell's bottom
// edge) in inner pixels and its colour; the window system installs it.
extern void (*mgr_WinCursorFunc)(const Win* win, int* x, int* y, unsigned* color);

// First line of a cursor bar of the given type and the line after it, from
// the top of a cell of height h.
void cursor_GetLines(unsigned char type, int h, int* top, int* end);
// The pixel box of a window's cursor of the given type, in the window's inner
// coordinates; empty for a null window.
void mgr_GetCursorBox(const Win* win, int cursortype, _opbox* box);

int mgr_ClipPtdBox(const _ptd* ptd, const pmap_struct* pmap, const _opbox* place, _opbox* box, int* px, int* py);
int mgr_ClipPmapBlit(const _ptd* ptd, const pmap_struct* pmap, const _opbox* src, int x, int y, _opbox* srcout,
                     _opbox* dstout);
