// The picture-button painter: face, background under it and images composed in the drawing manager's scratch.
#include "display/disp.h"
#include "draw/pmap/pmap.h"
#include "draw/ptd.h"
#include "editor/form/menu.h"
#include "editor/fields/picbutton.h"
#include "editor/sed/sed.h"
#include "editor/sed/sedbkg.h"
#include "window/border/syscolor.h"

// The first true test wins, so a button that is both disabled and down gives 4, not 3. The result
// indexes the face, over and right sets alike, so each must have an entry for all eight states.
int picbutton_State(const picbutton_face* p)
{
    if (p->disabled)
        return 4;
    if (p->in_progress)
        return 7;
    // Being hovered or current changes the down face for a checkbox only, and hovered wins, giving
    // 5 before 6.
    if (p->down)
        return p->checkbox ? (p->hovered ? 5 : p->current ? 6 : 3) : 3;
    return p->hovered ? 2 : p->current ? 1 : 0;
}

// Callers follow r.pmap after this test, so MARKER, which tags a colour face and not a pixmap,
// must not pass.
static bool is_picture(const IconMgr::iconres& r) { return r.pmap && r.pmap != IconMgr::MARKER; }

// An over or right image of the state at x, centred on the label's text line.
static void draw_image(DrawMgr* dm, const IconMgr::iconres& r, int x, const picbutton_face* p)
{
    if (!is_picture(r))
        return;
    if (r.pmap->state == 2) {
        // label_y is the bottom of the text: at 20, with a text height of 12 and an image 16 high,
        // y is 20 - 28 / 2 - 1 = 5.
        int y = p->label_y - ((r.box.ymax - r.box.ymin) + p->ch) / 2 - 1;
        dm->DrawPixmapBoxAlpha(r.pmap, &r.box, x, y);
        return;
    }
    _opbox lower, upper;
    DrawMgr::SplitBox(&r.box, &lower, &upper);
    // One half sets the height here, because r.box spans both and would push the image too high.
    int y = p->label_y - ((upper.ymax - upper.ymin) + p->ch) / 2 - 1;
    dm->DrawPixmapMaskedBox(r.pmap, &lower, r.pmap, &upper, x, y);
}

// True means the button is composed in the scratch and still has to be flushed; false means that
// at most the plain frame was drawn, straight to ptd.
bool sed_PlotButtonFace(_ptd* ptd, const picbutton_face* p)
{
    const _opbox& box = *p->box;
    const unsigned char* sp = p->space;
    if (!p->faces || !p->faces->Loaded()) {
        if (!ptd)
            return false;
        // With ymin 100, spaces 2, 3 and 3 and a text height of 12, the frame runs from 102 to
        // 120.
        int top = box.ymin + sp[0], bot = top + sp[1] + p->ch + sp[2];
        if (sp[0])
            ptd_FillBox(ptd, box.xmin, box.ymin, box.xmax, top, p->bg);
        if (sp[3])
            ptd_FillBox(ptd, box.xmin, bot, box.xmax, bot + sp[3], p->bg);
        const _opbox frame = {box.xmin, box.xmax, top, bot};
        if (p->colours)
            ptd_Draw3dBox(ptd, &frame, p->down, p->colours, sp[1], sp[4], sp[2], sp[5]);
        return false;
    }
    int w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    if (w <= 0 || h <= 0)
        return false;
    DrawMgr* dm = DrawMgr::Cache((unsigned)w, (unsigned)h);
    if (!dm)
        return false;
    if (p->bkg) {
        dm->SetBkgPmap(p->bkg, &p->bkg_src, (DrawMgr::bkg_stretch)p->bkg_mode);
        // The zoom goes in as its inverse, so a factor of 2 becomes 0.5; the tests for values
        // above zero also prevent a division by zero.
        if (p->bkg_mode == 2 && p->bkg_zx > 0 && p->bkg_zy > 0)
            dm->SetBkgPmapZoom(1 / p->bkg_zx, 1 / p->bkg_zy);
    }
    _opbox all = {0, w, 0, h}, face = all;
    int right_edge = w;
    if (p->smallpic) {
        face = {sp[4], w - sp[5], sp[0], h - sp[3]};
        dm->ClearFrame(&all, &face, p->bg);
        // For w 100 and sp[5] 5 the right edge becomes 95, which keeps the right image inside the
        // inset face too.
        right_edge = w - sp[5];
    }
    int state = picbutton_State(p);
    if (p->light && (state == 0 || state == 1)) {
        dm->ClearBox(&face, p->bg);
    } else {
        const IconMgr::iconres& r = p->faces->face[state];
        if (r.pmap == IconMgr::MARKER) {
            // A colour face keeps its colour and opacity in the box fields. An opacity of 255
            // hides what lies below, so the clear is needed for other values only.
            if (r.box.ymax != 255)
                dm->ClearBox(&face, p->bg);
            dm->ClearBoxAlpha(&face, r.box.xmin, r.box.xmax, r.box.ymin, r.box.ymax);
        } else if (r.pmap && r.pmap->state == 2) {
            dm->DrawPixmapBoxFramedAlpha(r.pmap, &r.box, &face, p->bg, (DrawMgr::hjust)p->hjust,
                                         (DrawMgr::vjust)p->vjust);
        } else if (r.pmap) {
            dm->DrawPixmapBoxFramed(r.pmap, &r.box, &face, p->bg, (DrawMgr::hjust)p->hjust, (DrawMgr::vjust)p->vjust);
        }
    }
    int shift = p->down && p->press_shift ? 1 : 0;
    if (p->over && p->over->Loaded() && !p->over->IsColour()) {
        const IconMgr::iconres& r = p->over->face[state];
        int iw = r.box.xmax - r.box.xmin;
        // Centred images move one pixel when pressed: edge 100 and width 20 give 40, then 41.
        // Otherwise over_gap is the fixed x.
        int x = p->align == 1 ? (right_edge - iw) / 2 + shift : p->over_gap;
        draw_image(dm, r, x, p);
    }
    if (p->right && p->right->Loaded() && !p->right->IsColour()) {
        const IconMgr::iconres& r = p->right->face[state];
        int iw = r.box.xmax - r.box.xmin;
        draw_image(dm, r, right_edge - iw - p->cw + shift, p);
    }
    // The manager is shared, so the background is taken off again; later drawing would otherwise
    // still use this picture.
    if (p->bkg)
        dm->SetBkgPmap(nullptr, nullptr, 0);
    return true;
}

namespace {

int scroll_x(const Sed* s) { return s->GetXoffset() * s->GetFontWidth(); }
int scroll_y(const Sed* s) { return s->GetYoffset() * s->GetFieldPixHeight(); }

// The composed background of the last transparent button that reached past an icon's edge, kept while the
// editor, its picture and offsets, the box and the colour stay the same: a hover repaints it unchanged.
struct clipped_bkg {
    const Sed* sed = nullptr;
    const pmap_struct* pic = nullptr;
    int id = 0, sx = 0, sy = 0;  // the scroll in pixels
    _opbox src = {}, box = {};
    unsigned colour = 0;
    pmap_struct* pm = nullptr;

    // pm is tested first, as an empty cache has nothing to match.
    bool same(const Sed* s, const _opbox& b, unsigned c) const
    {
        auto eq = [](const _opbox& x, const _opbox& y) {
            return x.xmin == y.xmin && x.xmax == y.xmax && x.ymin == y.ymin && x.ymax == y.ymax;
        };
        return pm && sed == s && pic == s->GetBkgPmap() && id == s->GetBkgPmapId() && sx == scroll_x(s) &&
               sy == scroll_y(s) && eq(src, s->bkgSource) && eq(box, b) && colour == c;
    }
    // The cache owns the returned pixmap: it is valid until a later miss closes it, and callers
    // must not close it themselves.
    pmap_struct* get(const Sed* s, const _opbox& b, unsigned c)
    {
        if (same(s, b, c))
            return pm;
        // The replacement is built before the old one is closed, so a failure leaves the cached
        // entry and its key intact.
        pmap_struct* fresh = sedbkg_ClippedForDrawMgr(s, &b, c);
        if (!fresh)
            return nullptr;
        if (pm)
            pmap_Close(pm);
        *this = {s, s->GetBkgPmap(), s->GetBkgPmapId(), scroll_x(s), scroll_y(s), s->bkgSource, b, c, fresh};
        return pm;
    }
} clipped_cache;

}  // namespace

int sed_PlotButtonField(Sed* s, const field_struct* f, _ptd* ptd, unsigned bg, unsigned, bool current, int hover,
                        const picbutton_set* faces, bool checkbox, bool light, bool press_shift, bool smallpic,
                        unsigned char hjust, unsigned char vjust, const picbutton_set* over, int over_gap,
                        const picbutton_set* right)
{
    if (!s->HasFrameSpace())
        return 0;
    _opbox box;
    s->GetFullFieldBox(f, &box);
    picbutton_face p = {};
    p.box = &box;
    if ((f->flags2 & FLD2_TRANSPARENT) && sedbkg_ForDrawMgr(s, &box, &p.bkg_src, &p.bkg_mode)) {
        p.bkg = s->GetBkgPmap();
        p.bkg_zx = s->bkgZoomX;
        p.bkg_zy = s->bkgZoomY;
        // On null the unclipped background chosen above stays in use.
        pmap_struct* clipped = clipped_cache.get(s, box, bg);
        if (clipped) {
            p.bkg = clipped;
            p.bkg_src = {0, box.xmax - box.xmin, 0, box.ymax - box.ymin};
        }
    }
    int cw = s->GetFontWidth();
    p.label_x = f->funcs ? f->funcs->GetColXLeftChar(s, f) - box.xmin
                         : (f->col - s->GetXoffset()) * cw + s->GetLeftLinespace() - box.xmin;
    p.label_y = s->GetRowYBotChar(f) - box.ymin;
    p.align = f->Justify();
    p.bg = bg;
    p.colours = osys_GetColorset(s, 6, s->IsCurrPaintFlagShadow());
    p.disabled = (f->flags & FLD_PROTECTED) != 0;
    p.checkbox = checkbox;
    p.light = light;
    p.current = current;
    p.down = f->GetUserbit0();
    p.in_progress = (f->flags & FLD_USER1) != 0;
    // Zero already counts as hovered; only a negative value means that the button is not.
    p.hovered = hover >= 0;
    p.smallpic = smallpic;
    p.press_shift = press_shift;
    for (int i = 0; i < 6; i++)
        p.space[i] = s->space[i];
    p.cw = cw;
    p.ch = s->GetFontHeight();
    p.hjust = hjust;
    p.vjust = vjust;
    p.faces = faces;
    p.over = over;
    p.over_gap = over_gap;
    p.right = right;
    return sed_PlotButtonFace(ptd, &p) ? 2 : 0;
}
