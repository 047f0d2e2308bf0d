// Pixel-map control internals shared by the control's source files.
#pragma once
#include "draw/pmap/pmap.h"

pmap_struct* mgr_OpenPmap(const _pmapreq_open* req, unsigned bits, unsigned planes, int is565, int res_x,
                          int res_y, void* data);
int pmap_Rotate(const _pmapreq_blit* req);
int pmap_Blend(const _pmapreq_blend* req);
int pmap_AlphaFill(const _pmapreq_fill* req);
// The box's part inside the kit port rectangle of pm, in bitmap pixels.
_opbox pmap_PortBox(const pmap_struct* pm);
// Moves a box from the port's local coordinates (display coordinates for the
// screen, whose origin may be shifted) to bitmap pixels.
void pmap_LocalToBitmap(const pmap_struct* pm, _opbox* box);
