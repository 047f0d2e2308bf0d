// Painting of a screen editor: literal text of the form in attribute runs, its fields, the shadow.
#include <wchar.h>
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/drawmgr/drawmgr.h"
#include "draw/font/ofont.h"
#include "draw/ptd.h"
#include "editor/sed/pell.h"
#include "editor/sed/sed.h"
#include "editor/form/tb.h"

// The colour the drawing routines see while the editor paints its shadow.
static unsigned shadow_colour = 0;

// Odd form rows take altRowAttr, but only when altRowMode is exactly 1. The row is a form row, not
// a window row, so the striping scrolls with the text.
unsigned char Sed::GetRowAttr(int row) const
{
    return altRowMode == 1 && (row & 1) ? altRowAttr : GetAttr();
}

// During a shadow pass the row is ignored and one attribute serves the whole editor.
unsigned char Sed::GetCurrBgAttr(int row) const
{
    return IsCurrPaintFlagShadow() ? GetShadowAttr() : GetRowAttr(row);
}

unsigned Sed::GetCurrBgColor(int row) const { return disp_GetAttrBgColor(GetCurrBgAttr(row)); }

unsigned Sed::GetCurrFgColor(int row) const { return disp_GetAttrFgColor(GetCurrBgAttr(row)); }

void Sed::Paint(_ptd* ptd)
{
    _PaintOrShadow(ptd, false);
    Win::Paint(ptd);
}

// The value -4 matches none of the special cases in _PaintOrShadow and _Ploat, so a shadow pass
// walks the same text and fields as a full paint. ptd->data must be set before the call, because
// the inner ptd copies it, and it is put back afterwards.
void Sed::Shadow(_ptd* ptd)
{
    paintSelect = -4;
    void* data = ptd->data;
    ptd->data = &shadow_colour;
    _PaintOrShadow(ptd, true);
    Win::Shadow(ptd);
    ptd->data = data;
    paintSelect = -1;
}

// paintSelect chooses the scope: a field number paints that field alone, -1 everything, -2 nothing
// inside the window, -3 the fields without the literal text.
void Sed::_PaintOrShadow(_ptd* ptd, bool shadow)
{
    _ptd in;
    _opbox box;
    if (!ptd_SetInner(ptd, &in, &box) || !menu)
        return;
    in.data = ptd->data;
    // A single-field paint returns before the text walk and before the clearing outside the form.
    if (paintSelect >= 0) {
        _plot_field(GetField(paintSelect), paintSelect, &in, false);
        return;
    }
    if (paintSelect == -2)
        return;
    int cw = GetFontWidth(), P = GetFieldPixHeight();
    // Pixel position of the form's origin in the window, negative once scrolled. With xoffset -2
    // and cells 8 wide, gx is 16, and the box below is narrowed to start there so that no text is
    // painted left of column 0.
    int gx = -(xoffset * cw), gy = -(yoffset * P);
    _opbox b = box;
    if (gx > b.xmin && gx < b.xmax)
        b.xmin = gx;
    if (gy > b.ymin && gy < b.ymax)
        b.ymin = gy;
    if (!opbox_empty(&b)) {
        // The narrowed box is lent to _Ploat only; the full one must be back before
        // ptd_ClearOutsideBox, which works on the area outside the form.
        in.box = &b;
        _Ploat(&in);
        in.box = &box;
    }
    int W = (int)GetPixWidth(), H = (int)GetPixHeight();
    // Clamping to one window size either way keeps W - gx between 0 and 2 * W however far the form
    // is scrolled.
    gx = gx < -W ? -W : gx > W ? W : gx;
    gy = gy < -H ? -H : gy > H ? H : gy;
    unsigned char a = shadow ? GetShadowAttr() : GetAttr();
    ptd_ClearOutsideBox(&in, gx, gy, W - gx, H - gy, disp_GetAttrBgColor(a));
}

// One row walk of _Ploat.
struct phlush_s {
    _ptd* ptd;
    tb_chunk* rc;  // start of the pending text run
    // Offset in rc of the first cell of the pending run.
    int ro;
    char fill;
    int col;       // columns consumed on the row
    int rcol;      // first column of the pending run
    int count;
    int mmode, mrow0, mrow1, mcol0, mcol1;  // normalised marked block (mmode 2: none)
    int left, right, row;                   // cell box being painted (form columns, form row)
    // Pixel measures: ytop is the top of the current row and grows by P per row, bot is the
    // distance from ytop to the bottom of the characters, above and below are the spacing around
    // them.
    int ytop, cw, P, above, below, bot;
    int field;     // next field of the row to draw, -1 none
    int skip;      // columns before this one lie under a drawn field
};

// The columns [lo, hi] of `row` inside the marked block; false when none.
static bool block_span(const phlush_s* ps, int row, int* lo, int* hi)
{
    if (ps->mmode == 2 || row < ps->mrow0 || row > ps->mrow1)
        return false;
    *lo = ps->mcol0;
    *hi = ps->mcol1;
    // A mode 0 block over several rows follows the text flow. From row 2, column 5 to row 4,
    // column 3 it covers row 2 from column 5 on, all of row 3, and columns 0 to 3 of row 4. Mode 1
    // keeps the same columns on each row.
    if (ps->mmode == 0 && ps->mrow0 != ps->mrow1) {
        if (row != ps->mrow0)
            *lo = 0;
        // One less than the largest int, so that hi + 1 in block_edge cannot overflow.
        if (row != ps->mrow1)
            *hi = 0x7FFFFFFE;
    }
    return true;
}

static bool in_block(const phlush_s* ps, int row, int col)
{
    int lo, hi;
    return block_span(ps, row, &lo, &hi) && col >= lo && col <= hi;
}

// The first column after col (below end) where membership of the block changes.
static int block_edge(const phlush_s* ps, int col, int end)
{
    int lo, hi;
    if (!block_span(ps, ps->row, &lo, &hi))
        return end;
    // With a block over columns 4 to 9, column 0 gives 4, column 4 gives 10, and column 10 gives
    // end.
    int e = col < lo ? lo : col <= hi ? hi + 1 : end;
    return e < end ? e : end;
}

// Cell pointer `n` cells after (c, o), crossing chunk ends.
static void cells_after(tb_chunk** c, int* o, int n)
{
    while (*c && n > 0) {
        int left = (*c)->used - *o;
        if (n < left) {
            *o += n;
            return;
        }
        n -= left;
        *c = (*c)->next;
        *o = 0;
    }
    // Steps off a used-up chunk onto the next one that has cells, which also makes a call with n =
    // 0 useful. On the last chunk the offset stays at its end.
    while (*c && *o >= (*c)->used && (*c)->next) {
        *c = (*c)->next;
        *o = 0;
    }
}

void sedpaint_text_piece(Sed* s, phlush_s* ps, int mode, int col, int n);

// Draws the pending run clipped to left..right, with the row's fields in their places. Modes: 1
// text from the chunks, 2 the fill character, 3 blanks, 4 fields only. rcol moves on by the full
// count, clipped or not, but rc and ro stay, so the caller must reset them before the next text
// run.
static void flush(Sed* s, phlush_s* ps, int mode)
{
    int a = ps->rcol, b = ps->rcol + ps->count;
    if (a < ps->left)
        a = ps->left;
    if (b > ps->right + 1)
        b = ps->right + 1;
    menu_struct* m = s->GetMenu();
    int x = a;
    while (x < b) {
        // skip outlives the run: a field at column 5 of width 10, drawn during a run ending at
        // column 7, makes the next run start at column 15.
        if (x < ps->skip) {
            x = ps->skip < b ? ps->skip : b;
            continue;
        }
        field_struct* f = ps->field >= 0 ? menu_GetField(m, ps->field) : nullptr;
        // Passes over empty fields and those that end at or before x. This relies on the next
        // links running left to right along the row.
        while (f && (f->width <= 0 || f->col + f->width <= x)) {
            ps->field = f->next;
            f = ps->field >= 0 ? menu_GetField(m, ps->field) : nullptr;
        }
        if (f && f->col <= x) {
            // The field is drawn whole, even when it starts left of x or ends beyond this run.
            s->_plot_field(f, ps->field, ps->ptd, mode != 4);
            ps->skip = f->col + f->width;
            ps->field = f->next;
            continue;
        }
        int end = f && f->col < b ? f->col : b;
        while (x < end) {
            // Splitting at block edges lets sedpaint_text_piece test only its first column and
            // apply the answer to the whole piece.
            int e = block_edge(ps, x, end);
            if (mode != 4)
                sedpaint_text_piece(s, ps, mode, x, e - x);
            x = e;
        }
    }
    ps->rcol += ps->count;
    ps->count = 0;
}

// Draws n cells in one attribute; a null text means n fill characters. The text comes straight
// from a chunk and has no terminator, so n alone bounds it.
static void plot_attr_run(Sed* s, phlush_s* ps, int x, const char* text, char fill, unsigned char attr, int n)
{
    int ybot = ps->ytop + ps->bot;
    unsigned bg = disp_GetAttrBgColor(attr);
    // With a background pixmap the full row height is cleared through _ClearBox first and the
    // characters go on top, so the spacing strips need no fill of their own.
    if (s->GetBkgPmap()) {
        s->_ClearBox(ps->ptd, x, ps->ytop, x + n * ps->cw, ps->ytop + ps->P, bg);
        if (dig_table.dPlotAttrEx)
            dig_table.dPlotAttrEx(ps->ptd, x, ybot, text, fill, attr, n, 1, (int)0x80000000);
        return;
    }
    dig_table.dPlotAttr(ps->ptd, x, ybot, text, fill, attr, n, (int)0x80000000);
    // The spacing above and below the characters gets the same background, so the attribute spans
    // the full row height P.
    if (ps->above > 0)
        ptd_FillBox(ps->ptd, x, ps->ytop, x + n * ps->cw, ps->ytop + ps->above, bg);
    if (ps->below > 0)
        ptd_FillBox(ps->ptd, x, ybot, x + n * ps->cw, ybot + ps->below, bg);
}

// Draws the cells [col, col + n) of the pending run (no field among them).
void sedpaint_text_piece(Sed* s, phlush_s* ps, int mode, int col, int n)
{
    unsigned char row_attr = s->GetRowAttr(ps->row);
    bool shadow = s->IsCurrPaintFlagShadow();
    bool block = !shadow && in_block(ps, ps->row, col);
    // Order of precedence: shadow, marked block, the chunk's own attribute, then the row's. A
    // chunk attribute of 0 means none.
    auto attr_of = [&](unsigned char chunk_attr) -> unsigned char {
        if (shadow)
            return s->GetShadowAttr();
        if (block)
            return s->currentAttr;
        return chunk_attr ? chunk_attr : row_attr;
    };
    int x = (col - s->GetXoffset()) * ps->cw;
    // Blanks and fill characters read no text, so one attribute, that of the run's chunk, covers
    // the piece. A null rc falls back to the row attribute.
    if (mode == 3) {
        unsigned char a = attr_of(ps->rc ? ps->rc->attr : 0);
        s->_ClearBox(ps->ptd, x, ps->ytop, x + n * ps->cw, ps->ytop + ps->P, disp_GetAttrBgColor(a));
        return;
    }
    if (mode == 2) {
        plot_attr_run(s, ps, x, nullptr, ps->fill, attr_of(ps->rc ? ps->rc->attr : 0), n);
        return;
    }
    tb_chunk* c = ps->rc;
    int o = ps->ro;
    // rc and ro belong to column rcol, while this piece may start later because of clipping, a
    // field or a block edge. flush advances rcol only after its last piece, so the difference is
    // right here.
    cells_after(&c, &o, col - ps->rcol);
    while (c && n > 0) {
        // Attributes are held per chunk, so a piece that crosses a chunk end is drawn in several
        // runs.
        int k = c->used - o;
        if (k > n)
            k = n;
        if (k > 0) {
            plot_attr_run(s, ps, x, (const char*)c->data + o, ' ', attr_of(c->attr), k);
            x += k * ps->cw;
            n -= k;
        }
        c = c->next;
        o = 0;
    }
}

static void normalise_block(const tb_struct* tb, phlush_s* ps)
{
    ps->mmode = tb->mark_mode;
    // With no block the row and column limits stay unset; mmode 2 must be tested before they are
    // used.
    if (ps->mmode != 0 && ps->mmode != 1) {
        ps->mmode = 2;
        return;
    }
    const tb_mark &a = tb->mark_start, &b = tb->mark_end;
    // The marks may be in either order. For marks at row 5, column 2 and row 3, column 9, mode 1
    // gives rows 3 to 5 and columns 2 to 9, while mode 0 starts at column 9 of row 3 and ends at
    // column 2 of row 5.
    const tb_mark& first = a.row < b.row || (a.row == b.row && a.col <= b.col) ? a : b;
    const tb_mark& last = &first == &a ? b : a;
    ps->mrow0 = first.row;
    ps->mrow1 = last.row;
    if (ps->mmode == 1 || first.row == last.row) {
        ps->mcol0 = a.col < b.col ? a.col : b.col;
        ps->mcol1 = a.col < b.col ? b.col : a.col;
    } else {
        ps->mcol0 = first.col;
        ps->mcol1 = last.col;
    }
}

static int row_first_field(const menu_struct* m, int row)
{
    if (!m->row_first || row < 0 || (unsigned)row >= m->row_first->count)
        return -1;
    // The table stores field numbers plus one: 4 means field 3, and 0 becomes -1, no field.
    return ((const int*)m->row_first->items)[row] - 1;
}

// Paints the rows touched by ptd->box. It finds the top row once through the buffer, then wraps
// the following rows itself, so its wrapping rules must agree with the buffer's or text and fields
// drift apart.
void Sed::_Ploat(_ptd* ptd)
{
    tb_struct* tb = menu->tb;
    if (!tb_Exists(tb))
        pell_Fatal(PELL_PLOAT_TB);
    _ocbox cb;
    OpboxCharCoords(ptd->box, &cb);
    // From window cells to form cells; ytop below goes back to window rows.
    cb.toprow += yoffset;
    cb.botrow += yoffset;
    cb.leftcol += xoffset;
    cb.rightcol += xoffset;
    phlush_s ps = {};
    ps.ptd = ptd;
    ps.cw = GetFontWidth();
    ps.P = GetFieldPixHeight();
    ps.above = space[0] + space[1];
    ps.below = space[2] + space[3];
    ps.bot = space[0] + space[1] + GetFontHeight();
    ps.ytop = GetRowYTop(cb.toprow - yoffset);
    ps.mmode = 2;
    bool prop = sed_IsProportional(this);
    // With a proportional font the box's columns are not used to trim the row, and the whole of it
    // is walked.
    ps.left = prop ? 0 : cb.leftcol;
    ps.right = prop ? 8191 : cb.rightcol;

    // Fields only: one run over the visible width of each row finds and draws them without reading
    // the text buffer.
    if (paintSelect == -3) {
        for (int r = cb.toprow; r <= cb.botrow; r++, ps.ytop += ps.P) {
            ps.row = r;
            ps.field = row_first_field(menu, r);
            ps.skip = 0;
            ps.rcol = ps.left;
            ps.count = ps.right - ps.left + 1;
            ps.rc = nullptr;
            flush(this, &ps, 4);
        }
        return;
    }

    // Find the chunk where the top row starts; the buffer's own row stays as it was.
    int old_row = tb_GetRow(tb);
    unsigned char old_flags = tb->flags;
    int cur = tb->cursor, cur_col = tb->cursor_col, goal = tb->goal_col;
    // Any result but 1 is treated as a top row past the end of the text. The chunk and its offset
    // have to be read before the second seek, which moves the buffer's current position back.
    bool eot = tb_SeekLine(tb, cb.toprow) != 1;
    tb_chunk* wc = tb->chunks->current;
    int wo = eot ? 0 : (int)wc->row_off;
    tb_SeekLine(tb, old_row);
    tb->flags = old_flags;
    tb->cursor = cur;
    tb->cursor_col = cur_col;
    tb->goal_col = goal;
    // Parking at the end of the last chunk gives the blank rows after the text that chunk's
    // attribute.
    if (eot) {
        while (wc->next)
            wc = wc->next;
        wo = wc->used;
    }
    normalise_block(tb, &ps);
    const int wrap = tb->wrap_width, tabw = tb->tab_width > 0 ? tb->tab_width : 1;

    for (int r = cb.toprow; r <= cb.botrow; r++, ps.ytop += ps.P) {
        ps.row = r;
        ps.field = row_first_field(menu, r);
        ps.skip = 0;
        ps.col = 0;
        ps.rcol = 0;
        ps.count = 0;
        ps.rc = wc;
        ps.ro = wo;
        if (!eot) {
            tb_chunk* bc = nullptr;  // position after the last break
            int bo = 0, bcol = -1;
            for (;;) {
                // Once eot is set, the remaining rows skip the text walk and get only blanks and
                // fields.
                if (wo >= wc->used) {
                    if (!wc->next) {
                        eot = true;
                        break;
                    }
                    wc = wc->next;
                    wo = 0;
                    continue;
                }
                // Left of the visible part the run's start follows the walk and nothing
                // accumulates. The run ends up starting one cell before left at most, and flush
                // clips that cell.
                if (ps.col < ps.left) {
                    ps.rc = wc;
                    ps.ro = wo;
                    ps.rcol = ps.col;
                    ps.count = 0;
                }
                unsigned char ch = wc->data[wo];
                if (ch == 9) {
                    // Tabs and break characters may hang over the wrap width: with wrap 80 they
                    // are still taken at column 82, and one at column 83 starts the next row.
                    if (ps.col >= wrap + 3)
                        break;
                    flush(this, &ps, 1);
                    // With tab stops every 8 columns, a tab at column 10 has a gap of 6: one cell
                    // of tab_char and five blanks.
                    int gap = tabw - ps.col % tabw;
                    ps.rc = wc;
                    ps.ro = wo;
                    ps.fill = tb->tab_char;
                    ps.count = 1;
                    flush(this, &ps, 2);
                    ps.count = gap - 1;
                    flush(this, &ps, 3);
                    ps.col += gap;
                    wo++;
                    // Moves onto the next chunk if the tab was the last cell, so the following run
                    // starts with the right attribute.
                    cells_after(&wc, &wo, 0);
                    ps.rc = wc;
                    ps.ro = wo;
                    // A tab is a break as in the buffer's row scan, so rows wrap where the buffer has them.
                    bc = wc;
                    bo = wo;
                    bcol = ps.col;
                    continue;
                }
                // A newline is taken at any column, shows as one nl_char cell and ends the row.
                if (ch == 10) {
                    flush(this, &ps, 1);
                    ps.rc = wc;
                    ps.ro = wo;
                    ps.fill = tb->nl_char;
                    ps.count = 1;
                    flush(this, &ps, 2);
                    ps.col++;
                    wo++;
                    break;
                }
                if (ch == ' ' || ch == (unsigned char)tb->break_char) {
                    if (ps.col >= wrap + 3)
                        break;
                    wo++;
                    ps.col++;
                    ps.count++;
                    bc = wc;
                    bo = wo;
                    bcol = ps.col;
                    continue;
                }
                // A word that reaches the wrap width goes back to the last break. With wrap 10 and
                // a break ending at column 7, a run counted from column 0 shrinks from 10 cells to
                // 7 and the next row starts with the word. Without a break the row is cut at the
                // wrap width.
                if (ps.col >= wrap) {
                    if (bc) {
                        wc = bc;
                        wo = bo;
                        // The run may have started after the break when the row is scrolled
                        // sideways, hence the floor of zero.
                        ps.count = bcol - ps.rcol > 0 ? bcol - ps.rcol : 0;
                        ps.col = bcol;
                    }
                    break;
                }
                wo++;
                ps.col++;
                ps.count++;
            }
            flush(this, &ps, 1);
        }
        // The rest of the row is blanked in the attribute found where its text ended.
        if (ps.rc != wc || ps.ro != wo) {
            ps.rc = wc;
            ps.ro = wo;
        }
        ps.rcol = ps.col;
        ps.count = ps.right - ps.col + 1;
        if (ps.count > 0)
            flush(this, &ps, 3);
        // Stepping to the next chunk waits until the blanks are drawn; earlier, they would take
        // the next chunk's attribute.
        if (wc && wo >= wc->used && wc->next) {
            wc = wc->next;
            wo = 0;
        }
    }
}

// Whether a field lies in the marked block of the text buffer.
static bool field_in_block(const Sed* s, const field_struct* f)
{
    const tb_struct* tb = s->GetMenu()->tb;
    if (!tb || f->width == 0)
        return false;
    phlush_s ps = {};
    normalise_block(tb, &ps);
    if (ps.mmode == 2 || f->row < ps.mrow0 || f->row > ps.mrow1)
        return false;
    int first = f->col, last = f->col + f->width - 1;
    // A mode 1 block must hold the whole field, while in mode 0 an overlap is enough: with columns
    // 5 to 9 marked on one row, a field on columns 4 to 8 counts only in mode 0.
    if (ps.mmode == 1)
        return first >= ps.mcol0 && last <= ps.mcol1;
    if (f->row == ps.mrow0 && last < ps.mcol0)
        return false;
    if (f->row == ps.mrow1 && first > ps.mcol1)
        return false;
    return true;
}

// The shown text of a field from character `from` (an empty text past its end).
static const wchar_t* shown_from(const field_struct* f, int from)
{
    // The merge text, when there is one, is shown in place of the record.
    const wchar_t* t = f->merge ? f->merge : f->record;
    if (!t || from < 0)
        return L"";
    size_t len = wcslen(t);
    return (size_t)from < len ? t + from : L"";
}

// Picks the colours and the highlighted characters, then draws either by whole cells or, for
// fields needing pixel placement, through PlotGraphics and a text routine.
void Sed::_plot_field(field_struct* f, int n, _ptd* ptd, bool graphics)
{
    bool shadow = IsCurrPaintFlagShadow();
    // A hidden field still clears its full box to the row's background, so nothing stays visible
    // there.
    if (f->IsHidden()) {
        _opbox b;
        GetFullFieldBox(f, &b);
        _ClearBox(ptd, &b, disp_GetAttrBgColor(shadow ? GetShadowAttr() : GetRowAttr(f->row)));
        return;
    }
    unsigned char ta, ha;
    int hipos = -1, hilen = 1, hover = -1;
    bool current = false;
    // Shadow and marked block override the field's own colours, and in both cases the highlight,
    // the hover and the current state are left off.
    if (shadow) {
        ta = ha = GetShadowAttr();
    } else if (field_in_block(this, f)) {
        ta = ha = currentAttr;
    } else {
        hover = n == currHovered ? subfieldHovered : -1;
        current = IsFieldCurrent(n);
        if (!graphics)
            graphics = FieldHasGraphics(f);
        bool own = (f->flags & FLD_OWNCOLORS) != 0;
        if (current) {
            ta = own ? f->own_cur_attr : currentAttr;
            ha = hiCurrentAttr;
        } else {
            ta = own ? f->own_attr : normalAttr;
            ha = hiNormalAttr;
        }
        if (!own)
            hipos = f->HiChar();
        // A current field can carry a highlighted span in its flags, replacing the hot character:
        // the top byte is the length and the next one the start, so 0x03050000 highlights
        // characters 5 to 7.
        int span = (int)(f->flags >> 24);
        if (current && span) {
            hipos = (int)((f->flags >> 16) & 0xFF);
            hilen = span;
        }
    }
    const int first = f->offset;
    bool prop = sed_IsProportional(this);
    bool trans = f->IsPlotTransparent(current);
    // Fixed-pitch, unframed, opaque fields with justification 0 fit the cell grid and are plotted
    // by rows and columns.
    if (!prop && !HasFrameSpace() && f->Justify() == 0 && !trans) {
        int wr = f->row - yoffset, c0 = f->col - xoffset, w = f->width;
        // Only the columns the window shows (and a part column) are passed on.
        int visible = (int)GetPixWidth() / GetFontWidth() + 1 - c0;
        if (w > visible)
            w = visible > 0 ? visible : 0;
        int done = 0;
        // Up to three pieces. With first 2, a highlight at character 4 and width 10, two cells
        // lead, one is highlighted, and seven follow from character 5. A highlight starting before
        // the first shown character is dropped.
        if (hipos >= first && hipos - first < w) {
            int lead = hipos - first;
            if (lead > 0)
                ptd_PlotTextPaddedW(ptd, wr, c0, shown_from(f, first), ta, lead);
            int k = hilen < w - lead ? hilen : w - lead;
            ptd_PlotTextPaddedW(ptd, wr, c0 + lead, shown_from(f, hipos), ha, k);
            done = lead + k;
        }
        if (done < w)
            ptd_PlotTextPaddedW(ptd, wr, c0 + done, shown_from(f, first + done), ta, w - done);
        return;
    }
    // A transparent field takes the background of its row instead of its own.
    unsigned bg = trans ? disp_GetAttrBgColor(shadow ? GetShadowAttr() : GetRowAttr(f->row)) : disp_GetAttrBgColor(ta);
    unsigned fg = disp_GetAttrFgColor(ta);
    unsigned hbg = disp_GetAttrBgColor(ha), hfg = disp_GetAttrFgColor(ha);
    int r = f->funcs ? f->funcs->PlotGraphics(this, f, ptd, bg, fg, graphics, current, hover) : 0;
    const wchar_t* text = shown_from(f, first);
    int len = (int)wcslen(text);
    int hl = hipos - first;
    // The result of PlotGraphics decides the text: 2 and 4 send it through the draw manager, 3
    // draws none here, and other values use dPlotW.
    if (r == 2 || r == 4) {
        _opbox box = {GetColXLeft(f), GetColXRight(f), GetRowYTop(f), GetRowYBot(f)};
        // Result 4 leaves the outer spacing, space[0] above and space[3] below, out of the flushed
        // box.
        if (r == 4) {
            box.ymin = GetRowYTop(f) + space[0];
            box.ymax = GetRowYBotChar(f) + space[2];
        }
        DrawMgr* dm = DrawMgr::GetDrawMgr();
        if (dm) {
            // Positions are relative to the corner of the flushed box.
            dm->PlotTextW(GetColXLeftChar(f) - box.xmin, GetRowYBotChar(f) - box.ymin, GetFont(), text, L' ', bg,
                          fg, len, GetFieldPixWidth(f), hl, hbg, hfg, hilen, f->Justify(), 1);
            void* data = ptd->data;
            ptd->data = shadow ? &bg : nullptr;
            dm->Flush(ptd, &box);
            ptd->data = data;
        }
    } else if (r != 3) {
        int flag = r == 1;
        // Over a pixmap the character band is cleared through _ClearBox first, and the text is
        // then plotted with the same flag as for result 1.
        if (bkgPmap && trans && r == 0) {
            int x = GetColXLeftChar(f), yb = GetRowYBotChar(f);
            _ClearBox(ptd, x, yb - GetFontHeight(), x + GetFieldPixWidth(f), yb, bg);
            flag = 1;
        }
        if (dig_table.dPlotW)
            dig_table.dPlotW(ptd, GetColXLeftChar(f), GetRowYBotChar(f), text, L' ', bg, fg, len,
                             GetFieldPixWidth(f), hl, hbg, hfg, hilen, f->Justify(), flag);
    }
    if (f->separator)
        DrawFieldSeparator(f, ptd);
}
