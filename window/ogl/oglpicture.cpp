// Kept pictures of the vector layer: pieces painted again the same way held as the boxes of their pixels.
#include <string.h>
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

const Picture* find(const std::vector<uint32_t>& k)
{
    for (const Picture& p : pictures)
        if (p.key == k)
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

// The value of a pixel with every bit set at a bitmap's depth.
uint32_t all_bits(const KitBitmap* bm) { return bm->bits >= 32 ? 0xFFFFFFFFu : (1u << bm->bits) - 1; }

// What a port can draw into (the port rectangle within the bitmap), in its local coordinates.
_opbox drawable(const KitPort* p)
{
    const KitRect& r = p->portRect;
    int x0 = std::max<int>(r.Xmin, 0), x1 = std::min<int>(r.Xmax, p->bitmap->width);
    int y0 = std::max<int>(r.Ymin, 0), y1 = std::min<int>(r.Ymax, p->bitmap->height);
    int dx = p->origin.X - r.Xmin, dy = p->origin.Y - r.Ymin;
    return {x0 + dx, x1 + dx, y0 + dy, y1 + dy};
}

// A private bitmap of the live port's format over the box d and a port on it in the live port's state
// whose local coordinates are the live ones: the piece is drawn there, the live pixels untouched.
struct Recorder {
    KitBitmap bm = {};
    KitPort port;
    KitPort* live;
    ogl_KitMemo memo;
    bool open = false;
    Recorder(KitPort* l, const _opbox& d) : port(*l), live(l), memo(ogl_KitRemember())
    {
        bm.width = d.xmax - d.xmin;
        bm.height = d.ymax - d.ymin;
        bm.bits = l->bitmap->bits;
        bm.planes = l->bitmap->planes;
        bm.flags = l->bitmap->flags & KIT_BMF_565;
        if (!kit_BitmapOpen(&bm, KIT_OPEN_KIT))
            return;
        open = true;
        port.bitmap = &bm;
        port.portRect = {0, 0, (int16_t)bm.width, (int16_t)bm.height};
        port.origin = {(int16_t)d.xmin, (int16_t)d.ymin};
        recording = true;
        ogl_BatchAside();
        kit_SetPort(&port);
        ogl_DrawInto(&port);
        ogl_KitClip(d);
    }
    // Draws the piece over plane 0 all of one byte and reads what it left.
    void draw_over(uint8_t fill, const _opbox& d, void (*draw)(void*), void* data, std::vector<uint32_t>* px)
    {
        for (int y = 0; y < bm.height; y++)
            memset(kit_Row(&bm, y), fill, (size_t)bm.bytesPerRow);
        draw(data);
        read_box(d, px);
    }
    ~Recorder()
    {
        if (!open)
            return;
        ogl_BatchBack();
        ogl_DrawInto(nullptr);
        kit_SetPort(live);
        ogl_KitRecall(memo);
        kit_BitmapClose(&bm);
        recording = false;
    }
};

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

// Holds a picture's boxes at d.
void hold(const Picture& p, const _opbox& d, const _opbox& paint)
{
    static std::vector<KitRect> at;
    static std::vector<uint32_t> pens;
    at.clear();
    pens.clear();
    for (const PicBox& b : p.boxes) {
        at.push_back({ogl_C16(d.xmin + b.x0), ogl_C16(d.ymin + b.y0), ogl_C16(d.xmin + b.x1), ogl_C16(d.ymin + b.y1)});
        pens.push_back(b.pv);
    }
    ogl_KitClip(paint);
    ogl_HoldAll(d, at.data(), pens.data(), at.size());
}
}  // namespace

void ogl_PictureRun(const _opbox& box, const ogl_PictureKey& key, void (*draw)(void*), void* data)
{
    KitPort* live = kit_GetPort();
    if (recording || !ogl_BatchOpen() || (O().flags & 4) || !O().ptd || opbox_empty(&box) || !live ||
        !live->bitmap || live != ogl_Port()) {
        draw(data);
        return;
    }
    _opbox d = ogl_DisplayBox(&box), paint = ogl_PtdAbs();
    if (!inside(d, paint) || (long long)(d.xmax - d.xmin) * (d.ymax - d.ymin) > PICTURE_AREA_MAX) {
        draw(data);
        return;
    }
    // A picture holds for one pixel format. (The key as it stands: the pieces a recording draws are drawn
    // and build keys of their own.)
    static std::vector<uint32_t> words;
    words = key.words;
    const KitBitmap* bm = live->bitmap;
    for (uint32_t v : {(uint32_t)bm->bits, (uint32_t)bm->planes, bm->flags & KIT_BMF_565})
        words.push_back(v);
    const Picture* p = find(words);
    if (p) {
        if (p->keepable)
            hold(*p, d, paint);
        else
            draw(data);
        return;
    }
    // Recorded where the live port draws its whole box: drawn in a private bitmap over two plain boxes of
    // values differing in every bit, and read back. The live pixels take no value meanwhile.
    if (!inside(d, drawable(live))) {
        draw(data);
        return;
    }
    std::vector<uint32_t> one, two;
    int w = d.xmax - d.xmin, h = d.ymax - d.ymin;
    bool read;
    {
        Recorder rec(live, d);
        read = rec.open;
        if (read) {
            rec.draw_over(0x00, d, draw, data, &one);
            rec.draw_over(0xFF, d, draw, data, &two);
        }
    }
    if (!read) {
        draw(data);
        return;
    }
    // A pixel both leave alike is the piece's; one left as each plain box had it is not touched; any
    // other depends on what lay under it: no picture.
    uint32_t white = all_bits(bm);
    std::vector<bool> kept(one.size());
    bool keepable = true;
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
    pictures.push_back({words, keepable, keepable ? std::move(boxes) : std::vector<PicBox>()});
    if (keepable)
        hold(pictures.back(), d, paint);
    else
        draw(data);
}

void ogl_PictureForget() { pictures.clear(); }
