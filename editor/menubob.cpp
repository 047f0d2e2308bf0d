// Child windows held by fields, through the operations the window library installs.
#include "editor/menubob.h"

// Forwards operations on a field's child window to one installed table. With no window or no
// table, the queries answer 0, false or null and the other calls do nothing. Only the pointer is
// stored, so the table must outlive its use.
static const menubob_ops* mb_ops = nullptr;

void menubob_SetOps(const menubob_ops* ops)
{
    mb_ops = ops;
}

const menubob_ops* menubob_Ops()
{
    return mb_ops;
}

int bob_IsSed(Bob* b)
{
    return b && mb_ops && mb_ops->who(b, BOB_ID_SED) ? 1 : 0;
}

void menubob_Delete(Bob* b)
{
    if (!b || !mb_ops)
        return;
    // An icon window gives way to the window it stands for; without a target the icon window
    // itself is destroyed.
    if (mb_ops->who(b, BOB_ID_ICWIN)) {
        Bob* target = mb_ops->icon_target(b);
        if (target)
            b = target;
    }
    mb_ops->destroy(b);
}

void menubob_SetParent(Bob* b, Sed* parent)
{
    if (b && mb_ops)
        mb_ops->set_parent(b, parent);
}

int menubob_IsDepend(Bob* b)
{
    return b && mb_ops && mb_ops->is_depend(b) ? 1 : 0;
}

bool menubob_CellSize(Bob* b, const Sed* owner, int* width, int* height)
{
    if (!b || !mb_ops)
        return false;
    mb_ops->cell_size(b, owner, width, height);
    return true;
}

void menubob_Place(Bob* b, int row, int col)
{
    if (b && mb_ops)
        mb_ops->place(b, row, col);
}

menu_struct* menubob_SedMenu(Bob* b)
{
    // bob_IsSed has already checked b and mb_ops, so the table is used directly.
    return bob_IsSed(b) ? mb_ops->sed_menu(b) : nullptr;
}
