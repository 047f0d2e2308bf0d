// Cursor moves and character edits in the current field.
#include <wchar.h>
#include "draw/font/ofont.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "editor/sed/sednav.h"
#include "window/wm/paint.h"

// Moves the text cursor within the current field and edits the field's record, repainting as
// little as the layout allows. The sed_ functions check the editor, change the record through
// field_InsertChar, field_DeleteChar or field_SetChar, and then refresh the field or the single
// cell. Where a field has a merge buffer, the edits keep it in step with the record. Positions are
// record indexes, and a charNo of -1 turns moves and edits into no-ops.
static void need(Sed* s, int pell)
{
    if (!sed_IsValid(s))
        pell_Fatal(pell);
}

// Places the cursor at pos and repaints the field when its shown part scrolled.
static void place(Sed* s, int pos)
{
    if (sed_PlaceCursorEx(s, pos))
        sd_refresh_field(s, s->fieldNo);
}

// The cursor to the next (previous) editable character: 1 moved, 0 none there.
static int step_char(Sed* s, int pell, int (*next)(const field_struct*, int))
{
    need(s, pell);
    if (s->charNo == -1)
        return 0;
    int n = next(s->currField, s->charNo);
    if (n < 0)
        return 0;
    place(s, n);
    return 1;
}

int sed_IncChar(Sed* s) { return step_char(s, 118, field_NextChar); }
int sed_DecChar(Sed* s) { return step_char(s, 102, field_PrevChar); }

void sed_GotoChar(Sed* s, int n)
{
    need(s, PELL_GOTOCHAR);
    // -1 is accepted and means no character; the largest position is rec_len - 1.
    if (n < -1)
        pell_Fatal(PELL_GOTOCHAR_POS);
    if (s->currField && n >= s->currField->rec_len)
        pell_Fatal(PELL_GOTOCHAR_PAST);
    place(s, n);
}

void sed_GoHome(Sed* s)
{
    if (s->currField)
        sed_GotoChar(s, field_FirstChar(s->currField));
}

void sed_GoEnd(Sed* s)
{
    if (!s->currField)
        return;
    int last = field_LastChar(s->currField), max = s->currField->rec_len - 1;
    // Held to the last index of the record, because sed_GotoChar treats rec_len as fatal.
    sed_GotoChar(s, last < max ? last : max);
}

// The bound matters: a full record has no terminating zero.
static int text_len(const field_struct* f) { return (int)wcsnlen(f->record, (size_t)f->rec_len); }

static void shown_at(field_struct* f, int i, wchar_t c)
{
    // merge_map turns a record index into a place in the shown text, where an empty position
    // appears as a space.
    if (f->merge && f->merge_map)
        f->merge[f->merge_map[i]] = c ? c : L' ';
}

wchar_t field_InsertChar(field_struct* f, int pos, wchar_t ch)
{
    if (pos < 0 || pos >= f->rec_len)
        return 0;
    if (pos >= text_len(f)) {
        field_SetChar(f, pos, ch);
        return 0;
    }
    wchar_t dropped = f->record[f->rec_len - 1];
    // Runs from the right so that each character is copied before it is overwritten. Inserting X
    // at 1 in a full "abcde" gives "aXbcd" and returns 'e'.
    for (int i = f->rec_len - 1; i > pos; i--) {
        f->record[i] = f->record[i - 1];
        shown_at(f, i, f->record[i]);
    }
    field_SetChar(f, pos, ch);
    return dropped;
}

wchar_t field_DeleteChar(field_struct* f, int pos)
{
    int len = text_len(f);
    if (pos < 0 || pos >= len)
        return 0;
    wchar_t c = f->record[pos];
    for (int i = pos; i < len; i++) {
        // A full record has nothing after its last character, so zero is moved in instead:
        // deleting at 1 in "abcde" leaves "acde".
        f->record[i] = i + 1 < f->rec_len ? f->record[i + 1] : 0;
        shown_at(f, i, f->record[i]);
    }
    return c;
}

wchar_t sed_PushRight(Sed* s, int ch)
{
    need(s, PELL_PUSHRIGHT);
    if (s->charNo == -1)
        return 0;
    wchar_t d = field_InsertChar(s->currField, s->charNo, (wchar_t)ch);
    // Text after the cursor has shifted, so the whole field needs painting; at the end of the text
    // one cell is enough.
    if (text_len(s->currField) > s->charNo + 1)
        sd_refresh_field(s, s->fieldNo);
    else
        sed_PaintCharAtCursor(s);
    return d;
}

wchar_t sed_PullRight(Sed* s)
{
    need(s, PELL_PULLRIGHT);
    if (s->charNo == -1)
        return 0;
    wchar_t c = field_DeleteChar(s->currField, s->charNo);
    if (c) {
        sd_refresh_field(s, s->fieldNo);
        // In a justified field a shorter text moves on screen, and the cursor has to follow it.
        if (s->currField->Justify() != 0)
            sed_PlaceCursor(s);
    }
    return c;
}

wchar_t sed_Overwrite(Sed* s, int ch)
{
    need(s, PELL_OVERWRITE);
    if (s->charNo == -1)
        return 0;
    wchar_t old = s->currField->record[s->charNo];
    if (old == (wchar_t)ch)
        return old;
    field_SetChar(s->currField, s->charNo, (wchar_t)ch);
    sed_PaintCharAtCursor(s);
    return old;
}

void sed_PaintCharAtCursor(Sed* s)
{
    need(s, PELL_PAINTCHAR);
    if (s->charNo == -1)
        return;
    field_struct* f = s->currField;
    bool prop = sed_IsProportional(s);
    // A single cell can be painted alone only if characters match cells, no frame space surrounds
    // them and the text is not justified.
    if (prop || s->HasFrameSpace() || f->Justify() != 0) {
        sd_refresh_field(s, s->fieldNo);
        return;
    }
    int c = s->charNo < 1 ? 0 : s->charNo;
    // With the field at column 10, character 7 and offset 4, the cell painted is form column 13.
    int col = f->col + (f->merge_map ? f->merge_map[c] : c) - f->offset;
    tsk_Guard lock;
    wmgr_BeginBatch();
    s->_paintbox(f->row, col, 1, 1, s->fieldNo);
    wmgr_EndBatch();
}

int str_CompareNarrowWide(const char* a, const wchar_t* b)
{
    for (;; a++, b++) {
        // Going through unsigned char keeps bytes above 127 positive, so 0xE9 compares equal to
        // the wide character 233.
        unsigned x = (unsigned char)*a, y = (unsigned)*b;
        if (x != y)
            return (int)x - (int)y;
        if (!x)
            return 0;
    }
}
