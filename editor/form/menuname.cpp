// Field names of a menu: a symbol list whose data is one field number.
#include <string.h>

#include "editor/form/menu.h"
#include "editor/form/mprintf.h"

// Keeps the names of a menu's fields in a symbol list that is opened with the first name. A field
// stores the handle of its name, and the list stores one field number under it, which is how a
// name leads back to a field. Several fields may share a handle, so removing a name first looks
// for another user.
int menu_AddName(menu_struct* m, const char* name, int n)
{
    if (!name || !*name)
        return -1;
    if (!m->names) {
        m->names = oslist_Open(4, sizeof(int));
        if (!m->names)
            return -1;
    }
    return oslist_SetSym(m->names, name, &n);
}

// A name the markup can carry: at most 29 characters, no '}' and no control bytes.
static bool name_writable(const char* name)
{
    // Null passes because it clears a name.
    if (!name)
        return true;
    size_t n = strlen(name);
    if (n > MP_NAMEMAX)
        return false;
    // The cast keeps bytes above 127 from counting as control bytes where char is signed.
    for (size_t i = 0; i < n; i++)
        if (name[i] == '}' || (unsigned char)name[i] < 32)
            return false;
    return true;
}

// A refused name leaves the old one in place; null or an empty name ends as -1, no name.
void menu_SetFieldName(menu_struct* m, int n, const char* name)
{
    field_struct* f = menu_GetField(m, n);
    if (!f || !name_writable(name))
        return;
    if (f->name >= 0)
        menu_RemoveFieldName(m, n);
    f->name = menu_AddName(m, name, n);
}

int menu_GetNameNo(const menu_struct* m, const char* name)
{
    if (!m->names || !name)
        return -1;
    int h = oslist_FindHandle(m->names, name);
    int* no = h >= 0 ? (int*)oslist_GetData(m->names, h) : nullptr;
    return no ? *no : -1;
}

// Answers 0 when another field still uses the name, else 1.
int menu_RemoveFieldName(menu_struct* m, int n)
{
    field_struct* f = menu_GetField(m, n);
    if (!f || f->name < 0)
        return 1;
    int h = f->name;
    // Cleared before the search, or the loop would find field n itself.
    f->name = -1;
    int other = -1;
    for (int i = 0; i < m->nfields && other < 0; i++) {
        field_struct* g = menu_GetField(m, i);
        if (g && g->name == h)
            other = i;
    }
    if (other >= 0) {
        int* no = (int*)oslist_GetData(m->names, h);
        // The lowest-numbered other user takes over only if the entry named n.
        if (no && *no == n)
            *no = other;
        return 0;
    }
    oslist_Delete(m->names, h);
    return 1;
}
