// The vector layer's held-fill batch: solid replacing fills kept back and painted together.
#include <algorithm>
#include <vector>
#include <utility>
#include "window/ogl/oglkit.h"

namespace {
_ogl& O() { return ogl_state; }

// Solid replacing boxes held back while a batch is open (display coordinates, already clipped).
struct Held {
    int depth;
    std::vector<KitRect> boxes;
    std::vector<uint32_t> pens;
    KitRect clean;  // no held box lies here
    std::vector<KitRect> now, keep;
    std::vector<uint32_t> nowpens, keeppens;
};
Held held, aside;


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

// Paints boxes in order; the kit's clip and raster operation are left as they were.
void paint_list(const std::vector<KitRect>& boxes, const std::vector<uint32_t>& pens)
{
    int rop = ogl_CurrentRop();
    _opbox clip = ogl_LastClip();
    ogl_SetRop(KIT_OP_REPLACE);
    kit_Clip(0);
    kit_PaintRectList((int)boxes.size(), boxes.data(), pens.data());
    ogl_ForgetClip();
    ogl_KitClip(clip);
    ogl_SetRop(rop);
}

void flush_held()
{
    if (!held.boxes.empty())
        paint_list(held.boxes, held.pens);
    held.boxes.clear();
    held.pens.clear();
}

}  // namespace

// Whether a fill of these pixels is held back now: solid, replacing, in an open batch.
bool ogl_Holding(bool solid) { return held.depth > 0 && O().penMode == 0 && solid; }

void ogl_Hold(const _opbox& b) { ogl_HoldPen(b, O().penColor); }

void ogl_HoldPen(const _opbox& b, uint32_t pv)
{
    _opbox t = b;
    if (!opbox_clipbox(&ogl_LastClip(), &t) || opbox_empty(&t))
        return;
    KitRect r = {ogl_C16(t.xmin), ogl_C16(t.ymin), ogl_C16(t.xmax), ogl_C16(t.ymax)};
    if (meets(r, held.clean))
        held.clean = clean_without(held.clean, r);
    held.boxes.push_back(r);
    held.pens.push_back(pv);
}

// Before drawing over ext (display coordinates): when a held box lies under it, paints every held
// box's part in ext's rows now, in order; the parts above and below stay held in their places.
void ogl_FlushUnder(const _opbox& ext)
{
    _opbox e = ext;
    if (held.boxes.empty() || !opbox_clipbox(&ogl_LastClip(), &e) || opbox_empty(&e))
        return;
    KitRect x = {ogl_C16(e.xmin), ogl_C16(e.ymin), ogl_C16(e.xmax), ogl_C16(e.ymax)};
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


void ogl_Paint(const _opbox& b, bool kept)
{
    ogl_kitcalls.fills++;
    if (kept) {
        ogl_Hold(b);
        return;
    }
    KitRect r = {ogl_C16(b.xmin), ogl_C16(b.ymin), ogl_C16(b.xmax), ogl_C16(b.ymax)};
    kit_PaintRect(&r);
}

void ogl_HoldAll(const _opbox& ext, const KitRect* boxes, const uint32_t* pens, size_t n)
{
    _opbox t = ext;
    if (!opbox_clipbox(&ogl_LastClip(), &t) || opbox_empty(&t))
        return;
    if (t.xmin != ext.xmin || t.xmax != ext.xmax || t.ymin != ext.ymin || t.ymax != ext.ymax) {
        for (size_t i = 0; i < n; i++)
            ogl_HoldPen({boxes[i].Xmin, boxes[i].Xmax, boxes[i].Ymin, boxes[i].Ymax}, pens[i]);
        return;
    }
    KitRect r = {ogl_C16(t.xmin), ogl_C16(t.ymin), ogl_C16(t.xmax), ogl_C16(t.ymax)};
    if (meets(r, held.clean))
        held.clean = clean_without(held.clean, r);
    held.boxes.insert(held.boxes.end(), boxes, boxes + n);
    held.pens.insert(held.pens.end(), pens, pens + n);
}

bool ogl_BatchOpen() { return held.depth > 0; }

void ogl_BatchBegin() { held.depth++; }

void ogl_BatchClearUnder(const _opbox* box)
{
    if (held.depth <= 0 || held.boxes.empty())
        return;
    ogl_KitClip(ogl_PtdAbs());
    ogl_FlushUnder(ogl_DisplayBox(box));
}

void ogl_BatchEnd()
{
    if (held.depth > 0 && --held.depth == 0)
        flush_held();
}


bool ogl_AnyHeld() { return !held.boxes.empty(); }

void ogl_BatchAside()
{
    std::swap(held, aside);
    held.depth = 0;
    held.boxes.clear();
    held.pens.clear();
    held.clean = {};
}

void ogl_BatchBack()
{
    flush_held();
    std::swap(held, aside);
}
