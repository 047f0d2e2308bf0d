// Screen editor: scripted runs of the field loop, key routing, menu kinds, child windows and upward hooks.
#include <gtest/gtest.h>
#include "editor/sed/sedfield.h"
#include "tests/editor/sedfix.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"
#include "window/win/menutop.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstart.h"

using namespace sedfix;

namespace {

void expect_quiet()
{
    // A paint batch or display lock left open by a run would otherwise go unnoticed.
    EXPECT_EQ(winfix::disp.batch, 0) << "paint batches closed";
    EXPECT_EQ(tsk_GetNestingLevel(), 0) << "display lock released";
}

TEST(SedLoop, WholeRun)
{
    Env env;
    TestSed* s = open(items(3));
    ASSERT_NE(s, nullptr);
    sed_Draw(s, 15);
    // Drawing alone already loads the fields: one senter per field between 1000 and 1001. The run
    // below does not repeat it.
    EXPECT_EQ(Log(), "1000 senter0 senter1 senter2 1001");
    EXPECT_EQ(s->Grid(), "  Item 0|  Item 1|  Item 2|");
    log.clear();
    env.in.key(key_Down);
    env.in.key(key_Enter);
    int r = win_Go(s);
    // Entering a field is framed by 1004 and 1007, leaving it by 1005 and 1006, and the end of the
    // editor by 1002 and 1003 with one sexit per field. Down therefore shows as a full leave of
    // field 0 followed by a full enter of field 1.
    EXPECT_EQ(Log(), "1004 fenter0 1007 key500000 1005 fexit0 1006 1004 fenter1 1007 key1C000D 1005 fexit1 1006 "
                     "1002 sexit0 sexit1 sexit2 1003");
    // Enter chose field 1, and the answer is the field number plus one.
    EXPECT_EQ(r, 2);
    EXPECT_EQ(s->fieldNo, 1);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(s->Looks(), "  nnnnnn|  nnnnnn|  nnnnnn|") << "after the run no field shows as current";
    EXPECT_EQ(s->GetCursorType(), 5) << "cursor shape restored";
    ASSERT_EQ(batches_per_key.size(), 2u);
    // Leaving one field and entering the next repaints both, yet it must reach the display as one
    // batch.
    EXPECT_EQ(batches_per_key[1], 1) << "Down: one outermost paint batch";
    // One picture per key read: first field 0 is current, then field 1 after Down.
    EXPECT_EQ(looks_per_key, (std::vector<std::string>{"  cccccc|  nnnnnn|  nnnnnn|", "  nnnnnn|  cccccc|  nnnnnn|"}));
    expect_quiet();
    delete s;
}

TEST(SedLoop, VetoesAndRefusals)
{
    Env env;
    TestSed* s = open(items(2));
    // The query 1002 is refused once. The loop goes on with the field already left, so the second
    // Esc runs fexit0 again without a fenter0 before it.
    answers[auxmsg_SedEndQuery] = {0};
    env.in.key(key_Esc);
    env.in.key(key_Esc);
    EXPECT_EQ(win_Go(s), 0);
    EXPECT_EQ(Log(), "1004 fenter0 1007 key1001B 1005 fexit0 1006 1002 key1001B 1005 fexit0 1006 1002 sexit0 sexit1 1003")
        << "1002 vetoed: the field was left, no second fenter";
    log.clear();
    // This time the field's own exit refuses once. 1006 is absent after that first fexit0, since
    // the field was not left.
    fexit_answers = {0};
    next_on_fexit = s;
    env.in.key(key_Esc);
    // Runs at each key and notes whether a next window is pending, then returns 0 so that the key
    // is handled as usual. The second "none" is the one that matters: fexit0 had set a next window
    // before it refused.
    s->specialHook = [](Sed* e, int) {
        log.push_back(e->GetNextWin() ? "pending" : "none");
        return 0;
    };
    env.in.key(key_Esc);
    EXPECT_EQ(win_Go(s), 0);
    EXPECT_EQ(Log(), "1004 fenter0 1007 key1001B none 1005 fexit0 key1001B none 1005 fexit0 1006 1002 sexit0 sexit1 1003")
        << "the refused end cleared the pending next window";
    expect_quiet();
    delete s;
}

TEST(SedLoop, ProtectedFields)
{
    Env env;
    TestSed* s = open(items(2, &test_kind, "p"));
    // With no field to stand on, the field loop is not entered.
    EXPECT_EQ(win_Go(s), 77) << "all protected: the plain window run answers the aux handler's 507";
    delete s;
    log.clear();
    menu_struct* m = items(3);
    menu_GetField(m, 1)->flags |= FLD_PROTECTED;
    s = open(m);
    // Number and pointer of the current field belong together, so both are set when the test
    // forces the editor onto the protected field.
    s->fieldNo = 1;
    s->currField = s->GetField(1);
    env.in.key(key_Esc);
    EXPECT_EQ(win_Go(s), 0);
    // Entry 0 of the log is the message 1004, entry 1 the field that was entered.
    EXPECT_EQ(log.at(1), "fenter2") << "the first unprotected field after the current one";
    EXPECT_EQ(sed_GotoField(s, 1), 1);
    delete s;
}

int goto_self(Sed* s, int key)
{
    // Returning 0 passes a key on to the normal handling; returning 1 says it has been dealt with.
    if (key != 'g')
        return 0;
    sed_GotoField(s, s->fieldNo);
    return 1;
}

TEST(SedLoop, GotoCurrentFieldLeavesAndEnters)
{
    Env env;
    TestSed* s = open(items(2));
    // A jump to the field that is already current must still run its exit and enter functions. The
    // expected log shows both between the two keys.
    s->specialHook = goto_self;
    env.in.key('g');
    env.in.key(key_Esc);
    win_Go(s);
    EXPECT_EQ(Log(), "1004 fenter0 1007 key67 1005 fexit0 1006 1004 fenter0 1007 key1001B 1005 fexit0 1006 1002 "
                     "sexit0 sexit1 1003");
    delete s;
}

int count_down(Sed* s, int key)
{
    // Forgets the paints made before Down, so the list holds what Down and the rest of the run
    // cause. It returns 0 to let the key move the field.
    if (key == key_Down)
        static_cast<TestSed*>(s)->painted.clear();
    return 0;
}

TEST(SedLoop, DownRepaintsOnlyFieldsWhoseLookChanges)
{
    Env env;
    TestSed* s = open(items(3));
    sed_Draw(s, 15);
    s->specialHook = count_down;
    env.in.key(key_Down);
    env.in.key(key_Esc);
    win_Go(s);
    // Down: field 0 and 1; the end of the run repaints field 1 once more.
    EXPECT_EQ(s->painted, (std::vector<int>{0, 1, 1}));
    // With the same attribute for all states the current field looks like the others, so a move
    // has nothing to repaint. The run starts on field 1 and Down takes it to field 2.
    sed_SetColors(s, 7, 7, 7);
    sed_Draw(s, 15);
    env.in.key(key_Down);
    env.in.key(key_Esc);
    win_Go(s);
    EXPECT_TRUE(s->painted.empty()) << "equal attributes, no spacing, no graphics";
    delete s;
}

TEST(SedKeys, EnterUpAndSpecialKeys)
{
    Env env;
    TestSed* s = open(items(3, &menu_funcs));
    sed_GotoField(s, 2);
    // Enter on the last field, 2, ends the run with 2 + 1 = 3. The last argument of inter_field
    // switches wrapping on, as the Up tests below show.
    EXPECT_EQ(inter_field(s, key_Enter, true, false, false), 1);
    EXPECT_EQ(s->result, 3);
    EXPECT_TRUE(s->sedFlags & SED_EXIT);
    _opbox ob = {0, 100, 0, 100};
    Win* outer = Win::PixOpen(&Userwin::Factory, &ob, nullptr);
    // With a parent, Enter past the last field has to hand over to the parent's next field, so the
    // result is a key code and no field number.
    s->SetParent(outer);
    inter_field(s, key_Enter, true, false, false);
    EXPECT_EQ(s->result, key_ChildNext);
    s->SetParent(nullptr);
    sed_GotoField(s, 0);
    // Up on the first field counts as handled even though the field stays.
    EXPECT_EQ(inter_field(s, key_Up, true, false, false), 1);
    EXPECT_EQ(s->fieldNo, 0);
    inter_field(s, key_Up, true, false, true);
    EXPECT_EQ(s->fieldNo, 2) << "wrap";
    // Left is not a key of this function, whether wrapping or not, and is passed back with 0.
    EXPECT_EQ(inter_field(s, key_Left, true, false, true), 0);

    // An invalid key sounds the bell and then waits without a time limit for a key, so one has to
    // be in the queue beforehand.
    env.in.key('x');
    int sounds = winfix::disp.sounds;
    EXPECT_EQ(special_key(s, key_Invalid), 0);
    EXPECT_EQ(winfix::disp.sounds, sounds + 1);
    EXPECT_EQ(celldev::calls.back(), "sound1500,1");
    EXPECT_EQ(env.in.waits.back(), 0xFFFFFFFFu);
    for (int k : {(int)key_Quit, (int)key_SedEndCode}) {
        // Cleared each time, so the exit flag seen below comes from this key.
        s->sedFlags = 0;
        EXPECT_EQ(special_key(s, k), 1);
        // These two keys become the result themselves, while key_SedEnd0 ends the run with 0.
        EXPECT_EQ(s->result, k);
        EXPECT_TRUE(s->sedFlags & SED_EXIT);
    }
    EXPECT_EQ(special_key(s, key_SedEnd0), 1);
    EXPECT_EQ(s->result, 0);
    // Static, so that a lambda without captures can write to it.
    static int help[2];
    sed_SetHelpHook([](int d, int n) {
        help[0] = d, help[1] = n;
        return 1;
    });
    s->helpData = 42;
    EXPECT_EQ(special_key(s, key_F1), 1);
    EXPECT_EQ(help[0], 42);
    EXPECT_EQ(help[1], 3);
    // The hook is shared by all editors; it is removed here so that later tests do not call into
    // this one.
    sed_SetHelpHook(nullptr);
    delete s;
    delete outer;
}

TEST(SedKeys, ProtectFilterByName)
{
    Env env;
    TestSed* s = open(items(2, &menu_funcs));
    menu_SetFieldName(s->menu, 0, "!x");
    menu_SetFieldName(s->menu, 1, "x");
    // The "!" at the start of the name makes the filter take typing and deleting, answer 1, while
    // cursor keys pass with 0. Field 1 has no "!" and lets the same letter through.
    EXPECT_EQ(spc_Protect(s, 'a'), 1);
    EXPECT_EQ(spc_Protect(s, key_Delete), 1);
    EXPECT_EQ(spc_Protect(s, key_Up), 0);
    sed_GotoField(s, 1);
    EXPECT_EQ(spc_Protect(s, 'a'), 0);
    EXPECT_EQ(spc_ProtectAuxPullDown(key_Up), 1);
    delete s;
}

TEST(SedKinds, MenuChoiceAndHotKeys)
{
    Env env;
    menu_struct* m = menu_Open();
    // d2 gives two data slots, null and "7". Enter answers the number in slot 1 where there is
    // one, and otherwise field number plus one.
    menu_Printf(m, "@p[0,0]@fd2[Alpha]", nullptr, &menu_funcs, nullptr, "7");
    menu_Printf(m, "@p[1,0]@f[Beta]", nullptr, &menu_funcs);
    menu_Printf(m, "@p[2,0]@f[bravo]", nullptr, &menu_funcs);
    // The hex escape ends before the t, as t is no hex digit, so the text has three characters.
    menu_Printf(m, "@p[3,0]@f[\xC9t\xE9]", nullptr, &menu_funcs);
    TestSed* s = open(m);
    env.in.key(key_Enter);
    EXPECT_EQ(win_Go(s), 7) << "slot 1 holds 7";
    // The search starts behind the current field, ignores case and goes round: from 0 to 1, from 1
    // to 2, from 2 back to 1.
    env.in.key('b');
    env.in.key('B');
    env.in.key('b');
    env.in.key(key_Enter);
    EXPECT_EQ(win_Go(s), 2) << "b moves to 1, 2, then 1 again; Enter chooses field 1";
    EXPECT_EQ(sed_SearchMerge(s, (char)0xC9), 3);
    EXPECT_EQ(sed_SearchMerge(s, (char)0xE9), -1) << "above 127 compares exactly";
    // The text search skips leading blanks and ignores case, but wants the whole text: "brav" does
    // not find "bravo".
    EXPECT_EQ(sed_SearchFieldMerge(s, "  BRAVO"), 2);
    EXPECT_EQ(sed_SearchFieldMerge(s, "brav"), -1);
    // End, Home and Down lead to 3, 0 and 1, so Enter answers 2.
    env.in.key(key_End);
    env.in.key(key_Home);
    env.in.key(key_Down);
    env.in.key(key_Enter);
    EXPECT_EQ(win_Go(s), 2);
    delete s;
    m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[Alpha]", nullptr, &click_funcs);
    menu_Printf(m, "@p[1,0]@f[Beta]", nullptr, &click_funcs);
    s = open(m);
    env.in.key('b');
    EXPECT_EQ(win_Go(s), 2) << "in a click menu the hot key chooses";
    delete s;
}

TEST(SedKinds, AClickOnALineChoosesIt)
{
    Env env;
    ASSERT_EQ(hard_InitMouse(), 1);
    TestSed* s = open(items(3));
    sed_Draw(s, 15);
    sed_SetMouse(s, winmou_All);
    log.clear();
    // Move, press and release at one point: y = 2 x 16 + 5 is in row 2, x = 20 in column 2, where
    // the field starts. The third event has no button down, which makes it the release.
    env.in.mouse(20, 2 * 16 + 5, MOU_MOVED);
    env.in.mouse(20, 2 * 16 + 5, MOU_LEFTDOWN | MOU_LEFTMOVED);
    env.in.mouse(20, 2 * 16 + 5, MOU_LEFTMOVED);
    EXPECT_EQ(win_Go(s), 3) << "the click selects field 2 and chooses it";
    // The press moves the field first, with a full exit of 0 and enter of 2. After that the click
    // reaches field 2 as two keys.
    EXPECT_EQ(Log(), "1004 fenter0 1007 1005 fexit0 1006 1004 fenter2 1007 key460008 key460005 1005 fexit2 1006 1002 "
                     "sexit0 sexit1 sexit2 1003");
    EXPECT_EQ(s->fieldNo, 2);
    // Current window and mouse are shared state, so both are reset before the editor goes.
    win_SetCurrent(nullptr, nullptr);
    hard_DeInitMouse();
    delete s;
}

TEST(SedWindow, ChildWindowHeldByAField)
{
    Env env;
    Win* child = userwin(3, 2);
    ASSERT_NE(child, nullptr);
    menu_struct* m = menu_Open();
    // The window is placed at the field's cell, column 4 and row 2, which is pixel 32, 32. Its 3
    // by 2 cells push the print column to 4 + 3 = 7 and the row count to 2 + 2 = 4.
    ASSERT_EQ(menu_Printf(m, "@p[2,4]@fb[#]", nullptr, &menu_funcs, (Bob*)child), 1);
    EXPECT_EQ(child->pixboxp()->xmin, 4 * 8);
    EXPECT_EQ(child->pixboxp()->ymin, 2 * 16);
    EXPECT_EQ(m->print_col, 7) << "its width in cells counts";
    EXPECT_EQ(m->field_rows, 4);
    ASSERT_EQ(menu_Printf(m, "@p[5,0]@fp[x]", nullptr, &menu_funcs), 1);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(child->GetParent(), s);
    int no;
    Bob* owner = bob_GetOwner(child, &no);
    EXPECT_EQ(owner, s);
    EXPECT_EQ(no, 0);
    // A window held by a field is as protected as that field, so the answer follows the field's
    // flag.
    EXPECT_EQ(win_IsProtectedBob(child), 0);
    menu_GetField(m, 0)->flags |= FLD_PROTECTED;
    EXPECT_EQ(win_IsProtectedBob(child), 1) << "the core's test reaches the editor's";
    menu_GetField(m, 0)->flags &= ~FLD_PROTECTED;
    // A second window put into field 1 by the core's hook.
    Win* other = userwin(1, 1);
    EXPECT_EQ(menu_SetFieldBobHook(s, 1, other), 1);
    EXPECT_EQ(other->GetParent(), s);
    EXPECT_EQ(m->nchildren, 2);
    delete other;  // its ChildClose leaves the field
    EXPECT_EQ(m->nchildren, 1);
    EXPECT_EQ(menu_GetField(m, 1)->bob, nullptr);
    delete s;
    EXPECT_EQ(win_Exists(child), 0) << "destroying the menu deleted the window";
    // Goes through both window lists to see that the deleted window is linked in neither. The
    // pointer is dead by now and serves only for comparing addresses.
    for (Win* head : {curr_dmgrstruc.tophead, curr_dmgrstruc.sparehead})
        for (Win* x = head; x; x = x->next)
            EXPECT_NE(x, child);
}

TEST(SedWindow, EmptyFormAndNoFields)
{
    Env env;
    menu_struct* m = menu_Open();
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetPixWidth(), 0u);
    // An empty form has no current field; -1 marks this, and the position comes back as column 0,
    // row 0.
    EXPECT_EQ(s->fieldNo, -1);
    _ocbox b;
    s->GetFldpos(&b);
    EXPECT_EQ(b.leftcol, 0);
    EXPECT_EQ(b.toprow, 0);
    EXPECT_EQ(win_Go(s), 77) << "plain window run";
    delete s;
    // A form taller than the screen opens with the screen's height; a positive width wins.
    m = items(20, &menu_funcs);
    s = open(m, 9);
    // Fifteen rows of the twenty fit, so the offset can go up to 20 - 15 = 5.
    EXPECT_EQ(sed_GetHeight(s), 15);
    EXPECT_EQ(sed_GetWidth(s), 9);
    sed_Draw(s, 15);
    // A count of 0 just asks whether there is room to scroll: 22 says yes, 1 says no, and the
    // offset stays.
    EXPECT_EQ(sed_ScrollDown(s, 0), 22);
    EXPECT_EQ(s->yoffset, 0);
    // Ten rows are asked for and five are left, so it stops at 5 and still answers 22.
    EXPECT_EQ(sed_ScrollDown(s, 10), 22);
    EXPECT_EQ(s->yoffset, 5);
    EXPECT_EQ(s->fieldNo, 5) << "the field follows into the view";
    std::string want;
    for (int i = 5; i < 20; i++)
        want += "  Item " + std::to_string(i) + (i < 10 ? " |" : "|");
    EXPECT_EQ(s->Grid(), want) << "scrolled pixels and the repainted strip";
    EXPECT_EQ(sed_ScrollDown(s, 1), 1) << "nothing left to scroll";
    // Minus 48 pixels are three rows back, so offset 5 becomes 2 once the request hook is set by
    // sedwin_MouseInit.
    _opoint d = {0, -3 * 16};
    s->ScrollReq(&d);
    EXPECT_EQ(s->yoffset, 5) << "no mouse request hook yet";
    sedwin_MouseInit();
    s->ScrollReq(&d);
    EXPECT_EQ(s->yoffset, 2);
    // Puts the shared hook back to the state found at the start of the test.
    sdwinreq_mousefptr = objreq_Null;
    delete s;
    s = open(items(2, &menu_funcs));
    EXPECT_EQ(sed_ScrollDown(s, 0), 1) << "a form that fits";
    delete s;
}

TEST(SedWindow, LinkedRings)
{
    Env env;
    // Width 4 is less than the text of the fields needs, which leaves columns to scroll.
    TestSed* a = open(items(20, &menu_funcs), 4);
    TestSed* b = open(items(20, &menu_funcs), 4);
    b->SetLinkedScroll(a);
    // A ring of two: a leads to b and b back to a. The horizontal and vertical rings are separate,
    // so joining one does not join the other.
    EXPECT_EQ(a->hScrollNext, b);
    EXPECT_EQ(b->_FindPrevLinkedScroll(), a);
    // Two rows and one column; of these b takes the column alone.
    a->_scroll(2, 1, 1);
    EXPECT_EQ(b->xoffset, 1) << "columns follow";
    EXPECT_EQ(b->yoffset, 0) << "rows only through the vertical ring";
    b->SetLinkedScrollV(a);
    a->_scroll(1, 0, 1);
    EXPECT_EQ(b->yoffset, 1);
    // Deleting an editor has to take it out of both rings, or a would point to a dead window. A
    // ring of one points to itself.
    delete b;
    EXPECT_EQ(a->hScrollNext, a);
    EXPECT_EQ(a->vScrollNext, a);
    delete a;
}

TEST(SedWindow, MenuTopHotKeyAndRepaintUnder)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[Alpha]", nullptr, &menu_funcs);
    menu_Printf(m, "@p[1,0]@f[Beta]", nullptr, &menu_funcs);
    TestSed* s = open(m);
    menutop_SetMenuTop(s);
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 'b'), 1);
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 'z'), 0);
    Win* u = userwin(2, 2);
    menutop_SetMenuTop(u);
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 'b'), 0) << "a non-editor answers no field";
    // The menu top is a shared pointer and must not outlast the windows it was set to.
    menutop_SetMenuTop(nullptr);
    curr_dmgrstruc.pendkey = key_Continue;
    log.clear();
    EXPECT_FALSE(s->IsEmployed());
    // The first call puts the editor on the screen. Once it is there, the second call repaints its
    // fields in place.
    sed_RepaintUnder(s);
    EXPECT_TRUE(s->IsEmployed());
    EXPECT_EQ(s->Grid(), "Alpha|Beta |");
    s->painted.clear();
    sed_RepaintUnder(s);
    EXPECT_EQ(s->painted, (std::vector<int>{0, 1})) << "on screen: painted again in place";
    delete u;
    delete s;
}

// The last argument, 4, is the size of the variable, here that of the int the radio test stores.
field_funcs_struct int_kind(nullptr, nullptr, nullptr, nullptr, nullptr, 4);

TEST(SedFields, RadioGroupWithANullVariable)
{
    Env env;
    menu_struct* m = menu_Open();
    for (int i = 0; i < 3; i++)
        menu_Printf(m, "@p[%d,0]@f[( )]", i, nullptr, &int_kind);
    // The name is on the last field, and the one set below is field 0. The answer 2 is its
    // distance from the named field, so the search runs downwards.
    menu_SetFieldName(m, 2, "r");
    TestSed* s = open(m);
    ASSERT_EQ(sd_alloc(s, 0), 1);
    EXPECT_EQ(sed_GetRadioNo(s, "r"), -1);
    int one = 1;
    EXPECT_EQ(sed_SetVarValue(s, 0, &one, 0), 1);
    EXPECT_EQ(sed_GetRadioNo(s, "r"), 2);
    // Field 1 lies on the way from field 2 to field 0; the search has to step over its null
    // variable and still reach field 0.
    menu_GetField(m, 1)->var = nullptr;
    EXPECT_EQ(sed_GetRadioNo(s, "r"), 2) << "a field without variable counts as 0";
    EXPECT_EQ(sed_GetRadioNo(s, "nope"), -1);
    // With all variables at 0 no button is on, which gives the same -1 as an unknown name.
    int zero = 0;
    sed_SetVarValue(s, 0, &zero, 0);
    EXPECT_EQ(sed_GetRadioNo(s, "r"), -1);
    delete s;
}

TEST(SedFields, DeleteCurrentField)
{
    Env env;
    TestSed* s = open(items(3, &menu_funcs));
    sed_GotoField(s, 2);
    s->currHovered = 2;
    // The current field is the last one, so the field before it takes over. The hovered number
    // meant the deleted field and is reset to -1.
    s->DeleteField(2);
    EXPECT_EQ(s->fieldNo, 1);
    EXPECT_EQ(s->currField, s->GetField(1));
    EXPECT_EQ(s->currHovered, -1);
    s->DeleteField(0);
    // Number 0 again, because the remaining field moved down to it. With none left, number and
    // pointer both say so: -1 and null.
    s->DeleteField(0);
    EXPECT_EQ(s->fieldNo, -1);
    EXPECT_EQ(s->currField, nullptr);
    delete s;
}

TEST(SedWindow, ReloadOnlyAndFieldRepaints)
{
    Env env;
    TestSed* s = open(items(3));
    sed_Draw(s, 15);
    log.clear();
    s->painted.clear();
    sed_Draw(s, 1);
    EXPECT_EQ(Log(), "1000 senter0 senter1 senter2 1001");
    EXPECT_TRUE(s->painted.empty()) << "flags 1 reload without painting";
    try {
        // Fields are numbered 0 to 2, so 3 is the first number out of range and has to be fatal.
        sd_refresh_field(s, 3);
        ADD_FAILURE() << "no fatal error";
    } catch (const menudump::Fatal& e) {
        EXPECT_EQ(e.number, 27);
    }
    delete s;
}

TEST(SedWindow, PagesWithTheFieldFollowing)
{
    Env env;
    TestSed* s = open(items(20, &menu_funcs));
    EXPECT_EQ(sed_PageUp(s), 1) << "nothing above";
    // A page is cut to the five rows that are left, and the current field moves by the same five,
    // from 0 to 5.
    EXPECT_EQ(sed_PageDown(s), 22);
    EXPECT_EQ(s->yoffset, 5);
    EXPECT_EQ(s->fieldNo, 5);
    EXPECT_EQ(sed_PageDown(s), 1);
    sed_GotoField(s, 12);
    EXPECT_EQ(sed_PageUp(s), 22);
    EXPECT_EQ(s->yoffset, 0);
    // The page up also covers five rows: 12 - 5 = 7.
    EXPECT_EQ(s->fieldNo, 7) << "the field moves up by the page";
    delete s;
}

TEST(SedWindow, CharacterRepaint)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[######]", nullptr, &menu_funcs);
    TestSed* s = open(m);
    sed_Draw(s, 15);
    // Changes the text without painting, so the grid shows just what the next call puts on the
    // screen.
    field_SetString(s->GetField(0), L"abc");
    s->charNo = 2;
    s->boxes.clear();
    sed_PaintCharAtCursor(s);
    ASSERT_EQ(s->boxes.size(), 1u);
    // Character 2 in 8-pixel cells covers pixels 16 to 24.
    EXPECT_EQ(s->boxes[0].xmin, 16);
    EXPECT_EQ(s->boxes[0].xmax, 24);
    EXPECT_EQ(s->Grid(), "  c   |") << "only the cell under the cursor was put again";
    ASSERT_TRUE(s->ChangeSpacings(0, 0, 0, 0, 1, 0, false));
    s->boxes.clear();
    sed_PaintCharAtCursor(s);
    ASSERT_EQ(s->boxes.size(), 1u);
    // Six cells of 8 pixels. With a left spacing, the characters no longer lie exactly on cells.
    EXPECT_EQ(s->boxes[0].xmax - s->boxes[0].xmin, 48) << "with spacing the whole field";
    delete s;
}

TEST(SedWindow, ChildEditorAndChildrenFollow)
{
    Env env;
    TestSed* child = open(items(2, &menu_funcs));
    ASSERT_NE(child, nullptr);
    // Puts the child on its second field, so the change to 0 below can only come from the move
    // into it.
    sed_GotoField(child, 1);
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "@p[0,0]@f[###]@p[2,0]@fb[#]", nullptr, &menu_funcs, nullptr, &menu_funcs, (Bob*)child),
              1);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(child->GetParent(), s);
    EXPECT_EQ(child->pixboxp()->ymin, 32);
    EXPECT_EQ(sed_MoveGField(s, -2), 22);
    EXPECT_EQ(s->fieldNo, 1);
    EXPECT_EQ(child->fieldNo, 0) << "entered from above at its nearest field";
    _ocbox b;
    // The parent's own field is in row 2, so row 0 shows that the position was taken from the
    // child.
    s->GetFldpos(&b);
    EXPECT_EQ(b.toprow, 0) << "the child's current field";
    // Children follow moves, restacking and unemploying.
    sed_Draw(s, 15);
    sed_Draw(child, 15);
    int cx = child->GetXmin();
    win_SetPixPosition(s, s->GetXmin() + 16, s->GetYmin());
    EXPECT_EQ(child->GetXmin(), cx + 16);
    s->PutUnder(nullptr);
    // Restacking the parent must not leave its child underneath it.
    EXPECT_EQ(win_IsAbove(child, s), 1);
    s->UnEmploy();
    EXPECT_FALSE(child->IsEmployed());
    // Spacings reach child editors.
    ASSERT_TRUE(s->ChangeSpacings(2, -1, -1, -1, -1, -1, true));
    EXPECT_EQ(child->GetTopSpace(), 2);
    delete s;
}

TEST(SedWindow, FontChangeMovesChildWindows)
{
    Env env;
    Win* w = userwin(2, 1);
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "@p[2,4]@fb[#]", nullptr, &menu_funcs, (Bob*)w), 1);
    TestSed* s = open(m);
    // Declared after the editor but still alive at delete s; the editor and its child window keep
    // using its address.
    ofont_struct big = {};
    big.desc.width = 16, big.desc.height = 32;
    ofont_struct* old = s->GetFont();
    ASSERT_EQ(w->GetFont(), old);
    ASSERT_TRUE(s->ChangeFont(&big, -1, -1, -1, -1, -1, -1, true));
    // The window keeps its cell, column 4 and row 2, so its pixel position doubles with the font.
    EXPECT_EQ(w->GetXmin() - s->GetXmin(), 4 * 16);
    EXPECT_EQ(w->GetYmin() - s->GetYmin(), 2 * 32);
    EXPECT_EQ(w->GetFont(), &big) << "it used the editor's font";
    delete s;
}

TEST(SedFields, LayoutEdits)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[aaa]@p[0,3]@f[bbb]@p[0,6]@f[c]", nullptr, &menu_funcs, nullptr, &menu_funcs, nullptr,
                &menu_funcs);
    menu_SetFieldName(m, 0, "a");
    TestSed* s = open(m);
    EXPECT_EQ(sed_GetWidth(s), 7);
    EXPECT_EQ(sed_DeleteSubmenuAndSlideLeft(s, "zz"), 0);
    // Taking out "a", three cells wide, moves the fields behind it left by three: 3 to 0 and 6 to
    // 3. The width shrinks from 7 to 4 with them.
    EXPECT_EQ(sed_DeleteSubmenuAndSlideLeft(s, "a"), 1);
    ASSERT_EQ(m->nfields, 2);
    EXPECT_EQ(s->GetField(0)->col, 0);
    EXPECT_EQ(s->GetField(1)->col, 3);
    EXPECT_EQ(s->GetField(1)->row, 0);
    EXPECT_EQ(sed_GetWidth(s), 4);
    int list[] = {0, 1, -1};
    // The right edge goes in by one 8-pixel cell, from 4 cells to 3, and the listed fields shrink
    // by the same cell.
    sed_MoveRightBorderEdge(s, s->pixboxp()->xmax - 8, list);
    EXPECT_EQ(sed_GetWidth(s), 3);
    EXPECT_EQ(s->GetField(0)->width, 2) << "3 - 1";
    EXPECT_EQ(s->GetField(1)->width, 1) << "a new width of 0 is left alone";
    // A null list changes the border alone: 3 + 3 = 6 cells.
    sed_MoveRightBorderEdge(s, s->pixboxp()->xmax + 3 * 8, nullptr);
    EXPECT_EQ(sed_GetWidth(s), 6);
    delete s;
}

TEST(SedFields, FieldsAddedAfterOpening)
{
    Env env;
    TestSed* s = open(menu_Open());
    ASSERT_NE(s, nullptr);
    // Scrolled by hand before there is a field, so the placing of the window below has to take the
    // offset into account.
    s->yoffset = 1;
    Win* w = userwin(2, 1);
    // Printing into a menu that already has an editor has to do what opening does otherwise:
    // choose a current field and tie the window to the editor.
    ASSERT_EQ(menu_Printf(s->menu, "@p[3,2]@fb[#]", nullptr, &menu_funcs, (Bob*)w), 1);
    EXPECT_EQ(s->fieldNo, 0) << "the owner gets its first current field";
    EXPECT_EQ(s->currField, s->GetField(0));
    EXPECT_EQ(w->GetParent(), s);
    EXPECT_EQ(w->pixboxp()->xmin - s->GetXmin(), 2 * 8);
    EXPECT_EQ(w->pixboxp()->ymin - s->GetYmin(), (3 - 1) * 16) << "at the cell in the scrolled editor";
    delete s;
    EXPECT_EQ(win_Exists(w), 0);
}

TEST(SedWindow, IncrementalPaintsEqualAFullRepaint)
{
    Env env;
    menu_struct* m = items(30, &menu_funcs);
    TestSed* s = open(m, 12);
    sed_Draw(s, 15);
    sed_IncField(s);
    sed_ScrollDown(s, 3);
    sed_PageDown(s);
    sed_ScrollUp(s, 2);
    // The scrolls copied pixels and painted just the uncovered strips. A full repaint must give
    // the very same picture, or some step has left stale pixels behind.
    std::vector<uint32_t> scrolled = winfix::snapshot();
    disp_Repaint();
    EXPECT_TRUE(winfix::snapshot() == scrolled) << "the screen after scrolls";
    // Shifted by 8 pixels down, half a row, so the rows no longer start at multiples of the cell
    // height.
    win_SetPixPosition(s, s->GetXmin() + 24, s->GetYmin() + 8);
    ofont_struct big = *s->GetFont();
    big.desc.height = 20;
    ASSERT_TRUE(s->ChangeFont(&big, -1, -1, -1, -1, -1, -1, true));
    sed_ScrollDown(s, 1);
    std::string grid = s->Grid();
    std::vector<uint32_t> pixels = winfix::snapshot();
    disp_Repaint();
    EXPECT_EQ(s->Grid(), grid);
    EXPECT_TRUE(winfix::snapshot() == pixels) << "the screen after moves, scrolls and a font change";
    std::string want;
    // The quotient is the number of the last row that still has ten pixels on the screen, and plus
    // one makes it a count. Rows beyond it read as blanks.
    int onscreen = ((int)winfix::disp.h - s->GetYmin() - 10) / s->GetFieldPixHeight() + 1;
    ASSERT_LT(onscreen, sed_GetHeight(s)) << "the taller cells reach past the screen";
    for (int r = 0; r < sed_GetHeight(s); r++) {
        // The text starts at the scroll offset and is padded to the 12 cells of the editor's
        // width.
        std::string row = r < onscreen ? "  Item " + std::to_string(s->yoffset + r) : "";
        want += row + std::string(12 - row.size(), ' ') + "|";
    }
    EXPECT_EQ(grid, want);
    delete s;
}

}  // namespace
