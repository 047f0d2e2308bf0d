// Screen-editor window requests: input box, field positions, child numbers, paint requests and field repaints.
#include "editor/sed/sed.h"
#include "editor/sed/sedchild.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "editor/sed/sednav.h"
#include "window/wm/paint.h"

// Answers the window layer's requests about a screen editor in its own terms, converting between
// window positions and form rows and columns with xoffset and yoffset. Focus positions also take
// in the inner box's offset, in whole cells. Repaints pass their scope to the painting code
// through paintSelect, which is set just before the paint, under a tsk_Guard, and returned to -1
// right after. Field values are reloaded before they are painted, so a repaint shows the new
// contents.
void Sed::ScrollReq(_opoint* delta) { sdwinreq_mousefptr(this, 35, delta, nullptr); }

int Sed::GetChildCount() const { return menu ? menu->nfields : 0; }

int Sed::SetCurrChild(int* n) { return sed_GotoField(this, *n); }

int Sed::GetCursorPosY(int row) const { return GetRowYBotChar(row); }

void Sed::GetInpos(_olbox* box) const
{
    if (!menu) {
        Win::GetInpos(box);
        return;
    }
    // A negative fixed size means the form's own: its width, and the larger of its text rows and
    // field rows. With xoffset 10, cells 8 wide and 100 columns, the box runs from -80 to 720.
    int cols = menu->fixed_cols >= 0 ? menu->fixed_cols : menu->width;
    int rows = menu->fixed_rows >= 0 ? menu->fixed_rows : (menu->rows > menu->field_rows ? menu->rows : menu->field_rows);
    int cw = GetFontWidth(), p = GetFieldPixHeight();
    box->xmin = -(long)xoffset * cw;
    box->xmax = box->xmin + (long)cols * cw;
    box->ymin = -(long)yoffset * p;
    box->ymax = box->ymin + (long)rows * p;
}

// Starts from the whole grid and narrows it to the current field if there is one. A dependent
// child window in that field answers for itself, starting from its bordered size.
void Sed::GetFldpos(_ocbox* box) const
{
    int h = sed_GetHeight(this), w = sed_GetWidth(this);
    _ocbox grid = {0, w, 0, h};
    *box = grid;
    field_struct* f = (menu && fieldNo >= 0) ? GetField(fieldNo) : nullptr;
    if (f && f->bob && f->bob->IsDepend()) {
        if (f->bob->Who(OBJID_WIN)) {
            Win* c = static_cast<Win*>(f->bob);
            *box = {0, c->BordGetWidth() - 1, 0, c->BordGetHeight() - 1};
            c->GetFldpos(box);
        }
    } else if (f) {
        if (field_GetBox(f, box)) {
            box->toprow -= yoffset;
            box->botrow -= yoffset;
            box->leftcol -= xoffset;
            box->rightcol -= xoffset;
        } else {
            *box = grid;
        }
    }
    // Adds the inner box's offset in whole cells; a part cell is dropped.
    int dr = inner.ymin / GetFieldPixHeight(), dc = inner.xmin / GetFontWidth();
    box->toprow += dr;
    box->botrow += dr;
    box->leftcol += dc;
    box->rightcol += dc;
}

// Undoes the shifts of GetFldpos, then looks for a field from that box in the given direction. If
// none is found the current field stays.
void Sed::SetFldpos(_winsfp* r)
{
    int dr = inner.ymin / GetFieldPixHeight(), dc = inner.xmin / GetFontWidth();
    _ocbox b = r->box;
    b.toprow += yoffset - dr;
    b.botrow += yoffset - dr;
    b.leftcol += xoffset - dc;
    b.rightcol += xoffset - dc;
    int n = sd_findfield(this, &b, r->dir, 0);
    if (n >= 0)
        sed_GotoField(this, n);
}

int Sed::FindChildNo(const _opoint* p, const int* dir, int* sub) const
{
    int col = opcoord_GetXCol(p->x, GetFont()) + xoffset;
    int row = GetOpcoordYRow(p->y) + yoffset;
    // The point becomes a box of one cell for the search.
    _ocbox b = {col, col, row, row};
    int n = sd_findfield(const_cast<Sed*>(this), &b, *dir, 0);
    *sub = 0;
    // The part of the field under the point is asked for only when the direction is not -1;
    // otherwise sub stays 0.
    if (n >= 0 && *dir != -1) {
        field_struct* f = GetField(n);
        if (f && f->funcs)
            *sub = f->funcs->GetSubchild(this, f, p);
    }
    return n;
}

// Flag bits: 1 reloads the fields, 2 is handed to Win, 4 paints the whole inside, 8 only the
// fields. A null pointer means all four.
void Sed::PaintReq(unsigned* fp)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    ConstructFields();
    unsigned f = fp ? *fp : 15;
    // An editor that is not employed passes only the reload bit to its children.
    unsigned g = IsEmployed() ? f : (f & 1);
    if (g != 0 && g != 2)
        sed_EachChild(menu, [&](Win* c) {
            if (c->IsDepend()) {
                // Each child gets its own copy, so a change made through the pointer does not
                // reach the next one.
                unsigned gg = g;
                c->PaintReq(&gg);
            }
        });
    if ((f & 1) && menu) {
        DoAux(auxmsg_SedReloadBegin, nullptr, nullptr);
        for (int i = 0; i < menu->nfields; i++)
            sed_DoFieldSenter(this, i);
        DoAux(auxmsg_SedReloadEnd, nullptr, nullptr);
    }
    if (f != 0 && f != 1) {
        // Bit 4 wins over bit 8; with neither, as for flags 2, the inside is left alone.
        paintSelect = (f & 4) ? -1 : (f & 8) ? -3 : -2;
        unsigned w = f & 2;
        Win::PaintReq(&w);
        paintSelect = -1;
    }
    wmgr_EndBatch();
}

void sed_Draw(Sed* s, unsigned flags)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_DRAW);
    s->PaintReq(&flags);
}

void sd_refresh_field(Sed* s, int n)
{
    if (!s->menu || s->menu->nfields <= 0)
        pell_Fatal(PELL_REFRESH_MENU);
    if (n < 0 || n >= s->menu->nfields)
        pell_Fatal(PELL_REFRESH_FIELD);
    field_struct* f = s->GetField(n);
    // The box spans the field's width in whole cells, and a field scrolled out of view returns
    // before the lock is taken.
    _opbox b = {s->GetColXLeft(f), s->GetColXLeft(f) + f->width * s->GetFontWidth(), s->GetRowYTop(f),
                s->GetRowYTop(f) + s->GetFieldPixHeight()};
    if (!opwh_clipbox(s->GetPixWidth(), s->GetPixHeight(), &b) || opbox_empty(&b))
        return;
    tsk_Guard lock;
    s->paintSelect = n;
    win_PaintPixBox(s, &b);
    s->paintSelect = -1;
}

void sed_RepaintField(Sed* s, int n)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_REPAINT);
    sed_DoFieldSenter(s, n);
    sd_refresh_field(s, n);
}

// An unknown name is ignored.
void sed_RepaintNameField(Sed* s, const char* name)
{
    int n = menu_GetNameNo(s->menu, name);
    if (n >= 0)
        sed_RepaintField(s, n);
}

void Sed::_paintbox(int row, int col, int nrows, int ncols, int field)
{
    int cw = GetFontWidth(), p = GetFieldPixHeight();
    _opbox b = {(col - xoffset) * cw, (col - xoffset + ncols) * cw, (row - yoffset) * p, (row - yoffset + nrows) * p};
    if (!opwh_clipbox(GetPixWidth(), GetPixHeight(), &b) || opbox_empty(&b))
        return;
    tsk_Guard lock;
    // A negative field repaints everything in the box; otherwise that field alone is drawn.
    paintSelect = field < 0 ? -1 : field;
    win_PaintPixBox(this, &b);
    paintSelect = -1;
}

void Sed::_ClearCurrHovered()
{
    currHovered = -1;
    subfieldHovered = 0;
}
