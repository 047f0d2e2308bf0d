// DrawMgr: pictures justified in frames, fitted without scaling, fitted by height zoom, and masked.
#include "draw/drawmgr/drawmgr.h"
#include "draw/pmap/edgepieces.h"
#include "draw/pmap/pmap.h"

// Places a picture in a frame and draws it there as a blit, as unscaled pieces, as a height zoom
// or as a full zoom, chosen by the two justifications. The framed operations share one path: a
// null picture just clears the frame, otherwise the source and target boxes are computed, the
// background is cleared and the matching drawing call is made. Splitting a length into pieces is
// left to edge_Pieces, which hands each piece to a lambda as source offset, length and target
// offset. Masked pictures need the mask drawn before the image, and leave the raster operation at
// copy.
void DrawMgr::CalcPixmapBoxFramed(const _opbox* src, const _opbox* frame, hjust h, vjust v, _opbox* outSrc,
                                  _opbox* outDst)
{
    // With fit or none on an axis, both boxes pass through unchanged on that axis and the drawing
    // call covers the difference in size.
    _opbox s = *src, d = *frame;
    if (v != V_FIT && v != J_NONE) {
        int diff = (frame->ymax - frame->ymin) - (src->ymax - src->ymin);
        // A source as tall as the frame or taller is cut at its ymax end, whatever v asks for. A
        // source 30 high in a frame of 20 has diff -10 and keeps its first 20 rows.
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
            // The spare height is split into a above and diff - a below, so the target keeps the
            // source height. Frame 0..100 with source height 40 gives diff 60: centred is 30..70,
            // bottom 60..100, and v = 9 gives 5..45.
            d.ymin = frame->ymin + a;
            d.ymax = frame->ymax - (diff - a);
        }
    }
    if (h != H_FIT && h != J_NONE) {
        int diff = (frame->xmax - frame->xmin) - (src->xmax - src->xmin);
        if (diff <= 0) {
            s.xmax += diff;
        } else {
            // With an odd spare width the extra pixel goes to the right: diff 7 centred leaves 3
            // on the left and 4 on the right.
            int a = h == H_CENTER ? diff / 2 : h == H_RIGHT ? diff : 0;
            d.xmin = frame->xmin + a;
            d.xmax = frame->xmax - (diff - a);
        }
    }
    *outSrc = s;
    *outDst = d;
}

void DrawMgr::_DrawPixmapBoxVFitted(pmap_struct* pm, const _opbox* src, int x, int y0, int y1)
{
    if (src->xmax <= src->xmin || src->ymax <= src->ymin)
        return;
    // Only the height is pieced; the strip keeps its full source width, so the caller must pass
    // one already cut to fit across.
    edge_Pieces(src->ymax - src->ymin, y1 - y0, [&](int a, int n, int d, edge_kind) {
        _opbox piece = {src->xmin, src->xmax, src->ymin + a, src->ymin + a + n};
        BlitPixmap(pm, &piece, x, y0 + d);
    });
}

void DrawMgr::DrawPixmapBoxFitted(pmap_struct* pm, const _opbox* src, const _opbox* dst)
{
    if (src->xmax <= src->xmin || src->ymax <= src->ymin)
        return;
    // Pieces the width first, then has each strip pieced down its height, so the number of blits
    // is the pieces across times the pieces down.
    edge_Pieces(src->xmax - src->xmin, dst->xmax - dst->xmin, [&](int a, int n, int d, edge_kind) {
        _opbox piece = {src->xmin + a, src->xmin + a + n, src->ymin, src->ymax};
        _DrawPixmapBoxVFitted(pm, &piece, dst->xmin + d, dst->ymin, dst->ymax);
    });
}

// An empty source, or one of zero height, draws nothing. The pieces are
// counted in target pixels: the source width scaled to the target height.
void DrawMgr::DrawPixmapBoxFittedVzoom(pmap_struct* pm, const _opbox* S, const _opbox* D)
{
    int Sw = S->xmax - S->xmin, Sh = S->ymax - S->ymin;
    int Dw = D->xmax - D->xmin, Dh = D->ymax - D->ymin;
    if (Sw <= 0 || Sh <= 0 || Dw <= 0 || Dh <= 0)
        return;
    double s = (double)Dh / Sh;
    // Lengths from edge_Pieces are in target pixels here and are divided by s to find the source
    // columns. Source 40 by 10 into height 20 gives s = 2 and a width of 80; a piece with a = 10,
    // n = 30 then reads source columns 5 to 20.
    edge_Pieces((int)(Sw * s), Dw, [&](int a, int n, int d, edge_kind kind) {
        // A whole piece passes the caller's boxes on directly, avoiding the rounding through s.
        if (kind == EDGE_WHOLE) {
            ZoomRequest(pm, S, D, ROP_ZOOM, ZOOM_PLAIN);
            return;
        }
        // Stored to doubles on the way: the x87 unit's extra precision would truncate otherwise.
        volatile double sx0 = kind == EDGE_TO_END ? S->xmax - n / s : S->xmin + a / s;
        volatile double sx1 = kind == EDGE_TO_END ? S->xmax : sx0 + n / s;
        _opbox src = {(int)sx0, (int)sx1, S->ymin, S->ymax};
        // Under a strong zoom a piece can cover less than one source column. With s = 4 and n = 3
        // the range 0..0.75 truncates to 0..0, so it is widened to one column.
        if (src.xmax <= src.xmin)
            src.xmax = src.xmin + 1;
        _opbox dst = {D->xmin + d, D->xmin + d + n, D->ymin, D->ymax};
        ZoomRequest(pm, &src, &dst, ROP_ZOOM, ZOOM_PLAIN);
    });
}

// The margins of frame around d: top, bottom, left, right, each only when not empty.
static void clear_margins(DrawMgr* dm, const _opbox* f, const _opbox* d, unsigned colour)
{
    // Top and bottom run the full width of the frame, left and right only the height of d, so the
    // corners are cleared once.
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
    // Changed through the pointer, so the caller's later tests see the fitted value.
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
    // Only the margins are cleared, because the opaque picture is meant to cover D itself.
    clear_margins(this, frame, &D, colour);
    // The order of tests matters: h fitted with v none must reach the height zoom before the test
    // for H_FIT sends it to the unscaled pieces.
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
    // The whole frame is cleared, not just the margins, since the colour must already lie beneath
    // the parts of the picture that are not opaque.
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
    // AND keeps the target where mask bits are 1 and zeroes it where they are 0; OR then adds the
    // image. The image must be 0 where the mask is 1: target 0x5A with mask 0xFF and image 0 stays
    // 0x5A, while mask 0 and image 0x30 gives 0x30.
    SetRasterOp(ROP_AND);
    BlitPixmap(mask, maskSrc, x, y);
    SetRasterOp(ROP_OR);
    BlitPixmap(image, imageSrc, x, y);
    SetRasterOp(ROP_COPY);
}

void DrawMgr::DrawPixmapMaskedBoxFitted(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                        const _opbox* imageSrc, const _opbox* dst)
{
    // The mask is finished over the whole target before any image piece is drawn; the pieces use
    // whichever raster operation is in force.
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
    // The mask keeps what lies beneath it, so the colour has to be there before the AND.
    ClearBox(&DA, colour);
    // Masked pictures are not zoomed: v none is pieced without scaling, like the fitted cases.
    if (h == H_FIT || v == V_FIT || v == J_NONE) {
        DrawPixmapMaskedBoxFitted(mask, &SA, image, &SB, &DA);
    } else {
        DrawPixmapMaskedBox(mask, &SA, image, &SB, DA.xmin, DA.ymin);
    }
}
