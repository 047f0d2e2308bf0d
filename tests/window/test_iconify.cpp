// Icon windows and CUA maximize/iconify on the test display with scripted input.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "draw/pmap/pmap.h"
#include "patwin.h"
#include "tests/display/scripted_input.h"
#include "window/win/auxdef.h"
#include "window/border/bdcua.h"
#include "window/container/childwin.h"
#include "window/container/cuainit.h"
#include "window/container/cuamax.h"
#include "window/wm/focus.h"
#include "window/container/icwin.h"
#include "window/win/menutop.h"
#include "window/border/syscolor.h"

namespace {
using namespace winfix;

// A character-mode icon window class (counting its deletions), and one whose opening fails.
int icon_deaths = 0;
// Everything but the factory and the destructor comes from Icwin. The counter is not reset between
// tests, so a test saves its value just before a deletion and compares afterwards.
class TextIcon : public Icwin {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) TextIcon; }
    };
    static inline Maker Factory;
    ~TextIcon() override { icon_deaths++; }
    const void* GetFactory() const override { return &Factory; }
};
// With this factory in iconrec.maker, create() hands back null as a failed allocation would, so
// win_Iconify can be tested on the path where the window is already known but its icon cannot be
// opened.
class NoIcon : public WinMaker {
public:
    Win* create() override { return nullptr; }
};
NoIcon no_icon;

// The CUA border without frame pieces of its own; `graphic` answers as the graphic border does.
class TestCua : public Bdcua {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override
        {
            // The new border takes make_graphic as it stands now and keeps it in `graphic`.
            // Changing the static flag later leaves existing borders alone, so a test must set the
            // flag before it calls cua().
            TestCua* b = new (std::nothrow) TestCua;
            if (b)
                b->graphic = make_graphic;
            return b;
        }
    };
    static inline Maker Factory;
    static inline bool make_graphic = false;
    bool graphic = false;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return graphic ? OBJID_BDCUAG : OBJID_BDCUA_MAXMIN; }
    bool Who(int id) const override
    {
        // A graphic border answers to both ids, while a plain one passes OBJID_BDCUAG on to
        // Bdcua::Who. Code that asks for the max/min border therefore accepts either kind.
        return id == OBJID_BDCUA_MAXMIN || (graphic && id == OBJID_BDCUAG) || Bdcua::Who(id);
    }
};

// A screen-editor stand-in that holds one window as field 3.
class SedStandIn : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) SedStandIn; }
    };
    static inline Maker Factory;
    Bob* field3 = nullptr;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return OBJID_SED; }
    bool Who(int id) const override { return id == OBJID_SED || Win::Who(id); }
    // Tells the caller which field holds a window: 3 for the one in field3, -1 for a window that
    // is not there. With set_field it forms the pair through which an icon can find and take over
    // its window's field.
    void GetChildNo(Bob* b, int* n) const override { *n = b == field3 ? 3 : -1; }
};
// Installed as menu_SetFieldBobHook by SetUp. The cast is unchecked, so `sed` must be a
// SedStandIn. A field other than 3 is ignored but still reported as 1.
int set_field(Win* sed, int field, Bob* b)
{
    if (field == 3)
        static_cast<SedStandIn*>(sed)->field3 = b;
    return 1;
}

_opbox* box_of(int a, int b, int c, int d)
{
    // One static box serves every call, so the returned pointer holds its values until the next
    // call. Callers here pass it straight to PixOpen and do not keep it.
    static _opbox box;
    box = {a, b, c, d};
    return &box;
}

// A full repaint changes no pixel of the screen.
void expect_full_repaint()
{
    // The screen as the incremental paints left it is taken first, because the repaint overwrites
    // it. A difference means that some earlier paint missed or spoiled a pixel.
    std::vector<uint32_t> now = snapshot();
    disp_Repaint();
    std::vector<uint32_t> after = snapshot();
    int n = 0, first = -1;
    // The count is raised for differing pixels alone, and the test for 0 before the increment
    // keeps the first index. On the 400-pixel-wide display index 805 is reported as 5,2.
    for (size_t i = 0; i < now.size(); i++)
        if (now[i] != after[i] && n++ == 0)
            first = (int)i;
    EXPECT_EQ(n, 0) << "first at " << first % (int)disp.w << "," << first / (int)disp.w << " was " << std::hex
                    << (first >= 0 ? now[first] : 0) << " repainted " << (first >= 0 ? after[first] : 0);
}

// Each test starts with a fresh 400 x 300 display, scripted input and the two icon factories.
// Windows from cua() are not yet on the screen: a test puts them there with PutUnder, or attaches
// them to a parent that it then stacks.
class Iconify : public ::testing::Test {
protected:
    ScriptedInput input;
    void SetUp() override
    {
        ASSERT_TRUE(start(400, 300));
        install_input();
        // On this fixture's display the second factory supplies the icons:
        // OnlyTheIconsOwnNoticeForgetsIt relies on TextIcon's destructor being counted.
        // GraphicIconShowsItsPicture passes Icwing in both places to get a graphic icon here.
        icwin_Init(&Icwing::Factory, &TextIcon::Factory);
        // The flag is static and MaximizeTwiceRestores leaves it true, so without this line later
        // tests in the same run would get graphic borders.
        TestCua::make_graphic = false;
        menu_SetFieldBobHook = set_field;
    }
    void TearDown() override
    {
        // Globals that may still point at a test's objects or factories are cleared first, then
        // the input is removed, and the display goes last, the reverse of the order in SetUp.
        gbl_menutop = nullptr;
        icwin_Init(nullptr, nullptr);
        input.uninstall();
        stop();
    }
    PatWin* cua(int id, _opbox b)
    {
        PatWin* w = open_pat(id, b, wmgr_DefaultFont());
        w->SetCharSize(false);
        EXPECT_TRUE(w->SetBorder(&TestCua::Factory));
        return w;
    }
    // The scripted input keeps the display's capabilities.
    void install_input()
    {
        // The capabilities are read before install() and merged in afterwards, so bits set by
        // either side survive. A test that restarts the display with other capabilities has to
        // call this again.
        uint32_t caps = dig_table.caps;
        input.install();
        dig_table.caps |= caps;
    }
    Bdcua* bd(Win* w) { return static_cast<Bdcua*>(w->GetBorder()); }
    // Returns the icon known to the border rather than judging by the result code, since
    // 0x00460003 comes back both when an icon was made and when opening one failed. Null means
    // there is no icon. The cast holds because both installed factories make Icwin types.
    Icwin* iconify(Win* w, int* result = nullptr)
    {
        int r = win_Iconify(w);
        if (result)
            *result = r;
        Win* i = win_GetIconWin(w);
        return i ? static_cast<Icwin*>(i) : nullptr;
    }
    std::vector<Win*> stack() { return stack_order(); }
};

TEST_F(Iconify, LabelTextFallsBack)
{
    // With no title, name or border title the label shows " ICON ". The steps below add a border
    // title, then a window name, then iconrec.title, without removing the weaker ones, so each
    // step proves that the newer source takes precedence.
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->label, nullptr);
    EXPECT_STREQ(icon->label->text, " ICON ");
    // Six characters of 8 pixels make 48, the width used below to centre the label under the icon.
    EXPECT_EQ(icon->label->GetPixWidth(), 6u * 8u);
    EXPECT_EQ(icon->label->GetAttr(), 0x70);
    EXPECT_EQ(icon->label->GetYmin(), icon->GetYmax());
    EXPECT_EQ(icon->label->GetXmin(), (icon->GetXmin() + icon->GetXmax() - 48) / 2);
    EXPECT_EQ(icon->label->GetMouhandler(), icwin_LabelMouse);
    icwin_DeIconify(icon);

    w->BordSetTitle("Border");
    icon = iconify(w);
    EXPECT_STREQ(icon->label->text, "Border");
    icwin_DeIconify(icon);
    w->SetName("Named");
    icon = iconify(w);
    EXPECT_STREQ(icon->label->text, "Named");
    icwin_DeIconify(icon);
    bd(w)->iconrec.title = "Titled";
    icon = iconify(w);
    EXPECT_STREQ(icon->label->text, "Titled");
    delete w;
}

int placed_x, placed_y, place_answer;
// The point in `in` goes both ways. It arrives with the proposed place, which is recorded, and may
// be changed. A result of 1 accepts the point as it then stands, 0 leaves the place to the box in
// iconrec. place_answer 2 moves the point to (7, -30) and accepts it.
int place_aux(Common* c, int msg, void* in, void* out)
{
    if (msg == auxmsg_IconPlace) {
        _opoint* p = (_opoint*)in;
        placed_x = p->x;
        placed_y = p->y;
        if (place_answer == 2)
            p->x = 7, p->y = -30;
        return place_answer ? 1 : 0;
    }
    return aux_WinDefault(c, msg, in, out);
}

TEST_F(Iconify, DefaultPlaceOfAnIcon)
{
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    // x 50 + cell width; y -60 - cell width, then down by the display height (no owner).
    EXPECT_EQ(icon->GetXmin(), 58);
    EXPECT_EQ(icon->GetYmin(), -68 + 300);
    icwin_DeIconify(icon);

    bd(w)->iconrec.aux = place_aux;
    for (int answer : {1, 0, 2}) {
        SCOPED_TRACE(answer);
        place_answer = answer;
        // The record is filled afresh each round with a place far outside the 400-pixel display.
        // An icon at 30000 can then have come only from the record, not from the default 58 or the
        // handler's 7.
        bd(w)->iconrec.xmin = 30000;
        bd(w)->iconrec.xmax = 30032;
        bd(w)->iconrec.ymin = 0;
        bd(w)->iconrec.ymax = 40;
        icon = iconify(w);
        EXPECT_EQ(placed_x, 58);
        EXPECT_EQ(placed_y, -68);
        // Answer 0 uses the record, 1 the unchanged proposal and 2 the handler's own point.
        // Heights count from the bottom of the display, so -30 ends up at 270.
        int x = answer == 0 ? 30000 : answer == 1 ? 58 : 7;
        int y = answer == 0 ? 0 : answer == 1 ? -68 : -30;
        EXPECT_EQ(icon->GetXmin(), x);
        EXPECT_EQ(icon->GetYmin(), y + 300);
        icwin_DeIconify(icon);
    }
    delete w;
}

TEST_F(Iconify, HalfACellWithoutHorizontalPixels)
{
    stop();
    // With the vertical pixel capability alone, the proposed x gains half a cell of 4 on top of
    // the usual 50 + 8, giving 62, while y stays at -68. The window's box lies on the 8 x 16 cell
    // grid.
    ASSERT_TRUE(start(400, 300, DIG_CAP_PIXELY));
    install_input();
    PatWin* w = cua(1, {96, 160, 96, 144});
    w->PutUnder(curr_dmgrstruc.winhead);
    bd(w)->iconrec.aux = place_aux;
    // The handler records the proposal before it answers, so the numbers can be checked even
    // though the icon then goes where the record says.
    place_answer = 0;
    EXPECT_NE(iconify(w), nullptr);
    EXPECT_EQ(placed_x, 50 + 8 + 4);
    EXPECT_EQ(placed_y, -68);
    delete w;
}

int key_answer, key_calls;
// Drives the icon's loop through key_answer. For 0 it swallows just the first key and lets later
// ones through, because otherwise the key meant to end the loop would be swallowed too. For
// 0x00FF0001 it also writes the loop's result to `out`.
int key_aux(Common*, int msg, void* in, void* out)
{
    if (msg != auxmsg_Key)
        return 1;
    key_calls++;
    if (key_answer == 0x00FF0001)
        *(int*)out = 0x1234;
    if (key_answer == 0 && key_calls > 1)
        return 1;
    (void)in;
    return key_answer;
}

TEST_F(Iconify, KeyLoop)
{
    PatWin* w = cua(1, {100, 160, 100, 140});
    PatWin* other = open_pat(2, {0, 20, 0, 20});
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    // This window goes above the icon, so that finding the label and icon at the top of the stack
    // afterwards proves the raise.
    other->PutUnder(curr_dmgrstruc.winhead);
    // 0x00460008 raises the icon (and its label), Enter restores.
    input.key(0x00460008);
    input.key(key_Enter);
    EXPECT_EQ(icwin_defgo(icon), 0x00460009);
    EXPECT_EQ(stack()[0], icon->label);
    EXPECT_EQ(stack()[1], icon);
    EXPECT_EQ(icon->GetNextWin(), w);
    // Enter and the key 0x00460009 both end the loop with 0x00460009. The restore flag tells them
    // apart: 1 asks for the window back, 0 does not.
    EXPECT_EQ(bd(w)->iconrec.restore, 1);
    EXPECT_TRUE(input.queue.empty());

    icon = iconify(w);
    // A double click must act like Enter. This round goes through Go, which delivers the loop's
    // result through its pointer argument.
    input.key(key_DblClick);
    int result = 0;
    icon->Go(&result);
    EXPECT_EQ(result, 0x00460009);
    EXPECT_EQ(bd(w)->iconrec.restore, 1);

    icon = iconify(w);
    input.key(0x00460009);
    EXPECT_EQ(icwin_defgo(icon), 0x00460009);
    // The flag was 1 after the previous round, so 0 here also shows that an old request to restore
    // does not linger.
    EXPECT_EQ(bd(w)->iconrec.restore, 0);

    // The key handler: 0 skips the key, 0x00FF0001 ends with the result cell, 1 goes on.
    icon->SetAux(key_aux);
    key_answer = 0;
    // Must be 0 before the loop starts, since key_aux swallows a key only on its first call. Enter
    // is then dropped and 0x00460009 ends the loop. Had Enter got through, restore would be 1.
    key_calls = 0;
    input.key(key_Enter);
    input.key(0x00460009);
    EXPECT_EQ(icwin_defgo(icon), 0x00460009);
    EXPECT_EQ(bd(w)->iconrec.restore, 0);
    key_answer = 0x00FF0001;
    input.key('a');
    EXPECT_EQ(icwin_defgo(icon), 0x1234);
    key_answer = 1;
    input.key(key_Enter);
    EXPECT_EQ(icwin_defgo(icon), 0x00460009);
    EXPECT_EQ(bd(w)->iconrec.restore, 1);
    delete other;
    delete w;
}

TEST_F(Iconify, DragFollowsThePointer)
{
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    int x0 = icon->GetXmin(), y0 = icon->GetYmin();
    // Pressed at (13, 21) of the icon: the grab point rounds to the 8 x 16 grid (8, 16).
    curr_dmgrstruc.curmev = {13, 21, MOU_LEFTDOWN, icon, 0};
    // The whole drag is queued before the loop runs, and the loop takes the events in this order.
    // The click is matched with the press position stored in curmev.
    input.key(key_MouseClick);
    input.mouse(x0 + 20, y0 + 25, MOU_LEFTDOWN | MOU_MOVED);  // moved: a drag
    input.mouse(x0 + 40, y0 + 35, MOU_LEFTDOWN | MOU_MOVED);
    input.mouse(x0 + 41, y0 + 50, MOU_LEFTDOWN | MOU_MOVED);
    input.mouse(x0 + 90, y0 + 90, MOU_MOVED);  // let go: this one does not move it
    // The drag ends on the release but the icon's loop goes on, so it still needs a key to finish.
    input.key(0x00460009);
    EXPECT_EQ(icwin_defgo(icon), 0x00460009);
    // The last event with the button down was at (41, 50) from the old corner. Less the grab point
    // (8, 16), the icon has moved by (33, 34). Had the release at (90, 90) counted, it would have
    // moved by (82, 74).
    EXPECT_EQ(icon->GetXmin(), x0 + 41 - 8);
    EXPECT_EQ(icon->GetYmin(), y0 + 50 - 16);
    // The 48-pixel label must still be centred under the icon after the drag, and the pointer
    // restriction must be lifted again.
    EXPECT_EQ(icon->label->GetXmin() - icon->GetXmin(), ((int)icon->GetPixWidth() - 48) / 2);
    EXPECT_EQ(curr_dmgrstruc.restrictw, 0);
    delete w;
}

int handler_msg;
_mev handler_ev;
// Copies the event instead of keeping the pointer, so the test sees the coordinates as they were
// at the call. 0x777 is an arbitrary value that shows the handler's result comes back through the
// label.
int record_handler(Win*, int msg, _mev* ev)
{
    handler_msg = msg;
    handler_ev = *ev;
    return 0x777;
}

TEST_F(Iconify, LabelForwardsTheMouseAndCarriesAlong)
{
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    Msgwin* l = icon->label;
    icon->SetMouhandler(record_handler);
    _mev ev = {3, 4, MOU_LEFTDOWN, l, 0};
    EXPECT_EQ(icwin_LabelMouse(l, 2, &ev), 0x777);
    EXPECT_EQ(handler_msg, 2);
    EXPECT_EQ(handler_ev.win, icon);
    // The label passes the event on in the icon's coordinates by adding its own offset. As the
    // label starts at the icon's lower edge, y becomes 4 plus the icon's height, below the icon
    // itself.
    EXPECT_EQ(handler_ev.x, 3 + l->GetXmin() - icon->GetXmin());
    EXPECT_EQ(handler_ev.y, 4 + l->GetYmin() - icon->GetYmin());
    // The caller's event still has its buttons, in contrast to the case of a current icon below,
    // where they are replaced.
    EXPECT_EQ(ev.buttons, (uint32_t)MOU_LEFTDOWN);

    win_SetCurrent(icon, nullptr);
    EXPECT_EQ(l->GetAttr(), 0x1F);
    ev = {3, 4, MOU_LEFTDOWN, l, 0};
    EXPECT_EQ(icwin_LabelMouse(l, 2, &ev), 0x777);
    // Once the icon is current, message 2 on the label reaches the icon's handler as 6 and the
    // caller's buttons become 0xF000. Message 8 is answered with key_Continue.
    EXPECT_EQ(handler_msg, 6);
    EXPECT_EQ(ev.buttons, 0xF000u);
    EXPECT_EQ(icwin_LabelMouse(l, 8, &ev), key_Continue);
    win_SetCurrent(nullptr, nullptr);
    // The label's colour follows the icon's state: 0x70 when new, 0x1F while current, 0x87 after
    // losing that.
    EXPECT_EQ(l->GetAttr(), 0x87);
    icon->SetMouhandler(nullptr);
    // Without a handler on the icon there is nothing to forward to, and the label answers
    // key_Continue by itself.
    EXPECT_EQ(icwin_LabelMouse(l, 2, &ev), key_Continue);

    // Moving, stacking and hiding take the label along.
    int lx = l->GetXmin(), ly = l->GetYmin();
    icon->SetPixPosition(icon->GetXmin() + 5, icon->GetYmin() - 7);
    EXPECT_EQ(l->GetXmin(), lx + 5);
    EXPECT_EQ(l->GetYmin(), ly - 7);
    PatWin* top = open_pat(3, {0, 10, 0, 10});
    top->PutUnder(curr_dmgrstruc.winhead);
    // Putting the icon under another window slips its label in directly above it, so no other
    // window can come between the two.
    icon->PutUnder(top);
    EXPECT_EQ(stack()[0], top);
    EXPECT_EQ(stack()[1], l);
    EXPECT_EQ(stack()[2], icon);
    expect_full_repaint();
    icon->UnEmploy();
    EXPECT_FALSE(l->IsEmployed());
    EXPECT_FALSE(icon->IsEmployed());
    delete top;
    delete w;
}

TEST_F(Iconify, RenameBetweenStackingsRecentresTheLabel)
{
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->SetName("ab");
    w->PutUnder(curr_dmgrstruc.winhead);
    Icwin* icon = iconify(w);
    EXPECT_STREQ(icon->label->text, "ab");
    // Keeps the address of the shown text. The name's own storage goes away at the next SetName,
    // so the label must hold a copy, and that copy stays unchanged until the icon is stacked
    // again.
    const char* shown = icon->label->text;
    w->SetName("a longer name");  // frees the old name
    EXPECT_NE(icon->label->text, (const char*)w->GetName());
    EXPECT_EQ(icon->label->text, shown);
    // Stacking is the moment at which the label reads the name again. Thirteen characters make it
    // 104 pixels wide, so it must be centred anew as well.
    icon->PutUnder(curr_dmgrstruc.winhead);
    EXPECT_STREQ(icon->label->text, "a longer name");
    EXPECT_EQ(icon->label->GetPixWidth(), 13u * 8u);
    EXPECT_EQ(icon->label->GetXmin(), (icon->GetXmin() + icon->GetXmax() - 104) / 2);
    expect_full_repaint();
    delete w;
}

TEST_F(Iconify, MaximizeTwiceRestores)
{
    PatWin* w = cua(1, {50, 150, 40, 120});
    // Uneven sides on purpose: with equal ones, a mix-up of left and right or top and bottom in
    // the sums would not show.
    bord_SetPixSides(w, -3, -5, 4, 6);
    w->PutUnder(curr_dmgrstruc.winhead);
    w->BordSetFeature(BDF_MOVE | BDF_RESIZE | BDF_TITLE);
    // pixboxp() gives the outer box including the border, GetXmin() and GetYmin() the inside. Both
    // are saved, because restoring must bring back both exactly.
    _opbox before = *w->pixboxp();
    int ix = w->GetXmin(), iy = w->GetYmin();
    EXPECT_EQ(win_Maximize(w), 1);
    EXPECT_TRUE(win_IsMaximized(w));
    // A maximized window loses the two lowest feature bits, and the second call has to give them
    // back.
    EXPECT_EQ(w->BordGetFeature() & 3, 0u);
    EXPECT_EQ(w->pixboxp()->xmin, 0);
    EXPECT_EQ(w->pixboxp()->ymin, 0);
    EXPECT_EQ(w->pixboxp()->xmax, 400);
    EXPECT_EQ(w->pixboxp()->ymax, 300);
    EXPECT_EQ(win_Maximize(w), 1);
    EXPECT_FALSE(win_IsMaximized(w));
    EXPECT_EQ(w->BordGetFeature() & 3, 3u);
    EXPECT_EQ(w->GetXmin(), ix);
    EXPECT_EQ(w->GetYmin(), iy);
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);

    // Below the top menu.
    PatWin* menu = open_pat(2, {0, 400, 0, 30});
    // With a top menu set, the area starts at the menu's lower edge, 30, while the other edges
    // stay those of the display.
    gbl_menutop = menu;
    win_Maximize(w);
    EXPECT_EQ(w->pixboxp()->ymin, 30);
    EXPECT_EQ(w->pixboxp()->ymax, 300);
    win_Maximize(w);
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);
    gbl_menutop = nullptr;

    // A graphic border: the frame of width s lies outside the area.
    TestCua::make_graphic = true;
    // Opened after the flag is set, since the factory copies it at creation. With a frame width of
    // 4 the outer box grows from 0..400 to -4..404, which pushes the frame off the screen.
    PatWin* g = cua(3, {60, 100, 60, 100});
    syssettingsstruc.framewidth = 4;
    win_Maximize(g);
    EXPECT_EQ(g->pixboxp()->xmin, -4);
    EXPECT_EQ(g->pixboxp()->xmax, 404);
    EXPECT_EQ(g->pixboxp()->ymax, 304);
    // The settings are global, so the default width goes back in before other code can meet the
    // changed one.
    syssettingsstruc.framewidth = syssettings_default.framewidth;
    delete g;
    delete menu;
    delete w;
}

TEST_F(Iconify, MaximizeInsideTheConfiningParent)
{
    Childwin* cw = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, box_of(40, 240, 30, 230), nullptr));
    PatWin* w = cua(1, {60, 100, 60, 100});
    childwin_Attach(cw, w, 1, nullptr);
    cw->PutUnder(curr_dmgrstruc.winhead);
    EXPECT_EQ(win_ConfiningParent(w, 1), cw);
    win_Maximize(w);
    EXPECT_EQ(w->GetXmin(), cw->GetXmin());
    EXPECT_EQ(w->GetXmax(), cw->GetXmax());
    EXPECT_EQ(w->GetYmax(), cw->GetYmax());
    // The place to return to is kept relative to the parent's inside, not to the screen. That is
    // why moving the parent by 10 while the window is maximized turns the old 60 into 70, with y
    // still 60.
    EXPECT_EQ(bd(w)->maxrec.restore.xmin, 60 - cw->GetXmin());
    cw->SetPixPosition(cw->GetXmin() + 10, cw->GetYmin());
    win_Maximize(w);
    EXPECT_EQ(w->GetXmin(), 70);  // restored relative to the moved parent
    EXPECT_EQ(w->GetYmin(), 60);
    expect_full_repaint();
    // Closing the parent closes its attached children too, so `w` must not be deleted here.
    delete cw;
}

// A parent smaller than the window's frame: the maximized inside is empty, not a huge size.
TEST_F(Iconify, MaximizeIntoAParentSmallerThanTheFrame)
{
    // The parent is 8 pixels wide and the frame takes 5 + 5, leaving -2. As an unsigned size that
    // would be enormous, so it has to stop at 0. The window's own 40 x 30 must still come back on
    // the second call.
    Childwin* cw = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, box_of(40, 48, 30, 38), nullptr));
    PatWin* w = cua(1, {42, 82, 32, 62});
    bord_SetPixSides(w, -5, -20, 5, 5);
    childwin_Attach(cw, w, 1, nullptr);
    cw->PutUnder(curr_dmgrstruc.winhead);
    win_Maximize(w);
    EXPECT_EQ(win_IsMaximized(w), 1);
    EXPECT_EQ(w->GetPixWidth(), 0u);
    EXPECT_EQ(w->GetPixHeight(), 0u);
    win_Maximize(w);
    EXPECT_EQ(w->GetPixWidth(), 40u);
    EXPECT_EQ(w->GetPixHeight(), 30u);
    delete cw;
}

TEST_F(Iconify, ConfiningParentNearestOrLast)
{
    PatWin* a = open_pat(1, {0, 10, 0, 10});
    PatWin* b = open_pat(2, {0, 10, 0, 10});
    PatWin* c = open_pat(3, {0, 10, 0, 10});
    PatWin* d = open_pat(4, {0, 10, 0, 10});
    // Builds the chain d, c, b, a, in which `c` and `a` are not dependent. With 1 the search stops
    // at the nearest such ancestor, with 0 it goes on to the last, and a dependent one such as `b`
    // is passed over.
    d->SetParent(c);
    d->SetDepend(true);
    c->SetDepend(false);
    a->SetDepend(false);
    c->SetParent(b);
    b->SetParent(a);
    b->SetDepend(true);
    EXPECT_EQ(win_ConfiningParent(d, 1), c);
    EXPECT_EQ(win_ConfiningParent(d, 0), a);
    EXPECT_EQ(win_ConfiningParent(c, 1), a);
    EXPECT_EQ(win_ConfiningParent(a, 0), nullptr);
    delete d;
    delete c;
    delete b;
    delete a;
}

TEST_F(Iconify, MaximizeSquare)
{
    PatWin* w = cua(1, {50, 150, 40, 120});
    bord_SetPixSides(w, -5, -10, 5, 10);  // decoration 10 wide, 20 high
    w->PutUnder(curr_dmgrstruc.winhead);
    // This is the border's own record, which remembers the old box between the calls. The second
    // call with the same record therefore restores the window instead of enlarging it again.
    _maximize* m = &bd(w)->maxrec;
    EXPECT_EQ(win_ReallyMaximizeSquare(w, m), 1);
    // The height sets the limit: 300 - 20 leaves 280, less than 400 - 10. The outer width is then
    // 290, the rest of 110 is halved to 55, and the left side of 5 puts the inside at 60.
    EXPECT_EQ(w->GetPixWidth(), 280u);
    EXPECT_EQ(w->GetPixHeight(), 280u);
    EXPECT_EQ(w->GetXmin(), 5 + 55);
    EXPECT_EQ(w->GetYmin(), 10);
    EXPECT_EQ(win_ReallyMaximizeSquare(w, m), 1);
    EXPECT_EQ(w->GetPixWidth(), 100u);
    delete w;
}

// Answers 0 to the two messages that ask whether to begin and 1 to all others, so one handler can
// stop both operations.
int veto(Common*, int msg, void*, void*) { return msg == auxmsg_MaximizeBegin || msg == auxmsg_IconifyBegin ? 0 : 1; }

TEST_F(Iconify, VetoesAndAFailedOpenChangeNothing)
{
    PatWin* w = cua(1, {50, 150, 40, 120});
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetAux(veto);
    _opbox before = *w->pixboxp();
    EXPECT_EQ(win_Maximize(w), 0);
    EXPECT_EQ(win_Iconify(w), 0);
    EXPECT_TRUE(w->IsEmployed());
    EXPECT_EQ(win_GetIconWin(w), nullptr);
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);
    // The usual handler has to be back before the next step. Otherwise the veto would end the call
    // before the failing factory is asked for an icon.
    w->SetAux(PatWin::aux);
    bd(w)->iconrec.maker = &no_icon;
    // This code also comes back after a successful iconify, so the real evidence of failure is
    // that the window is still on the screen with its old box.
    EXPECT_EQ(win_Iconify(w), 0x00460003);
    EXPECT_TRUE(w->IsEmployed());
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);
    delete w;
}

TEST_F(Iconify, IconTakesTheOwnersPlace)
{
    Childwin* cw = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, box_of(20, 380, 20, 280), nullptr));
    std::vector<PatWin*> kids;
    // Five children, with index 3 chosen, leave neighbours on both sides. An icon appended to the
    // end or put at the front of the parent's list would be found out.
    for (int i = 0; i < 5; i++) {
        kids.push_back(cua(i + 1, {40 + 60 * i, 90 + 60 * i, 40, 80}));
        childwin_Attach(cw, kids.back(), 1, nullptr);
    }
    cw->PutUnder(curr_dmgrstruc.winhead);
    PatWin* w = kids[3];
    _opbox before = *w->pixboxp();
    Icwin* icon = iconify(w);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(childwin_GetChild(cw, 3, nullptr), icon);
    EXPECT_EQ(icon->GetParent(), cw);
    EXPECT_TRUE(icon->IsDepend());
    EXPECT_FALSE(w->IsEmployed());
    // The default place, from the owner's inner bottom-left corner.
    EXPECT_EQ(icon->GetXmin(), cw->GetXmin() + 58);
    EXPECT_EQ(icon->GetYmin(), cw->GetYmax() - 68);
    expect_full_repaint();
    icwin_DeIconify(icon);
    EXPECT_EQ(childwin_GetChild(cw, 3, nullptr), w);
    EXPECT_TRUE(w->IsEmployed());
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);
    // The border deletes the icon when the window is current again.
    int changed;
    // After this call `icon` points at a deleted window and must not be used.
    w->StartCur(w, &changed);
    EXPECT_EQ(win_GetIconWin(w), nullptr);
    delete cw;

    // A screen-editor field.
    SedStandIn* sed = static_cast<SedStandIn*>(Win::PixOpen(&SedStandIn::Factory, box_of(0, 300, 0, 200), nullptr));
    PatWin* f = cua(9, {30, 60, 30, 60});
    f->SetParent(sed);
    sed->field3 = f;
    sed->PutUnder(curr_dmgrstruc.winhead);
    f->PutUnder(curr_dmgrstruc.winhead);
    before = *f->pixboxp();
    icon = iconify(f);
    EXPECT_EQ(sed->field3, icon);
    EXPECT_EQ(icon->GetParent(), sed);
    icwin_DeIconify(icon);
    EXPECT_EQ(sed->field3, f);
    EXPECT_EQ(memcmp(f->pixboxp(), &before, sizeof before), 0);
    delete f;
    delete sed;
}

// Iconifying a window that is already iconified: the new icon takes the old one's place in the owner.
TEST_F(Iconify, IconifyingAgainKeepsTheOwnersPlace)
{
    Childwin* cw = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, box_of(20, 380, 20, 280), nullptr));
    PatWin* a = cua(1, {40, 90, 40, 80});
    PatWin* w = cua(2, {100, 150, 40, 80});
    childwin_Attach(cw, a, 1, nullptr);
    childwin_Attach(cw, w, 1, nullptr);
    cw->PutUnder(curr_dmgrstruc.winhead);
    _opbox before = *w->pixboxp();
    Icwin* first = iconify(w);
    ASSERT_NE(first, nullptr);
    // The window is off the screen and its slot already belongs to `first`. The second icon must
    // take over that slot, so the count stays at 2, and it gets the same default place as a first
    // icon would.
    Icwin* second = iconify(w);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(win_GetIconWin(w), second);
    EXPECT_EQ(cw->GetChildCount(), 2);
    EXPECT_EQ(childwin_GetChild(cw, 1, nullptr), second);
    EXPECT_EQ(second->GetParent(), cw);
    EXPECT_EQ(second->GetXmin(), cw->GetXmin() + 58);
    EXPECT_FALSE(w->IsEmployed());
    icwin_DeIconify(second);
    EXPECT_EQ(childwin_GetChild(cw, 1, nullptr), w);
    EXPECT_EQ(memcmp(w->pixboxp(), &before, sizeof before), 0);
    int changed;
    w->StartCur(w, &changed);
    EXPECT_EQ(win_GetIconWin(w), nullptr);
    delete cw;
}

// A notice of some other window closing leaves the icon known: deleting the window deletes the
// icon, and the icon never reaches back into the freed border.
TEST_F(Iconify, OnlyTheIconsOwnNoticeForgetsIt)
{
    for (bool deleteIconFirst : {false, true}) {
        SCOPED_TRACE(deleteIconFirst);
        PatWin* w = cua(1, {100, 160, 100, 140});
        w->PutUnder(curr_dmgrstruc.winhead);
        Icwin* icon = iconify(w);
        ASSERT_NE(icon, nullptr);
        PatWin* stray = open_pat(2, {0, 5, 0, 5});
        // The border has to compare the closing window with its icon. If it forgot the icon on
        // just any notice, deleting `w` would leave the icon behind, holding on to a border that
        // is gone.
        w->GetBorder()->ChildClose(stray);  // a stray child notice
        EXPECT_EQ(win_GetIconWin(w), icon);
        delete stray;
        int deaths = icon_deaths;
        if (deleteIconFirst) {
            // In this order the icon reports its own end, the border forgets it, and deleting `w`
            // afterwards finds no icon to delete a second time.
            delete icon;  // its own notice
            EXPECT_EQ(win_GetIconWin(w), nullptr);
            delete w;
        } else {
            delete w;  // takes the icon with it
            EXPECT_EQ(icon_deaths, deaths + 1);
        }
    }
}

int go_result;
int run_and_iconify(Common* c, int msg, void* in, void* out)
{
    if (msg == auxmsg_Go) {
        go_result = win_Iconify(static_cast<Win*>(c));
        return go_result;
    }
    return PatWin::aux(c, msg, in, out);
}

TEST_F(Iconify, IconifyingTheCurrentWindowEndsItsLoop)
{
    PatWin* w = cua(1, {50, 150, 40, 120});
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetAux(run_and_iconify);
    // The loop goes on with the icon, whose Enter restores the window, which then runs no more.
    input.key(key_Enter);
    w->SetAux(run_and_iconify);
    // The result depends on whether the window is current. If it is, 0x00460009 ends its loop and
    // the icon is set as the next window. If not, no loop has to end and 0x00460003 comes back.
    win_SetCurrent(w, nullptr);
    int r = win_Iconify(w);
    EXPECT_EQ(r, 0x00460009);
    EXPECT_EQ(w->GetNextWin(), win_GetIconWin(w));
    win_SetCurrent(nullptr, nullptr);
    // Clears what the first call left behind, so that the last check starts from a window that is
    // neither current nor has a successor.
    w->SetNextWin(nullptr);
    EXPECT_EQ(win_Iconify(w), 0x00460003);  // not current
    delete w;
}

// Blocks handed out by the replaced operators below and not yet returned. They serve the whole
// program, the test framework included, so only differences between two readings mean anything.
size_t live_blocks;
}  // namespace

void* operator new(size_t n)
{
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    void* p = malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    live_blocks++;
    return p;
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    // A failed allocation returns null and is not counted, since no delete will ever come for it.
    void* p = malloc(n ? n : 1);
    if (p)
        live_blocks++;
    return p;
}
// The array forms go through the single-object forms, so each block is counted once whichever pair
// is used.
void* operator new[](size_t n) { return operator new(n); }
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept
{
    // Deleting null is legal, and as no block was counted for it, the counter must not go down.
    if (!p)
        return;
    live_blocks--;
    memset(p, 0xDD, 4);  // poisons the first word: a second delete or late use trips
    free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

TEST_F(Iconify, HundredCyclesLeaveNothingBehind)
{
    Childwin* cw = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, box_of(20, 380, 20, 280), nullptr));
    PatWin* w = cua(1, {60, 120, 60, 100});
    childwin_Attach(cw, w, 1, nullptr);
    cw->PutUnder(curr_dmgrstruc.winhead);
    size_t blocks = 0, windows = 0;
    for (int i = 0; i < 100; i++) {
        Icwin* icon = iconify(w);
        ASSERT_NE(icon, nullptr);
        icwin_DeIconify(icon);
        int changed;
        w->StartCur(w, &changed);
        ASSERT_EQ(win_GetIconWin(w), nullptr);
        // The reading comes after one full cycle, so storage set up once on first use is already
        // included. The other 99 cycles must then add neither a block nor a window.
        if (i == 0) {
            blocks = live_blocks;
            windows = stack().size();
        }
    }
    EXPECT_EQ(live_blocks, blocks);
    EXPECT_EQ(stack().size(), windows);
    // An icon left when everything closes is deleted once.
    iconify(w);
    // Here the icon sits in the parent's list while the window is known through the border. Both
    // have to go exactly once although each can be reached in more than one way.
    delete cw;
}

}  // namespace

namespace {

TEST_F(Iconify, GraphicIconShowsItsPicture)
{
    icwin_Init(&Icwing::Factory, &Icwing::Factory);
    PatWin* w = cua(1, {100, 160, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    pmap_struct* pic = pmap_OpenBitsPlanes565(24, 20, 32, 1, 0, nullptr);
    ASSERT_NE(pic, nullptr);
    // The values change from pixel to pixel in both directions, so a picture shifted by one row or
    // column shows up. The largest factor is 23 + 57 = 80, and 80 * 3 = 240 still fits a byte.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 24; x++)
            ((uint32_t*)pmap_Row(pic, y))[x] = 0x010203u * (unsigned)(x + 3 * y);
    bd(w)->iconrec.picture = pic;
    // The recorded box is 40 x 40, larger than the picture of 24 x 20, so the sizes checked below
    // can only come from the picture.
    bd(w)->iconrec.xmin = 10, bd(w)->iconrec.xmax = 50;
    bd(w)->iconrec.ymin = -100, bd(w)->iconrec.ymax = -60;
    Icwin* icon = iconify(w);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->GetFactory() == &Icwing::Factory);
    // The icon takes the picture's size; the label sits under it.
    EXPECT_EQ(icon->GetPixWidth(), 24u);
    EXPECT_EQ(icon->GetPixHeight(), 20u);
    EXPECT_EQ(icon->label->GetYmin(), icon->GetYmax());
    int ox = icon->GetXmin(), oy = icon->GetYmin();
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 24; x++)
            ASSERT_EQ(disp.px(ox + x, oy + y), 0x010203u * (unsigned)(x + 3 * y)) << x << "," << y;
    expect_full_repaint();
    icwin_DeIconify(icon);
    int changed;
    w->StartCur(w, &changed);

    // Without a picture and without a vector layer: the character icon in the label's colours.
    bd(w)->iconrec.picture = nullptr;
    icon = iconify(w);
    ASSERT_NE(icon, nullptr);
    // The label's attribute picks the background colour. Every pixel of the icon must have it, so
    // no remains of the earlier picture may show.
    uint32_t bg = disp.attrbg[icon->label->GetAttr()];
    for (int y = 0; y < (int)icon->GetPixHeight(); y++)
        for (int x = 0; x < (int)icon->GetPixWidth(); x++)
            ASSERT_EQ(disp.px(icon->GetXmin() + x, icon->GetYmin() + y), bg);
    delete w;
    // The test opened the picture and closes it itself. The border's record was cleared before, so
    // nothing points at it any more.
    pmap_Close(pic);
}

}  // namespace
