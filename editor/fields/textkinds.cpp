// Text field kinds: typing with a filter, validation on leaving, toggles and yes/no words.
#include <string.h>
#include <wchar.h>
#include <vector>
#include "display/dd/clipboard.h"
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "editor/form/menu.h"
#include "editor/fields/button.h"
#include "editor/fields/menukinds.h"
#include "editor/fields/notify.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "editor/fields/textkinds.h"
#include "editor/fields/valid.h"
#include "editor/fields/wtext.h"
#include "util/ocountry.h"
#include "window/wm/mouse.h"


// Supplies the hooks of text, toggle and yes/no fields. A key handler reads one key, offers it to
// ffuncs_RouteKey and edits the current field with what is left. The senter and sexit hooks move
// values between the field's variable and its text, and string_fexit formats and validates before
// the field may be left. Toggles and yes/no fields keep their state as displayed text, which is
// matched back to an index or a flag. toggle_Item and paste share the menu's one work buffer, so a
// returned item lasts only until that buffer is used again.
static bool insert_on() { return dig_table.hGetShift && (dig_table.hGetShift() & 0x80); }

static const char* data(const field_struct* f, int slot) { return (const char*)ffuncs_Slot(f, slot); }

// Whether the field shows a word or item: its text equals the candidate over the field's length, as it stands
// or as the field's format (data slot 2) turns it.
static bool shows(const field_struct* f, const wchar_t* cand)
{
    const wchar_t* t = f->record ? f->record : L"";
    size_t L = f->rec_len > 0 ? (size_t)f->rec_len : 0;
    if (wtext_wcsncmp(cand, t, L) == 0)
        return true;
    const char* format = data(f, 2);
    if (!format || !*format)
        return false;
    // The spare zeroed cells keep the copy terminated, since wcsncpy adds no terminator to a word
    // of L or more characters. With format U the item "on" becomes "ON" and matches a field that
    // shows it in capitals.
    std::vector<wchar_t> w(L + 4, 0);
    wcsncpy(w.data(), cand, L);
    valid_FormatText(w.data(), (int)L, format);
    return wtext_wcsncmp(w.data(), t, L) == 0;
}

void stdBigCur_fenter(Sed* s)
{
    std_fenter(s);
    // Cursor 2 goes with insert mode and 5 with overwrite; the Insert key in fspc_StrCommon picks
    // between the same two.
    sed_SetCursorType(s, insert_on() ? 2 : 5);
}

void std_format(Sed* s)
{
    // valid_Format returns nonzero only when the text changed, so an unchanged field is not
    // redrawn.
    if (s->currField && valid_Format(s, s->fieldNo, data(s->currField, 2)))
        sd_refresh_field(s, s->fieldNo);
}

int string_fexit(Sed* s)
{
    if (s->result == key_NoValidate)
        return 1;
    // Formatting comes first, so the list in slot 1 is compared with the text as it will be
    // stored: "ok" under format U is checked as "OK".
    std_format(s);
    field_struct* f = s->currField;
    if (!f || valid_String(f->record, data(f, 1)))
        return 1;
    curr_dmgrstruc.pushkey = key_Invalid;
    return 0;
}

void string_sexit(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (s->result == key_NoValidate || !f || !f->var)
        return;
    char* v = (char*)f->var;
    const wchar_t* t = f->record ? f->record : L"";
    // The variable needs rec_len + 1 bytes, for up to rec_len characters and the 0 after them.
    int i = 0;
    for (; t[i] && i < f->rec_len; i++)
        v[i] = wtext_ToByte(t[i]);
    v[i] = 0;
}

void stringw_sexit(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (s->result == key_NoValidate || !f || !f->var)
        return;
    wchar_t* v = (wchar_t*)f->var;
    const wchar_t* t = f->record ? f->record : L"";
    // The room needed is rec_len + 1 wide characters, not bytes.
    int i = 0;
    for (; t[i] && i < f->rec_len; i++)
        v[i] = t[i];
    v[i] = 0;
}

static int printable(Sed*, int ch) { return valid_isprint(ch & 0xFF); }
// Codes above 127 pass without a test; lower ones must be printable.
static int printable_x(Sed*, int ch) { return ch > 127 || valid_isprint(ch & 0xFF); }
static int printable_nl(Sed* s, int ch) { return ch == 10 || printable_x(s, ch); }

static void type(Sed* s, int ch)
{
    // With the whole text selected, the first character typed replaces it. Resetting result at the
    // end lets the next one follow on: a and b typed over "xyz" give "ab".
    if (s->result == key_SelectAll) {
        field_SetString(s->currField, L"");
        sed_GoHome(s);
        sd_refresh_field(s, s->fieldNo);
    }
    if (insert_on())
        sed_PushRight(s, ch);
    else
        sed_Overwrite(s, ch);
    sed_IncChar(s);
    s->result = -1;
}

// The field's whole text and its terminator go to the clipboard.
static void copy_field(const field_struct* f)
{
    const wchar_t* t = f->record ? f->record : L"";
    clipboard_copy(t, (unsigned)wcslen(t) + 1);
}

// The clipboard's text, read into the menu's work buffer, is typed character by character; a 0 ends it.
static void paste(Sed* s, int (*filter)(Sed*, int))
{
    menu_struct* m = s->GetMenu();
    // This asks for at least the field's length, but a buffer that is already larger lets more
    // text in, up to linebuf_cap characters.
    if (!menu_WorkBuffer(m, s->currField->rec_len))
        return;
    int n = (int)clipboard_paste(m->linebuf, (unsigned)m->linebuf_cap);
    // By index: a special-key hook may grow the buffer.
    for (int i = 0; i < n && m->linebuf[i]; i++) {
        int ch = m->linebuf[i];
        // Each character is treated as if typed, so refused ones drop out while the rest goes in,
        // and the first accepted one replaces a selection.
        if (!sed_DoSpecial(s, ch) && filter(s, ch))
            type(s, ch);
    }
}

int fspc_StrCommon(Sed* s, int key, int (*filter)(Sed*, int))
{
    field_struct* f = s->currField;
    if (!f)
        return 1;
    switch (key) {
    // Copy and paste return before result is reset. Copying so keeps a select-all, and pasting
    // needs it for type to replace the old text.
    case key_CtrlC:
        copy_field(f);
        return 1;
    case key_CtrlV:
        paste(s, filter);
        return 1;
    case key_Backspace:
        // Backspace is a step left followed by what Delete does; if the step fails, nothing is
        // removed.
        if (sed_DecChar(s))
            sed_PullRight(s);
        break;
    case key_Home:
        sed_GoHome(s);
        break;
    case key_Left:
        sed_DecChar(s);
        break;
    case key_Right:
        // The terminator stops the cursor: in "ab" it can reach position 2 but go no further.
        if (f->record && s->charNo >= 0 && f->record[s->charNo])
            sed_IncChar(s);
        break;
    case key_End:
        sed_GoEnd(s);
        break;
    case key_Delete:
        sed_PullRight(s);
        break;
    case key_Insert:
        sed_SetCursorType(s, insert_on() ? 2 : 5);
        break;
    default: {
        int ch = ascii(key);
        // A refused character leaves result alone, so a select-all outlasts it.
        if (!filter(s, ch))
            return 0;
        type(s, ch);
        return 1;
    }
    }
    if (key != key_MouseClick)
        s->result = -1;
    return 1;
}

void StrCommon_fkey(Sed* s, int (*filter)(Sed*, int))
{
    int key = kb_Read();
    if (!ffuncs_RouteKey(s, key, false, false, false))
        fspc_StrCommon(s, key, filter);
}

void string_fkey(Sed* s) { StrCommon_fkey(s, printable); }
void xstring_fkey(Sed* s) { StrCommon_fkey(s, printable_x); }
void xstringn_fkey(Sed* s) { notify_fkey_str(s, xstring_fkey); }
void xstringw_fkey(Sed* s) { StrCommon_fkey(s, printable_x); }
void xstringw_newline_fkey(Sed* s) { StrCommon_fkey(s, printable_nl); }

// Toggles.

// Character i of an item list, narrow or wide after the mark.
struct list_reader {
    // The list is not copied, so it must outlive the reader.
    const char* list;
    bool wide;
    explicit list_reader(const char* l) : list(l), wide(wtext_HasWideMark(l)) {}
    wchar_t operator()(int i) const
    {
        // Narrow bytes pass through unsigned char so that codes above 127 do not turn negative. In
        // a wide list i counts characters after the two mark bytes.
        return wide ? ((const wchar_t*)(list + 2))[i] : (wchar_t)(unsigned char)list[i];
    }
};

// Walks the list from the front, counting items. In "Off,On,Auto", k = 1 gives On, while k = 3 is
// past the end and gives Off with wrap or Auto without. A negative k counts as 0, so a step back
// from the first item stays there. Leading commas are skipped, but empty items further on are
// counted.
const wchar_t* toggle_Item(menu_struct* m, const char* list, int k, int len, bool wrap)
{
    if (!list)
        return nullptr;
    wchar_t* out = menu_WorkBuffer(m, len);
    if (!out)
        return nullptr;
    list_reader at(list);
    int i = 0;
    while (at(i) == L',')
        i++;
    if (k < 0)
        k = 0;
    int first = i, last = i, index = 0;
    for (;;) {
        int start = i;
        while (at(i) && at(i) != L',')
            i++;
        last = start;
        if (index == k) {
            int n = 0;
            for (int j = start; j < i && n < len; j++)
                out[n++] = at(j);
            out[n] = 0;
            return out;
        }
        if (!at(i))
            break;
        i++;
        index++;
    }
    int from = wrap ? first : last, n = 0;
    for (int j = from; at(j) && at(j) != L',' && n < len; j++)
        out[n++] = at(j);
    out[n] = 0;
    return out;
}

// The number of items of a list.
static int item_count(const char* list)
{
    // Leading commas are skipped as in toggle_Item, so both number the items alike. An empty list
    // still counts as one item.
    list_reader at(list);
    int i = 0, n = 1;
    while (at(i) == L',')
        i++;
    for (; at(i); i++)
        n += at(i) == L',';
    return n;
}

// The index of the item equal to the field's text (wrap extraction), -1 when none.
static int current_item(Sed* s, field_struct* f, const char* list)
{
    // toggle_Item gives no sign of the list's end, so the bound of 256 is what ends a failed
    // search; past the end it yields the first item again, which has already failed. Of two equal
    // items the lower index wins.
    for (int k = 0; k < 256; k++) {
        const wchar_t* it = toggle_Item(s->GetMenu(), list, k, f->rec_len, true);
        if (!it)
            return -1;
        if (shows(f, it))
            return k;
    }
    return -1;
}

void togint_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    const char* list = data(f, 1);
    if (!f || !list)
        return;
    // Wrapping makes an index past the end show the first item, as does a missing variable.
    const wchar_t* it = toggle_Item(s->GetMenu(), list, f->var ? *(const int*)f->var : 0, f->rec_len, true);
    if (it)
        field_SetString(f, it);
    std_senter(s, n);
}

void togint_sexit(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    const char* list = data(f, 1);
    if (s->result == key_NoValidate || !f || !list || !f->var)
        return;
    // Text that matches no item is stored as index 0.
    int k = current_item(s, f, list);
    *(int*)f->var = k < 0 ? 0 : k;
}

void togint_fkey_aux(Sed* s, int step, int key, bool wrap)
{
    field_struct* f = s->currField;
    const char* list = f ? data(f, 1) : nullptr;
    s->result = -1;
    if (!list)
        return;
    const wchar_t* it = nullptr;
    if (step) {
        // A step needs a starting point, so a field whose text is not in the list stays as it is.
        int k = current_item(s, f, list);
        if (k < 0)
            return;
        it = toggle_Item(s->GetMenu(), list, k + step, f->rec_len, wrap);
    } else {
        int c = valid_tolower(ascii(key));
        int count = item_count(list);
        // The search begins at the top for every key, so in "Red,Green,Grey" the letter g picks
        // Green each time. It must stop at the first hit, because another toggle_Item call would
        // overwrite the buffer that it points to.
        for (int k = 0; k < count && k < 256 && !it; k++) {
            const wchar_t* x = toggle_Item(s->GetMenu(), list, k, f->rec_len, false);
            if (x && x[0] && valid_tolower(x[0]) == c)
                it = x;
        }
    }
    if (!it)
        return;
    field_SetString(f, it);
    sd_refresh_field(s, s->fieldNo);
}

void togint_fkey(Sed* s)
{
    int key = kb_Read();
    if (ffuncs_RouteKey(s, key, false, false, false))
        return;
    // Space and click move on by one item, wrapping at the end; other keys look for an item by its
    // first letter.
    bool advance = key == key_MouseClick || ascii(key) == ' ';
    s->result = -1;
    field_struct* f = s->currField;
    if (f && data(f, 1)) {
        if (advance)
            togint_fkey_aux(s, 1, key, true);
        else
            togint_fkey_aux(s, 0, key, true);
    }
    if (key == key_MouseClick && win_MouseCurrEventIsPointer())
        button_Sound(btn_ClickDuration);
}

void togintn_fkey(Sed* s)
{
    notify_fkey(s, [](Sed* e, int) { togint_fkey(e); });
}

// Yes and no.

static const char* yes_word() { return ocountry.yes ? ocountry.yes : "Yes"; }
static const char* no_word() { return ocountry.no ? ocountry.no : "No"; }

static bool is_yes(const field_struct* f)
{
    const char* y = yes_word();
    std::vector<wchar_t> w;
    // The terminator is pushed before the loop ends, so w is a complete string for shows.
    for (const char* p = y;; p++) {
        w.push_back((wchar_t)(unsigned char)*p);
        if (!*p)
            break;
    }
    // The comparison covers only the field's length, so in a field of one character "Y" already
    // counts as "Yes".
    return shows(f, w.data());
}

static void set_word(field_struct* f, bool yes) { field_SetString(f, yes ? yes_word() : no_word()); }

void yesno_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (!f || !f->var)
        return;
    set_word(f, *(const int*)f->var != 0);
    std_senter(s, n);
}

void yesno_sexit(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (s->result == key_NoValidate || !f || !f->var)
        return;
    *(int*)f->var = is_yes(f) ? 1 : 0;
}

int yesno_fexit(Sed* s)
{
    field_struct* f = s->currField;
    if (s->result == key_NoValidate || !f || !f->var)
        return 1;
    // The text goes to the variable and back, which leaves one of the two words in the field:
    // anything that is not yes becomes the no word.
    yesno_sexit(s, s->fieldNo);
    set_word(f, *(const int*)f->var != 0);
    std_senter(s, s->fieldNo);
    sd_refresh_field(s, s->fieldNo);
    return 1;
}

void yesno_fkey(Sed* s)
{
    int key = kb_Read();
    if (ffuncs_RouteKey(s, key, false, false, false))
        return;
    field_struct* f = s->currField;
    s->result = -1;
    if (!f)
        return;
    int c = ascii(key);
    // -1 means the key asks for nothing. The yes letter is tested first, so it wins if both words
    // begin alike.
    int want = -1;
    if (key == key_MouseClick || c == ' ')
        want = is_yes(f) ? 0 : 1;
    else if (valid_tolower(c) == valid_tolower((unsigned char)yes_word()[0]))
        want = 1;
    else if (valid_tolower(c) == valid_tolower((unsigned char)no_word()[0]))
        want = 0;
    // Text that is neither word counts as no here, so the no letter leaves it alone while a click
    // turns it into yes.
    if (want < 0 || (want == 1) == is_yes(f))
        return;
    set_word(f, want == 1);
    sd_refresh_field(s, s->fieldNo);
}

void yesnon_fkey(Sed* s)
{
    notify_fkey(s, [](Sed* e, int) { yesno_fkey(e); });
}

field_funcs_struct_text string_funcs(stdBigCur_fenter, string_fexit, string_fkey, string_senter, string_sexit, 0xFFF1);
field_funcs_struct_text xstring_funcs(stdBigCur_fenter, string_fexit, xstring_fkey, string_senter, string_sexit,
                                      0xFFF1);
field_funcs_struct_text_tip xstring_tip_funcs(stdBigCur_fenter, string_fexit, xstring_fkey, string_senter,
                                              string_sexit, 0xFFF1);
field_funcs_struct_text xstringn_funcs(stdBigCur_fenter, string_fexit, xstringn_fkey, string_senter, string_sexit,
                                       0xFFF1);
// The wide kinds pair the stringw hooks with a wchar_t variable. With a byte buffer behind the
// field, stringw_sexit would write past its end.
field_funcs_struct_text xstringw_funcs(stdBigCur_fenter, string_fexit, xstringw_fkey, stringw_senter, stringw_sexit,
                                       0xFFF3);
field_funcs_struct_text xstringw_newline_funcs(stdBigCur_fenter, string_fexit, xstringw_newline_fkey, stringw_senter,
                                               stringw_sexit, 0xFFF3);
field_funcs_struct_g togint_funcs(stdNoCur_fenter, std_fexit, togint_fkey, togint_senter, togint_sexit, 4);
field_funcs_struct_g togintn_funcs(stdNoCur_fenter, std_fexit, togintn_fkey, togint_senter, togint_sexit, 4);
field_funcs_struct_g yesno_funcs(stdNoCur_fenter, yesno_fexit, yesno_fkey, yesno_senter, yesno_sexit, 4);
field_funcs_struct yesnon_funcs(stdNoCur_fenter, yesno_fexit, yesnon_fkey, yesno_senter, yesno_sexit, 4);
