// Background picture of a screen editor: an icon or a caller's pixel map behind the form.
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/drawmgr/drawmgr.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapdraw.h"
#include "draw/ptd.h"
#include "editor/sed/sed.h"
#include "editor/sed/sedbkg.h"

// Keeps the picture behind a form and paints it wherever the editor clears. The picture comes from
// an icon or from a caller's pixel map, and bkgIcon records which, with the drawing mode in its
// top byte. _Clear paints straight into the window, while the sedbkg functions and
// SetDrawMgrBkgPmap work out the same placement for a drawing manager that covers one box of it.
// Both sides must agree on scroll offsets and modes, or text drawn through a manager would show a
// shifted background.
static const int DIRECT = 1000000;

static bool is_direct(int id) { return id != -1 && (id & 0xFFFFFF) == DIRECT; }

// A caller's picture framed into the inner box, fixed to the window.
static bool is_framed(int id) { return id < 0 && is_direct(id); }

// The cast to unsigned keeps the shift from spreading the sign bit, so mode 200 comes back as 200.
// An id of 34554432 is 2 * 16777216 + 1000000 and gives mode 2.
int sedbkg_Mode(int id) { return is_direct(id) ? (int)((unsigned)id >> 24) : 0; }

void Sed::_CloseBkgPmap()
{
    // Only an icon is handed back. A caller's map stays the caller's.
    if (bkgPmap && bkgIcon != -1 && !is_direct(bkgIcon))
        IconMgr::CloseIcon(bkgIcon);
    bkgPmap = nullptr;
    bkgIcon = -1;
    bkgSource = {0, 0, 0, 0};
}

bool Sed::SetBkgPmapId(int id)
{
    if (id == bkgIcon)
        return true;
    // Such an id names no loadable icon, and the pixel map it stands for has to come in through
    // SetBkgPmap.
    if (is_direct(id))
        return false;
    // The old picture goes before the new one is loaded, so after a failed load the editor has no
    // picture.
    _CloseBkgPmap();
    if (id == -1)
        return true;
    IconMgr::iconres res;
    if (!IconMgr::LoadIcon(id, &res))
        return false;
    if (!res.pmap || res.pmap == IconMgr::MARKER) {
        // A colour face is no picture.
        IconMgr::CloseIcon(id);
        return false;
    }
    bkgPmap = res.pmap;
    bkgIcon = id;
    bkgSource = res.box;
    return true;
}

void Sed::SetBkgPmap(pmap_struct* pm, int mode, const _opbox* src)
{
    _CloseBkgPmap();
    if (!pm)
        return;
    bkgPmap = pm;
    bkgSource = src ? *src : _opbox{0, (int)pm->width, 0, (int)pm->height};
    // The mode must arrive already shifted into the top byte: 0x02000000 selects mode 2, while a
    // plain 2 is masked away and gives mode 0.
    bkgIcon = (int)(((unsigned)mode & 0xFF000000u) | (unsigned)DIRECT);
}

void Sed::SetBkgPmapZoom(double zx, double zy)
{
    // A zoom of zero or less leaves that axis as it was, which also avoids dividing by zero.
    if (zx > 0)
        bkgZoomX = 1.0 / zx;
    if (zy > 0)
        bkgZoomY = 1.0 / zy;
}

void Sed::_Clear(_ptd* ptd, unsigned colour)
{
    if (!bkgPmap) {
        dig_table.dClearBox(ptd, colour);
        return;
    }
    void* data = ptd->data;
    unsigned c = colour;
    // In a shadow pass the paint data points at the local c, so the old pointer has to be back in
    // place before this function returns.
    ptd->data = IsCurrPaintFlagShadow() ? &c : nullptr;
    const _opbox inner = {0, (int)GetPixWidth(), 0, (int)GetPixHeight()};
    // The form's origin in window pixels. With xoffset 3 and an 8-pixel font gx is -24, so the
    // picture moves left along with the text.
    int gx = -(xoffset * GetFontWidth()), gy = -(yoffset * GetFieldPixHeight());
    int mode = sedbkg_Mode(bkgIcon);
    // Tested first because framed ids carry modes of 128 and up, which would otherwise land in the
    // last branch.
    if (is_framed(bkgIcon)) {
        pmap_DrawFramedBox(ptd, bkgPmap, &bkgSource, &inner);
    } else if (mode == 0) {
        int w = bkgSource.xmax - bkgSource.xmin, h = bkgSource.ymax - bkgSource.ymin;
        ptd_ClearOutsideBox(ptd, gx, gy, w, h, colour);
        // Only the part of the picture under the box is copied.
        _opbox d = {gx, gx + w, gy, gy + h};
        if (opbox_clipbox(ptd->box, &d) && !opbox_empty(&d)) {
            // Shifts the visible part back onto the picture. With gx at -24 and a clip starting at
            // 0, copying starts 24 pixels into the source box.
            const _opbox src = {bkgSource.xmin + d.xmin - gx, bkgSource.xmin + d.xmax - gx,
                                bkgSource.ymin + d.ymin - gy, bkgSource.ymin + d.ymax - gy};
            disp_PmapRop(ptd, bkgPmap, &src, d.xmin, d.ymin);
        }
    } else if (mode <= 5) {
        static const double zero = 0.0, one = 1.0;
        // Modes 2 and 4 set the horizontal factor, 3 and 5 the vertical one; the other axis gets a
        // null pointer, as do both axes in mode 1.
        const double* zx = mode == 2 ? &zero : mode == 4 ? &one : nullptr;
        const double* zy = mode == 3 ? &zero : mode == 5 ? &one : nullptr;
        disp_PmapZoom(ptd, bkgPmap, &bkgSource, &inner, -1, zx, zy);
    } else {
        // Starts at the scrolled origin, so this picture moves with the form, whereas modes 1 to 5
        // fill the fixed inner box.
        const _opbox dst = {gx, inner.xmax, gy, inner.ymax};
        disp_PmapZoom(ptd, bkgPmap, &bkgSource, &dst, -1, &bkgZoomX, &bkgZoomY);
    }
    ptd->data = data;
}

void Sed::_ClearBox(_ptd* ptd, const _opbox* box, unsigned colour)
{
    _opbox b = *box;
    if (!opbox_clipbox(ptd->box, &b) || opbox_empty(&b))
        return;
    _opbox* saved = ptd->box;
    // The paint box is swapped for a local one and must be restored before b goes out of scope.
    ptd->box = &b;
    _Clear(ptd, colour);
    ptd->box = saved;
}

void Sed::_ClearBox(_ptd* ptd, int xmin, int ymin, int xmax, int ymax, unsigned colour)
{
    const _opbox b = {xmin, xmax, ymin, ymax};
    _ClearBox(ptd, &b, colour);
}

bool sedbkg_ForDrawMgr(const Sed* s, const _opbox* box, _opbox* src, int* stretch)
{
    if (!s->GetBkgPmap())
        return false;
    int id = s->GetBkgPmapId(), mode = sedbkg_Mode(id);
    const int W = (int)s->GetPixWidth(), H = (int)s->GetPixHeight();
    // The window's inner area seen from the corner of box: with box->xmin 100 and a width of 640
    // it runs from -100 to 540.
    const _opbox innerRel = {-box->xmin, W - box->xmin, -box->ymin, H - box->ymin};
    const _opbox& pic = s->bkgSource;
    // The scroll offset is added before zooming: at zoom 2, xmin 100 with sx 24 gives (100 + 24) *
    // 0.5 = 62.
    int sx = s->GetXoffset() * s->GetFontWidth(), sy = s->GetYoffset() * s->GetFieldPixHeight();
    // Indexed by mode; the entry for mode 0 is not read, as that mode has its own branch.
    static const int inner_stretch[6] = {0, 3, 5, 7, 4, 6};
    if (is_framed(id)) {
        *src = innerRel;
        *stretch = 1;
    } else if (mode >= 1 && mode <= 5) {
        *src = innerRel;
        *stretch = inner_stretch[mode];
    } else if (mode >= 6) {
        *src = {(int)((box->xmin + sx) * s->bkgZoomX), (int)((box->xmax + sx) * s->bkgZoomX),
                (int)((box->ymin + sy) * s->bkgZoomY), (int)((box->ymax + sy) * s->bkgZoomY)};
        *stretch = 2;
    } else {
        // The picture's source box sits at the grid origin.
        *src = {pic.xmin + box->xmin + sx, pic.xmax + box->xmin + sx, pic.ymin + box->ymin + sy,
                pic.ymax + box->ymin + sy};
        *stretch = 0;
    }
    return true;
}

pmap_struct* sedbkg_ClippedForDrawMgr(const Sed* s, const _opbox* box, unsigned colour)
{
    pmap_struct* pic = s->GetBkgPmap();
    int id = s->GetBkgPmapId();
    if (!pic || is_framed(id) || sedbkg_Mode(id) != 0)
        return nullptr;
    const _opbox& ps = s->bkgSource;
    int sx = s->GetXoffset() * s->GetFontWidth(), sy = s->GetYoffset() * s->GetFieldPixHeight();
    // The box on the picture's grid, and the picture's extent there.
    const _opbox r = {box->xmin + sx, box->xmax + sx, box->ymin + sy, box->ymax + sy};
    _opbox in = {0, ps.xmax - ps.xmin, 0, ps.ymax - ps.ymin};
    if (r.xmin >= in.xmin && r.xmax <= in.xmax && r.ymin >= in.ymin && r.ymax <= in.ymax)
        return nullptr;
    int w = r.xmax - r.xmin, h = r.ymax - r.ymin;
    pmap_struct* pm = w > 0 && h > 0 ? pmap_OpenOnboard((unsigned)w, (unsigned)h, 0, 0, 0, 0) : nullptr;
    DrawMgr* dm = pm ? DrawMgr::Cache(pm) : nullptr;
    if (!dm) {
        // Without a manager the new map would have no owner left, so it is closed here.
        if (pm)
            pmap_Close(pm);
        return nullptr;
    }
    dm->SetBkgPmap(nullptr, nullptr, 0);
    dm->ClearBox(0, 0, w, h, colour);
    // Clips on the picture's grid. A picture 100 wide and a box from 80 to 120 share 80 to 100;
    // that part is copied to column 0 and the last 20 columns keep the colour.
    if (opbox_clipbox(&r, &in) && !opbox_empty(&in)) {
        const _opbox src = {ps.xmin + in.xmin, ps.xmin + in.xmax, ps.ymin + in.ymin, ps.ymin + in.ymax};
        dm->BlitPixmap(pic, &src, in.xmin - r.xmin, in.ymin - r.ymin);
    }
    dm->Flush();
    return pm;
}

bool Sed::SetDrawMgrBkgPmap(DrawMgr* dm, const _opbox* box)
{
    if (!bkgPmap)
        return false;
    if (is_framed(bkgIcon)) {
        const _opbox b = {-box->xmin, (int)GetPixWidth() - box->xmin, -box->ymin, (int)GetPixHeight() - box->ymin};
        dm->SetBkgPmap(bkgPmap, &b, 1);
        return true;
    }
    int dy = yoffset * GetFieldPixHeight();
    const _opbox b = {box->xmin + xoffset * GetFontWidth(), box->xmax + xoffset * GetFontWidth(), box->ymin + dy,
                      box->ymax + dy};
    dm->SetBkgPmap(bkgPmap, &b, 0);
    return true;
}

void Sed::DrawPixmapBoxFramed(_ptd* ptd, pmap_struct* pm, const _opbox* frame, const _opbox* src, unsigned colour,
                              int hjust, int vjust)
{
    if (!pm) {
        _ClearBox(ptd, frame, colour);
        return;
    }
    _opbox cut, dst;
    DrawMgr::CalcPixmapBoxFramed(src, frame, (DrawMgr::hjust)hjust, (DrawMgr::vjust)vjust, &cut, &dst);
    // Four strips clear what the picture leaves free. Top and bottom take the full width and the
    // sides only the height of dst, so no pixel is cleared twice: for a frame 50 high and dst from
    // 10 to 40, the side strips cover rows 10 to 40.
    _ClearBox(ptd, frame->xmin, frame->ymin, frame->xmax, dst.ymin, colour);
    _ClearBox(ptd, frame->xmin, dst.ymax, frame->xmax, frame->ymax, colour);
    _ClearBox(ptd, frame->xmin, dst.ymin, dst.xmin, dst.ymax, colour);
    _ClearBox(ptd, dst.xmax, dst.ymin, frame->xmax, dst.ymax, colour);
    if (hjust == 3 || vjust == 4)
        pmap_DrawFramedBox(ptd, pm, &cut, &dst);
    else
        disp_PmapRop(ptd, pm, &cut, dst.xmin, dst.ymin);
}
