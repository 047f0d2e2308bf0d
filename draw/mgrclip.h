// Clipping of pixel-map blits against a paint descriptor, for the display's pixmap slots.
#pragma once
#include "draw/geom.h"

struct pmap_struct;

// The absolute inner origin of a window (its pixel box's top-left plus its
// inner box's top-left); the window system installs it. Unset, or for a null
// window, the origin is (0, 0).
extern void (*mgr_WinOriginFunc)(const Win* win, int* x, int* y);

int mgr_ClipPtdBox(const _ptd* ptd, const pmap_struct* pmap, const _opbox* place, _opbox* box, int* px, int* py);
int mgr_ClipPmapBlit(const _ptd* ptd, const pmap_struct* pmap, const _opbox* src, int x, int y, _opbox* srcout,
                     _opbox* dstout);
