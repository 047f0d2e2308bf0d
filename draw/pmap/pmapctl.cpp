// The pixel-map control: open, close, fill, copies, contiguity, and routing of the IO, zoom and blend codes.
#include <string.h>
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapint.h"
#include "draw/pmap/zoom.h"
#include "draw/pmap/pmapio.h"
#include "draw/ocolmap.h"
#include "draw/disppix.h"
#include "draw/tsk.h"
#include "util/omalloc.h"

// One allocation: the record, its port and its bitmap, then the row tables.
struct pmap_block {
    // Must stay the first member: pmap_CloseRecord frees the whole block through the pmap_struct
    // pointer.
    pmap_struct pm;
    KitPort port;
    KitBitmap bm;
    // Really as long as mgr_OpenPmap allocates, one pointer for each row of each plane when the
    // caller supplies the pixels.
    uint8_t* rows[1];
};

// A null at any step from the map to its bitmap gives false, so callers may ask before checking
// the map themselves.
bool pmap_IsDirect32(const pmap_struct* pm)
{
    if (!pm || !pm->port || !pm->port->bitmap)
        return false;
    const KitBitmap* bm = pm->port->bitmap;
    return bm->bits == 32 && bm->planes == 1 && (bm->flags & KIT_BMF_ADDRESSABLE) && bm->rows;
}

// The box lists both x edges before the y edges, unlike the rectangle, hence the reordering.
_opbox pmap_PortBox(const pmap_struct* pm)
{
    const KitRect& r = pm->port->portRect;
    _opbox b = {r.Xmin, r.Xmax, r.Ymin, r.Ymax};
    return b;
}

void pmap_LocalToBitmap(const pmap_struct* pm, _opbox* box)
{
    const KitPort* p = pm->port;
    // The shift is the port rectangle's corner minus the origin: a corner at 0 with origin 100
    // passes -100. The box is changed in place.
    _box_trans(box, p->portRect.Xmin - p->origin.X, p->portRect.Ymin - p->origin.Y);
}

// Builds record, port and bitmap in one zeroed block, opens the kit bitmap, then sets up the port.
// Returns null on a refused size, plane count or kind pair, and when memory or the kit open fails.
// Caller pixels are not copied: the row table points into data, which must stay valid as long as
// the map is used.
pmap_struct* mgr_OpenPmap(const _pmapreq_open* req, unsigned bits, unsigned planes, int is565, int res_x,
                          int res_y, void* data)
{
    const pmap_struct* h = &req->hdr;
    if (h->kind_a != 0 && h->kind_b != 0)
        return nullptr;
    // The kit's rectangles are 16-bit.
    if (h->width == 0 || h->height == 0 || h->width > 32767 || h->height > 32767)
        return nullptr;
    if (planes == 0 || planes > 8)
        return nullptr;
    // Only caller memory needs a row table here: 3 planes of 100 rows take 300 pointers. The
    // limits above keep the product at 8 * 32767 or less.
    unsigned nrows = data ? planes * h->height : 0;
    unsigned size = (unsigned)offsetof(pmap_block, rows) + (nrows ? nrows : 1) * sizeof(uint8_t*);
    pmap_block* blk = (pmap_block*)ocalloc(PMAP_TAG, 1, size);
    if (!blk)
        return nullptr;
    pmap_struct* pm = &blk->pm;
    *pm = *h;
    // The header copy also brought in the request's own state, colour map and port, so these are
    // replaced; the size, kind words and user value stay.
    pm->state = -1;
    pm->colormap = nullptr;
    pm->colors_allocated = 0;
    pm->port = &blk->port;
    blk->port.bitmap = &blk->bm;

    KitBitmap* bm = &blk->bm;
    bm->width = (int32_t)(h->width & 0xFFFF);
    bm->height = (int32_t)(h->height & 0xFFFF);
    bm->bits = (int32_t)bits;
    bm->planes = (int32_t)planes;
    bm->resX = res_x;
    bm->resY = res_y;
    if (data) {
        bm->kind = KIT_BMKIND;
        bm->driver = bits == 8 ? KIT_DRIVER_8 : bits == 16 ? KIT_DRIVER_16 : bits == 24 ? KIT_DRIVER_24
                                                                                         : KIT_DRIVER_32;
        // Caller rows are packed to whole bytes with no further padding: 5 pixels at 24 bits take
        // 127 >> 3 = 15 bytes. The data must be laid out that way.
        bm->bytesPerRow = (int32_t)((h->width * bits + 7) >> 3);
        bm->rows = blk->rows;
    }

    // Held until return, as the kit open and the switch of the current port below must not
    // interleave with other holders.
    tsk_Guard lock;
    if (!kit_BitmapOpen(bm, data ? KIT_OPEN_CALLER : KIT_OPEN_KIT)) {
        // The bitmap is closed even after a failed open, and before the block that contains it is
        // freed.
        kit_BitmapClose(bm);
        ofree(PMAP_TAG, blk);
        return nullptr;
    }
    // Set after the open so that the requested 565 choice replaces whatever the flag held by then.
    bm->flags = (bm->flags & ~(uint32_t)KIT_BMF_565) | (is565 ? KIT_BMF_565 : 0);
    if (data) {
        bm->flags |= KIT_BMF_ADDRESSABLE;
        uint8_t* p = (uint8_t*)data;
        // Rows of all planes follow one another: at height 10 and 16 bytes a row, the first row of
        // plane 1 is entry 10 at offset 160.
        for (unsigned i = 0; i < nrows; i++)
            blk->rows[i] = p + (size_t)i * bm->bytesPerRow;
    }
    // The sizing and clipping calls work on the kit's port state, so the port that was current is
    // put back afterwards.
    KitPort* saved = kit_GetPort();
    kit_InitPort(&blk->port, bm);
    kit_PortSize(bm->width, bm->height);
    kit_ClipRect(&blk->port.portRect);
    kit_SetPort(saved);
    pm->state = 1;
    return pm;
}

// Ignores null and records with both kind words set, which mgr_OpenPmap never creates. The pointer
// is invalid after this returns.
static void pmap_CloseRecord(pmap_struct* pm)
{
    if (!pm || (pm->kind_a != 0 && pm->kind_b != 0))
        return;
    tsk_Guard lock;
    pm->state = -1;
    if (pm->colormap) {
        // Pixel values are given back only if they came from the display, and before the colour
        // map that lists them is closed.
        if (pm->colors_allocated)
            for (unsigned i = 0; i < pm->colormap->count; i++)
                disp_ReleasePixval(pm->colormap->entry[i].pixval);
        ocolmap_Close(pm->colormap);
        pm->colormap = nullptr;
    }
    // The kit must not keep a current port that lies in the block about to be freed.
    if (kit_GetPort() == pm->port)
        kit_SetPort(nullptr);
    kit_BitmapClose(pm->port->bitmap);
    ofree(PMAP_TAG, pm);
}

// Returns 1 whether or not anything was filled, so a refused map cannot be told from a filled one.
static int pmap_FillPixel(const _pmapreq_pixel* req)
{
    pmap_struct* pm = req ? req->pmap : nullptr;
    if (!pm || pm->kind_a > 1 || pm->kind_b > 1)
        return 1;
    // With kind_a 0 the map must be fully open, state 1 or more; with another accepted kind_a,
    // state 0 passes too.
    if (pm->kind_a == 0 ? pm->state <= 0 : pm->state < 0)
        return 1;
    tsk_Guard lock;
    KitPort* saved = kit_GetPort();
    // A temporary port over the same bitmap takes the size, clip and pen changes, leaving the
    // map's own port as it was.
    KitPort tmp;
    kit_InitPort(&tmp, pm->port->bitmap);
    kit_PortSize((int)pm->width, (int)pm->height);
    KitRect all = {0, 0, (int16_t)pm->width, (int16_t)pm->height};
    kit_ClipRect(&all);
    kit_SetPenColor(req->pixel);
    kit_PaintRect(&all);
    kit_SetPort(saved);
    return 1;
}

// Coordinates are cut to 16 bits, so boxes must lie within -32768 to 32767.
static KitRect box_to_rect(const _opbox* b)
{
    KitRect r = {(int16_t)b->xmin, (int16_t)b->ymin, (int16_t)b->xmax, (int16_t)b->ymax};
    return r;
}

// Kit copy with the destination port clipped to its whole port rectangle.
static int pmap_KitCopy(const pmap_struct* src, pmap_struct* dst, const _opbox* sbox, const _opbox* dbox,
                        int rasop)
{
    if (!src || !dst)
        return 1;
    tsk_Guard lock;
    KitPort* dp = dst->port;
    // Clip, flags and raster operation of the destination port are changed for one copy only and
    // restored after it.
    KitRect saved_clip = dp->clipRect;
    uint8_t saved_flags = dp->flags;
    int8_t saved_op = dp->rasterOp;
    // The clip starts at 0,0 and takes just the size: a port rectangle from 10 to 110 gives 0 to
    // 100.
    dp->clipRect = {0, 0, (int16_t)(dp->portRect.Xmax - dp->portRect.Xmin),
                    (int16_t)(dp->portRect.Ymax - dp->portRect.Ymin)};
    dp->flags |= KIT_PF_CLIP;
    dp->rasterOp = (int8_t)rasop;
    KitRect sr = box_to_rect(sbox), dr = box_to_rect(dbox);
    kit_CopyRect(src->port, dp, &sr, &dr);
    dp->clipRect = saved_clip;
    dp->flags = saved_flags;
    dp->rasterOp = saved_op;
    return 1;
}

// True when each row starts bytesPerRow after the one before, so the pixels can be walked as one
// run. The loop covers height entries, which is the first plane only.
static int pmap_Contiguous(const pmap_struct* pm)
{
    if (!pm)
        return 0;
    const KitBitmap* bm = pm->port->bitmap;
    if (!bm->rows)
        return 0;
    for (int i = 0; i < bm->height; i++)
        if (bm->rows[i] != bm->rows[0] + (size_t)i * bm->bytesPerRow)
            return 0;
    return 1;
}

// Only the low byte of code selects the request, though the IO hook gets the whole value. Opens
// return 1 or 0 and also hand the map back through out, if given; a code with no case returns 1.
int mgr_PmapCtl(_dig_pcmsg code, void* in, void* out)
{
    switch (code & 0xFF) {
    case PMC_OPEN_ONBOARD: {
        pmap_struct** res = (pmap_struct**)out;
        // Cleared before the checks so that a failed open leaves null rather than an old pointer.
        if (res)
            *res = nullptr;
        const pmap_struct* scr = dig_screen.pmap;
        if (!in || !scr)
            return 0;
        const KitBitmap* sb = scr->port->bitmap;
        // Format and resolution come from the screen's bitmap, and the request's fields after the
        // header are not read.
        pmap_struct* pm = mgr_OpenPmap((const _pmapreq_open*)in, (unsigned)sb->bits, (unsigned)sb->planes,
                                       (sb->flags & KIT_BMF_565) ? 1 : 0, sb->resX, sb->resY, nullptr);
        if (res)
            *res = pm;
        return pm ? 1 : 0;
    }
    case PMC_CLOSE:
        pmap_CloseRecord((pmap_struct*)in);
        return 1;
    case PMC_FILL:
        return pmap_FillPixel((const _pmapreq_pixel*)in);
    case PMC_COPY: {
        const _pmapreq_blit* r = (const _pmapreq_blit*)in;
        if (!r || !r->src)
            return 1;
        // Both boxes have the source's size, so pixels are copied one to one from the top-left
        // corner and a larger destination keeps its remainder.
        _opbox all = {0, (int)r->src->width, 0, (int)r->src->height};
        return pmap_KitCopy(r->src, r->dst, &all, &all, KIT_OP_REPLACE);
    }
    case PMC_IO4:
    case PMC_IO5:
    case PMC_IO6:
    case PMC_IO9:
        return pmap_reqfptr ? pmap_reqfptr(code, in, out) : 0;
    case PMC_COPYBOX: {
        const _pmapreq_blit* r = (const _pmapreq_blit*)in;
        if (!r)
            return 1;
        return pmap_KitCopy(r->src, r->dst, &r->src_box, &r->dst_box, r->rasop & 0xFFFF);
    }
    case PMC_OPEN_FORMAT: {
        pmap_struct** res = (pmap_struct**)out;
        if (res)
            *res = nullptr;
        const _pmapreq_open* r = (const _pmapreq_open*)in;
        if (!r)
            return 0;
        int rx = r->res_x, ry = r->res_y;
        // Each resolution is replaced on its own: 0 by 96 takes only x from the screen. Without a
        // screen map the zero is passed on.
        if ((rx == 0 || ry == 0) && dig_screen.pmap) {
            const KitBitmap* sb = dig_screen.pmap->port->bitmap;
            if (rx == 0)
                rx = sb->resX;
            if (ry == 0)
                ry = sb->resY;
        }
        pmap_struct* pm = mgr_OpenPmap(r, r->bits, r->planes, r->is565 ? 1 : 0, rx, ry, r->data);
        if (res)
            *res = pm;
        return pm ? 1 : 0;
    }
    case PMC_CONTIGUOUS:
        return pmap_Contiguous((const pmap_struct*)in);
    case PMC_ZOOM: {
        const _pmapreq_blit* r = (const _pmapreq_blit*)in;
        if (!r)
            return 1;
        return mgr_DrawPixmapZoomed(r, nullptr, false, 0, nullptr, nullptr);
    }
    case PMC_ROTATE:
        return pmap_Rotate((const _pmapreq_blit*)in);
    case PMC_BLEND:
        return pmap_Blend((const _pmapreq_blend*)in);
    case PMC_ALPHAFILL:
        return pmap_AlphaFill((const _pmapreq_fill*)in);
    default:
        return 1;
    }
}
