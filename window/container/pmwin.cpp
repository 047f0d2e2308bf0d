// Pmwin: painting the picture and its background, grabbing the screen into it, the file-name copy.
#include <new>
#include <string.h>
#include "window/container/pmwin.h"
#include "display/disp.h"
#include "draw/dmgr.h"
#include "draw/pmap/pmap.h"
#include "draw/ptd.h"
#include "util/omalloc.h"
#include "window/wm/wmstate.h"

// Draws a pixel map, shifted by the scroll offsets, into the window's inner area and clears what
// the map leaves uncovered; Grab uses the same mapping for the opposite copy. Opening goes from
// character cells to pixels to the base class, and the map is attached only once the window
// exists. BordScrollAdjust follows each attachment made here, because the inner extent is computed
// from the map.
enum { PMWIN_TAG = 1 };

objreqfunc pmwinreq_mousefptr = objreq_Null;
objreqfunc pmwinreq_loadfptr = objreq_Null;
objreqfunc pmwinreq_savefptr = objreq_Null;

Pmwin::Maker Pmwin::Factory;

Win* Pmwin::Maker::create() { return new (std::nothrow) Pmwin; }

Pmwin::Pmwin() : pmap(nullptr), scrollx(0), scrolly(0), pixfile(nullptr) { SetCharSize(false); }

Pmwin::~Pmwin() { pmwin_SetPixFile(this, nullptr); }

bool Pmwin::Save(sfile_struct* f) const { return pmwinreq_savefptr((void*)this, 0, f, nullptr) != 0; }
bool Pmwin::Load(sfile_struct* f) { return pmwinreq_loadfptr(this, 0, f, nullptr) != 0; }
bool Pmwin::StartCur(Win*, int*) { return BordStartCur(); }
bool Pmwin::StopCur(Win*, int*) { return BordStopCur(); }
void Pmwin::ScrollReq(_opoint* p) { pmwinreq_mousefptr(this, 35, p, nullptr); }

void Pmwin::GetInpos(_olbox* box) const
{
    if (!pmap) {
        Win::GetInpos(box);
        return;
    }
    // The extent is relative to the visible corner: a map 100 wide with scrollx 30 gives -30 to
    // 70.
    box->xmin = -scrollx;
    box->xmax = (long)pmap->width - scrollx;
    box->ymin = -scrolly;
    box->ymax = (long)pmap->height - scrolly;
}

// The caller's descriptor data is put back before returning.
void Pmwin::_PaintOrShadow(_ptd* ptd, bool shadow)
{
    _opbox box;
    _ptd in;
    void* callerdata = ptd->data;
    unsigned key = 0;
    if (ptd_SetInner(ptd, &in, &box)) {
        in.data = nullptr;
        int w = pmap ? (int)pmap->width : 0, h = pmap ? (int)pmap->height : 0;
        // A copy is shifted from window to map coordinates, since in.box itself must stay
        // window-relative for the clearing below.
        _opbox src = *in.box;
        _box_trans(&src, scrollx, scrolly);
        unsigned char attr = shadow ? GetShadowAttr() : GetAttr();
        ptd_ClearOutsideBox(&in, -scrollx, -scrolly, w, h, disp_GetAttrBgColor(attr));
        if (pmap) {
            const disp_infohead* info = curr_dmgrstruc.dispinfo;
            if (shadow && info && info->planes > 1) {
                key = disp_GetAttrFgColor(attr);
                in.data = &key;
                // The base class Shadow call below runs with the colour key too. The key is a
                // local variable, so this pointer must not outlive the call.
                ptd->data = &key;
            }
            if (dig_table.dPmapTrans)
                dig_table.dPmapTrans(&in, pmap, &src);
        }
    }
    if (shadow)
        Win::Shadow(ptd);
    else
        Win::Paint(ptd);
    ptd->data = callerdata;
}

void Pmwin::Grab(_ptd* ptd)
{
    _opbox box;
    _ptd in;
    if (!ptd_SetInner(ptd, &in, &box) || !pmap)
        return;
    _opbox dst = *in.box;
    _box_trans(&dst, scrollx, scrolly);
    if (dig_table.dPmapBox)
        dig_table.dPmapBox(&in, pmap, &dst);
}

Pmwin* pmwin_PixOpen(Pmwin::Maker* maker, int x, int y, pmap_struct* pmap, ofont_struct* font)
{
    if (!pmap)
        return nullptr;
    // Boxes are ordered xmin, xmax, ymin, ymax: a 50 by 20 map at (10, 5) gives {10, 60, 5, 25}.
    _opbox b = {x, x + (int)pmap->width, y, y + (int)pmap->height};
    Win* w = Win::PixOpen(maker, &b, font);
    if (!w)
        return nullptr;
    Pmwin* p = static_cast<Pmwin*>(w);
    p->pmap = pmap;
    p->BordScrollAdjust();
    return p;
}

Pmwin* pmwin_Open(Pmwin::Maker* maker, int row, int col, pmap_struct* pmap)
{
    if (!pmap)
        return nullptr;
    ofont_struct* f = wmgr_DefaultFont();
    // Without a default font a cell counts as 1 by 1, so row and col are then taken as pixels.
    int cw = f ? ofont_CellWidth(f) : 1, ch = f ? ofont_CellHeight(f) : 1;
    return pmwin_PixOpen(maker, col * cw, row * ch, pmap, f);
}

void pmwin_SetPmap(Pmwin* w, pmap_struct* pmap)
{
    w->pmap = pmap;
    w->BordScrollAdjust();
}

// Returns the new copy, or null when name is null, the allocation fails or w is not a picture
// window. The old copy is freed first, so name must not point into it.
char* pmwin_SetPixFile(Win* w, char* name)
{
    if (!w || !w->Who(OBJID_PMWIN))
        return nullptr;
    Pmwin* p = static_cast<Pmwin*>(w);
    if (p->pixfile) {
        ofree(PMWIN_TAG, p->pixfile);
        p->pixfile = nullptr;
    }
    if (name) {
        size_t n = strlen(name) + 1;
        p->pixfile = (char*)omalloc(PMWIN_TAG, (unsigned)n);
        if (p->pixfile)
            memcpy(p->pixfile, name, n);
    }
    return p->pixfile;
}

void win_CloseIfNotNull(Pmwin** pw)
{
    if (*pw)
        delete *pw;
    *pw = nullptr;
}
