// The box editor's keys: cursor moves, typing, deleting, pasting, help, and the keys that end the box.
#include <ctype.h>
#include <vector>
#include "display/dd/clipboard.h"
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "editor/popup/bedit.h"
#include "editor/sed/sednav.h"

// Handles the keys of the one-field box editor, one key per call of bedit_fkey. The special hook
// sees the key first; what it leaves moves the cursor, edits the text or ends the box. Edits
// rename the field "changed" and end_with sets the result, and from these two bedit_doedit decides
// whether to store the text and which key to pass on.
field_funcs_struct bedit_funcs(nullptr, nullptr, bedit_fkey, nullptr, nullptr, 0xFFF1);

namespace {

void end_with(Sed* s, int code)
{
    s->result = code;
    s->sedFlags |= SED_EXIT;
}

void type_char(Sed* s, int c)
{
    // Inserts at the cursor and then steps past it, so that the next character follows this one.
    sed_PushRight(s, c);
    sed_IncChar(s);
    menu_SetFieldName(s->GetMenu(), s->fieldNo, "changed");
}

bool typable(int c) { return c > 127 || (c > 0 && isprint(c)); }

// The clipboard text typed character by character; the special hook may take any of them.
void paste(Sed* s)
{
    std::vector<wchar_t> text((size_t)s->currField->rec_len + 1, 0);
    unsigned n = clipboard_paste(text.data(), (unsigned)text.size());
    for (unsigned i = 0; i < n && text[i]; i++)
        if (!sed_DoSpecial(s, text[i]))
            type_char(s, text[i]);
}

}  // namespace

void bedit_fkey(Sed* s)
{
    int key = kb_Read();
    if (sed_DoSpecial(s, key))
        return;
    int c = ascii(key);
    // Plus ends the box like Enter and is pushed back for the next reader, so it cannot be typed
    // here. A pasted plus does not pass this test.
    if (key == key_PadPlus || c == '+') {
        end_with(s, 1);
        curr_dmgrstruc.pushkey = key;
        return;
    }
    switch (key) {
    case key_MouseClick:
        // open_box copied the data slots from the owner's field, so that field decides whether a
        // click ends the box or is ignored.
        if (field_GetData(s->currField, 4)) {
            end_with(s, 1);
            curr_dmgrstruc.pushkey = key;
        }
        return;
    case key_Esc:
    case key_SedEnd0:
        // This code is not one that stores() accepts, so the edited text is dropped.
        end_with(s, key_NoValidate);
        return;
    case key_Enter:
        end_with(s, 1);
        return;
    case key_Tab:
        end_with(s, key_ChildNext);
        return;
    case key_Up:
        end_with(s, key_ChildTop);
        return;
    case key_Down:
        end_with(s, key_ChildBottom);
        return;
    case key_Home:
        sed_GoHome(s);
        return;
    case key_End:
        sed_GoEnd(s);
        return;
    case key_Left:
        sed_DecChar(s);
        return;
    case key_Right:
        sed_IncChar(s);
        return;
    case key_Backspace:
        // When the step back answers 0, nothing is pulled out and the field is not marked as
        // changed.
        if (sed_DecChar(s) && sed_PullRight(s))
            menu_SetFieldName(s->GetMenu(), s->fieldNo, "changed");
        return;
    case key_Delete:
        if (sed_PullRight(s))
            menu_SetFieldName(s->GetMenu(), s->fieldNo, "changed");
        return;
    case key_CtrlV:
        paste(s);
        return;
    case key_F1: {
        Sed* owner = (Sed*)s->GetUserData();
        // The owner's field number is passed one higher, so field 0 goes to the hook as 1.
        if (owner)
            sed_CallHelpHook(owner->helpData, owner->fieldNo + 1);
        return;
    }
    case 0x00460008:
        return;
    default:
        if (typable(c))
            type_char(s, c);
        return;
    }
}
