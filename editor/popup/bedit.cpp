// The box editor's key-to-move table.
#include <ctype.h>
#include "display/input/keys.h"
#include "editor/sed/sednav.h"

// Turns a key into a field move or an answer for the caller. 0 leaves the key to the caller, 1
// means it was consumed, and 3, 4 and 5 ask for a box edit. Requests to end the editor go through
// exit_with, which sets the result and the exit flag together. Running off the edge of the form
// ends the editor only when it has a parent.
static int exit_with(Sed* s, int code)
{
    s->result = code;
    s->sedFlags |= SED_EXIT;
    return 1;
}

int bedit_domove(Sed* s, int key)
{
    field_struct* f = s->currField;
    bool parent = s->GetParent() != nullptr;
    // A field with an independent child window leaves these keys to the caller, so they never
    // reach the exit and box-edit answers below.
    if (f && f->bob && !f->bob->IsDepend() &&
        (key == key_Enter || key == key_MouseClick || key == key_PadPlus || ascii(key) == '+'))
        return 0;
    switch (key) {
    case key_Esc:
    case key_NoValidate:
        return exit_with(s, key_NoValidate);
    case key_Home:
        sed_GotoFirstField(s);
        return 1;
    case key_End:
        sed_GotoLastField(s);
        return 1;
    case key_PgUp:
        if (sed_PageUp(s) != sed_Moved)
            sed_GotoFirstField(s);
        return 1;
    case key_PgDn:
        if (sed_PageDown(s) != sed_Moved)
            sed_GotoLastField(s);
        return 1;
    case key_Up:
    case key_Down:
    case key_Right:
    case key_Left: {
        int dir = key == key_Up ? -1 : key == key_Down ? -2 : key == key_Right ? -3 : -4;
        static const int codes[4] = {key_ChildTop, key_ChildBottom, key_ChildRight, key_ChildLeft};
        // Directions run from -1 to -4, so -1 - dir indexes the table: Right is -3, giving index 2
        // and key_ChildRight.
        if (sed_MoveGField(s, dir) == sed_Nothing && parent)
            exit_with(s, codes[-1 - dir]);
        return 1;
    }
    case key_Tab:
        if (sed_IncField(s) == sed_Nothing && parent)
            exit_with(s, key_ChildNext);
        return 1;
    case key_ShiftTab:
        if (sed_DecField(s) == sed_Nothing && parent)
            exit_with(s, key_ChildTop);
        return 1;
    case key_CtrlPgUp:
        if (parent)
            exit_with(s, key_ChildTop);
        return 1;
    case key_CtrlPgDn:
        if (parent)
            exit_with(s, key_ChildBottom);
        return 1;
    default:
        break;
    }
    if (key == 0x00460008 || key == key_SedEnd0 || (key >= 0x0046000C && key <= key_ChildNext))
        return 0;
    if (!f || f->rec_len == 0)
        return 0;
    if (key == key_Enter)
        return exit_with(s, 1);
    if (key == key_Delete || key == key_Backspace)
        return 3;
    int c = ascii(key);
    if (key == key_MouseClick || c == ' ')
        return 5;
    // isprint is defined only for unsigned char values and EOF, so larger codes are accepted
    // before it and negative ones are kept out.
    if (c > 127 || (c > 0 && isprint(c)))
        return 4;
    return 0;
}
