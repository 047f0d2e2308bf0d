// Child windows held by fields: what the form layer does with them, through the window library.
#ifndef VARN_EDITOR_MENUBOB_H
#define VARN_EDITOR_MENUBOB_H

class Bob;
class Sed;
struct menu_struct;

// Deletes a field's child window; for an icon window, the iconified window
// it stands for as well.
void menubob_Delete(Bob* b);
void menubob_SetParent(Bob* b, Sed* parent);
int menubob_IsDepend(Bob* b);
// Width and height with the border in cells of the owner (of the display
// font without one); false for an object that is no window.
bool menubob_CellSize(Bob* b, const Sed* owner, int* width, int* height);
// Places the border at a form cell: the owner's pixel position of that cell,
// or the display's character cell without an owner.
void menubob_Place(Bob* b, const Sed* owner, int row, int col);
// The form of a screen editor, else null.
menu_struct* menubob_SedMenu(Bob* b);

#endif
