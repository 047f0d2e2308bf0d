// Kept pictures of the vector layer: pieces painted again the same way held as the boxes of their pixels.
#include <algorithm>
#include <utility>
#include <vector>
#include "window/ogl/oglpicture.h"
#include "window/ogl/oglkit.h"

namespace {
_ogl& O() { return ogl_state; }

// A box of a picture, relative to its top left corner, and its pixel value.
struct PicBox {
    int16_t x0, y0, x1, y1;
    uint32_t pv;
};

struct Picture {
    std::vector<uint32_t> key;
    bool keepable;  // false: what the piece leaves depends on what lay under it
    std::vector<PicBox> boxes;
};

enum { PICTURES_MAX = 128, PICTURE_AREA_MAX = 65536, PICTURE_BOXES_MAX = 2048 };
std::vector<Picture> pictures;
bool recording;  // a piece is being drawn for its picture: pieces inside it are drawn

const Picture* find(const ogl_PictureKey& k)
{
    for (const Picture& p : pictures)
        if (p.key == k.words)
            return &p;
    return nullptr;
}

bool inside(const _opbox& b, const _opbox& in)
{
    return b.xmin >= in.xmin && b.xmax <= in.xmax && b.ymin >= in.ymin && b.ymax <= in.ymax;
}

void read_box(const _opbox& d, std::vector<uint32_t>* px)
{
    int w = d.xmax - d.xmin;
    px->resize((size_t)w * (size_t)(d.ymax - d.ymin));
    for (int y = d.ymin; y < d.ymax; y++)
        kit_ReadRow(d.xmin, y, w, px->data() + (size_t)(y - d.ymin) * (size_t)w);
}

// The value of a pixel with every bit set at the port's depth.
uint32_t all_bits()
{
    const KitBitmap* bm = ogl_Port()->bitmap;
    int bits = bm ? bm->bits : 32;
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Paints the box in one value and reads it back: false when any pixel did not take it (the port, the
// bitmap or a plane mask cuts the box).
bool paint_plain(const _opbox& d, uint32_t pv, std::vector<uint32_t>* px)
{
    ogl_PaintNow(d, pv);
    read_box(d, px);
    return std::all_of(px->begin(), px->end(), [&](uint32_t v) { return v == pv; });
}

// Draws the piece over a plain box and reads what it left.
bool draw_over(const _opbox& d, uint32_t plain, void (*draw)(void*), void* data, std::vector<uint32_t>* px)
{
    if (!paint_plain(d, plain, px))
        return false;
    draw(data);
    ogl_KitClip(ogl_PtdAbs());
    ogl_FlushUnder(d);
    read_box(d, px);
    return true;
}

// The runs of each row whose pixels are kept (kept[i]), of one value or of any value but `under` (the
// value a box under all of them paints), a run joined to the one just above it when they are alike.
void runs_of(const std::vector<uint32_t>& px, const std::vector<bool>& kept, int w, int h, bool skip,
             uint32_t under, std::vector<PicBox>* out)
{
    std::vector<size_t> above, row;  // indices into out of the previous row's runs
    for (int y = 0; y < h; y++) {
        row.clear();
        size_t at = (size_t)y * (size_t)w;
        for (int x = 0; x < w;) {
            int e = x;
            while (e < w && kept[at + e] == kept[at + x] && px[at + e] == px[at + x])
                e++;
            uint32_t v = px[at + x];
            if (kept[at + x] && !(skip && v == under)) {
                auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
                    return (*out)[i].x0 == x && (*out)[i].x1 == e && (*out)[i].pv == v;
                });
                if (same != above.end()) {
                    (*out)[*same].y1 = (int16_t)(y + 1);
                    row.push_back(*same);
                } else {
                    out->push_back({(int16_t)x, (int16_t)y, (int16_t)e, (int16_t)(y + 1), v});
                    row.push_back(out->size() - 1);
                }
            }
            x = e;
        }
        above.swap(row);
    }
}

long long cost(const std::vector<PicBox>& boxes)
{
    // A box costs about as much as painting a few dozen pixels.
    long long c = 0;
    for (const PicBox& b : boxes)
        c += 32 + (long long)(b.x1 - b.x0) * (b.y1 - b.y0);
    return c;
}

// The boxes of a picture, the cheaper of two ways: the runs of each row; or, when the piece covers its
// box, its commonest value over the whole box and the runs of other values over it.
std::vector<PicBox> boxes_of(const std::vector<uint32_t>& px, const std::vector<bool>& kept, int w, int h)
{
    std::vector<PicBox> plain, layered;
    runs_of(px, kept, w, h, false, 0, &plain);
    if (std::find(kept.begin(), kept.end(), false) != kept.end())
        return plain;
    std::vector<uint32_t> sorted(px);
    std::sort(sorted.begin(), sorted.end());
    uint32_t common = sorted[0];
    size_t best = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i])
            j++;
        if (j - i > best)
            best = j - i, common = sorted[i];
        i = j;
    }
    layered.push_back({0, 0, (int16_t)w, (int16_t)h, common});
    runs_of(px, kept, w, h, true, common, &layered);
    return cost(layered) < cost(plain) ? layered : plain;
}
}  // namespace

void ogl_PictureRun(const _opbox& box, const ogl_PictureKey& key, void (*draw)(void*), void* data)
{
    if (recording || !ogl_BatchOpen() || (O().flags & 4) || !O().ptd || opbox_empty(&box)) {
        draw(data);
        return;
    }
    _opbox d = ogl_DisplayBox(&box), paint = ogl_PtdAbs();
    if (!inside(d, paint) || (long long)(d.xmax - d.xmin) * (d.ymax - d.ymin) > PICTURE_AREA_MAX) {
        draw(data);
        return;
    }
    const Picture* p = find(key);
    if (p && !p->keepable) {
        draw(data);
        return;
    }
    ogl_KitClip(paint);
    if (p) {
        static std::vector<KitRect> at;
        static std::vector<uint32_t> pens;
        at.clear();
        pens.clear();
        for (const PicBox& b : p->boxes) {
            at.push_back({ogl_C16(d.xmin + b.x0), ogl_C16(d.ymin + b.y0), ogl_C16(d.xmin + b.x1), ogl_C16(d.ymin + b.y1)});
            pens.push_back(b.pv);
        }
        ogl_HoldAll(d, at.data(), pens.data(), at.size());
        return;
    }
    // First time: what is held under the box is painted, then the piece drawn over two plain boxes of
    // values differing in every bit, and read back.
    ogl_FlushUnder(d);
    // The key as it stands: the pieces the drawing draws build keys of their own.
    std::vector<uint32_t> words = key.words, before, one, two;
    read_box(d, &before);
    int w = d.xmax - d.xmin, h = d.ymax - d.ymin;
    recording = true;
    uint32_t white = all_bits();
    bool read = draw_over(d, 0x00000000u, draw, data, &one) && draw_over(d, white, draw, data, &two);
    recording = false;
    // A pixel both leave alike is the piece's; one left as each plain box had it is not touched; any
    // other depends on what lay under it: no picture.
    std::vector<bool> kept(one.size());
    bool keepable = read;
    for (size_t i = 0; keepable && i < one.size(); i++) {
        kept[i] = one[i] == two[i];
        keepable = kept[i] || (one[i] == 0 && two[i] == white);
    }
    keepable = keepable && std::find(kept.begin(), kept.end(), true) != kept.end();
    if (pictures.size() >= PICTURES_MAX)
        pictures.clear();
    std::vector<PicBox> boxes;
    if (keepable)
        boxes = boxes_of(one, kept, w, h);
    // A picture of too many boxes (a speckled one) is drawn each time instead.
    keepable = keepable && boxes.size() <= PICTURE_BOXES_MAX;
    pictures.push_back({std::move(words), keepable, keepable ? std::move(boxes) : std::vector<PicBox>()});
    if (keepable) {
        // The pixels it does not touch as they were.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                size_t i = (size_t)y * (size_t)w + (size_t)x;
                if (!kept[i])
                    ogl_PaintNow({d.xmin + x, d.xmin + x + 1, d.ymin + y, d.ymin + y + 1}, before[i]);
            }
        return;
    }
    // The pixels as they were, then the piece drawn once over them.
    int rop = ogl_CurrentRop();
    ogl_SetRop(KIT_OP_REPLACE);
    ogl_KitClip(paint);
    for (int y = 0; y < h; y++)
        kit_WriteRow(d.xmin, d.ymin + y, w, before.data() + (size_t)y * (size_t)w);
    ogl_SetRop(rop);
    draw(data);
}

void ogl_PictureForget() { pictures.clear(); }
