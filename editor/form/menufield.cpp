// Field records and their place in the row chains: make, link, move, delete, free.
#include <stdint.h>
#include <string.h>

#include "editor/form/menu.h"
#include "editor/form/menubob.h"
#include "editor/sed/pell.h"
#include "util/omalloc.h"

// Makes field records, hangs them in chains by row and takes them out again. A row table gives the
// first field of a row, and the records carry prev, next and seq, so a chain runs by rising
// column. Chains, row table, child list and name list hold field numbers, not pointers, so a
// delete has to renumber them together. A move is an unlink followed by a link, and a record must
// be out of its chain before it is freed, since menu_FreeField does not mend the links.
enum { TAG_FIELD = 1000 };

// Rounds n up to a multiple of a: 13 with a = 8 gives 20 / 8 * 8 = 16.
static uint64_t fld_align(uint64_t n, uint64_t a)
{
    return (n + a - 1) / a * a;
}

// Lays the record and its arrays out in one block: struct, data pointers, position map, record
// text, merge text. The offsets are noted while the size is added up, and the pointers are set
// from them afterwards. Pointers come before ints and wide characters to keep the parts aligned.
field_struct* menu_NewFieldRecord(const wchar_t* tmpl, int width, int ndata)
{
    if (!tmpl)
        tmpl = L"";
    if (ndata < 0)
        ndata = 0;
    int tlen = (int)wcslen(tmpl), rlen = 0;
    for (int i = 0; i < tlen; i++)
        rlen += tmpl[i] == FLD_DATAPOS;
    // With # for FLD_DATAPOS, "ab##" has tlen 4 and rlen 2: merge_map becomes {2, 3} and merge
    // "ab" plus two blanks. A template of data positions alone, or an empty one, needs neither
    // array, as record and template positions agree.
    bool mapped = rlen != tlen;
    // Sizes in 64 bits: a block past what a size_t holds is refused, not wrapped.
    uint64_t at = fld_align(sizeof(field_struct), sizeof(void*));
    uint64_t data_at = at;
    at += (uint64_t)ndata * sizeof(void*);
    uint64_t map_at = at;
    if (mapped)
        at += (uint64_t)rlen * sizeof(int);
    uint64_t rec_at = at;
    at += ((uint64_t)rlen + 1) * sizeof(wchar_t);
    uint64_t merge_at = at;
    if (mapped)
        at += ((uint64_t)tlen + 1) * sizeof(wchar_t);
    if (at > SIZE_MAX || at > UINT32_MAX)
        return nullptr;
    char* block = (char*)ocalloc(TAG_FIELD, (unsigned)at, 1);
    if (!block)
        return nullptr;
    field_struct* f = (field_struct*)block;
    f->data = (void**)(block + data_at);
    f->ndata = ndata;
    f->tmpl_len = tlen;
    f->rec_len = rlen;
    f->record = (wchar_t*)(block + rec_at);
    if (mapped) {
        f->merge_map = (int*)(block + map_at);
        f->merge = (wchar_t*)(block + merge_at);
        for (int i = 0, k = 0; i < tlen; i++) {
            if (tmpl[i] == FLD_DATAPOS) {
                f->merge_map[k++] = i;
                f->merge[i] = ' ';
            } else {
                f->merge[i] = tmpl[i];
            }
        }
    }
    f->width = width < 0 ? tlen : width;
    // -1 means no neighbour here and no name below; 0 would be a real field number.
    f->prev = f->next = -1;
    f->name = -1;
    f->flags = 1u << FLD_LINE_SHIFT;
    return f;
}

// Entries hold a field number plus one, so that 0 can stand for an empty row.
static int* menu_rowtable(menu_struct* m)
{
    return (int*)m->row_first->items;
}

// Puts field n into its row's chain behind the fields at the same or a smaller column, and answers
// 0 when the row is negative or the table cannot grow. The field must not be in a chain yet, as
// its old links are overwritten.
int menu_LinkFieldInRow(menu_struct* m, int n, int row, int col)
{
    field_struct* f = menu_GetField(m, n);
    if (!f || row < 0)
        return 0;
    if ((unsigned)row >= m->row_first->count && !ja_Resize(m->row_first, (unsigned)row))
        return 0;
    f->row = row;
    f->col = col;
    int* first = menu_rowtable(m);
    field_struct* before = menu_GetField(m, n - 1);
    // Shortcut for fields made from left to right: the field numbered just before ends this row's
    // chain, so no walk is needed.
    if (before && before->row == row && before->col <= col && before->next == -1 &&
        first[row] != 0) {
        f->prev = n - 1;
        f->next = -1;
        f->seq = before->seq + 1;
        before->next = n;
    } else {
        int prev = -1, k = first[row] - 1;
        // With fields at columns 0, 10 and 20, a new one at 10 stops the walk at 20: it gets seq 2
        // and the field at 20 moves up to 3.
        while (k >= 0 && menu_GetField(m, k)->col <= col) {
            prev = k;
            k = menu_GetField(m, k)->next;
        }
        f->prev = prev;
        f->next = k;
        f->seq = prev >= 0 ? menu_GetField(m, prev)->seq + 1 : 0;
        if (prev >= 0)
            menu_GetField(m, prev)->next = n;
        else
            first[row] = n + 1;
        if (k >= 0)
            menu_GetField(m, k)->prev = n;
        for (; k >= 0; k = menu_GetField(m, k)->next)
            menu_GetField(m, k)->seq++;
    }
    if (row + 1 > m->field_rows)
        m->field_rows = row + 1;
    return 1;
}

// Joins the neighbours and lowers seq behind the gap; row and col stay in the record. A second
// call changes nothing, because the links are then -1 and the row table no longer names the field.
void menu_UnlinkFieldFromRow(menu_struct* m, int n)
{
    field_struct* f = menu_GetField(m, n);
    if (!f)
        return;
    if (f->prev >= 0)
        menu_GetField(m, f->prev)->next = f->next;
    else if ((unsigned)f->row < m->row_first->count && menu_rowtable(m)[f->row] == n + 1)
        menu_rowtable(m)[f->row] = f->next + 1;
    if (f->next >= 0)
        menu_GetField(m, f->next)->prev = f->prev;
    for (int k = f->next; k >= 0; k = menu_GetField(m, k)->next)
        menu_GetField(m, k)->seq--;
    f->prev = f->next = -1;
    f->seq = 0;
}

void menu_MoveField(menu_struct* m, int n, int row, int col)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_MOVE_MENU);
    if (n < 0 || n >= m->nfields)
        pell_Fatal(PELL_MOVE_FIELD);
    // A row the grid cannot hold leaves the field where it is, still linked.
    if (row < 0 || ((unsigned)row >= m->row_first->count && !ja_Resize(m->row_first, (unsigned)row)))
        return;
    menu_UnlinkFieldFromRow(m, n);
    menu_LinkFieldInRow(m, n, row, col);
    m->flags |= MENU_STALE;
}

// Unlinks the field, then closes the gap in the numbers wherever they are kept. The name goes
// while the field array is still complete, since menu_RemoveFieldName searches it for another user
// of the name.
void menu_DeleteField(menu_struct* m, int n)
{
    if (!menu_IsValid(m) || n < 0 || n >= m->nfields)
        pell_Fatal(PELL_DELETE_FIELD);
    field_struct* gone = menu_GetField(m, n);
    menu_UnlinkFieldFromRow(m, n);
    // No link equals n after the unlink, so only higher numbers need lowering.
    for (int i = 0; i < m->nfields; i++) {
        field_struct* f = menu_GetField(m, i);
        if (f->prev > n)
            f->prev--;
        if (f->next > n)
            f->next--;
    }
    int* first = menu_rowtable(m);
    // Entries are one higher than the number: deleting field 2 turns entry 4 (field 3) into 3
    // (field 2).
    for (unsigned r = 0; r < m->row_first->count; r++)
        if (first[r] > n + 1)
            first[r]--;
    int* kids = (int*)m->children->items;
    int out = 0;
    for (int i = 0; i < m->nchildren; i++) {
        if (kids[i] == n)
            continue;
        kids[out++] = kids[i] > n ? kids[i] - 1 : kids[i];
    }
    for (int i = out; i < m->nchildren; i++)
        kids[i] = 0;
    m->nchildren = out;
    menu_RemoveFieldName(m, n);
    field_struct** fields = (field_struct**)m->fields->items;
    for (int i = n; i + 1 < m->nfields; i++) {
        fields[i] = fields[i + 1];
        field_struct* f = fields[i];
        if (f->name >= 0) {
            int* no = (int*)oslist_GetData(m->names, f->name);
            // Fields can share a name whose data gives one number, so it changes only if it is
            // this field's old one.
            if (no && *no == i + 1)
                *no = i;
        }
    }
    fields[m->nfields - 1] = nullptr;
    m->nfields--;
    m->flags |= MENU_STALE;
    gone->name = -1;
    menu_FreeField(gone);
}

// Data, record and merge arrays go with the block; the bob, and funcs when the record owns them,
// are separate and go first.
void menu_FreeField(field_struct* f)
{
    if (!field_IsValid(f))
        pell_Fatal(PELL_FREEFIELD);
    if (f->bob)
        menubob_Delete(f->bob);
    if ((f->flags & FLD_OWNFUNCS) && f->funcs)
        f->funcs->Destroy();
    ofree(TAG_FIELD, f);
}
