// DrawMgr: the static Cache forms, flushing, background clears, alpha boxes and pixel-map requests.
#include "draw/drawmgr/drawmgr.h"
#include "draw/dig.h"
#include "draw/drawmgr/mgrclip.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapdraw.h"

// Supplies the parts of DrawMgr that do not depend on a particular drawing back end: obtaining a
// manager from the device table, flushing, clearing with an optional background pixel map, and
// alpha operations. Clears and alpha changes are composed from the manager's own colour,
// raster-operation and fill calls, while blends, zooms and alpha fills are packed into request
// records and sent through dig_PmapControl. A null target stands for the screen. The background
// set by SetBkgPmap stays in force for each later ClearBox until it is replaced or removed.
DrawMgr::DrawMgr()
    : target(nullptr), bkg_pmap(nullptr), bkg_box{0, 0, 0, 0}, bkg_mode(0), bkg_xstep(1.0), bkg_ystep(1.0)
{
}

DrawMgr::~DrawMgr() {}

DrawMgr* DrawMgr::Cache()
{
    return dig_table.Cache ? dig_table.Cache(nullptr) : nullptr;
}

DrawMgr* DrawMgr::Cache(unsigned w, unsigned h)
{
    if (!dig_table.Cache)
        return nullptr;
    // The table wants the height first: Cache(640, 480) passes {480, 640}.
    int size[2] = {(int)h, (int)w};
    return dig_table.Cache(size);
}

// Screen manager clipped to the box of ptd. The box is relative to the window, so it is shifted by
// the window's origin first; without an origin hook or a window the shift is 0. A ptd without a
// box leaves the clip alone.
DrawMgr* DrawMgr::Cache(_ptd* ptd)
{
    DrawMgr* dm = Cache();
    if (dm && ptd && ptd->box) {
        int x = 0, y = 0;
        if (mgr_WinOriginFunc && ptd->win)
            mgr_WinOriginFunc(ptd->win, &x, &y);
        _opbox b = *ptd->box;
        _box_trans(&b, x, y);
        dm->SetClip(&b);
    }
    return dm;
}

DrawMgr* DrawMgr::Cache(pmap_struct* pm)
{
    DrawMgr* dm = Cache();
    if (dm)
        dm->Begin(pm);
    return dm;
}

DrawMgr* DrawMgr::GetDrawMgr()
{
    return dig_table.GetDrawMgr ? dig_table.GetDrawMgr() : nullptr;
}

void DrawMgr::Flush(_ptd* ptd, const _opbox* box)
{
    // Read before End, so the copy below does not depend on what End leaves in target.
    pmap_struct* pm = target;
    End();
    if (pm && ptd && box) {
        // The pixel map holds just the box's contents, starting at its own 0,0. A box of x 100 to
        // 150 and y 20 to 60 copies source 0 to 50 by 0 to 40 to the point 100,20.
        _opbox src = {0, box->xmax - box->xmin, 0, box->ymax - box->ymin};
        disp_PmapRop(ptd, pm, &src, box->xmin, box->ymin);
    }
}

// With a pixel-map target there is no copy box: nothing is copied.
void DrawMgr::Flush()
{
    End();
}

void DrawMgr::SplitBox(const _opbox* box, _opbox* lower, _opbox* upper)
{
    // The halves share the edge ymin + h, and an odd row goes to the lower one: height 5 splits
    // into 2 and 3. Working from a copy lets either output be the input box itself.
    int h = (box->ymax - box->ymin) >> 1;
    _opbox b = *box;
    *upper = {b.xmin, b.xmax, b.ymin, b.ymin + h};
    *lower = {b.xmin, b.xmax, b.ymin + h, b.ymax};
}

void DrawMgr::SetClipBox(int x0, int y0, int x1, int y1)
{
    // _opbox keeps both x values before the y values, unlike the argument order here.
    _opbox b = {x0, x1, y0, y1};
    SetClip(&b);
}

void DrawMgr::ClearBox(const _opbox* box, unsigned colour)
{
    ClearBox(box->xmin, box->ymin, box->xmax, box->ymax, colour);
}

void DrawMgr::ClearBox(int x0, int y0, int x1, int y1, unsigned colour)
{
    SetColor(colour);
    // The colour goes down first, so it remains wherever the background image does not reach.
    FillRect(x0, y0, x1, y1);
    pmap_struct* pm = bkg_pmap;
    if (!pm)
        return;
    const _opbox B = bkg_box;
    _opbox cleared = {x0, x1, y0, y1};
    _opbox all = {0, (int)pm->width, 0, (int)pm->height};
    static const double one = 1.0, same = 0.0;
    // The meaning of bkg_box changes with the mode. In mode 2 and the default it selects the part
    // of the pixel map to draw from; in the other modes it is the place on the target that the
    // whole map is stretched to.
    switch (bkg_mode) {
    case 1: {
        _opbox saved;
        GetClip(&saved);
        // The fitted image covers all of bkg_box, so the clip confines it to the area being
        // cleared; the caller's clip is put back afterwards.
        SetClip(&cleared);
        DrawPixmapBoxFitted(pm, &all, &B);
        SetClip(&saved);
        break;
    }
    case 2:
        BlitPixmapZoomed(pm, &B, &cleared, nullptr, -1, &bkg_xstep, &bkg_ystep);
        break;
    case 3:
        BlitPixmapZoomed(pm, &all, &B, &cleared, -1, nullptr, nullptr);
        break;
    // Modes 4 to 7 differ from mode 3 only in the step they pass: 4 and 5 give one for x, 6 and 7
    // one for y.
    case 4:
        BlitPixmapZoomed(pm, &all, &B, &cleared, -1, &one, nullptr);
        break;
    case 5:
        BlitPixmapZoomed(pm, &all, &B, &cleared, -1, &same, nullptr);
        break;
    case 6:
        BlitPixmapZoomed(pm, &all, &B, &cleared, -1, nullptr, &one);
        break;
    case 7:
        BlitPixmapZoomed(pm, &all, &B, &cleared, -1, nullptr, &same);
        break;
    default: {
        // The source moves with the cleared area, so partial clears join up without a seam: with
        // bkg_box.xmin 10, clearing x 5 to 25 draws source columns 15 to 35.
        _opbox src = {B.xmin + x0, B.xmin + x1, B.ymin + y0, B.ymin + y1};
        BlitPixmap(pm, &src, x0, y0);
        break;
    }
    }
}

// Keeps the pointer, not a copy, and the destructor does not free it, so the pixel map must
// outlive its use as background. A null box selects the whole map.
void DrawMgr::SetBkgPmap(pmap_struct* pm, const _opbox* box, bkg_stretch mode)
{
    bkg_pmap = pm;
    if (!pm) {
        bkg_mode = 0;
        bkg_box = {0, 0, 0, 0};
        return;
    }
    bkg_mode = mode;
    if (box)
        bkg_box = *box;
    else
        bkg_box = {0, (int)pm->width, 0, (int)pm->height};
}

// Stores the inverse of each zoom, so 2 becomes a step of 0.5; zero or negative values leave the
// former step. Only mode 2 of ClearBox uses these steps.
void DrawMgr::SetBkgPmapZoom(double zx, double zy)
{
    if (zx > 0)
        bkg_xstep = 1.0 / zx;
    if (zy > 0)
        bkg_ystep = 1.0 / zy;
}

void DrawMgr::WritePixel(int x, int y, unsigned colour)
{
    SetColor(colour);
    SetPixel(x, y);
}

void DrawMgr::SetBoxAlpha(const _opbox* box, unsigned alpha)
{
    SetBoxAlpha(box->xmin, box->ymin, box->xmax, box->ymax, alpha);
}

// Replaces the top byte of each pixel in two passes: AND clears it, OR puts the new alpha in. With
// alpha 0x40, 0x80123456 becomes 0x00123456 and then 0x40123456. The raster operation is restored,
// the current colour is not.
void DrawMgr::SetBoxAlpha(int x0, int y0, int x1, int y1, unsigned alpha)
{
    rasop saved = GetRasterOp();
    SetRasterOp(ROP_AND);
    SetColor(0x00FFFFFFu);
    FillRect(x0, y0, x1, y1);
    SetRasterOp(ROP_OR);
    SetColor(alpha << 24);
    FillRect(x0, y0, x1, y1);
    SetRasterOp(saved);
}

void DrawMgr::InvertBoxAlpha(const _opbox* box)
{
    InvertBoxAlpha(box->xmin, box->ymin, box->xmax, box->ymax);
}

// XOR flips only the alpha byte, so 0x40 becomes 0xBF and a second call restores it.
void DrawMgr::InvertBoxAlpha(int x0, int y0, int x1, int y1)
{
    rasop saved = GetRasterOp();
    SetRasterOp(ROP_XOR);
    SetColor(0xFF000000u);
    FillRect(x0, y0, x1, y1);
    SetRasterOp(saved);
}

bool DrawMgr::ClearBoxAlpha(const _opbox* box, unsigned argb)
{
    // Splits the packed colour by byte: 0x80FF4020 gives red 255, green 64, blue 32 and alpha 128.
    return ClearBoxAlpha(box, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

bool DrawMgr::ClearBoxAlpha(int x0, int y0, int x1, int y1, unsigned argb)
{
    _opbox b = {x0, x1, y0, y1};
    return ClearBoxAlpha(&b, argb);
}

bool DrawMgr::ClearBoxAlpha(const _opbox* box, int r, int g, int b, int a)
{
    _pmapreq_fill req = {};
    req.pmap = target;
    req.box = *box;
    req.red = (uint32_t)r;
    req.green = (uint32_t)g;
    req.blue = (uint32_t)b;
    req.alpha = (uint32_t)a;
    return dig_PmapControl(PMC_ALPHAFILL, &req, nullptr) != 0;
}

bool DrawMgr::DrawPixmapBoxAlpha(pmap_struct* src, const _opbox* box, int x, int y)
{
    _pmapreq_blend req = {};
    req.src = src;
    req.dst = target;
    req.src_box = *box;
    // The destination takes the source's size, so this blend does not scale: source x 10 to 30
    // drawn at x 100 covers 100 to 120.
    req.dst_box = {x, x + (box->xmax - box->xmin), y, y + (box->ymax - box->ymin)};
    req.global_alpha = 255;
    req.op = 3;
    req.unpremultiply = 1;
    req.use_src_alpha = 1;
    req.use_dst_alpha = 0;
    return dig_PmapControl(PMC_BLEND, &req, nullptr) != 0;
}

bool DrawMgr::ZoomRequest(pmap_struct* pm, const _opbox* src, const _opbox* dst, int op, int mode)
{
    _pmapreq_blit req = {};
    req.src = pm;
    // Without a target the request needs an actual pixel map, so the screen's own is named.
    req.dst = target ? target : dig_screen.pmap;
    req.src_box = *src;
    req.dst_box = *dst;
    // Narrowed to a signed byte, so op must lie within -128 to 127.
    req.rasop = (int8_t)op;
    req.mode = (uint8_t)mode;
    return dig_PmapControl(PMC_ZOOM, &req, nullptr) != 0;
}

bool DrawMgr::DrawPixmapBoxZoomed(pmap_struct* pm, _opbox* src, _opbox* dst, rasop op)
{
    return ZoomRequest(pm, src, dst, op, ZOOM_PLAIN);
}

bool DrawMgr::DrawPixmapBoxZoomedAlpha(pmap_struct* pm, _opbox* src, _opbox* dst, rasop op)
{
    return ZoomRequest(pm, src, dst, op, ZOOM_ALPHA);
}
