// Child windows held by fields: the window operations the form layer uses.
#ifndef VARN_EDITOR_MENUBOB_H
#define VARN_EDITOR_MENUBOB_H

class Bob;
class Sed;
struct menu_struct;

// Class ids tested through Who.
enum { BOB_ID_SED = 610, BOB_ID_ICWIN = 650 };

// Installed by the window library; with none installed no window is ever
// held (bob_IsSed answers 0, a held pointer is only stored).
struct menubob_ops {
    int (*who)(Bob* b, int class_id);
    void (*destroy)(Bob* b);                  // deletes the window
    Bob* (*icon_target)(Bob* b);              // the window an icon window stands for
    void (*set_parent)(Bob* b, Sed* parent);  // null clears the parent
    int (*is_depend)(Bob* b);
    // Width and height with the border, in cells of the owner (or of the
    // display font without an owner).
    void (*cell_size)(Bob* b, const Sed* owner, int* width, int* height);
    void (*place)(Bob* b, int row, int col);  // border at a character cell
    menu_struct* (*sed_menu)(Bob* b);         // the form of a screen editor
};

void menubob_SetOps(const menubob_ops* ops);  // null: none
const menubob_ops* menubob_Ops();

// 1 when b is a screen editor.
int bob_IsSed(Bob* b);
// Deletes a field's child window (for an icon window, the window it stands for).
void menubob_Delete(Bob* b);
void menubob_SetParent(Bob* b, Sed* parent);
int menubob_IsDepend(Bob* b);
// false when the size is unknown (no window library).
bool menubob_CellSize(Bob* b, const Sed* owner, int* width, int* height);
void menubob_Place(Bob* b, int row, int col);
menu_struct* menubob_SedMenu(Bob* b);

#endif
