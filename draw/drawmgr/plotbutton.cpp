// DrawMgr::PlotButton: one button face by state (picture, alpha picture or colour face) and up to two icons.
#include "draw/drawmgr/drawmgr.h"
#include "draw/pmap/pmap.h"

enum { STATE_CLEAR = 8 };

int DrawMgr::ButtonState(bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7)
{
    if (f1)
        return 4;
    if (f6)
        return 7;
    if (f5)
        return f2 && f7 ? 5 : f2 && f4 ? 6 : 3;
    if (f7)
        return 2;
    if (f3)
        return STATE_CLEAR;
    return f4 ? 1 : 0;
}

// Draws one icon (image over mask in one box, or an alpha picture) centred on y_mid.
void DrawMgr::PlotIcon(const IconMgr::iconres* icon, int x, int y_mid, int icon_dy)
{
    pmap_struct* pm = icon->pmap;
    if (!pm || pm == IconMgr::MARKER)
        return;
    if (pm->state == 2) {
        int y = y_mid - ((icon->box.ymax - icon->box.ymin) + icon_dy) / 2 - 1;
        DrawPixmapBoxAlpha(pm, &icon->box, x, y);
        return;
    }
    _opbox lower, upper;
    SplitBox(&icon->box, &lower, &upper);
    int y = y_mid - ((upper.ymax - upper.ymin) + icon_dy) / 2 - 1;
    DrawPixmapMaskedBox(pm, &lower, pm, &upper, x, y);
}

void DrawMgr::PlotButton(const _opbox* box, int, int y_mid, unsigned icon_align, unsigned bkg_color, bool f1,
                         bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, int press_dx, int icon2_margin,
                         int icon_dy, hjust hj, vjust vj, const IconMgr::iconres* faces,
                         const IconMgr::iconres* icons, int icon_x, const IconMgr::iconres* icons2)
{
    int state = ButtonState(f1, f2, f3, f4, f5, f6, f7);
    const IconMgr::iconres* face = state == STATE_CLEAR || !faces ? nullptr : &faces[state];
    if (!face || !face->pmap) {
        // The clear-only face, and a face whose picture is missing.
        ClearBox(box, bkg_color);
    } else if (face->pmap == IconMgr::MARKER) {
        const _opbox& c = face->box;
        if (c.ymax != 255)
            ClearBox(box, bkg_color);
        ClearBoxAlpha(box, c.xmin, c.xmax, c.ymin, c.ymax);
    } else if (face->pmap->state == 2) {
        DrawPixmapBoxFramedAlpha(face->pmap, &face->box, box, bkg_color, hj, vj);
    } else {
        DrawPixmapBoxFramed(face->pmap, &face->box, box, bkg_color, hj, vj);
    }
    // The clear-only face replaces the face alone: the icons keep their state.
    if (state == STATE_CLEAR)
        state = f4 ? 1 : 0;
    if (icons && icons[0].pmap) {
        const IconMgr::iconres* ic = &icons[state];
        int w = ic->box.xmax - ic->box.xmin;
        int x = icon_align == 1 ? (box->xmax - w) / 2 + (f5 ? press_dx : 0) : icon_x;
        PlotIcon(ic, x, y_mid, icon_dy);
    }
    if (icons2 && icons2[0].pmap) {
        const IconMgr::iconres* ic = &icons2[state];
        int w = ic->box.xmax - ic->box.xmin;
        int x = box->xmax - w - icon2_margin + (f5 ? press_dx : 0);
        PlotIcon(ic, x, y_mid, icon_dy);
    }
}
