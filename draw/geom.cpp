// Box arithmetic, cell conversions and clipping.
#include "draw/geom.h"
#include "draw/font/ofont.h"

// Does arithmetic on pixel boxes and character cell boxes, converts between them by the font's
// cell size, and clips boxes and points. Pixel boxes exclude xmax and ymax, while cell boxes
// include their last row and column, which explains the added and subtracted ones. Clipping
// changes the coordinates in place and reports the sides as bits. The box clippers return 0 for a
// box outside, but the point clippers return 0 for a point that was inside.
int opbox_empty(const _opbox* b) { return (b->xmax <= b->xmin || b->ymax <= b->ymin) ? 1 : 0; }
// An inverted box wraps to a huge value, so test opbox_empty first where that can happen.
unsigned _box_GetWidth(const _opbox* b) { return (unsigned)(b->xmax - b->xmin); }
unsigned _box_GetHeight(const _opbox* b) { return (unsigned)(b->ymax - b->ymin); }

_opbox* _box_copy(_opbox* dst, const _opbox* src)
{
    *dst = *src;
    return dst;
}

_opbox* _box_trans(_opbox* b, int dx, int dy)
{
    b->xmin += dx;
    b->xmax += dx;
    b->ymin += dy;
    b->ymax += dy;
    return b;
}

int _box_equal(const _opbox* a, const _opbox* b)
{
    return a->xmin == b->xmin && a->xmax == b->xmax && a->ymin == b->ymin && a->ymax == b->ymax;
}

bool opoint_InOpbox(const _opbox* b, int x, int y)
{
    return x >= b->xmin && x < b->xmax && y >= b->ymin && y < b->ymax;
}

// Boxes that share just an edge do not meet: 0..10 and 10..20 fail because 10 < 10 is false.
bool opbox_meets(const _opbox* a, const _opbox* b)
{
    return a->xmin < b->xmax && a->xmax > b->xmin && a->ymin < b->ymax && a->ymax > b->ymin;
}

// Trims from b the part under a, provided both have the same extent in one direction, so that the
// rest is still a box. With b at 0..100 and a at 60..150 across, b becomes 0..60. A b that is
// wholly covered stays unchanged.
void opbox_uncover(const _opbox* a, _opbox* b)
{
    if (a->ymin == b->ymin && a->ymax == b->ymax) {
        if (a->xmin > b->xmin && a->xmin < b->xmax)
            b->xmax = a->xmin;
        else if (a->xmax > b->xmin && a->xmax < b->xmax)
            b->xmin = a->xmax;
    } else if (a->xmin == b->xmin && a->xmax == b->xmax) {
        if (a->ymin > b->ymin && a->ymin < b->ymax)
            b->ymax = a->ymin;
        else if (a->ymax > b->ymin && a->ymax < b->ymax)
            b->ymin = a->ymax;
    }
}

static int scroll_in(int* lo, int* hi, int n)
{
    int size = *hi - *lo;
    int mag = n < 0 ? -n : n;
    if (n == 0 || mag >= size)
        return 0;
    if (n > 0)
        *lo = *hi - n;
    else
        *hi = *lo - n;
    return 1;
}

int opbox_ScrollVtIn(_opbox* b, int n) { return scroll_in(&b->ymin, &b->ymax, n); }
int opbox_ScrollHzIn(_opbox* b, int n) { return scroll_in(&b->xmin, &b->xmax, n); }

// Does the same for inclusive cell ranges: rows 0..24 become 22..24 for 3 and 0..2 for -3. Unlike
// the pixel case, a scroll by the exact count returns 1 with the range kept whole.
static int cell_scroll_in(int* first, int* last, int n)
{
    int count = *last - *first + 1;
    int mag = n < 0 ? -n : n;
    if (n == 0 || mag > count)
        return 0;
    if (mag == count)
        return 1;
    if (n > 0)
        *first = *last - n + 1;
    else
        *last = *first - n - 1;
    return 1;
}

int ocbox_ScrollVtIn(_ocbox* b, int n) { return cell_scroll_in(&b->toprow, &b->botrow, n); }
int ocbox_ScrollHzIn(_ocbox* b, int n) { return cell_scroll_in(&b->leftcol, &b->rightcol, n); }

// Division in C++ truncates toward zero, which would put pixels -7..7 all in cell 0 at a width of
// 8. Rounding down puts -1 in cell -1.
static int floor_div(int v, int d)
{
    int q = v / d;
    if ((v % d) != 0 && ((v < 0) != (d < 0)))
        q--;
    return q;
}

int opcoord_GetXCol(int x, const ofont_struct* font)
{
    // Without a font a pixel counts as a cell, and a width of 0 is treated alike to avoid dividing
    // by it.
    if (!font || font->desc.width == 1 || font->desc.width == 0)
        return x;
    return floor_div(x, font->desc.width);
}

int opcoord_GetYRow(int y, const ofont_struct* font)
{
    if (!font || font->desc.height == 1 || font->desc.height == 0)
        return y;
    return floor_div(y, font->desc.height);
}

// Moves the point to the upper left corner of its cell: at a width of 8, x 13 becomes 8 and -3
// becomes -8.
void opcoord_GridRound(int* x, int* y, const ofont_struct* font)
{
    if (!font)
        return;
    *y = opcoord_GetYRow(*y, font) * (font->desc.height ? font->desc.height : 1);
    *x = opcoord_GetXCol(*x, font) * (font->desc.width ? font->desc.width : 1);
}

void opbox_charcoords(const _opbox* b, const ofont_struct* font, _ocbox* out)
{
    out->leftcol = opcoord_GetXCol(b->xmin, font);
    // xmax is one past the last pixel. A box of 0..80 at a width of 8 ends in column 79 / 8 = 9;
    // without the - 1 it would claim column 10.
    out->rightcol = opcoord_GetXCol(b->xmax - 1, font);
    out->toprow = opcoord_GetYRow(b->ymin, font);
    out->botrow = opcoord_GetYRow(b->ymax - 1, font);
}

void ocbox_pixcoords(const _ocbox* c, const ofont_struct* font, _opbox* out)
{
    int cw = font ? font->desc.width : 1;
    int ch = font ? font->desc.height : 1;
    out->xmin = c->leftcol * cw;
    out->xmax = (c->rightcol + 1) * cw;
    out->ymin = c->toprow * ch;
    out->ymax = (c->botrow + 1) * ch;
}

// Clamps one corner (x, y) into the clip and returns its side codes.
static unsigned clip_corner(const _opbox* clip, int* x, int* y)
{
    unsigned code = 0;
    // Equality also sets the code, so a side bit can mean touching the clip edge and not just
    // being cut by it.
    if (*x <= clip->xmin) {
        *x = clip->xmin;
        code |= OCLIP_LEFT;
    }
    if (*y <= clip->ymin) {
        *y = clip->ymin;
        code |= OCLIP_TOP;
    }
    if (*x >= clip->xmax) {
        *x = clip->xmax;
        code |= OCLIP_RIGHT;
    }
    if (*y >= clip->ymax) {
        *y = clip->ymax;
        code |= OCLIP_BOTTOM;
    }
    return code;
}

unsigned opbox_clipbox(const _opbox* clip, _opbox* box)
{
    unsigned c1 = clip_corner(clip, &box->xmin, &box->ymin);
    unsigned c2 = clip_corner(clip, &box->xmax, &box->ymax);
    // A side shared by both corners means the box lies beyond it: 100..120 against a clip of
    // 0..100 has the right bit twice. The box has been clamped even when 0 is returned.
    if (c1 & c2)
        return 0;
    return c1 | c2 | OCLIP_INSIDE;
}

// The low side is tested first, so the unsigned comparison sees positive values and cannot take a
// negative one for a large one.
static unsigned clip_corner_wh(unsigned w, unsigned h, int* x, int* y)
{
    unsigned code = 0;
    if (*x <= 0) {
        *x = 0;
        code |= OCLIP_LEFT;
    } else if ((unsigned)*x >= w) {
        *x = (int)w;
        code |= OCLIP_RIGHT;
    }
    if (*y <= 0) {
        *y = 0;
        code |= OCLIP_TOP;
    } else if ((unsigned)*y >= h) {
        *y = (int)h;
        code |= OCLIP_BOTTOM;
    }
    return code;
}

unsigned opwh_clipbox(unsigned w, unsigned h, _opbox* box)
{
    unsigned c1 = clip_corner_wh(w, h, &box->xmin, &box->ymin);
    unsigned c2 = clip_corner_wh(w, h, &box->xmax, &box->ymax);
    if (c1 & c2)
        return 0;
    return c1 | c2 | OCLIP_INSIDE;
}

unsigned opbox_clippoint(const _opbox* b, int* x, int* y)
{
    unsigned code = 0;
    // The lower edge belongs to the box, so equality is inside here, unlike in clip_corner. At the
    // upper edge the last valid pixel is xmax - 1.
    if (*x < b->xmin) {
        *x = b->xmin;
        code |= OCLIP_LEFT;
    }
    if (*y < b->ymin) {
        *y = b->ymin;
        code |= OCLIP_TOP;
    }
    if (*x >= b->xmax) {
        *x = b->xmax - 1;
        code |= OCLIP_RIGHT;
    }
    if (*y >= b->ymax) {
        *y = b->ymax - 1;
        code |= OCLIP_BOTTOM;
    }
    return code;
}

unsigned opwh_clippoint(unsigned w, unsigned h, int* x, int* y)
{
    // The members are in the order xmin, xmax, ymin, ymax, not in corner pairs.
    _opbox b = {0, (int)w, 0, (int)h};
    return opbox_clippoint(&b, x, y);
}

unsigned ocbox_clippos(const _ocbox* c, int* row, int* col)
{
    unsigned code = 0;
    if (*col < c->leftcol) {
        *col = c->leftcol;
        code |= OCLIP_LEFT;
    }
    if (*row < c->toprow) {
        *row = c->toprow;
        code |= OCLIP_TOP;
    }
    // The last column is part of a cell box, so with columns 0..79 a value of 80 goes back to 79
    // and 79 itself passes.
    if (*col > c->rightcol) {
        *col = c->rightcol;
        code |= OCLIP_RIGHT;
    }
    if (*row > c->botrow) {
        *row = c->botrow;
        code |= OCLIP_BOTTOM;
    }
    return code;
}

// Narrows to 16 bits, so coordinates outside -32768..32767 do not survive.
void opbox_2_Rect(const _opbox* b, _rect* r)
{
    r->Xmin = (int16_t)b->xmin;
    r->Ymin = (int16_t)b->ymin;
    r->Xmax = (int16_t)b->xmax;
    r->Ymax = (int16_t)b->ymax;
}

// Works on int copies, so out may be the same object as r or clip. The clamped result lies on or
// between 16-bit clip edges and narrows without loss for an ordered clip. out is written even when
// the result is 0.
int InceptRectN(const _rect* clip, const _rect* r, _rect* out)
{
    _opbox c = {clip->Xmin, clip->Xmax, clip->Ymin, clip->Ymax};
    _opbox b = {r->Xmin, r->Xmax, r->Ymin, r->Ymax};
    unsigned code = opbox_clipbox(&c, &b);
    opbox_2_Rect(&b, out);
    return (int)code;
}

void centro_Rect(_point* p, const _rect* r)
{
    // The sum is taken as int and cannot overflow 16 bits. Halves go toward zero, so 0..5 gives 2,
    // where centro_RectR keeps 2.5.
    p->X = (int16_t)((r->Xmin + r->Xmax) / 2);
    p->Y = (int16_t)((r->Ymin + r->Ymax) / 2);
}

void centro_RectR(rpoint* p, const _rect* r)
{
    p->x = (r->Xmin + r->Xmax) * 0.5;
    p->y = (r->Ymin + r->Ymax) * 0.5;
}
