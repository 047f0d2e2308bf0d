// Pen moves, lines, polylines and single pixels on the current port.
#include "kit/kit_int.h"

#include "kit/lines.h"

// Draws lines and single pixels on the current port and keeps its pen position. Coordinates arrive
// in local units; each drawing call takes a KitPaint from kit_PaintBegin, adds its offx and offy,
// and works in bitmap pixels from there. Line calls go through kitline_Draw, which carries the
// dash phase in the port, and then move the pen to the end point. Pixel reads skip KitPaint and
// find their position through read_Pos.
void kit_MoveTo(int x, int y)
{
    KitPort* p = kit_GetPort();
    if (!p)
        return;
    // Positions are held in 16 bits, so coordinates have to stay within -32768..32767.
    p->penPos.X = static_cast<int16_t>(x);
    p->penPos.Y = static_cast<int16_t>(y);
}

void kit_MoveRel(int dx, int dy)
{
    KitPort* p = kit_GetPort();
    if (p)
        kit_MoveTo(p->penPos.X + dx, p->penPos.Y + dy);
}

// Bresenham line in bitmap pixels, both ends inclusive unless skipLast.
// The dash phase of the port's line style runs on from line to line.
void kitline_Draw(const KitPaint* p, int x0, int y0, int x1, int y1, bool skipLast)
{
    int nruns = 0;
    const uint8_t* runs = kit_LineStyleRuns(p->port->lineStyle, &nruns);
    int period = 0;
    for (int i = 0; i < nruns; i++)
        period += runs[i];
    int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    // The longer axis sets the step count: dx 4 and dy 2 give 4 steps, or 5 pixels with the end
    // included. A zero-length line is one pixel, or nothing with skipLast.
    int steps = dx > dy ? dx : dy;
    if (skipLast) {
        if (steps == 0)
            return;
    } else {
        steps++;
    }
    int err = (dx > dy ? dx : -dy) / 2;
    int x = x0, y = y0;
    uint32_t phase = p->port->lineDashPos;
    if (period == 0 && p->patMode == 1 && p->port->penWidth <= 1 && p->port->penHeight <= 1) {
        // Solid one-pixel pen: every step is one pen pixel; no check per pixel when the
        // line's box lies inside the clip.
        int xl = x1 < x0 ? x1 : x0, yt = y1 < y0 ? y1 : y0;
        bool inside = xl >= p->clip.x0 && xl + dx < p->clip.x1 && yt >= p->clip.y0 && yt + dy < p->clip.y1;
        // The pen mask is already cut to the bitmap depth, so a full 32-bit mask with the replace
        // op leaves nothing of the old pixel, and a direct store gives the same result as
        // kit_PutPx.
        bool plain = p->op == KIT_OP_REPLACE && p->mask == 0xFFFFFFFFu && p->bm->bits == 32;
        for (int i = 0; i < steps; i++) {
            if (inside && plain)
                reinterpret_cast<uint32_t*>(p->bm->rows[y])[x] = p->pen;
            else if (inside || (x >= p->clip.x0 && x < p->clip.x1 && y >= p->clip.y0 && y < p->clip.y1))
                kit_PutPx(p->bm, x, y, p->pen, p->op, p->mask);
            // Both tests need the error from before this step, or a diagonal move would be judged
            // on a half-updated value. With dx 4 and dy 2, err starts at 2: the first step moves x
            // only (err 0), the second moves x and y (err back to 2).
            int e2 = err;
            if (e2 > -dx) { err -= dy; x += sx; }
            if (e2 < dy) { err += dx; y += sy; }
        }
        return;
    }
    for (int i = 0; i < steps; i++) {
        bool on = true;
        if (period > 0) {
            // Runs alternate on and off, starting with on. With runs 4 and 2, phase 5 passes the
            // first run, leaves pos 1 in run 1, and the step is a gap. The phase also advances
            // over clipped steps, so clipping doesn't shift the dashes.
            int pos = static_cast<int>(phase % static_cast<uint32_t>(period));
            int k = 0;
            while (pos >= runs[k]) {
                pos -= runs[k];
                k++;
            }
            on = (k & 1) == 0;
            phase++;
        }
        if (on)
            kit_PaintDot(p, x, y);
        int e2 = err;
        if (e2 > -dx) { err -= dy; x += sx; }
        if (e2 < dy) { err += dx; y += sy; }
    }
    p->port->lineDashPos = phase;
}

void kit_LineTo(int x, int y)
{
    KitPaint pp;
    KitPort* port = kit_GetPort();
    if (!port)
        return;
    if (kit_PaintBegin(&pp))
        kitline_Draw(&pp, port->penPos.X + pp.offx, port->penPos.Y + pp.offy, x + pp.offx, y + pp.offy, false);
    // The pen moves even when nothing could be drawn, so later relative calls still start from the
    // right point.
    kit_MoveTo(x, y);
}

void kit_LineRel(int dx, int dy)
{
    KitPort* p = kit_GetPort();
    if (p)
        kit_LineTo(p->penPos.X + dx, p->penPos.Y + dy);
}

void kit_PolyLine(int n, const KitPoint* pts)
{
    if (n <= 0 || !pts || !kit_GetPort())
        return;
    KitPaint pp;
    if (kit_PaintBegin(&pp)) {
        // A single point has no segment for the loop below, so it is drawn as one pen dot.
        if (n == 1)
            kit_PaintDot(&pp, pts[0].X + pp.offx, pts[0].Y + pp.offy);
        // Each vertex once: a segment leaves out its end, the last keeps it.
        for (int i = 1; i < n; i++)
            kitline_Draw(&pp, pts[i - 1].X + pp.offx, pts[i - 1].Y + pp.offy,
                         pts[i].X + pp.offx, pts[i].Y + pp.offy, i < n - 1);
    }
    kit_MoveTo(pts[n - 1].X, pts[n - 1].Y);
}

void kit_SetPixel(int x, int y)
{
    KitPaint pp;
    if (!kit_PaintBegin(&pp))
        return;
    x += pp.offx;
    y += pp.offy;
    if (x < pp.clip.x0 || x >= pp.clip.x1 || y < pp.clip.y0 || y >= pp.clip.y1)
        return;
    // Pen size, fill pattern and line style play no part here; just the pen colour, op and plane
    // mask count.
    kit_PutPx(pp.bm, x, y, pp.pen, pp.op, pp.mask);
}

void kit_SetPixelValue(int x, int y, uint32_t pv)
{
    KitPaint pp;
    if (!kit_PaintBegin(&pp))
        return;
    x += pp.offx;
    y += pp.offy;
    if (x < pp.clip.x0 || x >= pp.clip.x1 || y < pp.clip.y0 || y >= pp.clip.y1)
        return;
    // Bits above the depth are cut first: 0x1FF on an 8-bit bitmap is written as 0xFF.
    kit_PutPx(pp.bm, x, y, pv & kit_DepthMask(pp.bm->bits), pp.op, pp.mask);
}

// Reading is limited by the port rectangle and the bitmap, not by the clip.
static bool read_Pos(int* x, int* y, KitBitmap** bm)
{
    KitPort* p = kit_GetPort();
    if (!p || !p->bitmap || !p->bitmap->rows)
        return false;
    // The clip flag is cleared on a copy, so kit_PortClip leaves out the clip rectangle while the
    // real port keeps its setting.
    KitPort tmp = *p;
    tmp.flags &= ~KIT_PF_CLIP;
    KitBox c = kit_PortClip(&tmp);
    *x += p->portRect.Xmin - p->origin.X;
    *y += p->portRect.Ymin - p->origin.Y;
    *bm = p->bitmap;
    return *x >= c.x0 && *x < c.x1 && *y >= c.y0 && *y < c.y1;
}

uint32_t kit_GetPixel(int x, int y)
{
    KitBitmap* bm;
    // Positions outside the readable area give 0, which a caller can't tell from a pixel holding
    // 0.
    if (!read_Pos(&x, &y, &bm))
        return 0;
    return kit_ReadPx(bm, x, y);
}

void kit_WriteRow(int x, int y, int n, const uint32_t* pv)
{
    KitPaint pp;
    if (!pv || n <= 0 || !kit_PaintBegin(&pp))
        return;
    x += pp.offx;
    y += pp.offy;
    if (y < pp.clip.y0 || y >= pp.clip.y1)
        return;
    uint32_t dm = kit_DepthMask(pp.bm->bits);
    for (int i = 0; i < n; i++) {
        // Clipped pixels still use up their entry, so pv[i] stays tied to column x + i.
        int xi = x + i;
        if (xi >= pp.clip.x0 && xi < pp.clip.x1)
            kit_PutPx(pp.bm, xi, y, pv[i] & dm, pp.op, pp.mask);
    }
}

void kit_ReadRow(int x, int y, int n, uint32_t* out)
{
    // Fills n entries whatever the position, with 0 for those outside the port, so out needs room
    // for n values.
    for (int i = 0; i < n; i++)
        out[i] = kit_GetPixel(x + i, y);
}
