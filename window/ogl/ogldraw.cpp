// Vector layer drawing operations over the kit: coordinates, end points, the kit-state cache.
#include <string.h>
#include <algorithm>
#include <vector>
#include "draw/dmgr.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontcat.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"
#include "window/ogl/ogl.h"

ogl_kitcounts ogl_kitcalls;

namespace {
const uint8_t FILL_PATTERN[14] = {1, 19, 21, 9, 14, 30, 23, 3, 4, 2, 24, 25, 26, 27};
const uint8_t LINE_STYLE[7] = {0, 4, 2, 1, 5, 6, 7};
enum { POLYFILL_MAX = 50 };

// What the kit already holds for the layer's port.
struct oglcache {
    uint32_t pen, back;
    uint16_t width, rop, pattern, style;
    int16_t px, py;
    uint8_t registered;
    disp_chainlink link;
};
oglcache cache;

std::vector<_opoint> scratch;
std::vector<KitPoint> outline;

// Solid replacing boxes held back while a batch is open (display coordinates, already clipped).
struct Held {
    int depth;
    std::vector<KitRect> boxes;
    std::vector<uint32_t> pens;
    KitRect clean;  // no held box lies here
    std::vector<KitRect> now, keep;
    std::vector<uint32_t> nowpens, keeppens;
};
Held held;
_opbox lastclip;  // the kit clip last set

_ogl& O() { return ogl_state; }

void origin(int* x, int* y)
{
    Win* w = O().ptd ? O().ptd->win : nullptr;
    *x = w ? w->GetXmin() : 0;
    *y = w ? w->GetYmin() : 0;
}

unsigned inner_w()
{
    Win* w = O().ptd ? O().ptd->win : nullptr;
    return w ? w->GetPixWidth() : 0;
}
unsigned inner_h()
{
    Win* w = O().ptd ? O().ptd->win : nullptr;
    return w ? w->GetPixHeight() : 0;
}
bool frame_mode() { return (O().flags & 4) != 0; }

// The paint descriptor's box in display coordinates.
_opbox ptd_abs()
{
    _opbox b = O().ptd && O().ptd->box ? *O().ptd->box : _opbox{-32768, 32767, -32768, 32767};
    int ox, oy;
    origin(&ox, &oy);
    if (O().ptd && O().ptd->box)
        _box_trans(&b, ox, oy);
    return b;
}

int16_t c16(int v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void kit_clip(const _opbox& b)
{
    KitRect r = {c16(b.xmin), c16(b.ymin), c16(b.xmax), c16(b.ymax)};
    kit_ClipRect(&r);
    lastclip = b;
    ogl_kitcalls.state++;
}

void set_pen(uint32_t pv)
{
    if (cache.pen != pv) {
        kit_SetPenColor(pv);
        cache.pen = pv;
        ogl_kitcalls.state++;
    }
}
void set_back(uint32_t pv)
{
    if (cache.back != pv) {
        kit_SetBackColor(pv);
        cache.back = pv;
        ogl_kitcalls.state++;
    }
}
void set_rop(int rop)
{
    if (cache.rop != rop) {
        kit_SetRasterOp(rop);
        cache.rop = (uint16_t)rop;
        ogl_kitcalls.state++;
    }
}
void set_pattern(int p)
{
    if (cache.pattern != p) {
        kit_SetFillPattern(p);
        cache.pattern = (uint16_t)p;
        ogl_kitcalls.state++;
    }
}
void set_style(int s)
{
    if (cache.style != s) {
        kit_SetLineStyle(s);
        cache.style = (uint16_t)s;
        ogl_kitcalls.state++;
    }
}
void set_width(int w)
{
    if (cache.width != w) {
        kit_SetPenSize(w - 1, w - 1);
        cache.width = (uint16_t)w;
        ogl_kitcalls.state++;
    }
}
void move_to(int x, int y)
{
    if (cache.px != x || cache.py != y) {
        kit_MoveTo(x, y);
        cache.px = (int16_t)x;
        cache.py = (int16_t)y;
        ogl_kitcalls.moves++;
    }
}

// Whether a fill of these pixels is held back now: solid, replacing, in an open batch.
bool holding(bool solid) { return held.depth > 0 && O().penMode == 0 && solid; }

bool meets(const KitRect& a, const KitRect& b)
{
    return a.Xmin < b.Xmax && b.Xmin < a.Xmax && a.Ymin < b.Ymax && b.Ymin < a.Ymax;
}

long long area(const KitRect& r) { return (long long)std::max(0, r.Xmax - r.Xmin) * std::max(0, r.Ymax - r.Ymin); }

// The largest part of the clean region c left, right, above or below r (which meets it).
KitRect clean_without(const KitRect& c, const KitRect& r)
{
    const KitRect parts[4] = {{c.Xmin, c.Ymin, r.Xmin, c.Ymax}, {r.Xmax, c.Ymin, c.Xmax, c.Ymax},
                              {c.Xmin, c.Ymin, c.Xmax, r.Ymin}, {c.Xmin, r.Ymax, c.Xmax, c.Ymax}};
    KitRect best = {};
    for (const KitRect& q : parts)
        if (area(q) > area(best))
            best = q;
    return best;
}

void hold(const _opbox& b)
{
    _opbox t = b;
    if (!opbox_clipbox(&lastclip, &t) || opbox_empty(&t))
        return;
    KitRect r = {c16(t.xmin), c16(t.ymin), c16(t.xmax), c16(t.ymax)};
    if (meets(r, held.clean))
        held.clean = clean_without(held.clean, r);
    held.boxes.push_back(r);
    held.pens.push_back(O().penColor);
}

// Paints boxes in order; the kit's clip and raster operation are left as they were.
void paint_list(const std::vector<KitRect>& boxes, const std::vector<uint32_t>& pens)
{
    uint16_t rop = cache.rop;
    set_rop(KIT_OP_REPLACE);
    kit_Clip(0);
    kit_PaintRectList((int)boxes.size(), boxes.data(), pens.data());
    kit_clip(lastclip);
    set_rop(rop);
}

void flush_held()
{
    if (!held.boxes.empty())
        paint_list(held.boxes, held.pens);
    held.boxes.clear();
    held.pens.clear();
}

// Before drawing over ext (display coordinates): when a held box lies under it, paints every held
// box's part in ext's rows now, in order; the parts above and below stay held in their places.
void flush_under(const _opbox& ext)
{
    _opbox e = ext;
    if (held.boxes.empty() || !opbox_clipbox(&lastclip, &e) || opbox_empty(&e))
        return;
    KitRect x = {c16(e.xmin), c16(e.ymin), c16(e.xmax), c16(e.ymax)};
    const KitRect& c = held.clean;
    if (x.Xmin >= c.Xmin && x.Xmax <= c.Xmax && x.Ymin >= c.Ymin && x.Ymax <= c.Ymax)
        return;
    // Newest first: a drawing most often lies on the fill just held for it.
    bool under = false;
    for (size_t i = held.boxes.size(); i > 0 && !under; i--)
        under = meets(held.boxes[i - 1], x);
    if (under) {
        std::vector<KitRect>& keep = held.keep;
        std::vector<uint32_t>& keeppens = held.keeppens;
        keep.clear();
        keeppens.clear();
        held.now.clear();
        held.nowpens.clear();
        for (size_t i = 0; i < held.boxes.size(); i++) {
            KitRect r = held.boxes[i];
            uint32_t pv = held.pens[i];
            if (r.Ymax <= x.Ymin || r.Ymin >= x.Ymax) {
                keep.push_back(r);
                keeppens.push_back(pv);
                continue;
            }
            held.now.push_back({r.Xmin, std::max(r.Ymin, x.Ymin), r.Xmax, std::min(r.Ymax, x.Ymax)});
            held.nowpens.push_back(pv);
            if (r.Ymin < x.Ymin) {
                keep.push_back({r.Xmin, r.Ymin, r.Xmax, x.Ymin});
                keeppens.push_back(pv);
            }
            if (r.Ymax > x.Ymax) {
                keep.push_back({r.Xmin, x.Ymax, r.Xmax, r.Ymax});
                keeppens.push_back(pv);
            }
        }
        paint_list(held.now, held.nowpens);
        held.boxes.swap(keep);
        held.pens.swap(keeppens);
        // Nothing is held in these rows now.
        x.Xmin = -32768;
        x.Xmax = 32767;
        held.clean = x;
        return;
    }
    // Both are clear of held boxes: the larger one stays.
    if (area(x) > area(c))
        held.clean = x;
}

int line_rop() { return (O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE) | KIT_OP_TRANSPARENT; }
int fill_rop() { return O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE; }
int fill_pattern() { return FILL_PATTERN[O().fillStyle < 14 ? O().fillStyle : 0]; }

void fill_state()
{
    set_rop(fill_rop());
    set_pattern(fill_pattern());
    set_pen(O().penColor);
    if (O().fillStyle != 0)
        set_back(O().backColor);
}

// Points in window-relative pixels (converted from frame coordinates when asked); sets the kit clip.
const _opoint* prep_points(const _opoint* pts, unsigned n)
{
    const _opoint* use = pts;
    if (frame_mode()) {
        scratch.resize(n);
        opoint_FrameToPix(inner_w(), inner_h(), &O().frame, pts, scratch.data(), n);
        use = scratch.data();
    }
    kit_clip(ptd_abs());
    return use;
}

// Box in window-relative pixels; false when nothing is drawn. Sets the kit clip.
bool prep_box(const _opbox* box, _opbox* out, bool clipToBox, _opbox* rel = nullptr)
{
    _opbox b = *box;
    if (frame_mode())
        opbox_FrameToPix(inner_w(), inner_h(), &O().frame, box, &b);
    if (b.xmax <= b.xmin || b.ymax <= b.ymin)
        return false;
    if (rel)
        *rel = b;
    int ox, oy;
    origin(&ox, &oy);
    _box_trans(&b, ox, oy);
    _opbox p = ptd_abs();
    if (O().flags & 1) {
        _opbox t = b;
        if (!opbox_clipbox(&p, &t) || opbox_empty(&t))
            return false;
        if (clipToBox)
            b = t;
    }
    kit_clip(clipToBox ? b : p);
    *out = b;
    return true;
}

// End points of a segment (half-open to inclusive); polygon edges take the two extra rules.
void segment_ends(_opoint* p, _opoint* q, bool polygon)
{
    int dx = q->x - p->x, dy = q->y - p->y;
    if (dx > 0)
        q->x--;
    else if (dx < 0)
        p->x--;
    if (dy > 0)
        q->y--;
    else if (dy < 0)
        p->y--;
    if (polygon) {
        if (dx == 0 && dy > 0)
            p->x--, q->x--;
        if (dy == 0 && dx < 0)
            p->y--, q->y--;
    }
}

void kit_segment(_opoint a, _opoint b, int width)
{
    int ox, oy;
    origin(&ox, &oy);
    a.x += ox, a.y += oy, b.x += ox, b.y += oy;
    segment_ends(&a, &b, false);
    int dx = b.x - a.x, dy = b.y - a.y;
    if (dx < 0 || (dx == 0 && dy < 0))
        std::swap(a, b);
    int style = LINE_STYLE[O().lineStyle < 7 ? O().lineStyle : 0];
    _opbox ext = {std::min(a.x, b.x), std::max(a.x, b.x) + 1, std::min(a.y, b.y), std::max(a.y, b.y) + 1};
    if (style == 0 && width <= 1 && (a.x == b.x || a.y == b.y)) {
        // A solid one-pixel line along an axis is the box of its pixels: one fill, the same pixels.
        ogl_kitcalls.lines++;
        if (holding(true)) {
            hold(ext);
            return;
        }
        flush_under(ext);
        set_rop(O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE);
        set_pattern(1);
        KitRect r = {c16(ext.xmin), c16(ext.ymin), c16(ext.xmax), c16(ext.ymax)};
        kit_PaintRect(&r);
        return;
    }
    // A one-pixel line stays inside the box of its end points; wider pens reach past them.
    int k = width > 1 ? width : 0;
    flush_under({ext.xmin - k, ext.xmax + k, ext.ymin - k, ext.ymax + k});
    set_rop(line_rop());
    set_style(style);
    set_pattern(1);
    move_to(a.x, a.y);
    set_width(width);
    kit_LineTo(b.x, b.y);
    ogl_kitcalls.lines++;
    cache.px = (int16_t)b.x;
    cache.py = (int16_t)b.y;
}

// A box of the layer's coordinates (frame or window-relative pixels) in display coordinates.
_opbox display_box(const _opbox* box)
{
    _opbox b = *box;
    if (frame_mode())
        opbox_FrameToPix(inner_w(), inner_h(), &O().frame, box, &b);
    int ox, oy;
    origin(&ox, &oy);
    _box_trans(&b, ox, oy);
    return b;
}

int pen_width_pix()
{
    int w = O().penWidth;
    if (frame_mode())
        w = (int)odim_FrameToPix(inner_w(), inner_h(), &O().frame, (unsigned)w);
    return w;
}

void paint(const _opbox& b, bool kept)
{
    ogl_kitcalls.fills++;
    if (kept) {
        hold(b);
        return;
    }
    KitRect r = {c16(b.xmin), c16(b.ymin), c16(b.xmax), c16(b.ymax)};
    kit_PaintRect(&r);
}
}  // namespace

void ogl_BatchBegin() { held.depth++; }

void ogl_BatchClearUnder(const _opbox* box)
{
    if (held.depth <= 0 || held.boxes.empty())
        return;
    kit_clip(ptd_abs());
    flush_under(display_box(box));
}

void ogl_BatchEnd()
{
    if (held.depth > 0 && --held.depth == 0)
        flush_held();
}

void ogl_ResetKitCache()
{
    kit_MoveTo(0, 0);
    cache.px = cache.py = 0;
    kit_ResetPen();
    cache.pattern = 1;
    cache.style = 0;
    cache.rop = 0;
    cache.back = 0;
    cache.pen = 0xFFFFFFFFu;
    cache.width = 1;
    kit_SetBackColor(0);
    // Joins the chain of the display now up (each display start empties the chain).
    cache.registered = 1;
    cache.link = {nullptr, 0};
    ogl_ChainAppend(&cache, sizeof cache);
}

void ogl_kDrawLine(_opoint* two)
{
    const _opoint* p = prep_points(two, 2);
    set_pen(O().penColor);
    kit_segment(p[0], p[1], O().penWidth);
}

void ogl_kPolyLine(_opoint* pts, unsigned n)
{
    if (n == 0)
        return;
    const _opoint* p = prep_points(pts, n);
    set_pen(O().penColor);
    int w = pen_width_pix();
    if (n == 1) {
        set_rop(line_rop());
        int ox, oy;
        origin(&ox, &oy);
        set_style(LINE_STYLE[O().lineStyle < 7 ? O().lineStyle : 0]);
        set_pattern(1);
        set_width(w);
        move_to(p[0].x + ox, p[0].y + oy);
        flush_under({p[0].x + ox - w, p[0].x + ox + w + 1, p[0].y + oy - w, p[0].y + oy + w + 1});
        kit_LineTo(p[0].x + ox, p[0].y + oy);
        ogl_kitcalls.lines++;
        return;
    }
    for (unsigned i = 0; i + 1 < n; i++)
        kit_segment(p[i], p[i + 1], w);
    kit_segment(p[n - 1], p[0], w);
}

void ogl_kPolyFill(_opoint* pts, unsigned n)
{
    if (n == 0 || n > POLYFILL_MAX)
        return;
    const _opoint* p = prep_points(pts, n);
    int ox, oy;
    origin(&ox, &oy);
    outline.clear();
    outline.reserve(2 * n);
    for (unsigned i = 1; i <= n; i++) {
        bool closing = i == n;
        _opoint a = p[i - 1], b = p[closing ? 0 : i];
        a.x += ox, a.y += oy, b.x += ox, b.y += oy;
        segment_ends(&a, &b, true);
        KitPoint s = {c16(a.x), c16(a.y)}, e = {c16(b.x), c16(b.y)};
        if (outline.empty() || outline.back().X != s.X || outline.back().Y != s.Y)
            outline.push_back(s);
        if (!closing || e.X != outline[0].X || e.Y != outline[0].Y)
            outline.push_back(e);
    }
    if (!held.boxes.empty()) {
        _opbox ext = {32767, -32768, 32767, -32768};
        for (const KitPoint& q : outline)
            ext = {std::min(ext.xmin, (int)q.X), std::max(ext.xmax, q.X + 1), std::min(ext.ymin, (int)q.Y),
                   std::max(ext.ymax, q.Y + 1)};
        flush_under(ext);
    }
    fill_state();
    set_width(1);
    set_style(0);
    kit_PaintPolygon((int)outline.size(), outline.data());
    kit_FramePolygon((int)outline.size(), outline.data());
    ogl_kitcalls.fills += 2;
}

// The outline point list the last PolyFill built (display coordinates).
const std::vector<KitPoint>& ogl_LastOutline() { return outline; }

void ogl_kRect(_opbox* box)
{
    _opbox b;
    if (!prep_box(box, &b, false))
        return;
    set_rop(line_rop());
    set_pattern(1);
    int w = pen_width_pix();
    set_pen(O().penColor);
    if (w <= 1) {
        flush_under(b);
        set_width(1);
        KitRect r = {c16(b.xmin), c16(b.ymin), c16(b.xmax), c16(b.ymax)};
        kit_FrameRect(&r);
        ogl_kitcalls.fills++;
        return;
    }
    bool kept = holding(true);
    if (!kept)
        flush_under(b);
    paint({b.xmin, b.xmax, b.ymin, b.ymin + w}, kept);
    paint({b.xmin, b.xmin + w, b.ymin + w, b.ymax - w}, kept);
    paint({b.xmax - w, b.xmax, b.ymin + w, b.ymax - w}, kept);
    paint({b.xmin, b.xmax, b.ymax - w, b.ymax}, kept);
}

void ogl_kFillRect(_opbox* box)
{
    _opbox b;
    if (!prep_box(box, &b, true))
        return;
    bool kept = holding(fill_pattern() == KIT_PATTERN_SOLID);
    if (!kept) {
        flush_under(b);
        fill_state();
    }
    paint(b, kept);
}

void ogl_kFrameRect(_opbox* outer, _opbox* inner)
{
    _opbox o;
    if (!prep_box(outer, &o, true))
        return;
    _opbox in = display_box(inner);
    bool kept = holding(fill_pattern() == KIT_PATTERN_SOLID);
    if (!kept) {
        flush_under(o);
        fill_state();
    }
    if (!opbox_clipbox(&o, &in) || opbox_empty(&in)) {
        paint(o, kept);
        return;
    }
    if (o.ymin < in.ymin)
        paint({o.xmin, o.xmax, o.ymin, in.ymin}, kept);
    if (o.xmin < in.xmin)
        paint({o.xmin, in.xmin, in.ymin, in.ymax}, kept);
    if (in.xmax < o.xmax)
        paint({in.xmax, o.xmax, in.ymin, in.ymax}, kept);
    if (in.ymax < o.ymax)
        paint({o.xmin, o.xmax, in.ymax, o.ymax}, kept);
}

namespace {
void draw_block(ofont_struct* f, const char* t) { mgr_DrawTextBlock(f, ogl_Port(), t, 0, -1); }
void draw_block(ofont_struct* f, const wchar_t* t) { mgr_DrawTextBlockW(f, ogl_Port(), t, 0, -1); }

template <class C>
void box_text(_opbox* box, const C* text)
{
    if (!text || !text[0])
        return;
    _opbox b, rel;
    if (!prep_box(box, &b, true, &rel))
        return;
    ofont_struct* f = O().font;
    if (!f)
        return;
    if (f->index >= 0) {
        mgr_SetFont(f);
        ogl_kitcalls.state++;
    }
    int w = 0, hh = 0;
    ofont_GetStringSize(f, text, -1, &w, &hh);
    int room = rel.xmax - rel.xmin - 2, h = f->desc.height;
    int x, y;
    if (w > room || O().alignH == 0)
        x = rel.xmin + 1;
    else if (O().alignH == 1)
        x = rel.xmax - 1 - w;
    else
        x = (rel.xmin + rel.xmax - w) / 2;
    if (h > rel.ymax - rel.ymin || O().alignV == 0)
        y = rel.ymin;
    else if (O().alignV == 1)
        y = rel.ymax - h;
    else
        y = (rel.ymin + rel.ymax + 1 - h) / 2;
    set_pen(O().penColor);
    set_rop(line_rop());
    int ox, oy;
    origin(&ox, &oy);
    x += ox, y += oy;
    // Text moves the pen by itself: always place it.
    kit_MoveTo(x, y);
    ogl_kitcalls.moves++;
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    flush_under(b);
    draw_block(f, text);
    ogl_kitcalls.texts++;
    cache.px = ogl_Port()->penPos.X;
    cache.py = ogl_Port()->penPos.Y;
    // The font and text calls reset pen state the cache cannot follow.
    cache.pen = ogl_Port()->penColor;
    cache.back = ogl_Port()->backColor;
    cache.rop = (uint16_t)ogl_Port()->rasterOp;
    cache.pattern = (uint16_t)ogl_Port()->fillPattern;
}
}  // namespace

void ogl_kDrawBoxText(_opbox* box, const char* text) { box_text(box, text); }
void ogl_kDrawBoxTextW(_opbox* box, const wchar_t* text) { box_text(box, text); }
