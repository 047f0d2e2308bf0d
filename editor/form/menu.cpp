// Menus: open, flush, destroy, validity, variables, size and child windows.
#include "editor/form/menu.h"

#include <string.h>

#include "editor/form/menubob.h"
#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"
#include "util/omalloc.h"

// Builds and tears down a menu record, lays out storage for its fields' variables, and keeps its
// size and child windows. Fields sit in an array by number, while row_first and the fields' next
// links chain them by row. menu_alloc makes one block for all variables of a menu and points each
// field's var into it. The size is worked out again only while MENU_STALE is set. menu_Destroy
// frees the fields and the text buffer before menu_freerecord closes the arrays through which they
// are found.
enum { TAG_MENU = 1001, TAG_LINEBUF = 1002, TAG_VARS = 1020, LINEBUF_START = 80 };

// Frees the arrays, names, variables, work buffer and the record (the text
// buffer and the fields are gone already).
static void menu_freerecord(menu_struct* m)
{
    ja_Close(m->fields);
    ja_Close(m->row_first);
    ja_Close(m->children);
    oslist_Close(m->names);
    if (m->varblock)
        ofree(TAG_VARS, m->varblock);
    if (m->linebuf)
        ofree(TAG_LINEBUF, m->linebuf);
    ofree(TAG_MENU, m);
}

menu_struct* menu_Open()
{
    menu_struct* m = (menu_struct*)ocalloc(TAG_MENU, 1, sizeof(menu_struct));
    if (!m)
        return nullptr;
    m->linebuf = (wchar_t*)omalloc(TAG_LINEBUF, (LINEBUF_START + 3) * sizeof(wchar_t));
    m->linebuf_cap = LINEBUF_START;
    m->rows = 1;
    m->fixed_rows = m->fixed_cols = -1;
    m->tb = m->linebuf ? tb_Open() : nullptr;
    m->fields = ja_Open(4, 0);
    m->row_first = ja_Open(10, 4);
    m->children = ja_Open(4, 4);
    // One failure path serves all parts; tb is closed here because menu_freerecord leaves it
    // alone.
    if (!m->linebuf || !m->tb || !m->fields || !m->row_first || !m->children) {
        if (m->tb)
            tb_Close(m->tb);
        menu_freerecord(m);
        return nullptr;
    }
    return m;
}

int menu_IsValid(const menu_struct* m)
{
    if (!m)
        return 0;
    if (m->tb && m->fields && m->row_first && m->rows >= 0 && m->width >= 0 && m->nfields >= 0)
        return 1;
    // The marker is negative, so a destroyed menu fails the test above and ends in the fatal
    // error; other incomplete menus just answer 0.
    if (m->rows == MENU_DESTROYED || m->width == MENU_DESTROYED || m->nfields == MENU_DESTROYED)
        pell_Fatal(PELL_DESTROYED);
    return 0;
}

void menu_Flush(menu_struct* m)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_FLUSH);
    mprintf_FreeState(m);
}

void menu_Destroy(menu_struct* m)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_DESTROY);
    menu_Flush(m);
    for (int i = 0; i < m->nfields; i++) {
        field_struct* f = menu_GetField(m, i);
        if (f)
            menu_FreeField(f);
    }
    tb_Close(m->tb);
    m->tb = nullptr;
    m->rows = m->width = m->nfields = MENU_DESTROYED;
    menu_freerecord(m);
}

field_struct* menu_GetField(const menu_struct* m, int n)
{
    if (n < 0 || (unsigned)n >= m->fields->count)
        return nullptr;
    return ((field_struct**)m->fields->items)[n];
}

int menu_RowFirst(const menu_struct* m, int row)
{
    // A row beyond the table answers 0 like a row without fields; menu_RecalcSize subtracts 1, and
    // the resulting -1 ends its walk.
    if (row < 0 || (unsigned)row >= m->row_first->count)
        return 0;
    return ((int*)m->row_first->items)[row];
}

int menu_GetVarSize(const menu_struct* m, int n)
{
    field_struct* f = menu_GetField(m, n);
    if (!f || !f->funcs)
        return 0;
    // Strings count their terminator, so a VAR_STRING of rec_len 10 takes 11 bytes. A kind without
    // a case of its own is itself the size in bytes.
    switch (f->funcs->var_kind) {
    case VAR_STRING:
        return f->rec_len + 1;
    case VAR_WSTRING:
        return 2 * (f->rec_len + 1);
    case VAR_NOSTORE:
    case VAR_DYNBUF:
        return 0;
    case VAR_NOTALLOWED:
        pell_Fatal(PELL_VARKIND);
    default:
        return (int)f->funcs->var_kind;
    }
}

int menu_alloc(menu_struct* m, int recurse)
{
    unsigned total = 0;
    for (int i = 0; i < m->nfields; i++)
        total += (unsigned)menu_GetVarSize(m, i);
    // The new block is made before the old one goes, so a failure leaves the
    // fields' variables as they were.
    char* block = nullptr;
    if (total) {
        block = (char*)ocalloc(TAG_VARS, total, 1);
        if (!block)
            return 0;
    }
    // Old values are not carried over to the new block.
    if (m->varblock)
        ofree(TAG_VARS, m->varblock);
    m->varblock = block;
    unsigned at = 0;
    for (int i = 0; i < m->nfields; i++) {
        field_struct* f = menu_GetField(m, i);
        unsigned size = (unsigned)menu_GetVarSize(m, i);
        // Places are packed in field order: VAR_STRING fields of rec_len 10 and 5 get offsets 0
        // and 11, and a field of size 0 gets null.
        f->var = size ? block + at : nullptr;
        at += size;
    }
    if (recurse) {
        for (int i = 0; i < m->nchildren; i++) {
            field_struct* f = menu_GetField(m, ((int*)m->children->items)[i]);
            menu_struct* sub = f ? menubob_SedMenu(f->bob) : nullptr;
            // When a child fails, this menu and the children before it already have their new
            // blocks.
            if (sub && !menu_alloc(sub, 1))
                return 0;
        }
    }
    return 1;
}

// Width and height a field covers: a dependent child window's size in the
// owner's cells, else its width and one row.
void menu_FieldExtent(const menu_struct* m, const field_struct* f, int* w, int* h)
{
    *w = f->width;
    *h = 1;
    if (f->bob && menubob_IsDepend(f->bob))
        menubob_CellSize(f->bob, m->owner, w, h);
}

void menu_RecalcSize(menu_struct* m)
{
    if (!(m->flags & MENU_STALE))
        return;
    m->rows = m->width = m->field_rows = 0;
    int counted = 0;
    bool text = true;
    // Goes on until the text has ended and every field is counted, so fields below the last text
    // line still count towards the width. The row table's length stops the loop when some field is
    // in no row.
    for (int row = 0; text || (counted < m->nfields && (unsigned)row < m->row_first->count); row++) {
        for (int k = menu_RowFirst(m, row) - 1; k >= 0;) {
            field_struct* f = menu_GetField(m, k);
            int w, h;
            menu_FieldExtent(m, f, &w, &h);
            if (f->col + w > m->width)
                m->width = f->col + w;
            // Rows covered by fields go to field_rows; rows counts text lines alone.
            if (f->row + h > m->field_rows)
                m->field_rows = f->row + h;
            counted++;
            k = f->next;
        }
        if (text) {
            if (tb_SeekLine(m->tb, row) == 1) {
                if (row + 1 > m->rows)
                    m->rows = row + 1;
                if (m->tb->row_width > m->width)
                    m->width = m->tb->row_width;
            } else {
                text = false;
            }
        }
    }
    m->flags &= (unsigned char)~MENU_STALE;
}

int menu_SetFieldBob(menu_struct* m, int n, Bob* bob)
{
    field_struct* f = menu_GetField(m, n);
    if (!bob || !f)
        return 0;
    // The old child only loses its parent and is not deleted. The field is already in children, so
    // it is not listed twice.
    if (f->bob) {
        menubob_SetParent(f->bob, nullptr);
    } else {
        // The list entry comes first, so a failed ja_Put leaves the field without the new child.
        if (!ja_Put(m->children, (unsigned)m->nchildren, &n))
            return 0;
        m->nchildren++;
    }
    f->bob = bob;
    if (m->owner)
        menubob_SetParent(bob, m->owner);
    return 1;
}

// Accepts a null menu, which menu_GetField does not, so the user-bit calls do nothing or answer
// false for one.
static field_struct* menu_userfield(const menu_struct* m, int n)
{
    return m && m->fields ? menu_GetField(m, n) : nullptr;
}

void menu_SetUserbit0(menu_struct* m, int n, bool on)
{
    if (field_struct* f = menu_userfield(m, n))
        f->flags = on ? f->flags | FLD_USER0 : f->flags & ~FLD_USER0;
}

void menu_SetUserbit1(menu_struct* m, int n, bool on)
{
    if (field_struct* f = menu_userfield(m, n))
        f->flags = on ? f->flags | FLD_USER1 : f->flags & ~FLD_USER1;
}

bool menu_GetUserbit0(const menu_struct* m, int n)
{
    field_struct* f = menu_userfield(m, n);
    return f && (f->flags & FLD_USER0);
}

bool menu_GetUserbit1(const menu_struct* m, int n)
{
    field_struct* f = menu_userfield(m, n);
    return f && (f->flags & FLD_USER1);
}
