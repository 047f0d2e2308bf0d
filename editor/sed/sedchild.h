// Child windows held by fields, visited in the order of the menu's children list.
#ifndef VARN_EDITOR_SEDCHILD_H
#define VARN_EDITOR_SEDCHILD_H
#include "editor/form/menu.h"
#include "window/win/win.h"

// Calls fn with every child that is a window.
template <class F>
inline void sed_EachChild(const menu_struct* m, F fn)
{
    if (!m)
        return;
    for (int i = 0; i < m->nchildren; i++) {
        field_struct* f = menu_GetField(m, ((int*)m->children->items)[i]);
        if (f && f->bob && f->bob->Who(OBJID_WIN))
            fn(static_cast<Win*>(f->bob));
    }
}

#endif
