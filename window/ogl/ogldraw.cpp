// Vector layer drawing operations over the kit: coordinates, end points, the kit-state cache, texts.
#include <string.h>
#include <algorithm>
#include <vector>
#include "draw/dmgr.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontcat.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"
#include "window/ogl/oglkit.h"
#include "window/ogl/oglpicture.h"

// Draws lines, polygons, boxes, frames and boxed texts through the kit, keeping a shadow of the
// kit's pen, clip and position so that unchanged settings are not sent again. Each operation first
// runs prep_points or prep_box, which turn frame coordinates into window pixels and set the kit
// clip; the window origin is then added to give display coordinates. Solid replacing fills may be
// handed to the held-fill batch instead of being painted. Other drawing first calls
// ogl_FlushUnder, so that held fills beneath it reach the screen before it does. The clip must be
// set before either step, because the batch cuts its boxes to ogl_LastClip.
ogl_kitcounts ogl_kitcalls;

namespace {
// Indexed by fillStyle; fill_pattern takes entry 0 for a style of 14 or more, so a bad style
// cannot read past the table.
const uint8_t FILL_PATTERN[14] = {1, 19, 21, 9, 14, 30, 23, 3, 4, 2, 24, 25, 26, 27};
const uint8_t LINE_STYLE[7] = {0, 4, 2, 1, 5, 6, 7};
enum { POLYFILL_MAX = 50 };

// What the kit already holds for the layer's port.
struct oglcache {
    // The setters below call the kit only when a value differs from these, so code that changes
    // the kit's state directly must also update the cache, or a later setter may skip a call that
    // is needed.
    uint32_t pen, back;
    uint16_t width, rop, pattern, style;
    int16_t px, py;
    uint8_t registered;
    disp_chainlink link;
};
oglcache cache;
// Kept as given, before the 16-bit clamp, because ogl_KitClip compares it with the next box asked
// for.
_opbox lastclip;   // the kit clip last set
bool clipknown;   // whether the kit holds it

// Holds the points converted by prep_points, so the pointer it returns in frame mode is good only
// until the next call.
std::vector<_opoint> scratch;
std::vector<KitPoint> outline;

_ogl& O() { return ogl_state; }

// Offset from window-relative pixels to display coordinates; it is 0,0 when no window is being
// painted.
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
// When this bit is set, callers' coordinates are frame units and must be converted before any
// pixel arithmetic.
bool frame_mode() { return (O().flags & 4) != 0; }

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
    // The kit takes the extra size beyond one pixel: a width of 3 is sent as 2, and the cache
    // keeps 3.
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

// Lines and texts carry the transparent bit, unlike fill_rop; a penMode other than 1 replaces.
int line_rop() { return (O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE) | KIT_OP_TRANSPARENT; }
int fill_rop() { return O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE; }
int fill_pattern() { return FILL_PATTERN[O().fillStyle < 14 ? O().fillStyle : 0]; }

void fill_state()
{
    ogl_SetRop(fill_rop());
    set_pattern(fill_pattern());
    set_pen(O().penColor);
    // The back colour matters only to a patterned fill, so style 0 leaves the kit's value alone.
    if (O().fillStyle != 0)
        set_back(O().backColor);
}

// Points in window-relative pixels (converted from frame coordinates when asked); sets the kit clip.
const _opoint* prep_points(const _opoint* pts, unsigned n)
{
    // The caller's array is never written: it is passed through in pixel mode and converted into
    // scratch in frame mode.
    const _opoint* use = pts;
    if (frame_mode()) {
        scratch.resize(n);
        opoint_FrameToPix(inner_w(), inner_h(), &O().frame, pts, scratch.data(), n);
        use = scratch.data();
    }
    ogl_KitClip(ogl_PtdAbs());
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
    // Taken before the offset and the clipping, so that text is aligned in the whole box even when
    // part of it is hidden.
    if (rel)
        *rel = b;
    int ox, oy;
    origin(&ox, &oy);
    _box_trans(&b, ox, oy);
    _opbox p = ogl_PtdAbs();
    // With this flag a box wholly outside the paint box is dropped. The visible part replaces the
    // box only under clipToBox; ogl_kRect passes false because cutting the box would draw a border
    // along the cut.
    if (O().flags & 1) {
        _opbox t = b;
        if (!opbox_clipbox(&p, &t) || opbox_empty(&t))
            return false;
        if (clipToBox)
            b = t;
    }
    ogl_KitClip(clipToBox ? b : p);
    *out = b;
    return true;
}

// End points of a segment (half-open to inclusive); polygon edges take the two extra rules.
void segment_ends(_opoint* p, _opoint* q, bool polygon)
{
    // The end with the larger coordinate is pulled back by one, so both directions give the same
    // pixels: 2 to 6 and 6 to 2 both cover 2 to 5.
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
        // Down-going and left-going edges lie just past the last pixel and are moved inward. For
        // corners 0,0 6,0 6,4 0,4 the right edge becomes x 5 and the bottom edge y 3, so the edges
        // still meet.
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
    // Lines run left to right, or downwards when vertical, whichever way the caller gave them.
    if (dx < 0 || (dx == 0 && dy < 0))
        std::swap(a, b);
    int style = LINE_STYLE[O().lineStyle < 7 ? O().lineStyle : 0];
    // The end points are inclusive by now and boxes are half-open, hence the added one: x 10 to 14
    // on row 20 gives 10, 15, 20, 21.
    _opbox ext = {std::min(a.x, b.x), std::max(a.x, b.x) + 1, std::min(a.y, b.y), std::max(a.y, b.y) + 1};
    if (style == 0 && width <= 1 && (a.x == b.x || a.y == b.y)) {
        // A solid one-pixel line along an axis is the box of its pixels: one fill, the same pixels.
        ogl_kitcalls.lines++;
        // A held line needs no kit state now: the batch stores its colour and cuts it to the clip
        // set by the caller's prep_points.
        if (ogl_Holding(true)) {
            ogl_Hold(ext);
            return;
        }
        ogl_FlushUnder(ext);
        ogl_SetRop(O().penMode == 1 ? KIT_OP_XOR : KIT_OP_REPLACE);
        set_pattern(1);
        KitRect r = {ogl_C16(ext.xmin), ogl_C16(ext.ymin), ogl_C16(ext.xmax), ogl_C16(ext.ymax)};
        kit_PaintRect(&r);
        return;
    }
    // A one-pixel line stays inside the box of its end points; wider pens reach past them.
    int k = width > 1 ? width : 0;
    // The box is widened by the full pen width on each side, so that held fills under a thick
    // line's edges are painted first.
    ogl_FlushUnder({ext.xmin - k, ext.xmax + k, ext.ymin - k, ext.ymax + k});
    ogl_SetRop(line_rop());
    set_style(style);
    set_pattern(1);
    move_to(a.x, a.y);
    set_width(width);
    kit_LineTo(b.x, b.y);
    ogl_kitcalls.lines++;
    // The line leaves the kit's pen at its end, so a segment that starts there needs no move.
    cache.px = (int16_t)b.x;
    cache.py = (int16_t)b.y;
}

int pen_width_pix()
{
    int w = O().penWidth;
    if (frame_mode())
        w = (int)odim_FrameToPix(inner_w(), inner_h(), &O().frame, (unsigned)w);
    return w;
}

}  // namespace

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn it negative
// and flip the box.
int16_t ogl_C16(int v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void ogl_KitClip(const _opbox& b)
{
    // The same rectangle again is not handed over: a frame's lines share one.
    if (clipknown && b.xmin == lastclip.xmin && b.xmax == lastclip.xmax && b.ymin == lastclip.ymin &&
        b.ymax == lastclip.ymax)
        return;
    KitRect r = {ogl_C16(b.xmin), ogl_C16(b.ymin), ogl_C16(b.xmax), ogl_C16(b.ymax)};
    kit_ClipRect(&r);
    lastclip = b;
    clipknown = true;
    ogl_kitcalls.state++;
}

// Still gives the last region after ogl_ForgetClip, which lets the batch restore the clip it had
// to switch off.
const _opbox& ogl_LastClip() { return lastclip; }

ogl_KitMemo ogl_KitRemember()
{
    // The order here must match the member order of ogl_KitMemo. The chain link is left out, since
    // it is not kit state.
    return {cache.pen, cache.back, cache.width, cache.rop, cache.pattern, cache.style, cache.px, cache.py, lastclip, clipknown};
}

// Changes only the record and calls no kit function, so the kit itself must already be in the
// remembered state.
void ogl_KitRecall(const ogl_KitMemo& m)
{
    cache.pen = m.pen;
    cache.back = m.back;
    cache.width = m.width;
    cache.rop = m.rop;
    cache.pattern = m.pattern;
    cache.style = m.style;
    cache.px = m.px;
    cache.py = m.py;
    lastclip = m.clip;
    clipknown = m.clipknown;
}
// Makes the next ogl_KitClip reach the kit even for an equal box; needed after anything that may
// have changed the kit's clip.
void ogl_ForgetClip() { clipknown = false; }

void ogl_SetRop(int rop)
{
    if (cache.rop != rop) {
        kit_SetRasterOp(rop);
        cache.rop = (uint16_t)rop;
        ogl_kitcalls.state++;
    }
}

int ogl_CurrentRop() { return cache.rop; }

// The paint descriptor's box in display coordinates.
_opbox ogl_PtdAbs()
{
    // Without a paint box the whole 16-bit range stands for no limit, and it is not shifted by the
    // window origin, which would push one end out of range.
    _opbox b = O().ptd && O().ptd->box ? *O().ptd->box : _opbox{-32768, 32767, -32768, 32767};
    int ox, oy;
    origin(&ox, &oy);
    if (O().ptd && O().ptd->box)
        _box_trans(&b, ox, oy);
    return b;
}


// A box of the layer's coordinates (frame or window-relative pixels) in display coordinates.
_opbox ogl_DisplayBox(const _opbox* box)
{
    _opbox b = *box;
    if (frame_mode())
        opbox_FrameToPix(inner_w(), inner_h(), &O().frame, box, &b);
    int ox, oy;
    origin(&ox, &oy);
    _box_trans(&b, ox, oy);
    return b;
}


void ogl_ResetKitCache()
{
    ogl_PictureForget();
    clipknown = false;
    kit_MoveTo(0, 0);
    cache.px = cache.py = 0;
    kit_ResetPen();
    cache.pattern = 1;
    cache.style = 0;
    cache.rop = 0;
    cache.back = 0;
    // Set to a value unlike the usual colours, so that the next set_pen with any other value
    // reaches the kit.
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
    // An empty list must stop here, since n - 1 would wrap around for the closing segment.
    if (n == 0)
        return;
    const _opoint* p = prep_points(pts, n);
    set_pen(O().penColor);
    int w = pen_width_pix();
    // A single point is drawn as a line to itself. It ends where it began, so the cached position
    // stays right.
    if (n == 1) {
        ogl_SetRop(line_rop());
        int ox, oy;
        origin(&ox, &oy);
        set_style(LINE_STYLE[O().lineStyle < 7 ? O().lineStyle : 0]);
        set_pattern(1);
        set_width(w);
        move_to(p[0].x + ox, p[0].y + oy);
        ogl_FlushUnder({p[0].x + ox - w, p[0].x + ox + w + 1, p[0].y + oy - w, p[0].y + oy + w + 1});
        kit_LineTo(p[0].x + ox, p[0].y + oy);
        ogl_kitcalls.lines++;
        return;
    }
    for (unsigned i = 0; i + 1 < n; i++)
        kit_segment(p[i], p[i + 1], w);
    // The figure is closed: three points give the segments 0-1, 1-2 and 2-0.
    kit_segment(p[n - 1], p[0], w);
}

void ogl_kPolyFill(_opoint* pts, unsigned n)
{
    // Too many points draw nothing, and ogl_LastOutline then still returns the earlier outline.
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
        KitPoint s = {ogl_C16(a.x), ogl_C16(a.y)}, e = {ogl_C16(b.x), ogl_C16(b.y)};
        // An edge's start is added only where it differs from the previous edge's end, and the
        // closing end only where it differs from the first point. The 6 by 4 rectangle thus gives
        // four points, while slanted edges may give up to two points each.
        if (outline.empty() || outline.back().X != s.X || outline.back().Y != s.Y)
            outline.push_back(s);
        if (!closing || e.X != outline[0].X || e.Y != outline[0].Y)
            outline.push_back(e);
    }
    if (ogl_AnyHeld()) {
        // Starts inside out so that the first point sets all four sides; the added ones turn
        // inclusive points into a half-open box.
        _opbox ext = {32767, -32768, 32767, -32768};
        for (const KitPoint& q : outline)
            ext = {std::min(ext.xmin, (int)q.X), std::max(ext.xmax, q.X + 1), std::min(ext.ymin, (int)q.Y),
                   std::max(ext.ymax, q.Y + 1)};
        ogl_FlushUnder(ext);
    }
    fill_state();
    // The frame follows the fill along the same points, so a wide or dashed pen left by an earlier
    // line must be undone first.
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
    ogl_SetRop(line_rop());
    set_pattern(1);
    int w = pen_width_pix();
    set_pen(O().penColor);
    if (w <= 1) {
        ogl_FlushUnder(b);
        set_width(1);
        KitRect r = {ogl_C16(b.xmin), ogl_C16(b.ymin), ogl_C16(b.xmax), ogl_C16(b.ymax)};
        kit_FrameRect(&r);
        ogl_kitcalls.fills++;
        return;
    }
    bool kept = ogl_Holding(true);
    if (!kept)
        ogl_FlushUnder(b);
    // The side strips leave out the corner rows so that no pixel is painted twice, which would
    // cancel under XOR. A 10 by 8 box with w 2 gets rows 0-2 and 6-8 in full width, and sides on
    // rows 2-6.
    ogl_Paint({b.xmin, b.xmax, b.ymin, b.ymin + w}, kept);
    ogl_Paint({b.xmin, b.xmin + w, b.ymin + w, b.ymax - w}, kept);
    ogl_Paint({b.xmax - w, b.xmax, b.ymin + w, b.ymax - w}, kept);
    ogl_Paint({b.xmin, b.xmax, b.ymax - w, b.ymax}, kept);
}

void ogl_kFillRect(_opbox* box)
{
    _opbox b;
    if (!prep_box(box, &b, true))
        return;
    // Only a solid pattern can be held. Otherwise the kit state must be set now, because ogl_Paint
    // uses whatever is current.
    bool kept = ogl_Holding(fill_pattern() == KIT_PATTERN_SOLID);
    if (!kept) {
        ogl_FlushUnder(b);
        fill_state();
    }
    ogl_Paint(b, kept);
}

void ogl_kFrameRect(_opbox* outer, _opbox* inner)
{
    _opbox o;
    if (!prep_box(outer, &o, true))
        return;
    _opbox in = ogl_DisplayBox(inner);
    bool kept = ogl_Holding(fill_pattern() == KIT_PATTERN_SOLID);
    if (!kept) {
        ogl_FlushUnder(o);
        fill_state();
    }
    // When the inner box misses the visible outer part there is no hole, and all of it is filled.
    if (!opbox_clipbox(&o, &in) || opbox_empty(&in)) {
        ogl_Paint(o, kept);
        return;
    }
    // Top and bottom bands take the full width and the sides only the inner rows, so nothing
    // overlaps. Where clipping moved an outer edge up to or past the inner one, the two are equal
    // and that band is skipped.
    if (o.ymin < in.ymin)
        ogl_Paint({o.xmin, o.xmax, o.ymin, in.ymin}, kept);
    if (o.xmin < in.xmin)
        ogl_Paint({o.xmin, in.xmin, in.ymin, in.ymax}, kept);
    if (in.xmax < o.xmax)
        ogl_Paint({in.xmax, o.xmax, in.ymin, in.ymax}, kept);
    if (in.ymax < o.ymax)
        ogl_Paint({o.xmin, o.xmax, in.ymax, o.ymax}, kept);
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
    // One pixel is kept free on the left and right, and the height comes from the font, not from
    // the measured string.
    int room = rel.xmax - rel.xmin - 2, h = f->desc.height;
    int x, y;
    // Text too wide for the box starts at the left, so its beginning stays visible. In a box 0 to
    // 100 a width of 30 gives x 1, 69 or 35.
    if (w > room || O().alignH == 0)
        x = rel.xmin + 1;
    else if (O().alignH == 1)
        x = rel.xmax - 1 - w;
    else
        x = (rel.xmin + rel.xmax - w) / 2;
    // Text too tall starts at the top. When centred, an odd spare pixel goes above: height 13 in a
    // box 0 to 20 gives y 4, leaving 3 below.
    if (h > rel.ymax - rel.ymin || O().alignV == 0)
        y = rel.ymin;
    else if (O().alignV == 1)
        y = rel.ymax - h;
    else
        y = (rel.ymin + rel.ymax + 1 - h) / 2;
    set_pen(O().penColor);
    ogl_SetRop(line_rop());
    int ox, oy;
    origin(&ox, &oy);
    x += ox, y += oy;
    // Text moves the pen by itself: always place it.
    kit_MoveTo(x, y);
    ogl_kitcalls.moves++;
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    ogl_FlushUnder(b);
    draw_block(f, text);
    ogl_kitcalls.texts++;
    // Only the port knows how far the text moved the pen, so the position is read back rather than
    // computed.
    cache.px = ogl_Port()->penPos.X;
    cache.py = ogl_Port()->penPos.Y;
    // The font and text calls reset pen state the cache cannot follow (the clip, too, for all it knows).
    ogl_ForgetClip();
    cache.pen = ogl_Port()->penColor;
    cache.back = ogl_Port()->backColor;
    cache.rop = (uint16_t)ogl_Port()->rasterOp;
    cache.pattern = (uint16_t)ogl_Port()->fillPattern;
}
}  // namespace

void ogl_kDrawBoxText(_opbox* box, const char* text) { box_text(box, text); }
void ogl_kDrawBoxTextW(_opbox* box, const wchar_t* text) { box_text(box, text); }
