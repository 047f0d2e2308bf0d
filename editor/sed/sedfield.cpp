// Field access by number and name: variables, radio groups, flags, data slots and layout edits.
#include "editor/sed/sedfield.h"
#include <string.h>
#include "draw/font/ofontmeas.h"
#include "editor/form/fieldvar.h"
#include "editor/sed/sednav.h"
#include "editor/ted/ted.h"
#include "window/win/winmove.h"

// Reads and changes the fields of an open editor, addressed by number or by name. The name forms
// first turn the name into a number here, with -1 standing for an editor without a menu, and
// mostly hand it to the form that takes a number. That form looks the field up and does nothing
// when the lookup gives null. The Repaint forms differ only in redrawing the field after the
// change. The layout edits further down also keep the current field, the cursor and the child
// windows in step with the fields they delete, move or resize.
static int name_no(const Sed* s, const char* name) { return s && s->menu ? menu_GetNameNo(s->menu, name) : -1; }

void* sed_GetNameVar(Sed* s, const char* name)
{
    field_struct* f = s->GetField(name_no(s, name));
    return f ? f->var : nullptr;
}

// Swaps the pointer, not the value behind it: the field works directly on the caller's memory from
// then on, so that memory must live as long as the field uses it.
int sed_SetNameVar(Sed* s, const char* name, void* var)
{
    field_struct* f = s->GetField(name_no(s, name));
    if (!f)
        return 0;
    f->var = var;
    return 1;
}

int sed_SetVarValue(Sed* s, int n, const void* src, unsigned len)
{
    field_struct* f = s->GetField(n);
    return f && src ? field_SetVarValue(f, src, len) : 0;
}

// Passes length 0, so the caller gives no size here; the form by number is the one that takes an
// explicit length.
int sed_SetNameVarValue(Sed* s, const char* name, const void* src)
{
    return sed_SetVarValue(s, name_no(s, name), src, 0);
}

int sed_GetVarValue(Sed* s, int n, void* dst)
{
    field_struct* f = s->GetField(n);
    return f && dst ? field_GetVarValue(f, dst) : 0;
}

int sed_GetNameVarValue(Sed* s, const char* name, void* dst) { return sed_GetVarValue(s, name_no(s, name), dst); }

// The 1 only says that field n exists. The result of the set itself is not passed on, and the
// repaint happens either way.
int sed_SetVarValueRepaint(Sed* s, int n, const void* src)
{
    if (!s->GetField(n))
        return 0;
    sed_SetVarValue(s, n, src, 0);
    sed_RepaintField(s, n);
    return 1;
}

int sed_SetNameVarValueRepaint(Sed* s, const char* name, const void* src)
{
    return sed_SetVarValueRepaint(s, name_no(s, name), src);
}

// Copies the raw bytes of v without converting them to the field's own type, so the caller must
// pick the function that matches the variable. An 8-byte double aimed at a 4-byte variable changes
// nothing and paints nothing.
template <class T>
static void fill_paint(Sed* s, int n, T v)
{
    field_struct* f = s->GetField(n);
    // Only into a variable that holds the value whole.
    if (!f || !f->var || menu_GetVarSize(s->menu, n) < (int)sizeof v)
        return;
    memcpy(f->var, &v, sizeof v);
    sed_RepaintField(s, n);
}

// The cast fixes the stored size at four bytes, so the size check asks for a variable of at least
// four.
void int_FillPaint(Sed* s, int n, int v) { fill_paint(s, n, (int32_t)v); }
void int_FillPaint(Sed* s, const char* name, int v) { fill_paint(s, name_no(s, name), (int32_t)v); }
void double_FillPaint(Sed* s, int n, double v) { fill_paint(s, n, v); }
void double_FillPaint(Sed* s, const char* name, double v) { fill_paint(s, name_no(s, name), v); }
void float_FillPaint(Sed* s, int n, float v) { fill_paint(s, n, v); }
void float_FillPaint(Sed* s, const char* name, float v) { fill_paint(s, name_no(s, name), v); }

// Answers how many numbers below the named field the nearest field with a nonzero value lies. With
// the named field at 7 and the set button at 5 the answer is 2; if 7 itself is set it is 0. The
// walk ends only at a set field or at field 0, where the answer becomes -1.
int sed_GetRadioNo(Sed* s, const char* name)
{
    int n = name_no(s, name);
    if (n < 0)
        return -1;
    for (int k = 0; n - k >= 0; k++) {
        field_struct* f = s->GetField(n - k);
        // Starts at zero because a variable shorter than four bytes fills only part of v; of a
        // longer one just the first four bytes are looked at.
        int32_t v = 0;
        int size = menu_GetVarSize(s->menu, n - k);
        if (f->var && size > 0)
            memcpy(&v, f->var, size < (int)sizeof v ? (size_t)size : sizeof v);
        if (v)
            return k;
    }
    return -1;
}

// Two overloads under one name let the split template below serve narrow and wide text with the
// same body.
static int fit(ofont_struct* f, const char* t, int n, int px, int max, int brk, int* used)
{
    return ofont_FitString(f, t, n, px, max, brk, used);
}

static int fit(ofont_struct* f, const wchar_t* t, int n, int px, int max, int brk, int* used)
{
    return ofont_FitStringW(f, t, n, px, max, brk, used);
}

// Spreads text over the listed fields, each taking as much as fits its pixel width and its record
// length. The list ends with a negative number. Returns how many fields received text; the
// remaining ones are emptied, so a null text clears them all and gives 0.
template <class C>
static int split_string(Sed* s, const C* text, int* fields, int breakChar, int forceBreak, unsigned kind)
{
    if (!fields)
        return 0;
    // Checks the whole list before writing anything, so one unsuitable field leaves every variable
    // as it was.
    for (int* p = fields; *p >= 0; p++) {
        field_struct* f = s->GetField(*p);
        if (!f || !f->funcs || f->funcs->var_kind != kind || f->rec_len < 1 || !f->var)
            return 0;
    }
    int count = 0;
    bool ended = false;
    for (int* p = fields; *p >= 0; p++) {
        field_struct* f = s->GetField(*p);
        C* var = (C*)f->var;
        int n = 0;
        if (!ended) {
            // Skips blanks, break characters and forced breaks in front of the next piece. Going
            // round again after a forced break also drops blanks behind it, so several forced
            // breaks in a row count as one and produce no empty field.
            for (;;) {
                while (text && (*text == (C)' ' || (breakChar && *text == (C)breakChar)))
                    text++;
                if (forceBreak && text && *text == (C)forceBreak) {
                    text++;
                    continue;
                }
                break;
            }
            int pixels = s->GetFieldPixWidth(f);
            // A limit of -1 means no forced break lies ahead; otherwise the piece stops just
            // before it. For "ab|cd" with '|' as forceBreak the limit is 2, and the next round
            // skips the '|'.
            int limit = -1;
            if (forceBreak && text)
                for (int i = 0; text[i]; i++)
                    if (text[i] == (C)forceBreak) {
                        limit = i;
                        break;
                    }
            int used = 0;
            n = text && *text ? fit(s->GetFont(), text, limit, pixels, f->rec_len, breakChar, &used) : 0;
        }
        if (n >= 1) {
            // Cuts the piece to rec_len characters. The zero goes to var[k], so with a full piece
            // the variable needs room for rec_len + 1 characters.
            int k = n < f->rec_len ? n : f->rec_len;
            for (int i = 0; i < k; i++)
                var[i] = text[i];
            var[k] = 0;
            text += k;
            count++;
        } else {
            // The first field that gets nothing ends the split: later fields skip the fitting and
            // are only emptied.
            ended = true;
            var[0] = 0;
        }
    }
    return count;
}

int sed_SetVarValueSplitString(Sed* s, const wchar_t* text, int* fields, int breakChar, int forceBreak)
{
    return split_string(s, text, fields, breakChar, forceBreak, VAR_WSTRING);
}

int sed_SetVarValueSplitString(Sed* s, const char* text, int* fields, int breakChar, int forceBreak)
{
    return split_string(s, text, fields, breakChar, forceBreak, VAR_STRING);
}

// Sets or clears flag bits of field n; 1, or 0 for no such field.
static int set_bits(Sed* s, int n, unsigned bits, bool on, bool repaint)
{
    field_struct* f = s->GetField(n);
    if (!f)
        return 0;
    // Protected and hidden can be passed together as one mask; bits outside the mask keep their
    // value.
    f->flags = on ? (f->flags | bits) : (f->flags & ~bits);
    if (repaint)
        sd_refresh_field(s, n);
    return 1;
}

int sed_SetProtectedNameField(Sed* s, const char* name, bool on)
{
    return set_bits(s, name_no(s, name), FLD_PROTECTED, on, false);
}
int sed_SetProtectedNameFieldRepaint(Sed* s, const char* name, bool on)
{
    return set_bits(s, name_no(s, name), FLD_PROTECTED, on, true);
}
int sed_SetProtectedFieldRepaint(Sed* s, int n, bool on) { return set_bits(s, n, FLD_PROTECTED, on, true); }
int sed_ProtectNameField(Sed* s, const char* name) { return sed_SetProtectedNameField(s, name, true); }
int sed_UnProtectNameField(Sed* s, const char* name) { return sed_SetProtectedNameField(s, name, false); }
int sed_SetHiddenNameField(Sed* s, const char* name, bool on)
{
    return set_bits(s, name_no(s, name), FLD_HIDDEN, on, false);
}
int sed_SetHiddenNameFieldRepaint(Sed* s, const char* name, bool on)
{
    return set_bits(s, name_no(s, name), FLD_HIDDEN, on, true);
}
int sed_SetHiddenFieldRepaint(Sed* s, int n, bool on) { return set_bits(s, n, FLD_HIDDEN, on, true); }
int sed_SetProtectedAndHiddenField(Sed* s, int n, bool on)
{
    return set_bits(s, n, FLD_PROTECTED | FLD_HIDDEN, on, false);
}
int sed_SetProtectedAndHiddenFieldRepaint(Sed* s, int n, bool on)
{
    return set_bits(s, n, FLD_PROTECTED | FLD_HIDDEN, on, true);
}
int sed_SetProtectedAndHiddenNameField(Sed* s, const char* name, bool on)
{
    return sed_SetProtectedAndHiddenField(s, name_no(s, name), on);
}
int sed_SetProtectedAndHiddenNameFieldRepaint(Sed* s, const char* name, bool on)
{
    return sed_SetProtectedAndHiddenFieldRepaint(s, name_no(s, name), on);
}

void sed_SetFieldUserbit0Repaint(Sed* s, int n, bool on)
{
    if (!s->GetField(n))
        return;
    menu_SetUserbit0(s->menu, n, on);
    sed_RepaintField(s, n);
}

void sed_SetNameFieldUserbit0Repaint(Sed* s, const char* name, bool on)
{
    sed_SetFieldUserbit0Repaint(s, name_no(s, name), on);
}

void sed_SetNameFieldUserbit1Repaint(Sed* s, const char* name, bool on)
{
    int n = name_no(s, name);
    if (!s->GetField(n))
        return;
    menu_SetUserbit1(s->menu, n, on);
    sed_RepaintField(s, n);
}

int sed_GetNameFieldUserbit0(const Sed* s, const char* name)
{
    int n = name_no(s, name);
    // The number is tested here because it goes straight to the menu, without the null check a
    // field lookup would give.
    return n >= 0 && menu_GetUserbit0(s->menu, n) ? 1 : 0;
}

int sed_GetNameFieldUserbit1(const Sed* s, const char* name)
{
    int n = name_no(s, name);
    return n >= 0 && menu_GetUserbit1(s->menu, n) ? 1 : 0;
}

void* sed_GetNameFieldData(Sed* s, const char* name, int slot)
{
    field_struct* f = s->GetField(name_no(s, name));
    return f ? field_GetData(f, slot) : nullptr;
}

int sed_SetNameFieldData(Sed* s, const char* name, int slot, void* p)
{
    field_struct* f = s->GetField(name_no(s, name));
    return f ? field_SetData(f, slot, p) : 0;
}

void sed_DoNameFieldSexit(Sed* s, const char* name)
{
    int n = name_no(s, name);
    if (n >= 0)
        sed_DoFieldSexit(s, n);
}

// Menu and field count are read again on each pass, so the loop stays in range if an exit routine
// changes them.
void sed_DoFieldsSexit(Sed* s)
{
    for (int i = 0; s->menu && i < s->menu->nfields; i++)
        sed_DoFieldSexit(s, i);
}

// Null for a field that does not exist, has a negative name index, or whose menu keeps no name
// list.
static const char* field_name(const Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (!f || f->name < 0 || !s->menu->names)
        return nullptr;
    return oslist_GetSym(s->menu->names, f->name);
}

int sed_IsFieldName(Sed* s, int n, const char* name)
{
    const char* fn = field_name(s, n);
    return fn && name && strcmp(fn, name) == 0 ? 1 : 0;
}

// The list ends with a null pointer. Names are compared with strcmp, so upper and lower case
// differ.
int sed_IsAnyFieldName(Sed* s, int n, const char** names)
{
    const char* fn = field_name(s, n);
    if (!fn || !names)
        return 0;
    for (; *names; names++)
        if (strcmp(fn, *names) == 0)
            return 1;
    return 0;
}

// Removes field n and repairs the current field number, pointer and cursor place, which would
// otherwise point at the wrong field or past the end. When the last remaining field goes, the
// editor has no current field.
void Sed::DeleteField(int n)
{
    menu_DeleteField(menu, n);
    if (menu->nfields <= 0) {
        fieldNo = charNo = -1;
        currField = nullptr;
    } else {
        // The numbers above n fell by one: the same field stays current. When
        // the current field itself went, its cursor place means nothing in the
        // field that takes its number.
        bool gone = n == fieldNo;
        if (n < fieldNo)
            fieldNo--;
        // Reached when the current field was the last one. With five fields and field 4 deleted,
        // four remain, so the number drops to 3 and the cursor place is reset because this is
        // another field.
        if (fieldNo >= menu->nfields) {
            fieldNo = menu->nfields - 1;
            gone = true;
        }
        currField = GetField(fieldNo);
        if (gone) {
            charNo = field_FirstChar(currField);
            currField->offset = 0;
        }
    }
    _ClearCurrHovered();
}

void sed_MoveField(Sed* s, int n, int row, int col)
{
    menu_MoveField(s->menu, n, row, col);
    if (n == s->fieldNo)
        sed_PlaceCursor(s);
}

void sed_SetFieldWidth(Sed* s, int n, int width)
{
    field_struct* f = s->GetField(n);
    if (!f)
        return;
    // The width is written directly, so the menu is marked stale by hand; the cursor is placed
    // anew only if it stands in this field.
    f->width = width;
    s->menu->flags |= MENU_STALE;
    if (n == s->fieldNo)
        sed_PlaceCursorEx(s, s->charNo);
}

int sed_DeleteSubmenuFieldAndSlideUp(Sed* s, const char* name)
{
    int n = name_no(s, name);
    if (n < 0)
        return 0;
    // The row is read before the delete, since number n belongs to another field, or to none,
    // afterwards.
    int r = s->GetField(n)->row;
    s->DeleteField(n);
    // The text row the field stood on goes too: its line end joins the rows below up by one.
    // (A hook that finds the cursor already there answers 0: the place counts, not the answer.)
    s->tbSeekHook(s, r, 0);
    if (s->tbRow == r && s->tbCol == 0) {
        ted_GotoLineEnd(s);
        if (s->tbRow == r && tb_SeekLine(s->menu->tb, r) == 1)
            ted_DeleteString(s, s->tbRow, s->tbCol, 1);
    }
    // Starts at n, the number the following field has just taken, so fields with lower numbers
    // keep their rows.
    for (int i = n; i < s->menu->nfields; i++) {
        field_struct* f = s->GetField(i);
        if (f->row <= r)
            continue;  // only the rows below the deleted one come up
        sed_MoveField(s, i, f->row - 1, f->col);
        // A child editor window has its own pixel position, so it is moved up by one field height
        // along with its field.
        if (f->bob && bob_IsSed(f->bob)) {
            Win* c = static_cast<Win*>(f->bob);
            bord_SetPixPosition(c, c->pixboxp()->xmin, c->pixboxp()->ymin - s->GetFieldPixHeight());
        }
    }
    // The window loses one row but never its last one.
    if (sed_GetHeight(s) > 1)
        s->SetHeight(sed_GetHeight(s) - 1);
    return 1;
}

int sed_DeleteSubmenuAndSlideLeft(Sed* s, const char* name)
{
    int n = name_no(s, name);
    if (n < 0)
        return 0;
    // The width is saved before the delete, as it is the distance everything behind the field
    // moves left. With a deleted field at column 4 and width 6, a field at column 10 lands at 4.
    int w = s->GetField(n)->width;
    s->DeleteField(n);
    for (int i = n; i < s->menu->nfields; i++) {
        field_struct* f = s->GetField(i);
        sed_MoveField(s, i, 0, f->col - w);
        if (f->bob && f->bob->Who(OBJID_WIN)) {
            Win* c = static_cast<Win*>(f->bob);
            // The same shift in pixels: w columns times the font width.
            bord_SetPixPosition(c, c->pixboxp()->xmin - w * s->GetFontWidth(), c->pixboxp()->ymin);
        }
    }
    if (w < sed_GetWidth(s))
        s->SetWidth(sed_GetWidth(s) - w);
    return 1;
}

void sed_MoveRightBorderEdge(Sed* s, int x, int* fields)
{
    // Pixels become whole scroll steps and the remainder is dropped towards zero: with a step of
    // 8, dragging 20 pixels right gives 2, and 7 pixels either way gives 0.
    int d = (x - s->pixboxp()->xmax) / s->GetHzScrollStep();
    if (d == 0)
        return;
    int cols = sed_GetWidth(s);
    // Growing is always allowed, shrinking only while at least two columns remain.
    if (d > 0 || cols + d > 1)
        s->SetWidth(cols + d);
    for (int* p = fields; p && *p >= 0; p++) {
        field_struct* f = s->GetField(*p);
        // When shrinking, a field that would end at width 1 or less keeps its size: for d = -3 a
        // width of 4 stays, while 5 becomes 2.
        if (!f || (d < 1 && f->width + d <= 1))
            continue;
        f->width += d;
        s->menu->flags |= MENU_STALE;
    }
}
