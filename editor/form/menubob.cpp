// Child windows held by fields: deletion, parent, size in cells and placement through the window library.
#include "editor/form/menubob.h"
#include "editor/sed/sed.h"
#include "window/container/icwin.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

static Win* as_win(Bob* b) { return b && b->Who(OBJID_WIN) ? static_cast<Win*>(b) : nullptr; }

void menubob_Delete(Bob* b)
{
    // An icon stands for an iconified window: that window goes, and the icon
    // with it (it no longer tells the window it closes).
    if (b && b->Who(OBJID_ICWIN)) {
        Icwin* icon = static_cast<Icwin*>(b);
        Win* w = icon->window;
        icon->window = nullptr;
        delete icon;
        delete w;
        return;
    }
    delete b;
}

void menubob_SetParent(Bob* b, Sed* parent)
{
    if (b)
        b->SetParent(parent);
}

int menubob_IsDepend(Bob* b) { return b && b->IsDepend() ? 1 : 0; }

bool menubob_CellSize(Bob* b, const Sed* owner, int* width, int* height)
{
    Win* w = as_win(b);
    if (!w)
        return false;
    if (owner) {
        *width = w->BordGetWidthOtherWin(owner);
        *height = w->BordGetHeightOtherWin(owner);
        return true;
    }
    ofont_struct* f = wmgr_DefaultFont();
    int cw = f && f->desc.width > 0 ? f->desc.width : 1, ch = f && f->desc.height > 0 ? f->desc.height : 1;
    *width = ((int)w->BordGetPixWidth() + cw - 1) / cw;
    *height = ((int)w->BordGetPixHeight() + ch - 1) / ch;
    return true;
}

void menubob_Place(Bob* b, const Sed* owner, int row, int col)
{
    Win* w = as_win(b);
    if (!w)
        return;
    if (owner)
        bord_SetPixPosition(w, owner->GetXmin() + owner->GetColXLeft(col - owner->xoffset),
                            owner->GetYmin() + owner->GetRowYTop(row - owner->yoffset));
    else
        bord_SetPosition(w, row, col);
}

menu_struct* menubob_SedMenu(Bob* b) { return bob_IsSed(b) ? static_cast<Sed*>(b)->menu : nullptr; }
