// The box editor with scripted keys: the box over its field, storing, refusals, the keys that end it,
// pasting from the Windows clipboard, help, and the box reproducing its field.
#include <windows.h>
#include <string>
#include <vector>
#include "editor/popup/bedit.h"
#include "editor/form/markup.h"
#include "editor/sed/sedfield.h"
#include "editor/fields/textkinds.h"
#include "tests/draw/fonttest.h"
#include "tests/editor/sedfix.h"
#include "util/omalloc.h"
#include "window/border/bdcua.h"
#include "window/border/bdcuag.h"
#include "window/wm/focus.h"
#include "window/ogl/ogl.h"
#include "window/border/syscolor.h"
#include "window/wm/wmstack.h"

using namespace sedfix;

namespace {

// The editor test set-up with the CUA border's graphic class and the vector layer.
struct BoxEnv : Env {
    // Env's constructor has already run here, so the test display and the recording device are in
    // place before the fonts, the vector layer and the border class are set up on top of them.
    BoxEnv()
    {
        fonttest_Catalogue(fonttest_ProgramDir());
        ogl_Init(win_MiniOGL, nullptr);
        syssettingsstruc.framewidth = 5;
        bdcua_Init(&Bdcuag::Factory, nullptr);
    }
    // The help hook is global and would outlive the test that set it. This body runs before Env's
    // destructor, so the hook is gone before the display is taken down.
    ~BoxEnv() { sed_SetHelpHook(nullptr); }
};

// A field kind that logs its enter and key calls, checks its text against the validation list in
// data slot 1 when left, and holds wide text.
field_funcs_struct list_kind(t_fenter, string_fexit, t_fkey, nullptr, nullptr, 0xFFF3);

// Flushes the form's pending output, then opens it 30 cells wide, places it and draws it. Returns
// null when the editor cannot be opened, so callers check before touching fields.
TestSed* open_form(menu_struct* m)
{
    menu_Flush(m);
    TestSed* s = static_cast<TestSed*>(Sed::ReallyOpen(m, &TestSed::Factory, nullptr, 30));
    if (!s)
        return nullptr;
    // With 8 x 16 cells this is column 5, row 2 of the display. A box placed without adding the
    // editor's own origin would therefore land somewhere else and be noticed.
    s->SetPixPosition(40, 32);
    // Attached after opening and placing, so the recorder sees messages from the first draw on;
    // tests clear the log before the call they examine.
    s->SetAux(aux_recorder);
    sed_Draw(s, 15);
    return s;
}

// A form of one six-character field of the list kind at (1, 1) holding t.
TestSed* one_field(const wchar_t* t)
{
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[1,1]@fd2[######]", nullptr, &list_kind, nullptr, nullptr);
    TestSed* s = open_form(m);
    // The form is made without a variable, so the starting text goes straight into the current
    // field's record once the editor exists.
    if (s)
        field_SetString(s->currField, t);
    return s;
}

// The length is bounded by rec_len because a record filled to its last character may have no
// terminator to stop at.
std::wstring text(const field_struct* f) { return std::wstring(f->record, wcsnlen(f->record, (size_t)f->rec_len)); }

// What the box's special hook saw: the box at its first key, and every key.
struct Seen {
    Sed* box = nullptr;
    _opbox inner{};
    std::wstring text;
    std::string name;
    unsigned char normal = 0, current = 0, win = 0, hiN = 0, hiC = 0, bordAttr = 0;
    unsigned mouseOptions = 0;
    unsigned long features = 0;
    void* owner = nullptr;
    std::string field;  // the box field's record, apart from name, kind and place
    std::vector<int> keys;
    int runs = 0;
};
// Shared with the hook, which is a plain function and can carry no state of its own. Tests assign
// a fresh Seen() before a run they inspect: a new box allocated at a closed one's address would
// otherwise look like the same box and its snapshot would be skipped.
Seen seen;

// The comparable parts of a field: template, sizes, options and data, not its name, kind or place.
std::string likeness(const menu_struct* m, int n)
{
    const field_struct* f = menu_GetField(m, n);
    // The own-functions flag is masked out because the field's kind is not part of the comparison;
    // the other flag bits must match exactly.
    std::string s = menudump::Template(f) + "|rec " + std::to_string(f->rec_len) + " w " + std::to_string(f->width) +
                    " fl " + std::to_string(f->flags & ~(unsigned)FLD_OWNFUNCS) + " fl2 " +
                    std::to_string(f->flags2) + " sep " + std::to_string(f->separator) + " v " +
                    std::to_string(f->vshift) + " hi " + std::to_string(f->HiChar()) + " data";
    // Slots are compared by address, not by what they point to. Empty ones are skipped, but the
    // index is written with each value, so data that moved to another slot still shows as a
    // difference.
    for (int i = 0; i < f->ndata; i++)
        if (f->data[i])
            s += " " + std::to_string(i) + ":" + std::to_string((uintptr_t)f->data[i]);
    s += " text ";
    // Writes rec_len characters as numbers, going on past a terminator, so leftovers behind the
    // text count and characters above 8 bits keep their full value.
    for (int i = 0; i < f->rec_len; i++)
        s += std::to_string((unsigned)f->record[i]) + ",";
    return s;
}

// Records and returns 0, which leaves the key to the box's usual handling; take_hash below shows
// the other answer.
int watching_hook(Sed* box, int key)
{
    // An End key marks a run, because the box gets one pushed back when it starts. A new box
    // resets the count to 0 and its first key makes it 1; a later End on the same box makes it 2.
    if (seen.box != box || key == key_End) {
        if (seen.box != box)
            seen.runs = 0;
        seen.runs++;
    }
    // The snapshot is taken before the first key is acted on, so text and field show what the box
    // started with, not what was typed.
    if (seen.box != box) {
        seen.box = box;
        seen.inner = {box->GetXmin(), box->GetXmax(), box->GetYmin(), box->GetYmax()};
        seen.text = text(box->currField);
        seen.name = sed_IsFieldName(box, 0, "x") ? "x" : sed_IsFieldName(box, 0, "changed") ? "changed" : "?";
        seen.normal = box->normalAttr, seen.current = box->currentAttr, seen.win = box->GetAttr();
        seen.hiN = box->hiNormalAttr, seen.hiC = box->hiCurrentAttr, seen.bordAttr = box->BordGetAttr();
        seen.mouseOptions = box->GetMouseOptions();
        seen.features = box->BordGetFeature();
        seen.owner = box->GetUserData();
        seen.field = likeness(box->GetMenu(), 0);
    }
    seen.keys.push_back(key);
    return 0;
}

// Queues one key per character; nothing is read until an editor asks for input. The cast keeps
// characters above 127 from becoming negative key codes.
void type(ScriptedInput& in, const char* s)
{
    for (; *s; s++)
        in.key((unsigned char)*s);
}

// The keys are queued before bedit_doedit is called, since that call does not return until the box
// has ended. Across these tests it answers 6 for a changed field, 1 for an unchanged one and 0
// when no box could be made.
TEST(BoxEditor, SpaceOpensTheBoxOverTheFieldAndEnterStores)
{
    BoxEnv env;
    static wchar_t var[11] = L"ab";
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]Name:");
    menu_Printf(m, "@p[2,6]@fd2[##########]", var, &list_kind, nullptr, nullptr);
    TestSed* s = open_form(m);
    ASSERT_NE(s, nullptr);
    field_SetString(s->currField, L"ab");
    // Scrolls the editor one column, so the box must subtract the scroll: the field at column 6
    // belongs (6 - 1) * 8 = 40 pixels right of the window's left edge.
    s->xoffset = 1;
    // These two values and the border's 0x3C all differ, so an attribute copied to the wrong place
    // shows up in the comparison below.
    s->hiNormalAttr = 0x5A, s->hiCurrentAttr = 0x5B;
    ASSERT_TRUE(win_SetBorder(s, &Bdcua::Factory));
    s->BordSetAttr(0x3C);
    seen = Seen();
    type(env.in, "Zq");
    env.in.key(key_Enter);
    log.clear();
    EXPECT_EQ(bedit_doedit(s, 5, ' ', watching_hook), 6);
    field_struct* f = s->GetField(0);
    EXPECT_EQ(seen.inner.xmin, s->GetXmin() + (6 - 1) * 8) << "at the field's pixel column in the scrolled editor";
    EXPECT_EQ(seen.inner.ymin, s->GetYmin() + 2 * 16);
    EXPECT_EQ(seen.inner.xmax - seen.inner.xmin, 10 * 8);
    EXPECT_EQ(seen.text, L"ab") << "action 5: the field's text";
    EXPECT_EQ(seen.name, "x");
    EXPECT_EQ(seen.keys.front(), key_End) << "End pushed back first";
    unsigned char normal, current;
    sed_GetFieldColors(s, 0, &normal, &current);
    // The box uses the field's current colour for both its normal and its current attribute, and
    // the field's normal colour for its window.
    EXPECT_EQ((std::vector<int>{seen.normal, seen.current, seen.win, seen.hiN, seen.hiC, seen.bordAttr}),
              (std::vector<int>{current, current, normal, 0x5A, 0x5B, 0x3C}));
    EXPECT_EQ(seen.mouseOptions, 2u);
    EXPECT_TRUE(seen.features & BDF_ONEPIXEL);
    EXPECT_EQ(seen.owner, s);
    EXPECT_EQ(text(f), L"abZq");
    // No fexit entry appears because list_kind leaves through string_fexit and not the logging
    // t_fexit; fenter0 comes from t_fenter on the way back in.
    EXPECT_EQ(Log(), "1005 1006 1004 fenter0 1007") << "the exit hook ran, then the field was entered again";
    EXPECT_EQ(win_Exists(seen.box), 0) << "the box is closed";
    delete s;
}

TEST(BoxEditor, ARefusedEditRestoresTheWideTextAndReopens)
{
    BoxEnv env;
    menu_struct* m = menu_Open();
    // The last argument fills data slot 1, the validation list that string_fexit checks when the
    // field is left.
    menu_Printf(m, "@p[1,1]@fd2[######]", nullptr, &list_kind, nullptr, "yes,no");
    TestSed* s = open_form(m);
    ASSERT_NE(s, nullptr);
    // U+2500 does not fit in 8 bits, so a restore that went through narrow characters would change
    // this text.
    const std::wstring old = L"\u2500\u00e9\u2500";
    field_SetString(s->currField, old.c_str());
    seen = Seen();
    type(env.in, "x");
    env.in.key(key_Enter);  // refused: "─é─x" is not in the list
    env.in.key(key_Esc);
    log.clear();
    EXPECT_EQ(bedit_doedit(s, 5, ' ', watching_hook), 1) << "not changed";
    EXPECT_EQ(text(s->GetField(0)), old) << "restored exactly, not through 8 bits";
    // Compared with an accepted edit, 1006 is absent while the rest of the sequence is the same.
    EXPECT_EQ(Log(), "1005 1004 fenter0 1007") << "refused by the check, entered again";
    EXPECT_EQ(seen.keys.back(), key_Esc) << "the box ran again after the refusal";

    // The same list accepts a listed word.
    seen = Seen();
    type(env.in, "yes");
    env.in.key(key_Enter);
    // Clears the earlier text so that the box holds just the typed word; "yes" added to the old
    // characters would be refused again.
    field_SetString(s->currField, L"");
    EXPECT_EQ(bedit_doedit(s, 5, ' ', watching_hook), 6);
    EXPECT_EQ(text(s->GetField(0)), L"yes");
    delete s;
}

TEST(BoxEditor, KeysThatEndTheBox)
{
    // The scripted order is the typed character, then the key in before, then the key that ends
    // the box. Rows differ in whether the text changed, which decides both the answer and whether
    // the exit hook runs.
    struct Row {
        int key;
        bool typed;     // a character typed first
        int answer;     // bedit_doedit's
        int pushed;     // the key pushed back afterwards
        const wchar_t* text;
        int before = 0;  // a key pressed first
    } rows[] = {
        {key_Up, true, 6, key_Up, L"ab1"},
        {key_Down, true, 6, key_Down, L"ab1"},
        {key_Tab, true, 6, key_Tab, L"ab1"},
        {key_Up, false, 1, key_Up, L"ab"},
        {key_Esc, true, 1, key_Continue, L"ab"},
        {key_Enter, false, 1, key_Continue, L"ab"},
        {key_PadPlus, true, 6, key_PadPlus, L"ab1"},
        {key_Up, false, 1, key_Up, L"ab", key_Delete},   // nothing under the cursor at the end: no change
        {key_Up, false, 6, key_Up, L"a", key_Backspace},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.key) + (r.typed ? " typed" : ""));
        // A fresh display, script and log for each row, so no unread key or pushed-back key
        // carries over.
        BoxEnv env;
        TestSed* s = one_field(L"ab");
        ASSERT_NE(s, nullptr);
        if (r.typed)
            type(env.in, "1");
        if (r.before)
            env.in.key(r.before);
        env.in.key(r.key);
        log.clear();
        EXPECT_EQ(bedit_doedit(s, 5, ' ', nullptr), r.answer);
        EXPECT_EQ(text(s->GetField(0)), r.text);
        EXPECT_EQ(curr_dmgrstruc.pushkey, r.pushed);
        // Enter on an untouched field answers 1 and still logs 1005, whereas Up on an untouched
        // field answers 1 without it. Esc drops the typed character, so it logs nothing either.
        EXPECT_EQ(Log().find("1005") != std::string::npos, r.answer == 6 || r.key == key_Enter)
            << "stored (exit hook) only when ended by Enter or changed and moving on";
        // The pushed-back key lives in the global display state. Setting key_Continue, the value
        // found when nothing is pending, keeps it from reaching a later reader.
        curr_dmgrstruc.pushkey = key_Continue;
        delete s;
    }
}

TEST(BoxEditor, ActionsDeleteAndTypeAndNone)
{
    BoxEnv env;
    TestSed* s = one_field(L"abc");
    ASSERT_NE(s, nullptr);
    // No keys are queued for these two calls, as they return without running a box.
    EXPECT_EQ(bedit_doedit(s, 0, ' ', nullptr), 1);
    EXPECT_EQ(bedit_doedit(s, 1, ' ', nullptr), 1);
    EXPECT_EQ(text(s->GetField(0)), L"abc") << "no box for actions 0 and 1";

    seen = Seen();
    env.in.key(key_Enter);
    // Enter alone is enough for the answer 6 here: the box starts out emptied and named "changed",
    // so it counts as edited before a key is typed.
    EXPECT_EQ(bedit_doedit(s, 3, key_Delete, watching_hook), 6);
    EXPECT_EQ(seen.text, L"") << "action 3 starts empty";
    EXPECT_EQ(seen.name, "changed");
    EXPECT_EQ(text(s->GetField(0)), L"");

    seen = Seen();
    type(env.in, "rs");
    env.in.key(key_Enter);
    // The previous edit emptied the field, so it is filled again to show that action 4 replaces
    // the old text: 'q' from the call, then "rs" from the script.
    field_SetString(s->currField, L"abc");
    EXPECT_EQ(bedit_doedit(s, 4, 'q', watching_hook), 6);
    EXPECT_EQ(seen.keys.front(), key_End);
    EXPECT_EQ(text(s->GetField(0)), L"qrs") << "action 4 starts with the key's character";
    delete s;
}

TEST(BoxEditor, TheHookSkipsCaretAndBangNames)
{
    BoxEnv env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f{^a}d2[######]", nullptr, &list_kind, nullptr, nullptr);
    menu_Printf(m, "@p[1,0]@f{!b}d2[######]", nullptr, &list_kind, nullptr, nullptr);
    menu_Printf(m, "@p[2,0]@f{c}d2[######]", nullptr, &list_kind, nullptr, nullptr);
    TestSed* s = open_form(m);
    ASSERT_NE(s, nullptr);
    for (int n = 0; n < 3; n++) {
        sed_GotoField(s, n);
        field_SetString(s->currField, L"old");
        env.in.key(key_Enter);
        // A printable key starts the box with that character, so "old" becomes "w" in the third
        // field. For the first two the hook answers 0 and opens nothing.
        EXPECT_EQ(bedit_SpecialHook(s, 'w'), n == 2 ? 1 : 0) << n;
        EXPECT_EQ(text(s->GetField(n)), n == 2 ? L"w" : L"old") << n;
        // With no box opened the queued Enter was not read; left in place, it would be the first
        // key of a later box.
        if (n < 2)
            kb_Clear();
    }
    // The loop ended on field 2, so Up takes the form to field 1.
    EXPECT_EQ(bedit_SpecialHook(s, key_Up), 1) << "moves stay moves";
    EXPECT_EQ(s->fieldNo, 1);
    delete s;
}

// The whole path in a running form: the field loop's special hook box-edits on Space.
TEST(BoxEditor, SpaceInARunningFormEditsThroughTheHook)
{
    BoxEnv env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@fd2[######]", nullptr, &list_kind, nullptr, nullptr);
    menu_Printf(m, "@p[1,0]@fd2[######]", nullptr, &list_kind, nullptr, nullptr);
    TestSed* s = open_form(m);
    ASSERT_NE(s, nullptr);
    s->specialHook = bedit_SpecialHook;
    field_SetString(s->GetField(1), L"ab");
    // Down goes to the second field, Space opens the box over "ab", and Z makes it "abZ". The same
    // Up then ends the box and moves the form, and Esc closes the form with key_NoValidate.
    env.in.key(key_Down);
    env.in.key(' ');
    type(env.in, "Z");
    env.in.key(key_Up);  // changed: stored, the box closes and Up moves the form on
    env.in.key(key_Esc);
    EXPECT_EQ(win_Go(s), key_NoValidate);
    EXPECT_EQ(text(s->GetField(1)), L"abZ");
    EXPECT_EQ(s->fieldNo, 0) << "the pushed-back Up moved to the field above";
    delete s;
}

// Puts wide text on the Windows clipboard with the plain Win32 calls.
bool clipboard_put(const std::wstring& t)
{
    // Fails when another program holds the clipboard open; the calling test asserts on the result,
    // because its paste would otherwise use foreign text.
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // Clipboard data must be a movable global block, and CF_UNICODETEXT needs the terminator,
    // hence the + 1.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (t.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(h), t.c_str(), (t.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
    // Once this succeeds the system owns the block, so it is not freed here.
    bool ok = SetClipboardData(CF_UNICODETEXT, h) != nullptr;
    CloseClipboard();
    return ok;
}

// Answering 1 claims the key, so the box does not type it.
int take_hash(Sed*, int key) { return key == '#' ? 1 : 0; }

TEST(BoxEditor, CtrlVTypesTheClipboardTextAndF1AsksForHelp)
{
    BoxEnv env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@fd2[######]", nullptr, &list_kind, nullptr, nullptr);
    menu_Printf(m, "@p[1,0]@fd2[##########]", nullptr, &list_kind, nullptr, nullptr);
    TestSed* s = open_form(m);
    ASSERT_NE(s, nullptr);
    sed_GotoField(s, 1);
    field_SetString(s->currField, L"x");
    // Mixes a character the hook takes, one that fits in 8 bits and one that does not, so the
    // paste is checked for filtering and for width together.
    ASSERT_TRUE(clipboard_put(L"p#\u00e9\u2500"));
    env.in.key(key_CtrlV);
    env.in.key(key_Enter);
    EXPECT_EQ(bedit_doedit(s, 5, ' ', take_hash), 6);
    EXPECT_EQ(text(s->GetField(1)), L"xp\u00e9\u2500") << "each character typed; the hook took '#'";

    // Static so that the lambda can write to it without a capture; a capturing lambda would not
    // convert to the plain function pointer used as a hook.
    static int help[2];
    sed_SetHelpHook([](int d, int n) {
        help[0] = d, help[1] = n;
        return 1;
    });
    s->helpData = 42;
    env.in.key(key_F1);
    env.in.key(key_Esc);
    EXPECT_EQ(bedit_doedit(s, 5, ' ', nullptr), 1);
    EXPECT_EQ(help[0], 42);
    EXPECT_EQ(help[1], 2) << "the owner's current field + 1";
    delete s;
}

TEST(BoxEditor, EscapeLeavesTheFieldAsItWas)
{
    BoxEnv env;
    TestSed* s = one_field(L"keep");
    ASSERT_NE(s, nullptr);
    // Dumps the whole form, so a change to a neighbouring part or an option would be caught as
    // well as a change to the text.
    std::string before = menudump::All(s->GetMenu());
    type(env.in, "zz");
    env.in.key(key_Backspace);
    env.in.key(key_Delete);
    env.in.key(key_Home);
    env.in.key(key_Esc);
    log.clear();
    EXPECT_EQ(bedit_doedit(s, 5, ' ', nullptr), 1);
    EXPECT_EQ(text(s->GetField(0)), L"keep");
    EXPECT_EQ(menudump::All(s->GetMenu()), before);
    // Unlike a refused edit, Esc does not enter the field again, so not even fenter0 is logged.
    EXPECT_EQ(Log(), "") << "no exit hook";
    delete s;
}

// Every field option through the box: after action 5 the box's field equals the edited one apart from
// name, kind and place; an accepted edit changes the edited field's text and nothing else.
TEST(BoxEditor, TheBoxReproducesItsField)
{
    // Only the five distinct addresses matter: likeness prints slot pointers, so each slot can be
    // told from the others.
    static char slots[5][2] = {"", "", "", "", ""};
    // There is no exit function, since slot 1 holds a bare marker here and must not be checked as
    // a validation list.
    static field_funcs_struct plain_kind(t_fenter, nullptr, t_fkey, nullptr, nullptr, 0xFFF3);
    const char* forms[] = {
        "@p[0,0]@f{nm}d3[ab##c]",
        "@p[0,0]@fh1[Hot #]",
        "@p[0,0]@fc[###]",
        "@p[0,0]@f>[###]",
        "@p[0,0]@fx[###]",
        "@p[0,0]@fn[###]",
        "@p[0,0]@fs5[###]",
        "@p[0,0]@fv-2[###]",
        "@p[0,0]@ft[###]",
        "@p[0,0]@fw4[########]",
        "@p[0,0]@f[a@#b%%c@@d@]e###]",
        "@p[0,0]@f[\x03" "2500\x03" "2500\x03" "2500##]",
        "@p[0,0]@f[@[20, ]#]",
        "@p[0,0]@f[@[5, ]#]",
        "@p[0,0]@f[@[69,#]]",
    };
    // The longest markup per character: every option, a 29-character name, and characters above 0xFF
    // that form no runs (five bytes each).
    std::string longest = "@p[0,0]@f{abcdefghijklmnopqrstuvwxyz012}w12d3h1cxts5v-2[";
    // Alternating two characters keeps equal neighbours apart. Each is the byte 3 and four digits,
    // so the loop adds 150 * 5 = 750 bytes; the literals are split because the digits would
    // otherwise join the hex escape.
    for (int i = 0; i < 150; i++)
        longest += i % 2 ? "\x03" "2502" : "\x03" "2500";
    longest += "##]";
    std::vector<std::string> all(forms, forms + sizeof forms / sizeof *forms);
    all.push_back(longest);
    for (const std::string& markup : all) {
        const char* form = markup.c_str();
        SCOPED_TRACE(form);
        BoxEnv env;
        menu_struct* m = menu_Open();
        // This field and the one at row 5, with the text between, surround the edited field so
        // that damage to anything near it is noticed.
        menu_Printf(m, "@p[3,0]@fd2[####]", nullptr, &plain_kind, nullptr, nullptr);
        menu_Printf(m, form, nullptr, &plain_kind, slots[0], slots[1], slots[2]);
        menu_Printf(m, "@p[4,0]Text below@p[5,2]@fd2[####]", nullptr, &plain_kind, nullptr, nullptr);
        menu_MoveField(m, 1, 1, 2);
        TestSed* s = open_form(m);
        ASSERT_NE(s, nullptr);
        sed_GotoField(s, 1);
        field_SetString(s->currField, L"\u00e9\u2500#");
        // Bounded both by the slots the field has and by the five markers, since the forms ask for
        // different numbers of slots.
        for (int i = 0; i < s->currField->ndata && i < 5; i++)
            field_SetData(s->currField, i, slots[i]);
        seen = Seen();
        env.in.key('Z');
        env.in.key(key_Enter);
        // Taken after the text and slots are set and before the edit, because seen.field is later
        // compared with the field as it was when the box opened.
        std::string before[3] = {menudump::Field(m, 0), likeness(m, 1), menudump::Field(m, 2)};
        std::string text_before = menudump::Text(m);
        EXPECT_EQ(bedit_doedit(s, 5, ' ', watching_hook), 6);
        EXPECT_EQ(seen.field, before[1]) << "the box's field equals the edited one";
        EXPECT_EQ(menudump::Field(m, 0), before[0]);
        EXPECT_EQ(menudump::Field(m, 2), before[2]);
        EXPECT_EQ(menudump::Text(m), text_before);
        std::string after = likeness(m, 1);
        // likeness puts the record last, behind " text ", so cutting both strings there compares
        // the template, sizes, flags and data without the typed text.
        EXPECT_EQ(after.substr(0, after.find(" text ")), before[1].substr(0, before[1].find(" text ")))
            << "only the text changed";
        // Searched for instead of comparing the whole text, because the forms differ in how many
        // characters they can hold.
        EXPECT_NE(text(s->GetField(1)).find(L'Z'), std::wstring::npos);
        delete s;
    }
}

}  // namespace

// A pointer click ends the box only when the field's data slot 4 is set; the click is pushed back for the form.
TEST(BoxEditor, ClickEndsTheBoxWithDataSlotFour)
{
    for (bool slot4 : {true, false}) {
        SCOPED_TRACE(slot4 ? "slot 4 set" : "slot 4 empty");
        BoxEnv env;
        menu_struct* m = menu_Open();
        // The four nulls before this argument fill data slots 0 to 3. The cast gives both branches
        // a pointer type, as a variadic call needs.
        menu_Printf(m, "@p[1,1]@fd5[######]", nullptr, &list_kind, nullptr, nullptr, nullptr, nullptr,
                    slot4 ? (void*)"click" : nullptr);
        TestSed* s = open_form(m);
        ASSERT_NE(s, nullptr);
        field_SetString(s->currField, L"ab");
        type(env.in, "1");
        env.in.key(key_MouseClick);
        if (!slot4)
            env.in.key(key_Enter);  // the click did nothing: Enter ends the box
        int answer = bedit_doedit(s, 5, ' ', nullptr);
        EXPECT_EQ(answer, 6) << "changed either way";
        EXPECT_EQ(text(s->GetField(0)), L"ab1");
        // With the slot set the click is left pending for the form; without it Enter ended the box
        // and nothing is pending.
        EXPECT_EQ(curr_dmgrstruc.pushkey, slot4 ? key_MouseClick : key_Continue);
        curr_dmgrstruc.pushkey = key_Continue;
        delete s;
    }
}

// No box when its form cannot be made: 0, and the field is left as it was.
TEST(BoxEditor, NoBoxAnswersZero)
{
    BoxEnv env;
    TestSed* s = one_field(L"ab");
    ASSERT_NE(s, nullptr);
    // Armed after one_field, whose own form uses the same allocation tag and would otherwise be
    // the one to fail.
    omalloc_FailNth(1001, 1);  // the box's form (the forms' allocation tag)
    int answer = bedit_doedit(s, 5, ' ', nullptr);
    // Set back before the checks, so a failed expectation cannot leave the allocation failure
    // armed for later forms.
    omalloc_FailNth(1001, 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text(s->GetField(0)), L"ab");
    delete s;
}
