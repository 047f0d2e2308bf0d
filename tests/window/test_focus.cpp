// Focus changes, the modal loop, default aux handlers, hot keys, and windows closed under the caller.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "../display/scripted_input.h"
#include "patwin.h"
#include "window/win/auxdef.h"
#include "window/wm/focus.h"
#include "window/win/menutop.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

// Freed windows are overwritten, so a late read of one shows.
class PoisonWin : public PoisonPat {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) PoisonWin; }
    };
    static inline Maker Factory;
    PoisonWin* victim = nullptr;  // deleted by this window's StartCur
    bool refuse = false;
    int gos = 0;
    bool StartCur(Win* w, int* changed) override
    {
        if (victim) {
            // The member is cleared before the delete, so a second StartCur set off by the closing
            // window cannot delete it again.
            PoisonWin* v = victim;
            victim = nullptr;
            delete v;
        }
        // A refusal comes after the victim is gone and skips the base StartCur.
        if (refuse)
            return false;
        return Win::StartCur(w, changed);
    }
};

std::vector<std::string> log_;
int mouse_log(Win* w, int msg, _mev*)
{
    // Entries read as window number, colon, message. The cast means that this handler may be set
    // only on pattern windows.
    log_.push_back(std::to_string(static_cast<PatWin*>(w)->id) + ":" + std::to_string(msg));
    return key_Continue;
}
int fake_mouhandler(const _moupos*, int) { return 0; }

class Focus : public ::testing::Test {
protected:
    ScriptedInput input;
    void SetUp() override
    {
        ASSERT_TRUE(start(200, 150));
        // Kept and merged back after the install, so that capabilities set by start() survive if
        // the scripted input replaces the mask.
        uint32_t caps = dig_table.caps;
        input.install(true);
        dig_table.caps |= caps;
        log_.clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the input goes while the display it was installed
        // on still runs.
        input.uninstall();
        stop();
    }
    // Windows are 30 wide and 10 apart, so neighbours overlap, and each new one goes on top of
    // those before it.
    PoisonWin* open(int id)
    {
        _opbox b = {10 * id, 10 * id + 30, 10, 40};
        PoisonWin* w = static_cast<PoisonWin*>(Win::PixOpen(&PoisonWin::Factory, &b, nullptr));
        w->id = id;
        w->SetAux(PatWin::aux);
        w->PutUnder(curr_dmgrstruc.winhead);
        return w;
    }
};

TEST_F(Focus, FocusMessagesAndAStartCurThatDeletesTheOldWindow)
{
    curr_dmgrstruc.mouhandler = fake_mouhandler;
    PoisonWin* a = open(1);
    PoisonWin* b = open(2);
    a->SetMouhandler(mouse_log);
    b->SetMouhandler(mouse_log);
    EXPECT_EQ(win_SetCurrent(a, nullptr), 1);
    EXPECT_EQ(curr_dmgrstruc.currwin, a);
    EXPECT_TRUE(a->_GetCurrent());
    b->victim = a;
    EXPECT_EQ(win_SetCurrent(b, nullptr), 1);
    EXPECT_EQ(curr_dmgrstruc.currwin, b);
    // a is told it loses the focus (9) before b's StartCur deletes it, and b's own message (8)
    // comes last. Any use of a after StartCur would read overwritten memory.
    EXPECT_EQ(log_, (std::vector<std::string>{"1:8", "1:9", "2:8"}));
    EXPECT_EQ(win_Exists(a), 0);
    // A refused StartCur: the window is current, no focus message, result 0.
    PoisonWin* c = open(3);
    c->SetMouhandler(mouse_log);
    c->refuse = true;
    log_.clear();
    // A refusal does not roll the change back: c is current and b has had its 9, but c gets no 8
    // and the caller sees 0.
    EXPECT_EQ(win_SetCurrent(c, nullptr), 0);
    EXPECT_EQ(curr_dmgrstruc.currwin, c);
    EXPECT_EQ(log_, (std::vector<std::string>{"2:9"}));
    EXPECT_TRUE(curr_dmgrstruc.evflags & EVF_REDELIVER1);
    win_SetCurrent(nullptr, nullptr);
    delete b;
    delete c;
}

int chain_aux(Common* c, int msg, void* in, void* out)
{
    PoisonWin* w = static_cast<PoisonWin*>(c);
    if (msg == auxmsg_GoBegin)
        log_.push_back(std::to_string(w->id) + " begin");
    if (msg == auxmsg_GoEnd)
        log_.push_back(std::to_string(w->id) + " end");
    if (msg == auxmsg_Go) {
        w->gos++;
        // chainprev is the window that had control just before, printed as 0 when there is none.
        log_.push_back(std::to_string(w->id) + " go prev " +
                       std::to_string(curr_dmgrstruc.chainprev ? static_cast<PatWin*>(curr_dmgrstruc.chainprev)->id : 0));
        // The number is in the answer, so the result of win_Go tells which window ran last: 43 is
        // window 3.
        return 40 + w->id;
    }
    return PatWin::aux(c, msg, in, out);
}

TEST_F(Focus, GoFollowsTheChainAndRestoresFocus)
{
    PoisonWin* home = open(1);
    PoisonWin* a = open(2);
    PoisonWin* b = open(3);
    win_SetCurrent(home, nullptr);
    a->SetAux(chain_aux);
    b->SetAux(chain_aux);
    // The link is used once. a runs first and then b, and a's link is cleared on the way, so a
    // second run of a would not go on to b by itself.
    a->SetNextWin(b);
    EXPECT_EQ(win_Go(a), 43);
    EXPECT_EQ(log_, (std::vector<std::string>{"2 begin", "2 go prev 1", "2 end", "3 begin", "3 go prev 2", "3 end"}));
    EXPECT_EQ(a->GetNextWin(), nullptr);
    EXPECT_EQ(curr_dmgrstruc.currwin, home);
    EXPECT_EQ(curr_dmgrstruc.chainprev, b);
    // A plain window hands control back to the window that ran before it: a runs again.
    PoisonWin* plain = open(4);
    plain->SetAux(nullptr);
    log_.clear();
    // plain has no handler and names no next window, so control returns to a, which sees window 4
    // as the one before it. a's link is spent by then, so the loop ends with a's 42.
    a->SetNextWin(plain);
    a->gos = 0;
    EXPECT_EQ(win_Go(a), 42);
    EXPECT_EQ(log_, (std::vector<std::string>{"2 begin", "2 go prev 1", "2 end", "2 begin", "2 go prev 4", "2 end"}));
    EXPECT_EQ(a->gos, 2);
    EXPECT_EQ(plain->GetNextWin(), nullptr);
    EXPECT_EQ(curr_dmgrstruc.currwin, home);
    EXPECT_EQ(curr_dmgrstruc.chainprev, a);
    // Handed back to the window the loop was entered from, the loop ends: home does not run.
    home->SetAux(chain_aux);
    log_.clear();
    // This time the window before plain is home, where the loop was entered, so it ends with 1 and
    // home's handler, set just for this check, logs nothing.
    EXPECT_EQ(win_Go(plain), 1);
    EXPECT_EQ(log_, std::vector<std::string>{});
    EXPECT_EQ(home->gos, 0);
    EXPECT_EQ(plain->GetNextWin(), nullptr);
    EXPECT_EQ(curr_dmgrstruc.currwin, home);
    EXPECT_EQ(curr_dmgrstruc.chainprev, plain);
    home->SetAux(PatWin::aux);
    // No window answers -1 and leaves the focus alone.
    EXPECT_EQ(win_Go(nullptr), -1);
    EXPECT_EQ(curr_dmgrstruc.currwin, home);
    // Refused StartCur: Go is skipped, the result is 0.
    b->refuse = true;
    b->SetNextWin(nullptr);
    EXPECT_EQ(win_Go(b), 0);
    // The 1 is from the first chain; the refused start adds no run.
    EXPECT_EQ(b->gos, 1);
    delete home;
    delete a;
    delete b;
    delete plain;
}

TEST_F(Focus, TwoPlainWindowsEndTheLoop)
{
    PoisonWin* a = open(1);
    PoisonWin* b = open(2);
    a->SetAux(nullptr);
    b->SetAux(nullptr);
    win_SetCurrent(b, nullptr);
    // a hands control back to b, the window the loop was entered from, so neither can send it
    // round again.
    EXPECT_EQ(win_Go(a), 1);
    EXPECT_EQ(curr_dmgrstruc.currwin, b);
    EXPECT_EQ(a->GetNextWin(), nullptr);
    EXPECT_EQ(b->GetNextWin(), nullptr);
    win_SetCurrent(nullptr, nullptr);
    delete a;
    delete b;
}

int closing_go(Common* c, int msg, void* in, void* out)
{
    if (msg == auxmsg_Go) {
        Win* cap = curr_dmgrstruc.greedywin;
        // Here the loop's own window closes the capture window, so win_Go must not put that
        // pointer back when it ends.
        delete cap;  // the capture window closes while this window runs
        return 5;
    }
    return PatWin::aux(c, msg, in, out);
}
int restart_go(Common*, int msg, void*, void*)
{
    // A changed manager number is how the loop learns that the windows it remembers are no longer
    // its own.
    if (msg == auxmsg_Go)
        curr_dmgrstruc.id += 100;  // the display was restarted under the loop
    return 1;
}

TEST_F(Focus, GoSurvivesClosedCaptureAndRestartedDisplay)
{
    PoisonWin* cap = open(1);
    PoisonWin* home = open(2);
    PoisonWin* w = open(3);
    win_SetCurrent(home, nullptr);
    curr_dmgrstruc.greedywin = cap;
    w->SetAux(closing_go);
    EXPECT_EQ(win_Go(w), 5);
    EXPECT_EQ(curr_dmgrstruc.greedywin, nullptr);
    EXPECT_EQ(curr_dmgrstruc.currwin, home);
    w->SetAux(restart_go);
    // Serves as a marker: a loop that still touched w after the restart would clear this link.
    w->SetNextWin(home);
    win_Go(w);
    EXPECT_EQ(curr_dmgrstruc.chainprev, nullptr);
    EXPECT_EQ(w->GetNextWin(), home);  // w was not touched after the restart
    // Windows must be deleted under the manager number they were opened with, or the delete is
    // fatal.
    curr_dmgrstruc.id -= 100;
    win_SetCurrent(nullptr, nullptr);
    delete home;
    delete w;
}

TEST_F(Focus, DefaultAuxKeyAnswersAndLoop)
{
    // The answer 0 means handled and go on, 1 means not wanted, and 0x00FF0001 means stop. The
    // cell is what ends up in the caller's result, where -7 shows it was not written. Escape and
    // 0x00460009 store the stop code, but the quit key and 0x00460064 store themselves.
    struct Case {
        int key;
        int answer;
        int cell;
        int chimes;
    } cases[] = {
        {key_Esc, 0x00FF0001, 0x00FF0001, 0}, {0x00460009, 0x00FF0001, 0x00FF0001, 0},
        {key_Quit, 0x00FF0001, key_Quit, 0},  {0x00460064, 0x00FF0001, 0x00460064, 0},
        {key_Enter, 0, -7, 3},               {key_MouseClick, 0, -7, 3},
        {0x0046000A, 0, -7, 3},              {'a', 1, -7, 0},
    };
    for (const Case& c : cases) {
        // Both default handlers have to treat keys alike.
        for (int which = 0; which < 2; which++) {
            disp.sounds = 0;
            int key = c.key, cell = -7;
            int r = which ? aux_UserDefault((Win*)nullptr, auxmsg_Key, &key, &cell) : aux_WinDefault(nullptr, auxmsg_Key, &key, &cell);
            EXPECT_EQ(r, c.answer) << std::hex << c.key;
            EXPECT_EQ(cell, c.cell) << std::hex << c.key;
            EXPECT_EQ(disp.sounds, c.chimes);
        }
    }
    EXPECT_EQ(aux_WinDefault(nullptr, 4, nullptr, nullptr), 600);
    EXPECT_EQ(aux_UserDefault((Win*)nullptr, 4, nullptr, nullptr), 608);
    int key = key_Esc;
    EXPECT_EQ(aux_WinDefault(nullptr, auxmsg_Key, &key, nullptr), 0x00FF0001);  // no cell
    // The key loop of Go: Enter chimes and goes on, the quit key ends it.
    _opbox b = {0, 10, 0, 10};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    EXPECT_EQ(aux_WinDefault(w, auxmsg_Go, nullptr, nullptr), 1);  // no handler: at once
    w->SetAux(aux_WinDefault);
    // Enter chimes three times and the loop goes on, x passes silently, and the quit key ends it,
    // so the total stays at 3.
    input.key(key_Enter);
    input.key('x');
    input.key(key_Quit);
    disp.sounds = 0;
    int result = 0;
    w->Go(&result);
    EXPECT_EQ(result, key_Quit);
    EXPECT_EQ(disp.sounds, 3);
    delete w;
}

void clear_screen(uint32_t v)
{
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++)
            disp.px(x, y) = v;
}

TEST_F(Focus, UserDefaultTilesItsName)
{
    ofont_struct f = {};
    f.desc.width = 8;
    f.desc.height = 12;
    _opbox b = {20, 180, 20, 100};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, &f);
    w->SetAttr(0x1E);
    w->SetAux(aux_UserDefault);
    EXPECT_EQ(w->DoAux(auxmsg_GetID, nullptr, nullptr), 608);
    w->PutUnder(curr_dmgrstruc.winhead);
    // Rows of "UserWin * " cells from the inner area's top-left corner, each cell as the display
    // plots that character alone there; the shadow pass tiles the same in the shadow attribute.
    auto expect_tiles = [&](unsigned char attr) {
        // The expected picture is drawn on the same screen, so the actual one has to be saved
        // before the clear.
        std::vector<uint32_t> got = snapshot();
        clear_screen(0);
        // 160 by 80 pixels hold 20 cells of 8 across, which is the ten-character text twice, and
        // 80 / 12 rounds up to 7 rows, the last one cut off by the box.
        _opbox inner = {0, 160, 0, 80};
        _ptd p = {w, &inner, nullptr};
        const char* text = "UserWin * ";
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 20; col++)
                dig_table.dPlotAttr(&p, col * 8, (row + 1) * 12, &text[col % 10], 0, attr, 1, 0);
        // Counts foreground pixels, so that two blank pictures do not pass as equal.
        int fg = 0;
        for (int y = 20; y < 100; y++)
            for (int x = 20; x < 180; x++) {
                ASSERT_EQ(got[y * 200 + x], disp.px(x, y)) << "attribute " << (int)attr << " at " << x << "," << y;
                fg += disp.px(x, y) == disp.attrfg[attr];
            }
        EXPECT_GT(fg, 100);
    };
    expect_tiles(0x1E);
    w->SetShadowAttr(0x70);
    _opbox inner = {0, 160, 0, 80};
    _ptd p = {w, &inner, (void*)1};
    w->Shadow(&p);
    expect_tiles(0x70);
    delete w;
}

int filter_all(int) { return 1; }
// Answers field 4 for two characters, so a refusal of 0xE9 further down cannot come from the
// search.
int field_of(Win*, unsigned char c) { return c == 0xE9 || c == 'q' ? 4 : -1; }

TEST_F(Focus, HotKeys)
{
    _opbox b = {0, 10, 0, 10};
    Win* menu = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    menutop_SetMenuTop(menu);
    curr_dmgrstruc.pendkey = key_Continue;
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 'q'), 0);  // default search: no field
    // A function key needs no field: it is kept as the pending key, and the menu becomes the
    // window to go to.
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 0x00470000), 1);
    EXPECT_EQ(curr_dmgrstruc.pendkey, 0x00470000);
    EXPECT_EQ(gbl_wingo, menu);
    sed_SearchMergeHook = field_of;
    curr_dmgrstruc.pendkey = key_Continue;
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 0x001000E9), 0);  // 0xE9 as unsigned char: not printable here
    // The low byte holds the character, and it is the field found for it that turns the key into
    // an accepted one. The whole code, high part included, is kept.
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 0x00100071), 1);  // 'q'
    EXPECT_EQ(curr_dmgrstruc.pendkey, 0x00100071);
    menutop_SetFilterScancode(filter_all);
    curr_dmgrstruc.pendkey = key_Continue;
    // A filter answering nonzero uses the key up: the call says 1, but nothing is left pending.
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 'z'), 1);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Continue);
    menutop_SetFilterScancode(nullptr);
    menutop_SetMenuTop(nullptr);
    curr_dmgrstruc.pendkey = key_Continue;
    // Without a menu the key is still accepted, but the window to go to becomes null.
    EXPECT_EQ(menutop_AceptaScancode(nullptr, 0x004F0000), 1);
    EXPECT_EQ(gbl_wingo, nullptr);
    // The hook is global, so it is left on a search that finds no field.
    sed_SearchMergeHook = [](Win*, unsigned char) { return -1; };
    delete menu;
}

PoisonWin* doomed;
int resize_closer(Common*, int msg, void*, void*)
{
    if (msg == auxmsg_DispResize && doomed) {
        PoisonWin* d = doomed;
        // Cleared first, so that a further notice cannot delete the same window twice.
        doomed = nullptr;
        delete d;
    }
    return 1;
}
int resize_count;
int resize_counter(Common*, int msg, void*, void*)
{
    if (msg == auxmsg_DispResize)
        resize_count++;
    return 1;
}

TEST_F(Focus, ResizeNoticeSkipsWindowsClosedOnTheWay)
{
    PoisonWin* a = open(1);
    PoisonWin* b = open(2);
    PoisonWin* c = open(3);
    // Stack order: c, b, a. c's handler closes a, which comes later.
    c->SetAux(resize_closer);
    doomed = a;
    b->SetAux(resize_counter);
    resize_count = 0;
    wmgr_DispResizeNotify();
    // b comes after c and before the closed a, so it must still be reached, and just once. A walk
    // that kept a's pointer would read overwritten memory.
    EXPECT_EQ(resize_count, 1);
    EXPECT_EQ(win_Exists(a), 0);
    delete b;
    delete c;
}

TEST_F(Focus, DependentOutlivesItsParent)
{
    PoisonWin* parent = open(1);
    PoisonWin* child = open(2);
    child->SetParent(parent);
    child->SetDepend(true);
    // The parent's closing has to clear the child's link; the move and the paint below would
    // otherwise follow a pointer to freed memory.
    delete parent;
    EXPECT_EQ(child->GetParent(), nullptr);
    child->SetPixPosition(50, 50);
    bord_Paint(child);
    // The child now starts at (50, 50), so screen pixel (51, 51) is its inner point (1, 1).
    EXPECT_EQ(disp.px(51, 51), PatWin::pattern(2, 1, 1));
    delete child;
}
}  // namespace
