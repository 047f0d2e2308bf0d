// The box editor's run: a one-field editor rebuilt from the field's markup, laid over it, its text stored back.
#include <string.h>
#include <vector>
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "editor/popup/bedit.h"
#include "editor/form/markup.h"
#include "editor/form/mprintf.h"
#include "editor/sed/sedfield.h"
#include "editor/sed/sednav.h"
#include "window/border/bdcua.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"

namespace {

// A field's text as a terminated copy of its record.
std::vector<wchar_t> field_text(const field_struct* f)
{
    // The extra zeroed slot keeps the copy terminated, as wcsncpy adds no terminator when the text
    // fills rec_len.
    std::vector<wchar_t> t((size_t)f->rec_len + 1, 0);
    if (f->record)
        wcsncpy(t.data(), f->record, (size_t)f->rec_len);
    return t;
}

// The box over field n of s: the field rebuilt by its markup, null when it cannot be made.
Sed* open_box(Sed* s, int n, int (*special)(Sed*, int))
{
    field_struct* f = s->GetField(n);
    std::vector<char> markup((size_t)MARKUP_SIZE(f->tmpl_len));
    menu_struct* m = menu_Open();
    if (!m)
        return nullptr;
    // Until an editor is opened on m, the form is this function's to destroy on each failure.
    if (!menu_FieldToMarkup(s->GetMenu(), n, markup.data(), 0, 0, 1) ||
        !menu_Printf(m, markup.data(), nullptr, &bedit_funcs)) {
        menu_Destroy(m);
        return nullptr;
    }
    field_struct* bf = menu_GetField(m, 0);
    // Copies just the data slots both fields have, as the two counts may differ.
    for (int i = 0; bf && i < f->ndata && i < bf->ndata; i++)
        field_SetData(bf, i, f->data[i]);
    menu_Flush(m);
    Sed* box = bf ? sed_ReallyOpen(m, &Sed::Factory, s->GetFont()) : nullptr;
    if (!box) {
        menu_Destroy(m);
        return nullptr;
    }
    // The name doubles as the change flag: edits rename the field "changed", and bedit_doedit
    // tests for that after each run.
    menu_SetFieldName(m, 0, "x");
    unsigned char normal, current;
    sed_GetFieldColors(s, n, &normal, &current);
    sed_SetColors(box, current, normal, current);
    box->hiNormalAttr = s->hiNormalAttr;
    box->hiCurrentAttr = s->hiCurrentAttr;
    win_SetMouse(box, winmou_All);
    box->SetMouseOptions(2);
    win_SetBorder(box, &Bdcua::Factory);
    bord_SetFeature(box, BDF_ONEPIXEL);
    box->BordSetAttr(s->BordGetAttr());
    win_SetPixPosition(box, s->GetXmin() + s->GetColXLeft(f), s->GetYmin() + s->GetRowYTop(f));
    // The F1 case of bedit_fkey reads the owner back from here to call its help hook.
    box->SetUserData(s);
    box->specialHook = special;
    return box;
}

bool stores(int r, bool changed)
{
    // Result 1 stores even unchanged text. The three move-out codes store only after a change, and
    // other results, such as key_NoValidate, drop the text.
    return r == 1 || (changed && (r == key_ChildTop || r == key_ChildBottom || r == key_ChildNext));
}

}  // namespace

int bedit_doedit(Sed* s, int action, int key, int (*special)(Sed*, int))
{
    if (action != 3 && action != 4 && action != 5)
        return 1;
    int n = s->fieldNo;
    field_struct* f = s->currField;
    if (!f)
        return 0;
    Sed* box = open_box(s, n, special);
    if (!box)
        return 0;
    menu_struct* bm = box->GetMenu();
    if (action == 3) {
        field_SetString(box->currField, L"");
        menu_SetFieldName(bm, 0, "changed");
    } else if (action == 4) {
        field_SetString(box->currField, L"");
        sed_PushRight(box, ascii(key));
        menu_SetFieldName(bm, 0, "changed");
        curr_dmgrstruc.pushkey = key_End;
    } else {
        field_SetString(box->currField, field_text(f).data());
        curr_dmgrstruc.pushkey = key_End;
    }
    sed_Draw(box, 15);
    int answer = 1;
    // Runs until the text is accepted or the box ends without storing. After a refusal the box
    // runs again with its own text intact, while the field has its old text back.
    for (;;) {
        int r = win_Go(box);
        bool changed = sed_IsFieldName(box, 0, "changed") != 0;
        if (!stores(r, changed))
            break;
        // Must be copied before the store below, which overwrites the text a refusal has to bring
        // back.
        std::vector<wchar_t> saved = field_text(f);
        // Stored before the exit function runs, so that it judges the new text.
        field_SetString(f, field_text(box->currField).data());
        bool accepted = sed_DoFieldFexit(s, n) != 0;
        if (accepted) {
            sd_refresh_field(s, n);
            if (changed)
                answer = 6;
        } else {
            field_SetString(f, saved.data());
            box->result = -1;
        }
        // The exit function has run whether or not it accepted, so the enter function follows in
        // both cases.
        sed_DoFieldFenter(s, n);
        if (accepted)
            break;
    }
    // Read before the delete, because it still picks the key to push.
    int r = box->result;
    delete box;
    // Passes the move on to the owner: Down in the box ends it with key_ChildBottom, which comes
    // back here as key_Down.
    if (r == key_ChildTop)
        curr_dmgrstruc.pushkey = key_Up;
    else if (r == key_ChildBottom)
        curr_dmgrstruc.pushkey = key_Down;
    else if (r == key_ChildNext)
        curr_dmgrstruc.pushkey = key_Tab;
    return answer;
}

int bedit_SpecialHook(Sed* s, int key)
{
    int action = bedit_domove(s, key);
    if (action != 3 && action != 4 && action != 5)
        return action;
    // A negative name index or a form without a name list counts as unnamed, which allows the box
    // edit.
    const char* name = s->currField && s->currField->name >= 0 && s->GetMenu()->names
                           ? oslist_GetSym(s->GetMenu()->names, s->currField->name)
                           : nullptr;
    if (name && (name[0] == '^' || name[0] == '!'))
        return 0;
    // The key counts as consumed even when no box opened or nothing changed, since the answer is
    // ignored.
    bedit_doedit(s, action, key, nullptr);
    return 1;
}
