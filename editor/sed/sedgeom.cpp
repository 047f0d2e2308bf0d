// Field geometry: row pitch, field boxes, visibility, font and spacing changes, the text cursor.
#include "draw/font/fsym.h"
#include "draw/font/ofont.h"
#include "draw/font/ofontmeas.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "editor/sed/sed.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"

// Turns field positions in rows and columns into window pixels and keeps that geometry in step
// with the font and the spacing. A field with a funcs table answers for its own position and
// width; other fields go through the grid, with the scroll offsets taken off their row and column.
// The long form of ChangeFont rescales the spacing, resizes the window and carries child windows
// along, and the other font and spacing calls end in it. sed_PlaceCursorEx shifts a field's text
// until a position fits, then leaves the cursor itself to sed_PlaceCursor.
int Sed::GetFieldPixHeight() const
{
    return space[0] + GetFontHeight() + space[1] + space[2] + space[3];
}

// The horizontal entries 4 and 5 count too, so side spacing alone takes the editor out of the
// character case in cell_case.
bool Sed::HasFrameSpace() const
{
    for (unsigned char v : space)
        if (v)
            return true;
    return false;
}

int Sed::GetFieldPixWidth(const field_struct* f) const
{
    return f->funcs ? f->funcs->GetFieldPixWidth(this, f) : GetFieldPixWidth(f->width);
}

int Sed::GetColXLeftChar(const field_struct* f) const
{
    return f->funcs ? f->funcs->GetColXLeftChar(this, f) : GetColXLeftChar(f->col - xoffset);
}

int Sed::GetRowYBotChar(const field_struct* f) const
{
    // The shift is added outside the choice, so a funcs table must return its row without vshift.
    return (f->funcs ? f->funcs->GetRowYBotChar(this, f) : GetRowYBotChar(f->row - yoffset)) + f->vshift;
}

int Sed::GetRowYTopChar(const field_struct* f) const
{
    // The funcs table is asked for the bottom alone; the top is derived from it, one font height
    // up.
    if (f->funcs)
        return f->funcs->GetRowYBotChar(this, f) - GetFontHeight() + f->vshift;
    return GetRowYTopChar(f->row - yoffset) + f->vshift;
}

void Sed::GetReducedFieldBox(const field_struct* f, _opbox* b) const
{
    b->xmin = GetColXLeft(f);
    b->xmax = GetColXRight(f);
    b->ymin = GetRowYTopLine(f);
    b->ymax = GetRowYBotLine(f);
}

void Sed::GetFullFieldBox(const field_struct* f, _opbox* b) const
{
    b->xmin = GetColXLeft(f);
    b->xmax = GetColXRight(f);
    b->ymin = GetRowYTop(f);
    b->ymax = GetRowYBot(f);
}

void Sed::GetFieldBox(int n, _opbox* b) const
{
    // The box is relative to the window until the translation adds the window's corner. The field
    // is not checked for null here, so n must name an existing field.
    GetFullFieldBox(GetField(n), b);
    _box_trans(b, GetXmin(), GetYmin());
}

void Sed::GetFieldPixCenter(int n, _opoint* p) const
{
    _opbox b;
    GetFieldBox(n, &b);
    p->x = (b.xmin + b.xmax) / 2;
    p->y = (b.ymin + b.ymax) / 2;
}

bool Sed::IsFieldVisible(int n) const
{
    field_struct* f = GetField(n);
    _ocbox c;
    if (!f || !field_GetBox(f, &c))
        return false;
    // The whole box must lie in view, and a partial row or column does not count: 100 pixels at a
    // step of 16 give 6 rows, so the bottom row may be at most 5 below yoffset.
    return c.toprow - yoffset >= 0 && c.botrow - yoffset < (int)GetPixHeight() / GetVtScrollStep() &&
           c.leftcol - xoffset >= 0 && c.rightcol - xoffset < (int)GetPixWidth() / GetFontWidth();
}

bool Sed::FieldHasGraphics(const field_struct* f) const
{
    if (HasFrameSpace())
        return true;
    return f->funcs && f->funcs->HasGraphics();
}

// A spacing scaled by a font change, kept within a byte.
static unsigned char scaled(unsigned char v, int to, int from)
{
    // The division cuts fractions: 3 going from height 16 to 24 gives 4, and 1 going from 20 to 16
    // gives 0, so a thin spacing can vanish. The caller must pass a from above zero.
    long r = (long)v * to / from;
    return (unsigned char)(r > 255 ? 255 : r < 0 ? 0 : r);
}

bool Sed::ChangeFont(ofont_struct* nf, int ts, int tls, int bls, int bs, int lls, int rls, bool children)
{
    ofont_struct* old = GetFont();
    // Without both fonts there is no ratio to scale by, so the font is set alone and the spacing
    // arguments and children are passed over.
    if (!old || !nf)
        return SetFont(nf);
    int ocw = GetFontWidth(), och = GetFontHeight();
    int oldh = GetVtScrollStep(), oldw = GetHzScrollStep();
    // The size is taken in whole columns and rows while the old font and spacing still hold; both
    // change below, and the window is rebuilt from these counts. 80 columns of 8 pixels become 800
    // pixels wide with a font of width 10.
    int cols = (int)GetPixWidth() / ocw, rows = (int)GetPixHeight() / oldh;
    bool fontChanged = nf != old, layout = false;
    if (fontChanged) {
        // A refused font returns before any spacing, size or child has been touched.
        if (!SetFont(nf))
            return false;
        int ncw = GetFontWidth(), nch = GetFontHeight();
        // Side spacing follows the font's width and the four vertical entries its height,
        // independently. A new font with the same cell size leaves layout false, so the window is
        // not resized.
        if (ocw > 0 && ocw != ncw) {
            space[4] = scaled(space[4], ncw, ocw);
            space[5] = scaled(space[5], ncw, ocw);
            layout = true;
        }
        if (och > 0 && och != nch) {
            for (int i = 0; i < 4; i++)
                space[i] = scaled(space[i], nch, och);
            layout = true;
        }
    }
    // The order matches the indexes of space. A negative argument keeps the entry, including a
    // value just scaled above; one of zero or more replaces it.
    const int args[6] = {ts, tls, bls, bs, lls, rls};
    for (int i = 0; i < 6; i++) {
        if (args[i] < 0)
            continue;
        // A byte holds the spacing: clamped first, so 256 and 255 are one value.
        unsigned char v = (unsigned char)(args[i] > 255 ? 255 : args[i]);
        if (v != space[i]) {
            space[i] = v;
            layout = true;
        }
    }
    if (layout) {
        _opoint size = {cols * GetFontWidth(), rows * GetFieldPixHeight()};
        Win::SetSiz(&size);
    }
    if (children && (fontChanged || layout) && menu) {
        int newh = GetVtScrollStep(), neww = GetHzScrollStep();
        for (int i = 0; i < menu->nchildren; i++) {
            field_struct* f = menu_GetField(menu, ((int*)menu->children->items)[i]);
            if (!f || !f->bob || !f->bob->Who(OBJID_WIN))
                continue;
            Win* c = static_cast<Win*>(f->bob);
            // The child's distance is turned into whole steps of the old grid and back with the
            // new ones: 48 pixels at a step of 8 are 6 columns, which become 60 at a step of 10. A
            // remainder below one step is dropped.
            int dc = (c->GetXmin() - GetXmin()) / oldw, dr = (c->GetYmin() - GetYmin()) / oldh;
            win_SetPixPosition(c, GetXmin() + dc * neww, GetYmin() + dr * newh);
            // A child with a font of its own keeps it. An editor child still gets the spacings,
            // recursively, while a plain window is called if it uses the old font, even when the
            // font stayed and just the steps may differ.
            ofont_struct* pass = fontChanged && c->GetFont() == old ? nf : c->GetFont();
            if (c->Who(OBJID_SED))
                static_cast<Sed*>(c)->ChangeFont(pass, ts, tls, bls, bs, lls, rls, true);
            else if (c->GetFont() == old)
                c->Win::ChangeFont(pass, neww, newh);
        }
    }
    return true;
}

bool Sed::ChangeFont(fsym_font_spec* row, bool children)
{
    if (!row || !row->font)
        return false;
    const int32_t* v = row->spacing;
    return ChangeFont(row->font, v[0], v[1], v[2], v[3], v[4], v[5], children);
}

bool Sed::SetDefaultSpacings(bool children)
{
    // The defaults come from the row of the current font, so a font without a row fails. Passing
    // that same font back means nothing is rescaled.
    const fsym_font_spec* row = fsym_GetFontSpec(GetFont());
    if (!row)
        return false;
    const int32_t* v = row->spacing;
    return ChangeFont(GetFont(), v[0], v[1], v[2], v[3], v[4], v[5], children);
}

bool Sed::ChangeSpacings(int ts, int tls, int bls, int bs, int lls, int rls, bool children)
{
    // A negative value leaves that one spacing as it is.
    return ChangeFont(GetFont(), ts, tls, bls, bs, lls, rls, children);
}

bool sed_IsProportional(const Sed* s)
{
    return s->GetFont() && (s->GetFont()->desc.style & OFONT_PROPORTIONAL);
}

// The character case: a fixed font, no spacing, left aligned.
static bool cell_case(const Sed* s, const field_struct* f)
{
    return !sed_IsProportional(s) && !s->HasFrameSpace() && f->Justify() == 0;
}

// The template index of record position pos; past the record's end, the
// cell after its last data position.
static int mapped(const field_struct* f, int pos)
{
    if (!f->merge || !f->merge_map)
        return pos;
    if (pos < f->rec_len)
        return f->merge_map[pos];
    // With a map of {1, 2, 5} and a record of 3, position 3 gives 6 and position 4 gives 7. An
    // empty record has no last entry to count from, so the position is returned unchanged.
    return f->rec_len > 0 ? f->merge_map[f->rec_len - 1] + 1 + (pos - f->rec_len) : pos;
}

static const wchar_t* shown(const field_struct* f) { return f->merge ? f->merge : f->record; }

static int text_width(Sed* s, const wchar_t* t, int n)
{
    int w = 0;
    // The count is zero or negative when the position is at or left of the first shown character;
    // the width is then 0 and no measuring is done.
    if (n > 0)
        ofont_GetStringSize(s->GetFont(), t, n, &w, nullptr);
    return w;
}

void sed_PlaceCursor(Sed* s)
{
    if (!(s->sedFlags & SED_ACTIVE) || !s->menu || s->menu->nfields <= 0 || s->charNo == -1) {
        win_HideCursor(s);
        return;
    }
    field_struct* f = s->currField;
    int pos = mapped(f, s->charNo < 0 ? 0 : s->charNo);
    int rel = pos - f->offset;
    const wchar_t* t = shown(f) + f->offset;
    int x;
    if (cell_case(s, f)) {
        // All characters are one cell wide here, so no text is measured: column 10 with xoffset 4
        // and 3 characters before the cursor gives cell 9.
        x = (f->col - s->xoffset + rel) * s->GetFontWidth();
    } else {
        int left = s->GetColXLeftChar(f), width = s->GetFieldPixWidth(f);
        // The text before the cursor is measured from the field's offset, as are the centred and
        // right-aligned starts, so all of them refer to the part of the text now shown.
        int before = text_width(s, t, rel);
        int j = f->Justify();
        if (j == 1)
            x = left + ofont_CenterOffsetW(s->GetFont(), t, -1, width) + before;
        else if (j == 2)
            x = left + width - text_width(s, t, (int)wcslen(t)) + before;
        else
            x = left + before;
    }
    int y = s->GetRowYBotChar(f);
    tsk_Guard lock;
    wmgr_BeginBatch();
    win_SetPixCursorPos(s, x, y);
    win_ShowCursor(s);
    wmgr_EndBatch();
}

int sed_PlaceCursorEx(Sed* s, int pos)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_CURSOR_SED);
    if (pos < -1)
        pell_Fatal(PELL_CURSOR_POS);
    if (s->menu->nfields <= 0)
        pell_Fatal(PELL_CURSOR_SED);
    // A position of -1 is stored as well and makes sed_PlaceCursor hide the cursor. The result is
    // 1 when the field's offset moved; the field is not repainted here.
    s->charNo = pos;
    bool changed = false;
    field_struct* f = s->currField;
    if (pos >= 0 && f) {
        int p = mapped(f, pos);
        int first = f->offset;
        if (p < first) {
            first = p;
            changed = true;
        } else if (cell_case(s, f)) {
            if (p >= first + f->width) {
                // The position becomes the last visible cell: width 10 and position 12 give a
                // first character of 3.
                first = p - f->width + 1;
                changed = true;
            }
        } else {
            const wchar_t* t = shown(f);
            int limit = s->GetFieldPixWidth(f);
            // One font width is kept free for the character at the cursor. Stopping at first == p
            // ends the loop even when the field is narrower than that.
            while (first != p && text_width(s, t + first, p - first) + s->GetFontWidth() > limit) {
                first++;
                changed = true;
            }
        }
        f->offset = first;
    }
    sed_PlaceCursor(s);
    return changed ? 1 : 0;
}
