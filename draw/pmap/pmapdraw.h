// Pictures drawn straight through the device table's pixel-map slots: plain, masked, zoomed, centred, framed.
#pragma once
#include "draw/geom.h"

struct pmap_struct;

int disp_PmapRop(const _ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y);
int disp_PmapMasked(const _ptd* ptd, pmap_struct* a, const _opbox* asrc, pmap_struct* b, const _opbox* bsrc, int x,
                    int y);
int disp_PmapZoom(const _ptd* ptd, pmap_struct* pm, const _opbox* src, const _opbox* dst, int rasop,
                  const double* zx, const double* zy);

// src into dst unscaled, cut or with the margins filled with color (centred or at the top-left).
void ptd_DrawPmapCentered(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst, unsigned color,
                          bool center);
// src into a larger or smaller dst keeping its edges: middle dropped or tiled.
void pmap_DrawFramedBox(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst);
// The same along x for src scaled to dst's height.
void pmap_DrawFramedBoxZoomed(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst);
