// Window members and helpers: Clear, the save and load hooks, cell positions, the display-resize
// adjustment, a toggled cursor without a saved image, names that cannot be stored.
#include <gtest/gtest.h>
#include <string.h>
#include "patwin.h"
#include "util/omalloc.h"
#include "window/win/winmove.h"
#include "window/wm/focus.h"

namespace {
using namespace winfix;

class WinParts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(160, 120)); }
    void TearDown() override
    {
        omalloc_FailNth(0, 0);
        winreq_savefptr = winreq_loadfptr = objreq_Null;
        stop();
    }
};

TEST_F(WinParts, NamesThatCannotBeStored)
{
    // The name list cannot be made, then a name cannot be added: no handle, nothing found.
    _opbox b = {0, 10, 0, 10};
    PatWin* w = open_pat(1, b);
    omalloc_FailNth(201, 1);
    EXPECT_EQ(w->SetName("first"), -1);
    EXPECT_EQ(w->GetNameHandle(), -1);
    EXPECT_EQ(w->GetName(), nullptr);
    omalloc_FailNth(202, 1);
    EXPECT_EQ(w->SetName("second"), -1);
    EXPECT_EQ(w->GetName(), nullptr);
    EXPECT_EQ(obj_Find("second"), nullptr);
    // The next try succeeds.
    int h = w->SetName("second");
    EXPECT_GE(h, 0);
    EXPECT_STREQ(w->GetName(), "second");
    EXPECT_EQ(obj_Find("second"), w);
    // A failed rename leaves the window without a name, and the old name is free.
    omalloc_FailNth(202, 1);
    EXPECT_EQ(w->SetName("third"), -1);
    EXPECT_EQ(w->GetName(), nullptr);
    EXPECT_EQ(obj_Find("second"), nullptr);
    delete w;
}

TEST_F(WinParts, ClearFillsOnlyTheInnerPart)
{
    PatWin* w = open_pat(1, {20, 60, 30, 70});
    bord_SetPixSides(w, -3, -2, 3, 2);
    w->PutUnder(curr_dmgrstruc.winhead);
    std::vector<uint32_t> before = snapshot();
    unsigned pix = 0x00ABCDEFu;
    _opbox box = {-10, 100, -10, 100};  // wider than the window on every side
    _ptd p = {w, &box, &pix};
    w->Clear(&p);
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++) {
            bool in = x >= 20 && x < 60 && y >= 30 && y < 70;
            ASSERT_EQ(disp.px(x, y), in ? pix : before[y * 160 + x]) << x << "," << y;
        }
    // Through the engine, a window above keeps its part.
    PatWin* above = open_pat(2, {50, 80, 60, 90});
    above->PutUnder(curr_dmgrstruc.winhead);
    unsigned pix2 = 0x00123456u;
    win_Expose(w, &Win::Clear, &pix2, &Win::Clear, &pix2);
    EXPECT_EQ(disp.px(49, 69), pix2);
    EXPECT_EQ(disp.px(50, 60), PatWin::pattern(2, 0, 0));
    delete above;
    delete w;
}

struct HookLog {
    int calls = 0;
    void* obj = nullptr;
    int msg = -1;
    void* in = nullptr;
    int answer = 0;
};
HookLog saves, loads;

TEST_F(WinParts, SaveAndLoadGoThroughTheirHooks)
{
    _opbox b = {0, 10, 0, 10};
    PatWin* w = open_pat(1, b);
    sfile_struct* f = reinterpret_cast<sfile_struct*>(&saves);  // only passed on
    // Without hooks both fail.
    EXPECT_FALSE(w->Save(f));
    EXPECT_FALSE(w->Load(f));
    winreq_savefptr = [](void* o, int m, void* in, void*) {
        saves.calls++, saves.obj = o, saves.msg = m, saves.in = in;
        return saves.answer;
    };
    winreq_loadfptr = [](void* o, int m, void* in, void*) {
        loads.calls++, loads.obj = o, loads.msg = m, loads.in = in;
        return loads.answer;
    };
    saves.answer = 1;
    loads.answer = 7;
    EXPECT_TRUE(w->Save(f));
    EXPECT_TRUE(w->Load(f));
    EXPECT_EQ(saves.calls, 1);
    EXPECT_EQ(saves.obj, (void*)w);
    EXPECT_EQ(saves.msg, 0);
    EXPECT_EQ(saves.in, (void*)f);
    EXPECT_EQ(loads.calls, 1);
    EXPECT_EQ(loads.obj, (void*)w);
    EXPECT_EQ(loads.in, (void*)f);
    saves.answer = loads.answer = 0;
    EXPECT_FALSE(w->Save(f));
    EXPECT_FALSE(w->Load(f));
    delete w;
}

TEST_F(WinParts, PositionInCells)
{
    ofont_struct font = {};
    font.desc.width = 8;
    font.desc.height = 16;
    struct Case {
        _opbox box;
        int sides[4];
        _ocbox want;  // leftcol, rightcol, toprow, botrow
    } cases[] = {{{16, 48, 32, 64}, {0, 0, 0, 0}, {2, 5, 2, 3}},
                 {{0, 8, 0, 16}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                 {{20, 52, 40, 88}, {-4, -8, 4, 8}, {2, 5, 2, 4}},
                 {{8, 12, 16, 20}, {0, 0, 0, 0}, {1, 0, 1, 0}}};
    for (const Case& c : cases) {
        PatWin* w = open_pat(1, c.box, &font);
        if (c.sides[0])
            bord_SetPixSides(w, c.sides[0], c.sides[1], c.sides[2], c.sides[3]);
        _ocbox got;
        win_GetPosition(w, &got);
        EXPECT_EQ(got.leftcol, c.want.leftcol) << c.box.xmin;
        EXPECT_EQ(got.rightcol, c.want.rightcol) << c.box.xmin;
        EXPECT_EQ(got.toprow, c.want.toprow) << c.box.xmin;
        EXPECT_EQ(got.botrow, c.want.botrow) << c.box.xmin;
        delete w;
    }
}

unsigned shift_state;
unsigned get_shift() { return shift_state; }

TEST_F(WinParts, DisplayResizeBringsTopLevelWindowsBackOnScreen)
{
    dig_table.hGetShift = get_shift;
    PatWin* w = open_pat(1, {140, 200, 100, 140});
    w->PutUnder(curr_dmgrstruc.winhead);
    PatWin* child = open_pat(2, {150, 210, 110, 150});
    child->SetParent(w);
    // Bit 3 of the shift state held: left where it is.
    shift_state = 8;
    win_AdjustDispresize(w);
    EXPECT_EQ(w->pixboxp()->xmin, 140);
    EXPECT_EQ(w->pixboxp()->ymin, 100);
    shift_state = 0;
    win_AdjustDispresize(w);
    EXPECT_EQ(w->pixboxp()->xmin, 100);
    EXPECT_EQ(w->pixboxp()->xmax, 160);
    EXPECT_EQ(w->pixboxp()->ymin, 80);
    EXPECT_EQ(w->pixboxp()->ymax, 120);
    // A window with a parent is its parent's business.
    win_AdjustDispresize(child);
    EXPECT_EQ(child->pixboxp()->xmin, 150);
    win_AdjustDispresize(nullptr);
    // No shift hook: adjusted too.
    dig_table.hGetShift = nullptr;
    w->SetPixPosition(-30, -5);
    win_AdjustDispresize(w);
    EXPECT_EQ(w->pixboxp()->xmin, 0);
    EXPECT_EQ(w->pixboxp()->ymin, 0);
    delete child;
    delete w;
}

int no_pixmaps(_dig_pcmsg code, void* in, void* out)
{
    return code == PMC_OPEN_ONBOARD ? 0 : pmap_control(code, in, out);
}

TEST_F(WinParts, ToggledCursorWithoutASavedImage)
{
    // The cursor image could not be made: the cursor is drawn by exclusive-or and taken out the same way.
    disp.xorCursor = true;
    ofont_struct font = {};
    font.desc.width = 8;
    font.desc.height = 16;
    PatWin* w = open_pat(1, {10, 50, 10, 50});
    dig_table.pmapControl = no_pixmaps;
    EXPECT_FALSE(w->SetFont(&font));
    dig_table.pmapControl = pmap_control;
    ASSERT_EQ(w->GetFont(), &font);
    w->PutUnder(curr_dmgrstruc.winhead);
    w->SetPixCursorPos(8, 16);
    std::vector<uint32_t> clean = snapshot();
    win_SetCurrent(w, nullptr);
    std::vector<uint32_t> shown = snapshot();
    int changed = 0;
    for (size_t i = 0; i < clean.size(); i++)
        if (clean[i] != shown[i]) {
            changed++;
            EXPECT_EQ(shown[i], clean[i] ^ w->GetCursorColor());
        }
    EXPECT_GT(changed, 0);
    // Hidden and shown again, moved, then made not current: the screen comes back clean.
    EXPECT_TRUE(w->HideCursor());
    EXPECT_EQ(snapshot(), clean);
    EXPECT_TRUE(w->ShowCursor());
    EXPECT_EQ(snapshot(), shown);
    w->SetPixCursorPos(16, 32);
    win_SetCurrent(nullptr, nullptr);
    EXPECT_EQ(snapshot(), clean);
    // A window put over the cursor takes it out first and puts it back when it leaves.
    win_SetCurrent(w, nullptr);
    std::vector<uint32_t> moved = snapshot();
    PatWin* cover = open_pat(2, {0, 30, 0, 30});
    cover->PutUnder(curr_dmgrstruc.winhead);
    cover->UnEmploy();
    EXPECT_EQ(snapshot(), moved);
    win_SetCurrent(nullptr, nullptr);
    EXPECT_EQ(snapshot(), clean);
    delete cover;
    delete w;
}
}  // namespace
