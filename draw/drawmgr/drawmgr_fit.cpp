// DrawMgr: pictures justified in frames, fitted without scaling, fitted by height zoom, and masked.
#include "draw/drawmgr/drawmgr.h"
#include "draw/pmap/pmap.h"

static inline int imin(int a, int b) { return a < b ? a : b; }

void DrawMgr::CalcPixmapBoxFramed(const _opbox* src, const _opbox* frame, hjust h, vjust v, _opbox* outSrc,
                                  _opbox* outDst)
{
    _opbox s = *src, d = *frame;
    if (v != V_FIT && v != J_NONE) {
        int diff = (frame->ymax - frame->ymin) - (src->ymax - src->ymin);
        if (diff <= 0) {
            s.ymax += diff;
        } else {
            int a = 0;
            if (v == 0 || v == 1)
                a = diff;
            else if (v == V_CENTER)
                a = diff / 2;
            else if (v >= 5)
                a = v - 4;
            d.ymin = frame->ymin + a;
            d.ymax = frame->ymax - (diff - a);
        }
    }
    if (h != H_FIT && h != J_NONE) {
        int diff = (frame->xmax - frame->xmin) - (src->xmax - src->xmin);
        if (diff <= 0) {
            s.xmax += diff;
        } else {
            int a = h == H_CENTER ? diff / 2 : h == H_RIGHT ? diff : 0;
            d.xmin = frame->xmin + a;
            d.xmax = frame->xmax - (diff - a);
        }
    }
    *outSrc = s;
    *outDst = d;
}

// Pieces are at least one pixel, so a one-pixel source repeats and every loop ends.
void DrawMgr::_DrawPixmapBoxVFitted(pmap_struct* pm, const _opbox* src, int x, int y0, int y1)
{
    int L = src->ymax - src->ymin, T = y1 - y0;
    if (L <= 0 || T <= 0 || src->xmax <= src->xmin)
        return;
    _opbox piece = *src;
    if (T == L) {
        BlitPixmap(pm, src, x, y0);
        return;
    }
    if (T < L) {
        int top = T >> 1, bottom = T - top;
        if (top > 0) {
            piece.ymax = src->ymin + top;
            BlitPixmap(pm, &piece, x, y0);
        }
        piece.ymin = src->ymax - bottom;
        piece.ymax = src->ymax;
        BlitPixmap(pm, &piece, x, y1 - bottom);
        return;
    }
    int half = L >> 1 > 0 ? L >> 1 : 1;
    int q = L >> 2, head = 3 * q;
    if (head > 0) {
        piece.ymin = src->ymin;
        piece.ymax = src->ymin + head;
        BlitPixmap(pm, &piece, x, y0);
    }
    int tail = imin(T - head, head);
    if (tail > 0) {
        piece.ymin = src->ymax - tail;
        piece.ymax = src->ymax;
        BlitPixmap(pm, &piece, x, y1 - tail);
    }
    int m = T - head - tail, y = y0 + head;
    while (m > 0) {
        int p = imin(m, half);
        piece.ymin = src->ymin + q;
        piece.ymax = src->ymin + q + p;
        BlitPixmap(pm, &piece, x, y);
        y += p;
        m -= p;
    }
}

void DrawMgr::DrawPixmapBoxFitted(pmap_struct* pm, const _opbox* src, const _opbox* dst)
{
    int L = src->xmax - src->xmin, T = dst->xmax - dst->xmin;
    if (L <= 0 || T <= 0 || src->ymax <= src->ymin)
        return;
    _opbox piece = *src;
    auto column = [&](int sx0, int sx1, int x) {
        piece.xmin = sx0;
        piece.xmax = sx1;
        _DrawPixmapBoxVFitted(pm, &piece, x, dst->ymin, dst->ymax);
    };
    if (T == L) {
        column(src->xmin, src->xmax, dst->xmin);
        return;
    }
    if (T < L) {
        int left = T >> 1, right = T - left;
        if (left > 0)
            column(src->xmin, src->xmin + left, dst->xmin);
        column(src->xmax - right, src->xmax, dst->xmax - right);
        return;
    }
    int half = L >> 1 > 0 ? L >> 1 : 1;
    int q = L >> 2, head = 3 * q;
    if (head > 0)
        column(src->xmin, src->xmin + head, dst->xmin);
    int tail = imin(T - head, head);
    if (tail > 0)
        column(src->xmax - tail, src->xmax, dst->xmax - tail);
    int m = T - head - tail, x = dst->xmin + head;
    while (m > 0) {
        int p = imin(m, half);
        column(src->xmin + q, src->xmin + q + p, x);
        x += p;
        m -= p;
    }
}

// An empty source, or one of zero height, draws nothing.
void DrawMgr::DrawPixmapBoxFittedVzoom(pmap_struct* pm, const _opbox* S, const _opbox* D)
{
    int Sw = S->xmax - S->xmin, Sh = S->ymax - S->ymin;
    int Dw = D->xmax - D->xmin, Dh = D->ymax - D->ymin;
    if (Sw <= 0 || Sh <= 0 || Dw <= 0 || Dh <= 0)
        return;
    double s = (double)Dh / Sh;
    int sw = (int)(Sw * s);
    auto draw = [&](double sx0, double sx1, int dx0, int dx1) {
        _opbox src = {(int)sx0, (int)sx1, S->ymin, S->ymax};
        if (src.xmax <= src.xmin)
            src.xmax = src.xmin + 1;
        _opbox dst = {dx0, dx1, D->ymin, D->ymax};
        ZoomRequest(pm, &src, &dst, ROP_ZOOM, ZOOM_PLAIN);
    };
    if (sw == Dw) {
        ZoomRequest(pm, S, D, ROP_ZOOM, ZOOM_PLAIN);
        return;
    }
    if (sw > Dw) {
        int halfW = Dw >> 1, r = Dw - halfW;
        if (halfW > 0)
            draw(S->xmin, S->xmin + halfW / s, D->xmin, D->xmin + halfW);
        draw(S->xmax - r / s, S->xmax, D->xmax - r, D->xmax);
        return;
    }
    int half = sw >> 1 > 0 ? sw >> 1 : 1;
    int q = sw >> 2, head = 3 * q;
    if (head > 0)
        draw(S->xmin, S->xmin + head / s, D->xmin, D->xmin + head);
    int tail = imin(Dw - head, head);
    if (tail > 0)
        draw(S->xmax - tail / s, S->xmax, D->xmax - tail, D->xmax);
    int m = Dw - head - tail, x = D->xmin + head;
    double t = S->xmin + q / s;
    while (m > 0) {
        int p = imin(m, half);
        draw(t, t + p / s, x, x + p);
        x += p;
        m -= p;
    }
}

// The margins of frame around d: top, bottom, left, right, each only when not empty.
static void clear_margins(DrawMgr* dm, const _opbox* f, const _opbox* d, unsigned colour)
{
    _opbox m[4] = {{f->xmin, f->xmax, f->ymin, d->ymin},
                   {f->xmin, f->xmax, d->ymax, f->ymax},
                   {f->xmin, d->xmin, d->ymin, d->ymax},
                   {d->xmax, f->xmax, d->ymin, d->ymax}};
    for (const _opbox& b : m)
        if (b.xmin < b.xmax && b.ymin < b.ymax)
            dm->ClearBox(&b, colour);
}

// A missing picture clears the frame; else h none with v given becomes fitted.
static bool framed_start(DrawMgr* dm, const pmap_struct* pm, const _opbox* frame, unsigned colour, DrawMgr::hjust* h,
                         DrawMgr::vjust v)
{
    if (!pm) {
        dm->ClearBox(frame, colour);
        return false;
    }
    if (*h == DrawMgr::J_NONE && v != DrawMgr::J_NONE)
        *h = DrawMgr::H_FIT;
    return true;
}

void DrawMgr::DrawPixmapBoxFramed(pmap_struct* pm, const _opbox* src, const _opbox* frame, unsigned colour,
                                  hjust h, vjust v)
{
    if (!framed_start(this, pm, frame, colour, &h, v))
        return;
    _opbox S, D;
    CalcPixmapBoxFramed(src, frame, h, v, &S, &D);
    clear_margins(this, frame, &D, colour);
    if (h == J_NONE && v == J_NONE)
        ZoomRequest(pm, &S, &D, ROP_ZOOM, ZOOM_PLAIN);
    else if (v == J_NONE)
        DrawPixmapBoxFittedVzoom(pm, &S, &D);
    else if (h == H_FIT || v == V_FIT)
        DrawPixmapBoxFitted(pm, &S, &D);
    else if (S.xmax > S.xmin && S.ymax > S.ymin)
        BlitPixmap(pm, &S, D.xmin, D.ymin);
}

void DrawMgr::DrawPixmapBoxFramedAlpha(pmap_struct* pm, const _opbox* src, const _opbox* frame, unsigned colour,
                                       hjust h, vjust v)
{
    if (!framed_start(this, pm, frame, colour, &h, v))
        return;
    _opbox S, D;
    CalcPixmapBoxFramed(src, frame, h, v, &S, &D);
    ClearBox(frame, colour);
    if (S.xmax <= S.xmin || S.ymax <= S.ymin)
        return;
    if (v == J_NONE || h == H_FIT || v == V_FIT)
        ZoomRequest(pm, &S, &D, ROP_ZOOM, ZOOM_ALPHA);
    else
        DrawPixmapBoxAlpha(pm, &S, D.xmin, D.ymin);
}

void DrawMgr::DrawPixmapMaskedBox(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                  const _opbox* imageSrc, int x, int y)
{
    BlitPixmapMasked(mask, maskSrc, image, imageSrc, x, y);
}

void DrawMgr::BlitPixmapMasked(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image, const _opbox* imageSrc,
                               int x, int y)
{
    SetRasterOp(ROP_AND);
    BlitPixmap(mask, maskSrc, x, y);
    SetRasterOp(ROP_OR);
    BlitPixmap(image, imageSrc, x, y);
    SetRasterOp(ROP_COPY);
}

void DrawMgr::DrawPixmapMaskedBoxFitted(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                        const _opbox* imageSrc, const _opbox* dst)
{
    SetRasterOp(ROP_AND);
    DrawPixmapBoxFitted(mask, maskSrc, dst);
    SetRasterOp(ROP_OR);
    DrawPixmapBoxFitted(image, imageSrc, dst);
    SetRasterOp(ROP_COPY);
}

void DrawMgr::DrawPixmapMaskedBoxFramed(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                        const _opbox* imageSrc, const _opbox* frame, unsigned colour, hjust h,
                                        vjust v)
{
    if (!framed_start(this, mask && image ? image : nullptr, frame, colour, &h, v))
        return;
    _opbox SA, DA, SB, DB;
    CalcPixmapBoxFramed(maskSrc, frame, h, v, &SA, &DA);
    CalcPixmapBoxFramed(imageSrc, frame, h, v, &SB, &DB);
    clear_margins(this, frame, &DA, colour);
    ClearBox(&DA, colour);
    if (h == H_FIT || v == V_FIT || v == J_NONE) {
        DrawPixmapMaskedBoxFitted(mask, &SA, image, &SB, &DA);
    } else {
        DrawPixmapMaskedBox(mask, &SA, image, &SB, DA.xmin, DA.ymin);
    }
}
