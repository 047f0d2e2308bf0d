// Field names of a menu: a symbol list whose data is one field number.
#include "editor/form/menu.h"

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

void menu_SetFieldName(menu_struct* m, int n, const char* name)
{
    field_struct* f = menu_GetField(m, n);
    if (!f)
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

int menu_RemoveFieldName(menu_struct* m, int n)
{
    field_struct* f = menu_GetField(m, n);
    if (!f || f->name < 0)
        return 1;
    int h = f->name;
    f->name = -1;
    int other = -1;
    for (int i = 0; i < m->nfields && other < 0; i++) {
        field_struct* g = menu_GetField(m, i);
        if (g && g->name == h)
            other = i;
    }
    if (other >= 0) {
        int* no = (int*)oslist_GetData(m->names, h);
        if (no && *no == n)
            *no = other;
        return 0;
    }
    oslist_Delete(m->names, h);
    return 1;
}
