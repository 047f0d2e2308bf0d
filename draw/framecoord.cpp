// Frame-coordinate conversions and per-mille placement; products are taken in 64 bits.
#include "draw/framecoord.h"

namespace {
// Truncating division toward zero of 64-bit values.
int64_t tdiv(int64_t a, int64_t b) { return a / b; }

// The frame box is itself in thousandths of the scale s, hence the divisor of a million. For f
// 500, s 640 and a box of 250..750 the terms are 160000000 each, which gives 320. Adding 499999
// rounds to nearest, with an exact positive half going down.
int to_pix(int64_t f, int64_t s, int64_t mn, int64_t mx)
{
    return (int)tdiv(f * s * (mx - mn) + mn * s * 1000 + 499999, 1000000);
}

// Inverts to_pix, rounding by half the divisor: pixel 320 with the same scale and box gives 500
// again. An empty box or zero scale is caught before the division.
int to_frame(int64_t p, int64_t s, int64_t mn, int64_t mx)
{
    int64_t d = s * (mx - mn);
    if (d == 0)
        return 0;
    return (int)tdiv(p * 1000000 - mn * s * 1000 + tdiv(d, 2), d);
}
}  // namespace

void opoint_FrameToPix(unsigned sx, unsigned sy, const _opbox* f, const _opoint* in, _opoint* out, unsigned n)
{
    for (unsigned i = 0; i < n; i++) {
        // The copy lets in and out be the same array.
        _opoint p = in[i];
        out[i].x = to_pix(p.x, sx, f->xmin, f->xmax);
        out[i].y = to_pix(p.y, sy, f->ymin, f->ymax);
    }
}

void opoint_PixToFrame(unsigned sx, unsigned sy, const _opbox* f, _opoint* out, const _opoint* in, unsigned n)
{
    for (unsigned i = 0; i < n; i++) {
        _opoint p = in[i];
        out[i].x = to_frame(p.x, sx, f->xmin, f->xmax);
        out[i].y = to_frame(p.y, sy, f->ymin, f->ymax);
    }
}

unsigned odim_FrameToPix(unsigned, unsigned sy, const _opbox* f, unsigned d)
{
    // A length has no position, so the box origin is not added as it is in to_pix.
    return (unsigned)tdiv((int64_t)d * sy * ((int64_t)f->ymax - f->ymin) + 499999, 1000000);
}

void opbox_FrameToPix(unsigned sx, unsigned sy, const _opbox* f, const _opbox* in, _opbox* out)
{
    _opbox b = *in;
    out->xmin = to_pix(b.xmin, sx, f->xmin, f->xmax);
    out->xmax = to_pix(b.xmax, sx, f->xmin, f->xmax);
    out->ymin = to_pix(b.ymin, sy, f->ymin, f->ymax);
    out->ymax = to_pix(b.ymax, sy, f->ymin, f->ymax);
}

void opbox_Proportion(const _opbox* box, const _opbox* part, _opbox* out)
{
    if (!part) {
        if (out != box)
            *out = *box;
        return;
    }
    _opbox p = *part, b = *box;
    opwh_clipbox(1000, 1000, &p);
    // A reversed part is read as starting at 0 and running to its upper end.
    if (p.xmin > p.xmax)
        p.xmin = 0;
    if (p.ymin > p.ymax)
        p.ymin = 0;
    uint64_t w = (unsigned)(b.xmax - b.xmin), h = (unsigned)(b.ymax - b.ymin);
    int x0 = b.xmin + (int)(((uint64_t)(unsigned)p.xmin * w + 500) / 1000);
    // Start and width are rounded separately and can together pass the edge. For a width of 3 and
    // a part of 500..1000 the start is 2 and the width 2, so the end of 4 is cut to 3 below.
    int x1 = x0 + (int)(((uint64_t)(unsigned)(p.xmax - p.xmin) * w + 500) / 1000);
    int y0 = b.ymin + (int)(((uint64_t)(unsigned)p.ymin * h + 500) / 1000);
    int y1 = y0 + (int)(((uint64_t)(unsigned)(p.ymax - p.ymin) * h + 500) / 1000);
    out->xmin = x0;
    out->xmax = x1 < b.xmax ? x1 : b.xmax;
    out->ymin = y0;
    out->ymax = y1 < b.ymax ? y1 : b.ymax;
}
