// The DirectDraw display manager's slots: cursor, clear, scrolls, text and pixel-map copies into the screen port.
#include <string.h>
#include "display/dd/ddwin.h"
#include "display/dd/mgr_dd.h"
#include "draw/font/clipstr.h"
#include "draw/drawmgr/mgrclip.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/font/mgrstring.h"
#include "draw/ptd.h"
#include "draw/pmap/zoom.h"

// Draws into the window's bitmap on behalf of the display table, which mgr_dOpen fills with these
// functions. Callers give boxes relative to a window; a slot adds the window's origin to get
// display coordinates, clips, and draws with the screen port current. Text in its narrow, wide and
// attribute forms ends in one template, and the plain pixel-map copies into the screen share one
// helper. Zooming is different: it writes bitmap pixels directly and so needs a further offset. A
// null screenport means there is no window to draw on.
static const int WIDTH_CELLS = static_cast<int>(0x80000000u);  // count times the cell width

namespace {

// The screen port is current for one slot.
struct ScreenPort {
    KitPort* was;
    // Restoring in the destructor covers the early returns as well, so a slot cannot leave the
    // screen port current by accident.
    ScreenPort() : was(kit_GetPort()) { kit_SetPort(mgr_dd.screenport); }
    ~ScreenPort() { kit_SetPort(was); }
};

void origin(const _ptd* p, int* x, int* y)
{
    *x = *y = 0;
    // Without a window or an origin hook the offset is zero and the box already counts as display
    // coordinates.
    if (p->win && mgr_WinOriginFunc)
        mgr_WinOriginFunc(p->win, x, y);
}

_opbox display_box(const _ptd* p)
{
    int ox, oy;
    origin(p, &ox, &oy);
    const _opbox& b = *p->box;
    // An _opbox lists both x values before both y values, while KitRect goes left, top, right,
    // bottom. Keep this in mind when filling either by position.
    return {b.xmin + ox, b.xmax + ox, b.ymin + oy, b.ymax + oy};
}

// Display-to-bitmap offset of the screen port.
void bitmap_offset(int* dx, int* dy)
{
    // Adding the offset to a display coordinate gives the bitmap coordinate. With portRect.Xmin 0
    // and origin.X 100, dx is -100, and display column 150 is bitmap column 50.
    const KitPort& p = *mgr_dd.screenport;
    *dx = p.portRect.Xmin - p.origin.X;
    *dy = p.portRect.Ymin - p.origin.Y;
}

// Clip to a box in display coordinates, cut to the bitmap in bitmap space.
void clip_to(const _opbox& b)
{
    int dx, dy;
    bitmap_offset(&dx, &dy);
    int l = b.xmin, t = b.ymin, r = b.xmax, bt = b.ymax;
    // The bitmap's edges are expressed in display coordinates here: with dx -100 and a width of
    // 800, the allowed columns run from 100 to 900.
    if (l < -dx) l = -dx;
    if (t < -dy) t = -dy;
    if (r > mgr_dd.bitmap->width - dx) r = mgr_dd.bitmap->width - dx;
    if (bt > mgr_dd.bitmap->height - dy) bt = mgr_dd.bitmap->height - dy;
    // A box wholly outside the bitmap collapses to zero size instead of turning inside out. The
    // cut also comes before the narrowing to 16 bits, which could otherwise wrap.
    if (r < l) r = l;
    if (bt < t) bt = t;
    KitRect k = {int16_t(l), int16_t(t), int16_t(r), int16_t(bt)};
    kit_ClipRect(&k);
}

// The largest 16-bit box, which clip_to then cuts down to the bitmap.
void clip_whole() { clip_to({-32768, 32767, -32768, 32767}); }

// Paints in the current port, so a ScreenPort must be alive in the caller and the clip already
// set.
void fill(const _opbox& b, unsigned pixel)
{
    kit_SetPenColor(pixel);
    kit_SetFillPattern(KIT_PATTERN_SOLID);
    KitRect r = {int16_t(b.xmin), int16_t(b.ymin), int16_t(b.xmax), int16_t(b.ymax)};
    kit_PaintRect(&r);
}

ofont_struct* window_font(const _ptd* p)
{
    ofont_struct* f = p->win && ptd_WinFontFunc ? ptd_WinFontFunc(p->win) : nullptr;
    return f ? f : &mgr_dd.head.font;
}

// The two overloads let the plot template call draw for either character type; a font index below
// -1 selects the U drawing functions, others the M ones.
void draw(ofont_struct* f, int x, int y, const char* t, unsigned bg, unsigned fg, int count, int width, int hs,
          unsigned hbg, unsigned hfg, int hc, int j, int tr)
{
    (f->index < -1 ? mgr_DrawStringU : mgr_DrawStringM)(f, x, y, t, bg, fg, count, width, hs, hbg, hfg, hc, j, tr);
}
void draw(ofont_struct* f, int x, int y, const wchar_t* t, unsigned bg, unsigned fg, int count, int width, int hs,
          unsigned hbg, unsigned hfg, int hc, int j, int tr)
{
    (f->index < -1 ? mgr_DrawStringUW : mgr_DrawStringMW)(f, x, y, t, bg, fg, count, width, hs, hbg, hfg, hc, j,
                                                          tr);
}

template <class C>
int plot(_ptd* ptd, int x, int y, const C* text, C fillch, unsigned bg, unsigned fg, int count, int width,
         int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent, C* buf, int bufunits)
{
    if (!mgr_dd.screenport)
        return 0;
    ScreenPort sp;
    int ox, oy;
    origin(ptd, &ox, &oy);
    _opbox box = display_box(ptd);
    x += ox;
    y += oy;
    ofont_struct* font = window_font(ptd);
    int s = 0;
    // Whole characters outside the box can be dropped up front only when cells are equally wide,
    // the text is not justified and the width follows from the count. The return value s is how
    // many were dropped at the start, so hstart moves with it: with s 3, a start of 5 becomes 2.
    if (!(font->desc.style & OFONT_PROPORTIONAL) && justify == 0 && width == WIDTH_CELLS) {
        s = opbox_clipstrout(&box, &x, &y, &count, font);
        hstart -= s;
    }
    // Done after the clipping above, so that the width matches the reduced count.
    if (width == WIDTH_CELLS)
        width = count * ofont_CellWidth(font);
    // Nothing to draw still counts as success.
    if (width < 1 || count < 0)
        return 1;
    kit_SetBackColor(bg);
    kit_SetPenColor(fg);
    _opbox clip = box;
    // Narrows the clip to the columns the text may cover, without letting the edges cross. For a
    // box of 100-200, text at 150 with width 80 gives 150-200; text at 250 gives the empty
    // 200-200.
    if (x > clip.xmin) clip.xmin = x < clip.xmax ? x : clip.xmax;
    if (x + width < clip.xmax) clip.xmax = x + width > clip.xmin ? x + width : clip.xmin;
    clip_to(clip);
    // Null text means a run of the fill character, built in the shared buffer and cut to bufunits.
    // The terminator goes after the last character, so buf needs bufunits + 1 places.
    if (!text) {
        if (count > bufunits)
            count = bufunits;
        for (int i = 0; i < count; i++)
            buf[i] = fillch;
        buf[count] = 0;
        text = buf;
    } else {
        // Skips the characters clipped off at the start. A fill run needs no such step, as its
        // characters are alike.
        text += s;
    }
    draw(font, x, y, text, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent);
    return 1;
}

// Copies src of the pixel map to dst (display coordinates) with the current
// raster operation; with caller data, through its plane mask.
void pmap_copy(const _ptd* ptd, pmap_struct* pm, const _opbox& src, const _opbox& dst)
{
    clip_whole();
    KitRect s = {int16_t(src.xmin), int16_t(src.ymin), int16_t(src.xmax), int16_t(src.ymax)};
    KitRect d = {int16_t(dst.xmin), int16_t(dst.ymin), int16_t(dst.xmax), int16_t(dst.ymax)};
    if (!ptd->data) {
        kit_CopyRect(pm->port, mgr_dd.screenport, &s, &d);
        return;
    }
    // Two passes: the planes in the mask take the source, then the remaining planes are cleared.
    // With mask 0x0F the low four planes are copied and the rest become zero.
    uint32_t m = *static_cast<const uint32_t*>(ptd->data);
    kit_SetPlaneMask(m);
    kit_CopyRect(pm->port, mgr_dd.screenport, &s, &d);
    kit_SetPlaneMask(~m);
    kit_SetRasterOp(KIT_OP_CLEAR);
    kit_CopyRect(pm->port, mgr_dd.screenport, &s, &d);
    // Puts back the full mask and the replace operation, so a raster operation the caller had set
    // does not survive a masked copy.
    kit_SetPlaneMask(0xFFFFFFFFu);
    kit_SetRasterOp(KIT_OP_REPLACE);
}

}  // namespace

int mgr_dClearBox(_ptd* ptd, unsigned pixel)
{
    if (!mgr_dd.screenport)
        return 0;
    ScreenPort sp;
    _opbox b = display_box(ptd);
    clip_to(b);
    fill(b, pixel);
    return 1;
}

int mgr_dDrawCursor(_ptd* ptd, unsigned char type)
{
    if (type == 0 || !mgr_dd.screenport)
        return 1;
    _opbox cb;
    mgr_GetCursorBox(ptd->win, type, &cb);
    // The cursor is cut to the caller's box while both are still relative to the window; the
    // origin is added afterwards.
    opbox_clipbox(ptd->box, &cb);
    if (opbox_empty(&cb))
        return 1;
    int ox, oy, cx, cy;
    // Stays 0 when no cursor hook is installed.
    unsigned color = 0;
    origin(ptd, &ox, &oy);
    if (mgr_WinCursorFunc)
        mgr_WinCursorFunc(ptd->win, &cx, &cy, &color);
    _opbox d = {cb.xmin + ox, cb.xmax + ox, cb.ymin + oy, cb.ymax + oy};
    ScreenPort sp;
    clip_to(d);
    fill(d, color);
    return 1;
}

// Moves the box's contents by n along one axis (n > 0 towards the top or the
// left); the strip that opens is left as it is.
static int scroll(_ptd* ptd, int n, bool vertical)
{
    _opbox b = display_box(ptd);
    if (n == 0 || opbox_empty(&b))
        return 1;
    int m = n > 0 ? n : -n;
    _opbox src = b, dst = b;
    // The references pick the axis, so the arithmetic below serves both directions.
    int& smin = vertical ? src.ymin : src.xmin;
    int& smax = vertical ? src.ymax : src.xmax;
    int& dmin = vertical ? dst.ymin : dst.xmin;
    int& dmax = vertical ? dst.ymax : dst.xmax;
    // For a box of 0-100, n = 10 copies 10-100 onto 0-90, and n = -10 copies 0-90 onto 10-100.
    if (n > 0) {
        smin += m;
        dmax -= m;
    } else {
        smax -= m;
        dmin += m;
    }
    // A shift as large as the box or larger leaves nothing to move, and the contents stay put.
    if (smin < smax)
        mgr_ScreenCopy(&src, &dst);
    return 1;
}

int mgr_dScrollVt(_ptd* ptd, int n) { return scroll(ptd, n, true); }
int mgr_dScrollHz(_ptd* ptd, int n) { return scroll(ptd, n, false); }

int mgr_dPlot(_ptd* ptd, int x, int y, const char* text, char fill, unsigned bg, unsigned fg, int count, int width,
              int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    return plot(ptd, x, y, text, fill, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent,
                mgr_dd.fill, MGR_FILL_BYTES);
}

int mgr_dPlotW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg, int count,
               int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    return plot(ptd, x, y, text, fill, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent,
                mgr_dd.wfill, MGR_FILL_WIDE);
}

int mgr_dPlotAttr(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char a, int count, int width)
{
    return mgr_dPlotAttrEx(ptd, x, y, text, fill, a, count, 0, width);
}

int mgr_dPlotAttrW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char a, int count, int width)
{
    return mgr_dPlotAttrExW(ptd, x, y, text, fill, a, count, 0, width);
}

int mgr_dPlotAttrEx(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char a, int count,
                    int transparent, int width)
{
    const DDMgrState& m = mgr_dd;
    // The attribute picks both colours from the tables built at open or mode change. With 256
    // colours, 0x1F gives background pixel 4 and foreground pixel 255.
    return mgr_dPlot(ptd, x, y, text, fill, m.bgtable[a] & m.pixmask, m.fgtable[a] & m.pixmask, count, width, -1, 0,
                     0, 1, 0, transparent);
}

int mgr_dPlotAttrExW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char a, int count,
                     int transparent, int width)
{
    const DDMgrState& m = mgr_dd;
    return mgr_dPlotW(ptd, x, y, text, static_cast<unsigned char>(fill), m.bgtable[a] & m.pixmask,
                      m.fgtable[a] & m.pixmask, count, width, -1, 0, 0, 1, 0, transparent);
}

int mgr_dPmapRop(_ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y)
{
    _opbox s, d;
    // Clipping yields matching source and destination boxes; when nothing is left the slot reports
    // success without drawing.
    if (!mgr_dd.screenport || !pm || !mgr_ClipPmapBlit(ptd, pm, src, x, y, &s, &d))
        return 1;
    ScreenPort sp;
    pmap_copy(ptd, pm, s, d);
    return 1;
}

int mgr_dPmapTrans(_ptd* ptd, pmap_struct* pm, const _opbox* box)
{
    _opbox cut;
    int px, py;
    if (!mgr_dd.screenport || !pm || !mgr_ClipPtdBox(ptd, pm, box, &cut, &px, &py))
        return 1;
    // The source has the size of the clipped box and starts at the matching point of the pixel
    // map: a cut of 100-150 with px 20 reads columns 20-70.
    _opbox s = {px, px + cut.xmax - cut.xmin, py, py + cut.ymax - cut.ymin};
    ScreenPort sp;
    pmap_copy(ptd, pm, s, cut);
    return 1;
}

int mgr_dPmapMasked(_ptd* ptd, pmap_struct* a, const _opbox* asrc, pmap_struct* b, const _opbox* bsrc, int x, int y)
{
    if (!mgr_dd.screenport)
        return 1;
    KitPort* sp = mgr_dd.screenport;
    // The operation is written into the port itself, because the screen port becomes current only
    // inside mgr_dPmapRop. ANDing with a keeps the screen where its bits are 1, and ORing adds b:
    // screen 0x5A with a 0x00 and b 0x33 gives 0x33, with a 0xFF and b 0 it stays 0x5A. The order
    // cannot be swapped.
    sp->rasterOp = KIT_OP_AND;
    mgr_dPmapRop(ptd, a, asrc, x, y);
    sp->rasterOp = KIT_OP_OR;
    mgr_dPmapRop(ptd, b, bsrc, x, y);
    // Later slots draw with whatever operation the port holds, so replace has to be put back.
    sp->rasterOp = KIT_OP_REPLACE;
    return 1;
}

int mgr_dPmapZoom(_ptd* ptd, pmap_struct* pm, const _opbox* src, const _opbox* dst, int rasop, const double* zx,
                  const double* zy)
{
    if (!mgr_dd.screenport || !pm)
        return 1;
    int ox, oy, dx, dy;
    origin(ptd, &ox, &oy);
    _opbox cut = *dst;
    opbox_clipbox(ptd->box, &cut);
    if (opbox_empty(&cut))
        return 1;
    // The zoom writes bitmap pixels: display coordinates through the screen port.
    bitmap_offset(&dx, &dy);
    ox += dx;
    oy += dy;
    _pmapreq_blit req;
    memset(&req, 0, sizeof req);
    req.src = pm;
    req.dst = &mgr_dd.screenpmap;
    req.src_box = *src;
    // The destination goes in uncut, since the zoom factor follows from the full boxes; the
    // visible part is passed separately as c.
    req.dst_box = {dst->xmin + ox, dst->xmax + ox, dst->ymin + oy, dst->ymax + oy};
    req.rasop = rasop;
    _opbox c = {cut.xmin + ox, cut.xmax + ox, cut.ymin + oy, cut.ymax + oy};
    _opbox bm = {0, mgr_dd.bitmap->width, 0, mgr_dd.bitmap->height};
    // The port's clip is not set here, so the limit to the bitmap has to be applied by hand.
    opbox_clipbox(&bm, &c);
    if (opbox_empty(&c))
        return 1;
    // Caller data is a plane mask, as in pmap_copy; the factors zx and zy are passed on only
    // without it.
    if (ptd->data)
        mgr_DrawPixmapZoomed(&req, &c, true, *static_cast<const uint32_t*>(ptd->data), nullptr, nullptr);
    else
        mgr_DrawPixmapZoomed(&req, &c, false, 0, zx, zy);
    return 1;
}

int mgr_dPmapBox(_ptd* ptd, pmap_struct* pm, const _opbox* box)
{
    _opbox cut;
    int px, py;
    if (!mgr_dd.screenport || !pm || !mgr_ClipPtdBox(ptd, pm, box, &cut, &px, &py))
        return 1;
    KitRect s = {int16_t(cut.xmin), int16_t(cut.ymin), int16_t(cut.xmax), int16_t(cut.ymax)};
    KitRect d = {int16_t(px), int16_t(py), int16_t(px + cut.xmax - cut.xmin), int16_t(py + cut.ymax - cut.ymin)};
    KitPort* was = kit_GetPort();
    // This copy runs the other way, from the screen into the pixel map, so the pixel map's port is
    // made current and its clip opened to the full port.
    kit_SetPort(pm->port);
    KitRect all = pm->port->portRect;
    kit_ClipRect(&all);
    kit_CopyRect(mgr_dd.screenport, pm->port, &s, &d);
    kit_SetPort(was);
    return 1;
}

void mgr_dOpen(_dig_struct* t)
{
    t->dClose = mgr_DDrawClose;
    t->dControl = mgr_dControl;
    t->dDrawCursor = mgr_dDrawCursor;
    t->dPlotAttr = mgr_dPlotAttr;
    t->dPlotAttrW = mgr_dPlotAttrW;
    t->dPlotAttrEx = mgr_dPlotAttrEx;
    t->dPlotAttrExW = mgr_dPlotAttrExW;
    t->dPlot = mgr_dPlot;
    t->dPlotW = mgr_dPlotW;
    t->dClearBox = mgr_dClearBox;
    t->dScrollVt = mgr_dScrollVt;
    t->dScrollHz = mgr_dScrollHz;
    t->dPmapTrans = mgr_dPmapTrans;
    t->dPmapRop = mgr_dPmapRop;
    t->dPmapMasked = mgr_dPmapMasked;
    t->dPmapZoom = mgr_dPmapZoom;
    t->dPmapBox = mgr_dPmapBox;
    t->Cache = mgr_CacheDrawMgr;
    t->GetDrawMgr = mgr_GetDrawMgr;
    t->pmapControl = mgr_PmapCtl;
    t->reserved[0] = t->reserved[1] = 0;
    // Added to the bits already in caps, which are kept.
    t->caps |= DIG_CAP_SCROLLVT | DIG_CAP_SCROLLHZ | DIG_CAP_PIXELY | DIG_CAP_PIXELX | DIG_CAP_POLL;
}

void mgr_SetGlyphColor(ufont_drawctx* ctx, unsigned rgb)
{
    // Splits a 0xRRGGBB value: 0x123456 gives red 18, green 52 and blue 86.
    ctx->red = (rgb >> 16) & 255;
    ctx->green = (rgb >> 8) & 255;
    ctx->blue = rgb & 255;
}

unsigned short* mgr_FillWords(unsigned short* dst, unsigned short value, int n)
{
    // Counts 16-bit words, not bytes. A count of zero or less writes nothing, and the start of the
    // run is returned.
    for (int i = 0; i < n; i++)
        dst[i] = value;
    return dst;
}
