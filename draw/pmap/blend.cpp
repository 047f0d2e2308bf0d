// Porter-Duff blend of two 32-bit boxes (code 13) and the alpha fill of a box (code 14).
#include <string.h>
#include "draw/pmap/alpha.h"
#include "draw/pmap/pmapint.h"

// The box of a destination: the pixel map, and for the screen also its port rectangle.
static _opbox blend_Limit(const pmap_struct* pm, bool screen)
{
    // Boxes are half-open: the far edges are the width and height, one past the last pixel.
    _opbox lim = {0, (int)pm->width, 0, (int)pm->height};
    if (screen) {
        _opbox port = pmap_PortBox(pm);
        opbox_clipbox(&port, &lim);
    }
    return lim;
}

// Whether some of the box lies inside the screen map's port rectangle.
static bool screen_Visible(const pmap_struct* screen, _opbox box)
{
    _opbox port = pmap_PortBox(screen);
    return opbox_clipbox(&port, &box) && !opbox_empty(&box);
}

// Cuts src and dst (same size) to their limits, keeping them aligned; false when nothing is left.
static bool blend_Clip(_opbox* s, const _opbox& slim, _opbox* d, const _opbox& dlim)
{
    // Works on copies, so s and d change only when true is returned. Example in x: s 0..10 and d
    // 95..105 with limits 8 and 100: the source cut gives 0..8, the shift of 95 gives 95..103, the
    // destination cut 95..100, and moving back leaves s at 0..5.
    _opbox cs = *s;
    if (!opbox_clipbox(&slim, &cs) || opbox_empty(&cs))
        return false;
    int dx = d->xmin - s->xmin, dy = d->ymin - s->ymin;
    _opbox cd = cs;
    _box_trans(&cd, dx, dy);
    if (!opbox_clipbox(&dlim, &cd) || opbox_empty(&cd))
        return false;
    if (!opbox_clipbox(d, &cd) || opbox_empty(&cd))
        return false;
    *d = cd;
    *s = cd;
    _box_trans(s, -dx, -dy);
    return true;
}

static inline uint32_t ch(uint32_t v, int sh) { return (v >> sh) & 0xFF; }

// Finds the two working alphas, multiplies the colours by them, applies the operator to colour and
// alpha separately, then may divide the colour by the resulting alpha.
static uint32_t blend_Pixel(const _pmapreq_blend* r, uint32_t s, uint32_t d)
{
    uint32_t Sa = r->use_src_alpha ? s >> 24 : 255;
    // The weight is alpha + 1 over 256, so 255 changes nothing and the test only saves work. A
    // global alpha of 127 turns 255 into 255 * 128 >> 8 = 127.
    if (r->global_alpha != 255)
        Sa = Sa * (r->global_alpha + 1) >> 8;
    uint32_t Sc[3] = {ch(s, 0), ch(s, 8), ch(s, 16)};
    if (Sa != 255)
        for (uint32_t& c : Sc)
            c = c * (Sa + 1) >> 8;
    uint32_t Da = r->use_dst_alpha ? d >> 24 : 255;
    uint32_t Dc[3] = {ch(d, 0), ch(d, 8), ch(d, 16)};
    if (Da != 255)
        for (uint32_t& c : Dc)
            c = c * (Da + 1) >> 8;
    // P and Q weigh by what the source and destination leave uncovered. They have no + 1, so a
    // full alpha on one side removes the other side entirely.
    uint32_t P = 255 - Sa, L = Sa + 1, Q = 255 - Da;
    uint32_t C[3], A;
    // An operator above 11 acts as 0, the source alone.
    int op = r->op <= 11 ? r->op : 0;
    for (int i = 0; i < 3; i++) {
        uint32_t sc = Sc[i], dc = Dc[i];
        switch (op) {
        default:
        case 0: C[i] = sc; break;
        case 1: C[i] = dc; break;
        case 2: C[i] = 0; break;
        // With Sa at 255, P is 0 and the sum would be sc anyway. The premultiplied terms cannot
        // add up to more than 255.
        case 3: C[i] = Sa != 255 ? sc + (dc * P >> 8) : sc; break;
        case 4: C[i] = (sc * Q >> 8) + dc; break;
        case 5: C[i] = sc * (Da + 1) >> 8; break;
        case 6: C[i] = dc * L >> 8; break;
        case 7: C[i] = sc * Q >> 8; break;
        case 8: C[i] = dc * P >> 8; break;
        case 9: C[i] = (dc * P + sc * (Da + 1)) >> 8; break;
        case 10: C[i] = (sc * Q + dc * L) >> 8; break;
        case 11: C[i] = (dc * P + sc * Q) >> 8; break;
        }
    }
    switch (op) {
    default:
    case 0: A = Sa; break;
    case 1: A = Da; break;
    case 2: A = 0; break;
    case 3: A = Sa != 255 ? Sa + ((Da + 1) * P >> 8) : Sa; break;
    case 4: A = Da + (L * Q >> 8); break;
    case 5: A = Sa * (Da + 1) >> 8; break;
    case 6: A = Da * L >> 8; break;
    case 7: A = Sa * Q >> 8; break;
    case 8: A = Da * P >> 8; break;
    case 9: A = Da; break;
    case 10: A = Sa; break;
    case 11: A = (Da * P + Sa * Q) >> 8; break;
    }
    // Each operator leaves colours no larger than A, so the quotient stays within 255 and the
    // unmasked packing below cannot spill into the next channel. A + 1 also avoids dividing by
    // zero. Example: 100 at alpha 127 was premultiplied to 50, and (50 << 8) / 128 gives 100
    // again.
    if (r->unpremultiply && A != 255)
        for (uint32_t& c : C)
            c = (c << 8) / (A + 1);
    return A << 24 | C[2] << 16 | C[1] << 8 | C[0];
}

// Chosen once per call by pmap_Blend: two shortcuts for common requests, and BLEND_PIXEL for the
// rest.
enum BlendKind { BLEND_OVER, BLEND_COPY, BLEND_PIXEL };

// n pixels of one row.
static void blend_Span(BlendKind kind, const _pmapreq_blend* r, const uint32_t* sp, uint32_t* dp, int n,
                       const unsigned char* table)
{
    switch (kind) {
    case BLEND_OVER:
        alpha_BlendRowOver(sp, sp + n, dp, table);
        break;
    case BLEND_COPY:
        // memmove because source and destination may overlap within one row; pmap_Blend relies on
        // this and sends no copy through blend_SpanInRow.
        memmove(dp, sp, (size_t)n * 4);
        break;
    case BLEND_PIXEL:
        for (int x = 0; x < n; x++) {
            uint32_t sv = sp[x], dv = dp[x];
            // Zero turns the key off. Otherwise the pixel, with its top byte forced to FF, is
            // compared as one number, so all values up to the key are skipped, not just an equal
            // one.
            if (r->src_key && (sv | 0xFF000000u) <= r->src_key)
                continue;
            // The reverse test on the destination: pixels above the limit are kept as they are.
            if (r->dst_limit && (dv | 0xFF000000u) > r->dst_limit)
                continue;
            dp[x] = blend_Pixel(r, sv, dv);
        }
        break;
    }
}

// A row that is its own source, shifted by dx: its source is read before it is
// written, in chunks taken from the end the destination moves away from.
static void blend_SpanInRow(BlendKind kind, const _pmapreq_blend* r, const uint32_t* sp, uint32_t* dp, int n,
                            const unsigned char* table)
{
    enum { CHUNK = 256 };
    uint32_t buf[CHUNK];
    bool fromRight = dp > sp;
    for (int done = 0; done < n;) {
        int m = n - done < CHUNK ? n - done : CHUNK;
        // For n = 600 moving right, the chunks start at 344, 88 and 0, the last one 88 pixels
        // long; moving left they start at 0, 256 and 512.
        int at = fromRight ? n - done - m : done;
        // The whole chunk is saved first, since writing it may overwrite its own source pixels.
        memcpy(buf, sp + at, (size_t)m * 4);
        blend_Span(kind, r, buf, dp + at, m, table);
        done += m;
    }
}

// Returns 1 when the blend is done or clipping leaves nothing to draw, and 0 when the request is
// refused: no source or destination, a format that is not direct 32-bit, or boxes of different
// size.
int pmap_Blend(const _pmapreq_blend* r)
{
    if (!r || !r->src)
        return 0;
    pmap_struct* dst = r->dst ? r->dst : dig_screen.pmap;
    if (!dst)
        return 0;
    _opbox s = r->src_box, d = r->dst_box;
    // Without a destination map the box is in local coordinates of the screen and must be
    // converted before any clipping.
    if (!r->dst)
        pmap_LocalToBitmap(dst, &d);
    // A screen box wholly off the screen is done before any format test.
    if (!r->dst && !screen_Visible(dst, d))
        return 1;
    if (!pmap_IsDirect32(r->src) || !pmap_IsDirect32(dst))
        return 0;
    if (s.xmax - s.xmin != d.xmax - d.xmin || s.ymax - s.ymin != d.ymax - d.ymin)
        return 0;
    _opbox slim = {0, (int)r->src->width, 0, (int)r->src->height};
    if (!blend_Clip(&s, slim, &d, blend_Limit(dst, !r->dst)))
        return 1;
    int w = s.xmax - s.xmin, rows = s.ymax - s.ymin;
    // A key, a limit or a global alpha needs per-pixel work that the shortcuts don't do.
    bool plain = !r->src_key && !r->dst_limit && r->global_alpha == 255 && r->unpremultiply;
    BlendKind kind = BLEND_PIXEL;
    const unsigned char* table = nullptr;
    if (plain && r->op == 3 && r->use_src_alpha && !r->use_dst_alpha) {
        kind = BLEND_OVER;
        table = alpha_BlendTable();
    } else if (plain && r->op == 0 && !r->use_src_alpha && !r->use_dst_alpha) {
        kind = BLEND_COPY;
    }
    // Boxes overlapping inside one pixel map give what a copy in the right
    // direction gives: every source pixel is read before it is written.
    _opbox both = s;
    // Tested on the clipped boxes, so only pixels really touched count as overlap.
    bool overlap = r->src == dst && opbox_clipbox(&d, &both) && !opbox_empty(&both);
    // Moving down by 2, row 2 is both the target of row 0 and the source of row 2, so the bottom
    // rows must go first.
    bool upward = overlap && d.ymin > s.ymin;
    // With different ymin a row never writes to itself and the row order is enough. With equal
    // xmin too, each pixel is read just before it is replaced, so no buffer is needed.
    bool inRow = overlap && d.ymin == s.ymin && d.xmin != s.xmin && kind != BLEND_COPY;
    for (int i = 0; i < rows; i++) {
        int y = upward ? rows - 1 - i : i;
        const uint32_t* sp = (const uint32_t*)pmap_Row(r->src, s.ymin + y) + s.xmin;
        uint32_t* dp = (uint32_t*)pmap_Row(dst, d.ymin + y) + d.xmin;
        if (inRow)
            blend_SpanInRow(kind, r, sp, dp, w, table);
        else
            blend_Span(kind, r, sp, dp, w, table);
    }
    return 1;
}

// Follows the same order and return values as pmap_Blend: default to the screen, convert the box,
// test visibility, then format, then clip.
int pmap_AlphaFill(const _pmapreq_fill* r)
{
    if (!r)
        return 0;
    pmap_struct* pm = r->pmap ? r->pmap : dig_screen.pmap;
    if (!pm)
        return 0;
    _opbox b = r->box;
    if (!r->pmap)
        pmap_LocalToBitmap(pm, &b);
    if (!r->pmap && !screen_Visible(pm, b))
        return 1;
    if (!pmap_IsDirect32(pm))
        return 0;
    _opbox lim = blend_Limit(pm, !r->pmap);
    if (!opbox_clipbox(&lim, &b) || opbox_empty(&b))
        return 1;
    // The start pointer is valid only because the box was clipped and is not empty. The stride is
    // passed in pixels, hence the division by 4.
    alpha_FillBox((uint32_t*)pmap_Row(pm, b.ymin) + b.xmin, pmap_BytesPerRow(pm) / 4, b.xmax - b.xmin,
                  b.ymax - b.ymin, r->red, r->green, r->blue, r->alpha, nullptr);
    return 1;
}
