// Grid searches: fields over a box, distances, row neighbours, the grid move, hot keys and text search.
#include <ctype.h>
#include <vector>
#include "editor/sed/pell.h"
#include "editor/sed/sednav.h"

// Finds fields by their place on the grid and by their text. The box search and the neighbour
// functions follow the chains that link the fields of a row from left to right, where a negative
// link ends the chain and an empty row has no first field. Directions are shared: -1 up, -2 down,
// -3 right, -4 left. The grid move builds on the neighbour functions and the box distance,
// choosing between plain fields and child windows before it leaves the current field. Searches
// answer a field number, or a negative number when nothing fits.
int sd_findfield(Sed* s, const _ocbox* box, int dir, int includeProtected)
{
    menu_struct* m = s->menu;
    int last = (int)m->row_first->count - 1;
    int bot = box->botrow < last ? box->botrow : last;
    if (bot < box->toprow)
        return -1;
    // Stays -1 if no field touches the box; -2 reports that a field was there but did not count.
    int found = -1;
    // Upwards the rows are walked from the bottom so that the nearest one comes first; other
    // directions start at the top.
    int r0 = dir == -1 ? bot : box->toprow, r1 = dir == -1 ? box->toprow : bot, dr = dir == -1 ? -1 : 1;
    for (int row = r0;; row += dr) {
        for (int k = menu_RowFirst(m, row) - 1; k >= 0;) {
            field_struct* f = menu_GetField(m, k);
            // A row's chain runs by rising column, so nothing further along can touch the box.
            if (f->col > box->rightcol)
                break;
            if (box->leftcol <= f->col + f->width - 1 && box->rightcol >= f->col) {
                bool counts = includeProtected || (!(f->flags & FLD_PROTECTED) && !(s->sedFlags & SED_NOLOOP));
                // With -4 the search does not stop at a hit: the last field met settles the
                // answer, which is the rightmost one in its row.
                if (dir == -4)
                    found = counts ? k : -2;
                else if (counts)
                    return k;
                else
                    found = -2;
            }
            k = f->next;
        }
        if (row == r1)
            break;
    }
    return found;
}

// Measures how far box to lies from box from in the given direction, or -1 if it does not lie that
// way or shares no column (up, down) or row (left, right). From rows 2-3 to rows 6-7 downwards is
// 6 - 3 = 3; neighbouring rows give 1.
int ocbox_FindDist(const _ocbox* from, const _ocbox* to, int dir)
{
    bool rows = to->botrow >= from->toprow && to->toprow <= from->botrow;
    bool cols = to->rightcol >= from->leftcol && to->leftcol <= from->rightcol;
    // Overlapping boxes would give a negative gap; it becomes 0 so that it is not mistaken for the
    // -1 of no match.
    auto at_least0 = [](int v) { return v > 0 ? v : 0; };
    switch (dir) {
    case -1:
        return cols && from->toprow >= to->toprow ? at_least0(from->toprow - to->botrow) : -1;
    case -2:
        return cols && from->botrow <= to->botrow ? at_least0(to->toprow - from->botrow) : -1;
    case -3:
        return rows && from->rightcol <= to->rightcol ? at_least0(to->leftcol - from->rightcol) : -1;
    case -4:
        return rows && from->leftcol >= to->leftcol ? at_least0(from->leftcol - to->rightcol) : -1;
    default:
        return -1;
    }
}

// The field of row `row` at ordinal k (the row's last when shorter); -1 for an empty row.
static int at_ordinal(menu_struct* m, int row, int k)
{
    int g = menu_RowFirst(m, row) - 1;
    if (g < 0)
        return -1;
    // Stops at the chain's end: ordinal 4 in a row of three fields gives the third.
    for (int i = 0; i < k && menu_GetField(m, g)->next >= 0; i++)
        g = menu_GetField(m, g)->next;
    return g;
}

// Field n of the menu, null for a number outside its fields.
static field_struct* nav_field(const menu_struct* m, int n)
{
    return n >= 0 && n < m->nfields ? menu_GetField(m, n) : nullptr;
}

// The first non-empty row past field n's row in direction dr, at n's ordinal position.
static int row_neighbour(menu_struct* m, int n, int dr, int pell)
{
    if (!menu_IsValid(m))
        pell_Fatal(pell);
    field_struct* f = nav_field(m, n);
    if (!f)
        return -1;
    // Empty rows are passed over, so the answer may lie several rows away.
    for (int r = f->row + dr; r >= 0 && r < (int)m->row_first->count; r += dr) {
        int g = at_ordinal(m, r, f->seq);
        if (g >= 0)
            return g;
    }
    return -1;
}

int menu_GetFieldDown(menu_struct* m, int n) { return row_neighbour(m, n, 1, PELL_FIELD_DOWN); }
int menu_GetFieldUp(menu_struct* m, int n) { return row_neighbour(m, n, -1, PELL_FIELD_UP); }

int menu_GetFieldLeft(menu_struct* m, int n)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_FIELD_LEFT);
    field_struct* f = nav_field(m, n);
    return f ? f->prev : -1;
}

int menu_GetFieldRight(menu_struct* m, int n)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_FIELD_RIGHT);
    field_struct* f = nav_field(m, n);
    return f ? f->next : -1;
}

// Looks only at the directly adjacent row and wants exactly the same starting column; unlike the
// up and down functions it neither skips empty rows nor settles for a nearby field.
int menu_GetFieldSameColumnOf(menu_struct* m, const field_struct* f, int dir)
{
    if (!menu_IsValid(m))
        pell_Fatal(dir == -1 ? PELL_FIELD_UP : PELL_FIELD_DOWN);
    int row = f->row + (dir == -1 ? -1 : 1);
    for (int k = menu_RowFirst(m, row) - 1; k >= 0; k = menu_GetField(m, k)->next)
        if (menu_GetField(m, k)->col == f->col)
            return k;
    return -1;
}

// n must be an existing field, because it is looked up without a range check.
int menu_GetFieldSameColumn(menu_struct* m, int n, int dir)
{
    return menu_GetFieldSameColumnOf(m, menu_GetField(m, n), dir);
}

// A child window's origin in this editor's form cells.
static void child_origin(const Sed* s, const Win* c, int* row, int* col)
{
    *row = c->pixboxp()->ymin / c->GetFontHeight() - s->GetYmin() / s->GetFieldPixHeight() + s->yoffset;
    *col = c->pixboxp()->xmin / c->GetFontWidth() - s->GetXmin() / s->GetFontWidth() + s->xoffset;
}

// The bob of a field counts here only if it is both dependent and a window; otherwise null.
static Win* dependent_child(const field_struct* f)
{
    return f && f->bob && f->bob->IsDepend() && f->bob->Who(OBJID_WIN) ? static_cast<Win*>(f->bob) : nullptr;
}

// Moves one step over the grid. It finds the nearest usable plain field and the nearest child
// window, takes the closer, tells a chosen child where to put its own position, and only then
// leaves the current field. Nothing is returned when there is no current field or no target,
// Refused when the field will not let go.
int sed_MoveGField(Sed* s, int dir)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_MOVEG);
    if (dir < -4 || dir > -1)
        pell_Fatal(PELL_MOVEG_DIR);
    menu_struct* m = s->menu;
    if (s->fieldNo < 0)
        return sed_Nothing;
    int (*next)(menu_struct*, int) = dir == -1   ? menu_GetFieldUp
                                     : dir == -2 ? menu_GetFieldDown
                                     : dir == -3 ? menu_GetFieldRight
                                                 : menu_GetFieldLeft;
    // The row, column and width are saved because a held child makes the field stand elsewhere for
    // a while.
    field_struct* cur = s->currField;
    _ocbox from;
    Win* held = dependent_child(cur);
    bool relinked = false;
    int saveRow = cur->row, saveCol = cur->col, saveWidth = cur->width;
    if (held) {
        // A window without fields answers nothing: its whole box then.
        from = {0, held->BordGetWidth() - 1, 0, held->BordGetHeight() - 1};
        held->GetFldpos(&from);
        int r, c;
        child_origin(s, held, &r, &c);
        from.toprow += r;
        from.botrow += r;
        from.leftcol += c;
        from.rightcol += c;
        // The current field is linked in at the child's own position, so the neighbour search
        // starts where the user sees the cursor and not at the corner of the window.
        menu_UnlinkFieldFromRow(m, s->fieldNo);
        cur->width = from.rightcol - from.leftcol + 1;
        menu_LinkFieldInRow(m, s->fieldNo, from.toprow, from.leftcol);
        relinked = true;
    } else if (!field_GetBox(cur, &from)) {
        from = {cur->col, cur->col, cur->row, cur->row};
    }
    // The first unprotected field with a width wins; a zero-width one is only remembered, for when
    // neither a plain field nor a child is found.
    int candidate = -1, fallback = -1;
    for (int g = next(m, s->fieldNo); g >= 0; g = next(m, g)) {
        field_struct* f = menu_GetField(m, g);
        if (f->flags & FLD_PROTECTED)
            continue;
        if (f->width <= 0) {
            if (fallback < 0)
                fallback = g;
            continue;
        }
        candidate = g;
        break;
    }
    // The real place must be restored before anything else reads the grid, including the exits
    // below.
    if (relinked) {
        menu_UnlinkFieldFromRow(m, s->fieldNo);
        cur->width = saveWidth;
        menu_LinkFieldInRow(m, s->fieldNo, saveRow, saveCol);
    }
    int childField = -1, childDist = -1;
    _ocbox childBox = {0, 0, 0, 0};
    for (int i = 0; i < m->nchildren; i++) {
        int k = ((int*)m->children->items)[i];
        field_struct* f = menu_GetField(m, k);
        Win* c = dependent_child(f);
        if (!c || k == s->fieldNo || (f->flags & FLD_PROTECTED))
            continue;
        int r, col;
        child_origin(s, c, &r, &col);
        _ocbox b = {col, col + c->BordGetWidth() - 1, r, r + c->BordGetHeight() - 1};
        int d = ocbox_FindDist(&from, &b, dir);
        // The strict comparison keeps the earlier child when two are equally far.
        if (d >= 0 && (childDist < 0 || d < childDist)) {
            childDist = d;
            childField = k;
            childBox = b;
        }
    }
    int target;
    if (candidate >= 0 && childField >= 0) {
        _ocbox cb;
        // The row neighbour is picked by ordinal and may share no column with the start; its
        // distance is then -1 and the child wins. On equal distances the plain field wins.
        int d = field_GetBox(menu_GetField(m, candidate), &cb) ? ocbox_FindDist(&from, &cb, dir) : -1;
        target = d >= 0 && d <= childDist ? candidate : childField;
    } else if (candidate >= 0) {
        target = candidate;
    } else {
        target = childField >= 0 ? childField : fallback;
    }
    if (target < 0)
        return sed_Nothing;
    if (target == childField) {
        Win* c = dependent_child(menu_GetField(m, target));
        _winsfp req;
        req.dir = dir;
        int r = childBox.toprow, col = childBox.leftcol;
        // The box is given in the child's own cells: the full extent along the move, the old
        // position across it. Moving down from columns 14-17 into a child starting at column 10
        // asks for columns 4-7.
        if (dir == -3 || dir == -4)
            req.box = {0, childBox.rightcol - childBox.leftcol, from.toprow - r, from.botrow - r};
        else
            req.box = {from.leftcol - col, from.rightcol - col, 0, childBox.botrow - childBox.toprow};
        c->SetFldpos(&req);
    }
    if (!sed_LeaveField(s))
        return sed_Refused;
    sed_EnterTarget(s, target);
    return sed_Moved;
}

// Finds the character that selects the field by key, or -1. An explicit highlight position decides
// alone; otherwise fixed template text is preferred over data.
int sed_FieldHotChar(const field_struct* f)
{
    const wchar_t* t = f->merge ? f->merge : f->record;
    if (!t)
        return -1;
    int hi = f->HiChar();
    if (hi >= 0)
        return hi < f->tmpl_len && t[hi] ? (int)t[hi] : -1;
    // Without template positions beyond the record there is no fixed text to take a key from.
    if (f->tmpl_len <= f->rec_len)
        return -1;
    // Marks the template positions filled from the record. In "[x] Save" with the x as data, the
    // first pass skips it and finds S.
    std::vector<bool> data((size_t)f->tmpl_len, false);
    if (f->merge_map)
        for (int i = 0; i < f->rec_len; i++)
            if (f->merge_map[i] >= 0 && f->merge_map[i] < f->tmpl_len)
                data[(size_t)f->merge_map[i]] = true;
    auto hot = [](wchar_t c) { return c > 127 || (c < 128 && isalnum((int)c)); };
    for (int i = 0; i < f->tmpl_len && t[i]; i++)
        if (!data[(size_t)i] && hot(t[i]))
            return (int)t[i];
    // Second pass, when the fixed text has no usable character: data positions count as well.
    for (int i = 0; i < f->tmpl_len && t[i]; i++)
        if (hot(t[i]))
            return (int)t[i];
    return -1;
}

// Starts behind the current field and tries that one last: with five fields and current field 3
// the order is 4, 0, 1, 2, 3. Protected and empty fields are skipped.
int sed_SearchMerge(Sed* s, char key)
{
    if (!s || !s->menu)
        return -1;
    unsigned k = (unsigned char)key;
    int n = s->menu->nfields;
    for (int i = 0; i < n; i++) {
        // Adding n before the second remainder keeps the index from going negative.
        int g = ((s->fieldNo + 1 + i) % n + n) % n;
        field_struct* f = s->GetField(g);
        if ((f->flags & FLD_PROTECTED) || (f->rec_len == 0 && f->tmpl_len == 0))
            continue;
        int h = sed_FieldHotChar(f);
        if (h < 0)
            continue;
        // ASCII keys ignore case; characters above 127 must equal the key's byte value exactly.
        if (h > 127 ? (unsigned)h == k : k <= 127 && toupper(h) == toupper((int)k))
            return g;
    }
    return -1;
}

// Compares whole texts, from field 0 on and including protected fields. Leading blanks are ignored
// on both sides, trailing ones are not, and only ASCII letters ignore case: "  save" finds a field
// showing "Save".
int sed_SearchFieldMerge(Sed* s, const char* text)
{
    if (!s || !s->menu || !text)
        return -1;
    while (*text == ' ')
        text++;
    for (int i = 0; i < s->menu->nfields; i++) {
        field_struct* f = s->GetField(i);
        if (f->rec_len == 0 && f->tmpl_len == 0)
            continue;
        const wchar_t* t = f->merge ? f->merge : f->record;
        if (!t)
            continue;
        while (*t == L' ')
            t++;
        const unsigned char* a = (const unsigned char*)text;
        for (;; a++, t++) {
            unsigned x = *a, y = (unsigned)*t;
            if (x <= 127 && y <= 127) {
                x = (unsigned)tolower((int)x);
                y = (unsigned)tolower((int)y);
            }
            if (x != y)
                break;
            // Both characters are equal here, so a zero means both texts ended together.
            if (!x)
                return i;
        }
    }
    return -1;
}
