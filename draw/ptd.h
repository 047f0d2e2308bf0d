// Painting helpers over a paint descriptor: fills, frames, bevels through the device table.
#pragma once
#include "draw/geom.h"

struct _colorset;
struct ofont_struct;

// The font of a window (the window system installs it); unset or null, text
// cells are 1 by 1 pixel.
extern ofont_struct* (*ptd_WinFontFunc)(const Win* win);

int ptd_FillPixBox(_ptd* ptd, const _opbox* box, unsigned pixval);
int ptd_FillBox(_ptd* ptd, int xmin, int ymin, int xmax, int ymax, unsigned pixval);
void ptd_ClearOutsideBox(_ptd* ptd, int x, int y, int w, int h, unsigned pixval);
void ptd_DrawFrameSides(_ptd* ptd, const _opbox* box, unsigned tl, unsigned br, int top, int left, int bottom,
                        int right);
void ptd_DrawFrame(_ptd* ptd, const _opbox* box, unsigned pixval, int width);
void ptd_Draw3dBox(_ptd* ptd, const _opbox* box, bool sunken, const _colorset* cs, int top, int left, int bottom,
                   int right);
void ptd_DrawSplitFrame(_ptd* ptd, const _opbox* box, unsigned frame, int width, unsigned a, unsigned b, int split,
                        bool vertical);

// Text of at most `width` characters at the cell (row, col) of the window's
// font in the colours of `attr`, then blanks up to `width` characters.
void ptd_PlotTextPadded(_ptd* ptd, int row, int col, const char* text, unsigned char attr, int width);
void ptd_PlotTextPaddedW(_ptd* ptd, int row, int col, const wchar_t* text, unsigned char attr, int width);

// Width value that stands for a default in ptd_Draw3dBox.
const int PTD_DEFAULT = (int)0x80000000u;
