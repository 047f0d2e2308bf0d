// Frame coordinates (0..1000 across a frame box) to pixels and back, and per-mille placement in a box.
#pragma once
#include "draw/geom.h"

void opoint_FrameToPix(unsigned sx, unsigned sy, const _opbox* frame, const _opoint* in, _opoint* out, unsigned n);
// Frame points are the fourth argument, pixel points the fifth. A zero scale or an empty frame box gives 0.
void opoint_PixToFrame(unsigned sx, unsigned sy, const _opbox* frame, _opoint* out, const _opoint* in, unsigned n);
unsigned odim_FrameToPix(unsigned sx, unsigned sy, const _opbox* frame, unsigned d);
void opbox_FrameToPix(unsigned sx, unsigned sy, const _opbox* frame, const _opbox* in, _opbox* out);
// Places `part` (per mille, clipped to 0..1000) inside `box`; a null part copies the box.
void opbox_Proportion(const _opbox* box, const _opbox* part, _opbox* out);
