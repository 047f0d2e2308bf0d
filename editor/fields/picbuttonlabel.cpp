// Painters with no caller in the installer: a button with its label in one call, a picture filling a field.
#include "display/disp.h"
#include "draw/dig.h"
#include "editor/form/menu.h"
#include "editor/fields/picbutton.h"
#include "editor/sed/sed.h"

bool sed_PlotButtonLabel(_ptd* ptd, const picbutton_label* p)
{
    picbutton_face face = p->face;
    // The local copy loses its background so that sed_PlotButtonFace sets none, while the caller's
    // face keeps its own.
    face.bkg = nullptr;
    const _opbox& box = *face.box;
    if (sed_PlotButtonFace(ptd, &face)) {
        DrawMgr* dm = DrawMgr::GetDrawMgr();
        if (!dm)
            return false;
        // Scratch coordinates start at the field's corner, so the label offsets go in as they are;
        // the direct dPlot call further down has to add box.xmin and box.ymin.
        dm->PlotText(face.label_x, face.label_y, p->font, p->text, ' ', p->bg, p->fg, p->count, (int)0x80000000u,
                     -1, 0, 0, 0, 0, 1);
        unsigned bg = p->bg;
        void* data = ptd->data;
        // Flush sees the address of the local bg through ptd->data, which must be put back before
        // the function returns and bg goes out of scope.
        ptd->data = p->shadow ? &bg : nullptr;
        dm->Flush(ptd, &box);
        ptd->data = data;
        return true;
    }
    if (dig_table.dPlot)
        dig_table.dPlot(ptd, box.xmin + face.label_x, box.ymin + face.label_y, p->text, ' ', p->bg, p->fg, p->count,
                        (int)0x80000000u, -1, 0, 0, 0, 0, 0);
    return false;
}

int sed_PlotPictureField(Sed* s, const field_struct* f, _ptd* ptd, unsigned colour, const IconMgr::iconres* pic,
                         int type, DrawMgr::hjust hj, DrawMgr::vjust vj, bool full)
{
    _opbox box;
    s->GetFullFieldBox(f, &box);
    int w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    DrawMgr* dm = nullptr;
    // A colour face is no picture.
    if (pic && pic->pmap && pic->pmap != IconMgr::MARKER && w > 0 && h > 0)
        dm = DrawMgr::Cache((unsigned)w, (unsigned)h);
    if (!dm) {
        s->PlotFieldFrame(f, ptd, colour, colour, false);
        return 0;
    }
    if (f->flags2 & FLD2_TRANSPARENT)
        colour = disp_GetAttrBgColor(s->GetRowAttr(f->row));
    _opbox area = {0, w, 0, h};
    // Top and bottom spaces stay plain: with h 30, space[0] 2 and space[3] 3, the picture gets
    // rows 2 to 27 and the strips are cleared to colour.
    if (!full) {
        area.ymin = s->space[0];
        area.ymax = h - s->space[3];
        dm->ClearBox(0, 0, w, area.ymin, colour);
        dm->ClearBox(0, area.ymax, w, h, colour);
    }
    if (type == 1) {
        _opbox lower, upper;
        DrawMgr::SplitBox(&pic->box, &lower, &upper);
        dm->DrawPixmapMaskedBoxFramed(pic->pmap, &lower, pic->pmap, &upper, &area, colour, hj, vj);
    } else if (type == 2) {
        dm->DrawPixmapBoxFramedAlpha(pic->pmap, &pic->box, &area, colour, hj, vj);
    } else {
        dm->DrawPixmapBoxFramed(pic->pmap, &pic->box, &area, colour, hj, vj);
    }
    // Nothing has been flushed to ptd on this path; the composed picture waits in the scratch.
    return 2;
}
