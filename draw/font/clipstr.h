// Clipping a run of character cells to a box by whole characters.
#pragma once
#include "draw/geom.h"

// A run of count cells of the font's cell width from x, its cells reaching
// from y minus the cell height to y: wholly outside the box, count becomes 0;
// cells starting at or right of the right edge are cut off; the cells wholly
// left of the box are dropped (x advances). Returns the number dropped.
int opbox_clipstrout(const _opbox* box, int* x, int* y, int* count, const ofont_struct* font);
