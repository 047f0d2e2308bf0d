// Screen-editor child windows held by fields: lookup, closing, moving, sizing and stacking with the editor.
#include "editor/sed/sed.h"
#include "editor/sed/sedchild.h"
#include "draw/tsk.h"
#include "window/wm/mouse.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"

// Keeps the windows held by fields in step with the editor. The form's children list names the
// fields that hold something, and lookup, removal and restacking walk that list to reach each
// field's bob. Moves, size changes, stacking and UnEmploy pass on to the child windows, with the
// screen-changing steps grouped under the task lock. Closing a child goes the other way and
// removes its entry from the form.
void Sed::GetChildNo(Bob* b, int* n) const
{
    *n = -1;
    if (!menu || !b)
        return;
    for (int i = 0; i < menu->nchildren; i++) {
        int k = ((int*)menu->children->items)[i];
        field_struct* f = menu_GetField(menu, k);
        if (f && f->bob == b) {
            *n = k;
            return;
        }
    }
}

// Removes the field entry holding child; 1 when one did.
static int drop_child(menu_struct* m, Bob* child)
{
    for (int i = 0; i < m->nchildren; i++) {
        int* items = (int*)m->children->items;
        field_struct* f = menu_GetField(m, items[i]);
        if (!f || f->bob != child)
            continue;
        // Field and child let go of each other before the entry is removed, so neither keeps a
        // pointer to the other.
        f->bob = nullptr;
        child->SetParent(nullptr);
        // Closes the gap and keeps the order, which PutUnder relies on: 2, 5, 7 without 5 becomes
        // 2, 7.
        for (int j = i; j + 1 < m->nchildren; j++)
            items[j] = items[j + 1];
        m->nchildren--;
        return 1;
    }
    return 0;
}

int menu_DropChildWindow(menu_struct* m, Win* child) { return m && child ? drop_child(m, child) : 0; }

void Sed::ChildClose(Common* child)
{
    if ((sedFlags & SED_CLOSING) || !menu)
        return;
    // The Who test comes before the cast, since a Common need not be a Bob.
    Bob* b = child && child->Who(OBJID_BOB) ? static_cast<Bob*>(child) : nullptr;
    if (b && drop_child(menu, b))
        return;
    Win::ChildClose(child);
}

bool Sed::SetPos(_opoint* p)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    int x0 = GetXmin(), y0 = GetYmin();
    bool ok = Win::SetPos(p);
    // Children follow the distance the window really moved, which is measured rather than taken
    // from the request.
    int dx = GetXmin() - x0, dy = GetYmin() - y0;
    if (dx || dy)
        sed_EachChild(menu, [&](Win* c) {
            // Fixed children that do not depend on the editor stay where they are.
            if (!c->IsDepend() && c->IsFixed())
                return;
            if (!ok && c->IsDepend() && c->IsEmployed()) {
                curr_dmgrstruc.evflags |= EVF_MOVINGCHILDREN;
                win_SetPixPosition(c, c->GetXmin() + dx, c->GetYmin() + dy);
                curr_dmgrstruc.evflags &= ~(uint32_t)EVF_MOVINGCHILDREN;
            } else {
                win_SetPixPosition(c, c->GetXmin() + dx, c->GetYmin() + dy);
            }
        });
    if (batch)
        wmgr_EndBatch();
    return true;
}

void Sed::SetSiz(_opoint* size)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    Win::SetSiz(size);
    sed_EachChild(menu, [](Win* c) {
        if (c->IsDepend())
            bord_Paint(c);
    });
    if (batch)
        wmgr_EndBatch();
}

void Sed::PutUnder(Win* w)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    // Each child goes under the one placed before it, and the editor under them all. With children
    // A and B, B goes under w, A under B and the editor under A.
    Win* below = w;
    if (menu)
        for (int i = menu->nchildren - 1; i >= 0; i--) {
            field_struct* f = menu_GetField(menu, ((int*)menu->children->items)[i]);
            if (!f || !f->bob || !f->bob->Who(OBJID_WIN) || !f->bob->IsDepend())
                continue;
            Win* c = static_cast<Win*>(f->bob);
            c->PutUnder(below);
            below = c;
        }
    Win::PutUnder(below);
    wmgr_EndBatch();
}

void Sed::UnEmploy()
{
    tsk_Guard lock;
    // The children go first, while the editor is still employed.
    sed_EachChild(menu, [](Win* c) { c->UnEmploy(); });
    Win::UnEmploy();
}
