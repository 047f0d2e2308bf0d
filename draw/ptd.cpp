// Fills, frames and bevels of paint descriptors through the device table's clear-box slot.
#include "draw/ptd.h"
#include "util/err.h"
#include "draw/colorset.h"
#include "draw/dig.h"
#include "draw/font/ofont.h"
#include <string.h>
#include <wchar.h>

// Rectangle drawing comes down to one step: clip to the descriptor's box, point the descriptor at
// the smaller box for a moment, and call the device's clear slot. Frames, bevels, split bars and
// the area around a box are cut into such rectangles. Padded text takes another route, through the
// plot slots, with row and column turned into coordinates by the cell size of the window's font.
// That font comes from this hook, which must be set before text is plotted for a descriptor that
// has a window.
ofont_struct* (*ptd_WinFontFunc)(const Win* win);

static const int PTD_WIDTH_DEFAULT = (int)0x80000000u;  // count times the cell width

// Clears the descriptor's box narrowed to `b` (already inside it).
static int ptd_ClearNarrowed(_ptd* ptd, const _opbox* b, unsigned pixval)
{
    if (!dig_table.dClearBox)
        return 0;
    _opbox* saved = ptd->box;
    _opbox narrowed = *b;
    // The descriptor now points at a local variable, so the old pointer must be put back before
    // returning.
    ptd->box = &narrowed;
    int r = dig_table.dClearBox(ptd, pixval);
    ptd->box = saved;
    return r;
}

int ptd_FillPixBox(_ptd* ptd, const _opbox* box, unsigned pixval)
{
    // Clipping works on a copy, leaving the caller's box unchanged.
    _opbox b = *box;
    if (!opbox_clipbox(ptd->box, &b))
        return 0;
    // Nothing left to fill counts as success, whereas a failed clip or a missing device slot gives
    // 0.
    if (opbox_empty(&b))
        return 1;
    return ptd_ClearNarrowed(ptd, &b, pixval);
}

int ptd_FillBox(_ptd* ptd, int xmin, int ymin, int xmax, int ymax, unsigned pixval)
{
    // _opbox lists both x edges before the y edges, unlike this function's parameters.
    _opbox b = {xmin, xmax, ymin, ymax};
    return ptd_FillPixBox(ptd, &b, pixval);
}

// Fills up to four strips around the inner box. Top and bottom span the full width, left and right
// only the rows between, so no pixel is filled twice. With a descriptor box of 100 by 50 and an
// inner box of x 20 to 60, y 10 to 30, the side strips cover only y 10 to 30.
void ptd_ClearOutsideBox(_ptd* ptd, int x, int y, int w, int h, unsigned pixval)
{
    _opbox in = {x, x + w, y, y + h};
    uint32_t caps = dig_table.caps;
    const ofont_struct* font = dig_screen.font;
    // On a device without pixel positioning on some axis, the inner box is moved to the font grid,
    // but only along that axis.
    if ((caps & (DIG_CAP_PIXELX | DIG_CAP_PIXELY)) != (DIG_CAP_PIXELX | DIG_CAP_PIXELY) && font) {
        int cw = font->desc.width > 0 ? font->desc.width : 1;
        int ch = font->desc.height > 0 ? font->desc.height : 1;
        // Only the low edges get a cell less one added before rounding: with cells 8 wide, x = 10
        // is passed as 17.
        int x0 = in.xmin + cw - 1, y0 = in.ymin + ch - 1, x1 = in.xmax, y1 = in.ymax;
        opcoord_GridRound(&x0, &y0, font);
        opcoord_GridRound(&x1, &y1, font);
        if (!(caps & DIG_CAP_PIXELX)) {
            in.xmin = x0;
            in.xmax = x1;
        }
        if (!(caps & DIG_CAP_PIXELY)) {
            in.ymin = y0;
            in.ymax = y1;
        }
    }
    const _opbox B = *ptd->box;
    _opbox s;
    if (B.ymin < in.ymin) {
        s = B;
        // The limit matters when the inner box lies wholly below: this strip then covers the
        // entire descriptor box.
        s.ymax = in.ymin < B.ymax ? in.ymin : B.ymax;
        if (!opbox_empty(&s))
            ptd_ClearNarrowed(ptd, &s, pixval);
    }
    if (B.ymax > in.ymax) {
        s = B;
        s.ymin = in.ymax > B.ymin ? in.ymax : B.ymin;
        if (!opbox_empty(&s))
            ptd_ClearNarrowed(ptd, &s, pixval);
    }
    _opbox mid = B;
    if (mid.ymin < in.ymin)
        mid.ymin = in.ymin;
    if (mid.ymax > in.ymax)
        mid.ymax = in.ymax;
    // No rows are shared with the inner box, so the strips above have already covered everything.
    if (mid.ymax <= mid.ymin)
        return;
    if (B.xmin < in.xmin) {
        s = mid;
        s.xmax = in.xmin < B.xmax ? in.xmin : B.xmax;
        if (!opbox_empty(&s))
            ptd_ClearNarrowed(ptd, &s, pixval);
    }
    if (B.xmax > in.xmax) {
        s = mid;
        s.xmin = in.xmax > B.xmin ? in.xmax : B.xmin;
        if (!opbox_empty(&s))
            ptd_ClearNarrowed(ptd, &s, pixval);
    }
}

// Sides do not overlap as long as they fit the box. The right side takes both right corners, the
// bottom its left corner and the top the remaining one, so the bottom-left corner has colour br
// and the top-left tl.
void ptd_DrawFrameSides(_ptd* ptd, const _opbox* b, unsigned tl, unsigned br, int top, int left, int bottom,
                        int right)
{
    // A negative thickness counts as 0, which ptd_Draw3dBox relies on when it subtracts its two
    // rings.
    int r = right > 0 ? right : 0, t = top > 0 ? top : 0, bo = bottom > 0 ? bottom : 0;
    if (right > 0)
        ptd_FillBox(ptd, b->xmax - right, b->ymin, b->xmax, b->ymax, br);
    if (bottom > 0)
        ptd_FillBox(ptd, b->xmin, b->ymax - bottom, b->xmax - r, b->ymax, br);
    if (top > 0)
        ptd_FillBox(ptd, b->xmin, b->ymin, b->xmax - r, b->ymin + top, tl);
    if (left > 0)
        ptd_FillBox(ptd, b->xmin, b->ymin + t, b->xmin + left, b->ymax - bo, tl);
}

void ptd_DrawFrame(_ptd* ptd, const _opbox* box, unsigned pixval, int width)
{
    if (width > 0)
        ptd_DrawFrameSides(ptd, box, pixval, pixval, width, width, width, width);
}

void ptd_Draw3dBox(_ptd* ptd, const _opbox* box, bool sunken, const _colorset* cs, int top, int left, int bottom,
                   int right)
{
    // The order counts: right falls back to left after left itself has been resolved from top.
    if (left == PTD_DEFAULT)
        left = top;
    if (bottom == PTD_DEFAULT)
        bottom = top;
    if (right == PTD_DEFAULT)
        right = left;
    unsigned face = cs->color[0].pixval, light = cs->color[3].pixval, dark = cs->color[4].pixval;
    _opbox b = *box;
    // Two one-pixel rings form the bevel whatever the thicknesses are; sunken puts the dark colour
    // at top left.
    if (!sunken) {
        ptd_DrawFrameSides(ptd, &b, light, dark, 1, 1, 1, 1);
        b = {b.xmin + 1, b.xmax - 1, b.ymin + 1, b.ymax - 1};
        ptd_DrawFrameSides(ptd, &b, face, dark, 1, 1, 1, 1);
    } else {
        ptd_DrawFrameSides(ptd, &b, dark, light, 1, 1, 1, 1);
        b = {b.xmin + 1, b.xmax - 1, b.ymin + 1, b.ymax - 1};
        ptd_DrawFrameSides(ptd, &b, dark, face, 1, 1, 1, 1);
    }
    b = {box->xmin + 2, box->xmax - 2, box->ymin + 2, box->ymax - 2};
    // The face colour fills what remains of each side: thickness 5 leaves 3 pixels, and 2 or less
    // leaves none.
    ptd_DrawFrameSides(ptd, &b, face, face, top - 2, left - 2, bottom - 2, right - 2);
}

// split is a coordinate in the same space as box, not an offset. Vertical puts a on the left and b
// on the right; otherwise b is on top and a below.
void ptd_DrawSplitFrame(_ptd* ptd, const _opbox* box, unsigned frame, int width, unsigned a, unsigned b, int split,
                        bool vertical)
{
    int w = width > 0 ? width : 0;
    if (width > 0)
        ptd_DrawFrame(ptd, box, frame, width);
    _opbox in = {box->xmin + w, box->xmax - w, box->ymin + w, box->ymax - w};
    if (vertical) {
        // Clamping keeps both parts inside the frame; a split beyond an edge leaves one of them
        // empty.
        int s = split < in.xmin ? in.xmin : split > in.xmax ? in.xmax : split;
        ptd_FillBox(ptd, in.xmin, in.ymin, s, in.ymax, a);
        ptd_FillBox(ptd, s, in.ymin, in.xmax, in.ymax, b);
    } else {
        int s = split < in.ymin ? in.ymin : split > in.ymax ? in.ymax : split;
        ptd_FillBox(ptd, in.xmin, in.ymin, in.xmax, s, b);
        ptd_FillBox(ptd, in.xmin, s, in.xmax, in.ymax, a);
    }
}

static void ptd_Cell(const _ptd* ptd, int* cw, int* ch)
{
    if (ptd->win && !ptd_WinFontFunc)
        err_Fatal(ERR_MOD_WINDOW, ERR_WINHOOK_UNSET, 0);
    // Without a font or a positive size, the cell falls back to 1 by 1.
    const ofont_struct* f = ptd_WinFontFunc ? ptd_WinFontFunc(ptd->win) : nullptr;
    *cw = f && f->desc.width > 0 ? f->desc.width : 1;
    *ch = f && f->desc.height > 0 ? f->desc.height : 1;
}

// The blanks after n characters of text.
static void ptd_Pad(_ptd* ptd, int row, int col, int n, unsigned char attr, int width)
{
    if (n >= width || !dig_table.dPlotAttr)
        return;
    int cw, ch;
    ptd_Cell(ptd, &cw, &ch);
    // y is the lower edge of the text row. With col 2, n 3, width 10 and cells 8 wide, 7 blanks
    // start at x = 40.
    dig_table.dPlotAttr(ptd, (col + n) * cw, (row + 1) * ch, nullptr, ' ', attr, width - n, PTD_WIDTH_DEFAULT);
}

void ptd_PlotTextPadded(_ptd* ptd, int row, int col, const char* text, unsigned char attr, int width)
{
    if (width <= 0)
        return;
    int n = 0;
    // The scan stops at width, so longer text is cut and need not end in a zero within it. Null
    // text counts as empty and gives only blanks.
    while (text && n < width && text[n])
        n++;
    if (n > 0 && dig_table.dPlotAttr) {
        int cw, ch;
        ptd_Cell(ptd, &cw, &ch);
        dig_table.dPlotAttr(ptd, col * cw, (row + 1) * ch, text, ' ', attr, n, PTD_WIDTH_DEFAULT);
    }
    ptd_Pad(ptd, row, col, n, attr, width);
}

void ptd_PlotTextPaddedW(_ptd* ptd, int row, int col, const wchar_t* text, unsigned char attr, int width)
{
    if (width <= 0)
        return;
    int n = 0;
    while (text && n < width && text[n])
        n++;
    if (n > 0 && dig_table.dPlotAttrW) {
        int cw, ch;
        ptd_Cell(ptd, &cw, &ch);
        dig_table.dPlotAttrW(ptd, col * cw, (row + 1) * ch, text, L' ', attr, n, PTD_WIDTH_DEFAULT);
    }
    // The blanks go through the narrow plot slot even though the text used the wide one.
    ptd_Pad(ptd, row, col, n, attr, width);
}
