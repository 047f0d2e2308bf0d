// Line rasteriser shared by lines, frames and outlines.
#pragma once

#include "kit/kit_int.h"

// Line between two points in bitmap pixels, ends inclusive (the end left out
// with skipLast), with the port's pen size and line style.
void kitline_Draw(const KitPaint* p, int x0, int y0, int x1, int y1, bool skipLast);
