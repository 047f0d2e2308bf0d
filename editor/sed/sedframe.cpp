// Decorations of a field's spacing area: separator lines, frames, 3-D boxes and progress bars.
#include "display/disp.h"
#include "draw/colorset.h"
#include "draw/drawmgr/drawmgr.h"
#include "draw/ptd.h"
#include "editor/fields/ffuncs.h"
#include "editor/fields/progressbar.h"
#include "editor/sed/sed.h"
#include "window/border/syscolor.h"

namespace {

// The cell box of a field and which of its four line spaces exist.
struct cellbox {
    // Pixels, with x1 and y1 just outside the box: the last column is x1 - 1.
    int x0, x1, y0, y1;
    bool top, bottom, left, right;
};

// Takes the scroll offset off before scaling to pixels. With a font width of 8 and an offset of 2,
// a field at column 5 of width 10 spans 24 to 104.
cellbox box_of(const Sed* s, const field_struct* f)
{
    cellbox b;
    b.x0 = (f->col - s->GetXoffset()) * s->GetFontWidth();
    b.x1 = (f->col + f->width - s->GetXoffset()) * s->GetFontWidth();
    b.y0 = (f->row - s->GetYoffset()) * s->GetFieldPixHeight();
    b.y1 = b.y0 + s->GetFieldPixHeight();
    b.top = s->GetTopLinespace() != 0;
    b.bottom = s->GetBotLinespace() != 0;
    b.left = s->GetLeftLinespace() != 0;
    b.right = s->GetRightLinespace() != 0;
    return b;
}

// Lines of the kinds 3-16 in drawing order: l left, r right, t top, b bottom.
const char* const line_order[17] = {"", "", "", "lt", "t", "b", "l", "r", "rt", "rb", "lb", "tb", "lr", "ltr",
                                    "rtb", "rbl", "lbt"};

// Draws one line of one pixel and takes that pixel off the box, so the next line starts beside it
// and the order of the letters decides who owns a corner: in "lt" the left line has the full
// height and the top one starts a pixel further in. A side without line space is neither drawn nor
// taken off.
void line(_ptd* ptd, cellbox* c, char side, unsigned colour)
{
    switch (side) {
    case 'l':
        if (c->left) {
            ptd_FillBox(ptd, c->x0, c->y0, c->x0 + 1, c->y1, colour);
            c->x0++;
        }
        break;
    case 'r':
        if (c->right) {
            ptd_FillBox(ptd, c->x1 - 1, c->y0, c->x1, c->y1, colour);
            c->x1--;
        }
        break;
    case 't':
        if (c->top) {
            ptd_FillBox(ptd, c->x0, c->y0, c->x1, c->y0 + 1, colour);
            c->y0++;
        }
        break;
    case 'b':
        if (c->bottom) {
            ptd_FillBox(ptd, c->x0, c->y1 - 1, c->x1, c->y1, colour);
            c->y1--;
        }
        break;
    }
}

int min2(int v) { return v < 2 ? v : 2; }

}  // namespace

// Draws the decoration numbered by kind. Kinds 3 to 16 go through the line table, the others have
// their own cases; a kind whose space or data is lacking draws nothing.
void Sed::DrawFieldSeparator(const field_struct* f, _ptd* ptd, unsigned char kind)
{
    // Besides skipping kinds that draw nothing, this keeps the table lookup in the default case
    // inside its 17 entries.
    if (kind == 0 || kind == 18 || kind > 25)
        return;
    bool shadow = IsCurrPaintFlagShadow();
    unsigned char a = shadow ? GetShadowAttr() : GetSeparatorAttr();
    unsigned fg = disp_GetAttrFgColor(a), bg = disp_GetAttrBgColor(a);
    cellbox c = box_of(this, f);
    _colorset* cs = nullptr;
    // Only these kinds use the 3-D colours, so the others still draw when no colour set is
    // available.
    if (kind == 1 || (kind >= 19 && kind <= 23)) {
        cs = osys_GetColorset(this, 6, shadow);
        if (!cs)
            return;
    }
    switch (kind) {
    case 1:
        // The groove is four pixels high, three of one colour and one of another, and would run
        // into the text with less space above it.
        if (space[0] + space[1] >= 4) {
            ptd_FillBox(ptd, c.x0, c.y0, c.x1, c.y0 + 3, cs->color[4].pixval);
            ptd_FillBox(ptd, c.x0, c.y0 + 3, c.x1, c.y0 + 4, cs->color[3].pixval);
        }
        return;
    case 2:
        if (space[0] + space[1] >= 2) {
            ptd_FillBox(ptd, c.x0, c.y0, c.x1, c.y0 + 1, bg);
            ptd_FillBox(ptd, c.x0, c.y0 + 1, c.x1, c.y0 + 2, fg);
        }
        return;
    case 17: {
        const _opbox b = {c.x0, c.x1, c.y0, c.y1};
        ptd_DrawFrameSides(ptd, &b, fg, fg, c.top, c.left, c.bottom, c.right);
        return;
    }
    case 19:
        line(ptd, &c, 'l', cs->color[4].pixval);
        line(ptd, &c, 'r', cs->color[3].pixval);
        return;
    case 20:
        line(ptd, &c, 'l', cs->color[3].pixval);
        return;
    case 21:
        line(ptd, &c, 'r', cs->color[4].pixval);
        return;
    case 22:
    case 23: {
        const _opbox b = {c.x0, c.x1, c.y0, c.y1};
        ptd_Draw3dBox(ptd, &b, kind == 23, cs, min2(space[1]), min2(space[4]), min2(space[2]), min2(space[5]));
        return;
    }
    case 24:
    case 25: {
        int slot = f->funcs ? f->funcs->GetProgressBarDatano() : -1;
        const ProgressBarDataptr* p = (const ProgressBarDataptr*)ffuncs_Slot(f, slot);
        if (!p)
            return;
        // More than 100 percent is drawn as a full bar.
        int pc = p->percent > 100 ? 100 : p->percent;
        _opbox b;
        // A horizontal bar is measured up from the bottom of the cell, a vertical one leftwards
        // from the right edge; inset is the gap to that edge and thickness the size across.
        if (kind == 24) {
            b.xmin = c.x0 + space[4];
            b.xmax = c.x1 - space[5];
            b.ymax = c.y1 - space[3] - p->inset;
            b.ymin = b.ymax - p->thickness;
        } else {
            b.ymin = c.y0 + space[0];
            b.ymax = c.y1 - space[3];
            b.xmax = c.x1 - p->inset;
            b.xmin = b.xmax - p->thickness;
        }
        DrawMgr* dm = DrawMgr::Cache(ptd);
        if (!dm)
            return;
        // Moves the box by the window's origin for the draw manager. This comes before the split
        // is worked out, so both use the same coordinates.
        _box_trans(&b, GetXmin(), GetYmin());
        // The split counts from the left of a horizontal bar and from the bottom of a vertical one: the done
        // colour lies left of it (below it) and grows rightward (upward).
        bool hz = kind == 24;
        // One pixel at each end stays out of the scale. A length of 102 gives 1 at 0 percent, 51
        // at 50 and 101 at 100.
        int len = hz ? b.xmax - b.xmin : b.ymax - b.ymin, done = 1 + pc * (len - 2) / 100;
        int split = hz ? b.xmin + done : b.ymax - done;
        if (p->alpha)
            dm->DrawProgressBarAlpha(&b, p->frame_colour, p->frame_width, p->done_colour, p->rest_colour, split, hz);
        else
            dm->DrawProgressBar(&b, p->frame_colour, p->frame_width, p->done_colour, p->rest_colour, split, hz);
        dm->Flush();
        return;
    }
    default:
        for (const char* o = line_order[kind]; *o; o++)
            line(ptd, &c, *o, fg);
        return;
    }
}

// Attaches a progress record to field n, or takes the bar away when p is null. The slot holds the
// pointer and drawing reads the record through it, so the record must outlive its use by the
// field.
void menu_SetFieldProgressBar(menu_struct* m, int n, ProgressBarDataptr* p, bool horizontal)
{
    if (!m || n < 0 || n >= m->nfields)
        return;
    field_struct* f = menu_GetField(m, n);
    int slot = f && f->funcs ? f->funcs->GetProgressBarDatano() : -1;
    if (slot < 0 || slot >= f->ndata)
        return;  // no slot to hold the record: neither the record nor the bar
    f->separator = p ? (horizontal ? 24 : 25) : 0;
    field_SetData(f, slot, p);
}

void Sed::SetFieldProgressBar(int n, ProgressBarDataptr* p, bool horizontal)
{
    menu_SetFieldProgressBar(menu, n, p, horizontal);
}

// The number found for the name is range-checked in the menu function, so a negative one changes
// nothing.
void Sed::SetFieldProgressBar(const char* name, ProgressBarDataptr* p, bool horizontal)
{
    if (menu)
        menu_SetFieldProgressBar(menu, menu_GetNameNo(menu, name), p, horizontal);
}

// Clears the outer strips above and below the field and reports what is left: reduced is the box
// between them, text the glyph area inside it. With y0 = 0, spaces 2, 1, 1, 2 and a font height of
// 16, reduced runs from 2 to 20 and text from 3 to 19. The text pointer may be null, reduced may
// not.
void Sed::PlotFieldSpacings(const field_struct* f, _ptd* ptd, _opbox* reduced, _opbox* text)
{
    cellbox c = box_of(this, f);
    unsigned bg = GetCurrBgColor(f->row);
    if (space[0])
        _ClearBox(ptd, c.x0, c.y0, c.x1, c.y0 + space[0], bg);
    if (space[3])
        _ClearBox(ptd, c.x0, c.y1 - space[3], c.x1, c.y1, bg);
    *reduced = {c.x0, c.x1, c.y0 + space[0], c.y0 + space[0] + space[1] + GetFontHeight() + space[2]};
    if (text)
        *text = {reduced->xmin + space[4], reduced->xmax - space[5], reduced->ymin + space[1],
                 reduced->ymax - space[2]};
}

// Fills the area around the glyphs in bands and, in line mode 1, draws a frame of one pixel. The
// glyph rectangle itself is left out, so nothing is painted there.
void Sed::PlotFieldFrame(const field_struct* f, _ptd* ptd, unsigned frame, unsigned bg, bool current)
{
    cellbox c = box_of(this, f);
    bool trans = f->IsPlotTransparent(current);
    // The shift moves the glyph line by taking from one side what it gives to the other: spaces 2
    // and 2 with a shift of 1 become 3 and 1. Neither side goes below zero.
    int a = space[1] + f->vshift, b = space[2] - f->vshift;
    a = a < 0 ? 0 : a;
    b = b < 0 ? 0 : b;
    int ch = GetFontHeight();
    int gtop = c.y0 + space[0] + a, gbot = gtop + ch;  // the glyph line
    // Without a line there is no border between inner and outer space, so one background covers
    // both.
    if (f->LineMode() == 0) {
        ffplot_Band(this, ptd, trans, c.x0, c.y0, c.x1, gtop, bg);
        ffplot_Band(this, ptd, trans, c.x0, gtop, c.x0 + space[4], gbot, bg);
        ffplot_Band(this, ptd, trans, c.x1 - space[5], gtop, c.x1, gbot, bg);
        ffplot_Band(this, ptd, trans, c.x0, gbot, c.x1, gbot + space[2] + space[3] - f->vshift, bg);
        return;
    }
    // Outside the frame the row's own background shows, unless the field is plotted transparent.
    unsigned rowbg = trans ? bg : GetCurrBgColor(f->row);
    ffplot_Band(this, ptd, trans, c.x0, c.y0, c.x1, c.y0 + space[0], rowbg);
    ffplot_Band(this, ptd, trans, c.x0, gbot + b, c.x1, gbot + b + space[3], rowbg);
    int rx0 = c.x0, rx1 = c.x1, ry0 = gtop - a, ry1 = gbot + b;
    if (f->LineMode() == 1) {
        const _opbox r = {rx0, rx1, ry0, ry1};
        if (!opbox_empty(&r))
            ptd_DrawFrame(ptd, &r, frame, 1);
        // The box shrinks by the frame's pixel on each side, or the bands below would paint over
        // the frame.
        rx0++;
        rx1--;
        ry0++;
        ry1--;
    }
    ffplot_Band(this, ptd, trans, rx0, ry0, rx1, gtop, bg);
    ffplot_Band(this, ptd, trans, rx0, gbot, rx1, ry1, bg);
    ffplot_Band(this, ptd, trans, rx0, gtop, c.x0 + space[4], gbot, bg);
    ffplot_Band(this, ptd, trans, c.x1 - space[5], gtop, rx1, gbot, bg);
}
