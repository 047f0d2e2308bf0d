// Object model: names shared between objects, aux handler order, class identity, makers.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "patwin.h"
#include "window/container/npwin.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

class Objects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start()); }
    void TearDown() override { stop(); }
};

std::vector<std::string> auxlog;
int logging_aux(Common* c, int msg, void*, void*)
{
    auxlog.push_back(std::to_string((long long)(intptr_t)c % 1000) + ":" + std::to_string(msg));
    return 7;
}
int other_aux(Common*, int msg, void*, void*)
{
    auxlog.push_back("g:" + std::to_string(msg));
    return 1;
}

TEST_F(Objects, SharedNamesAndRelease)
{
    _opbox b = {0, 10, 0, 10};
    Win* a = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    Win* c = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    int h1 = a->SetName("A");
    int h2 = c->SetName("A");
    ASSERT_GE(h1, 0);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(obj_Find("A"), c);
    EXPECT_EQ(c->SetName("A"), h2);  // same name again changes nothing
    c->RemoveName();
    EXPECT_EQ(obj_Find("A"), nullptr);
    Common* o = a;
    EXPECT_EQ(obj_FindHandle("A", &o), h1);  // the symbol stays while a holds it
    EXPECT_EQ(o, nullptr);
    EXPECT_STREQ(a->GetName(), "A");
    // The window is still found by its handle in the lists.
    EXPECT_EQ(obj_FindWindow("A"), a);
    a->RemoveName();
    EXPECT_EQ(obj_FindHandle("A", &o), -1);
    EXPECT_EQ(a->SetName(nullptr), -1);
    EXPECT_EQ(a->GetName(), nullptr);
    // Renaming releases the old name.
    a->SetName("B");
    a->SetName("C");
    EXPECT_EQ(obj_Find("B"), nullptr);
    EXPECT_EQ(obj_Find("C"), a);
    delete a;
    EXPECT_EQ(obj_Find("C"), nullptr);
    delete c;
}

TEST_F(Objects, AuxHandlerOrder)
{
    _opbox b = {0, 10, 0, 10};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    EXPECT_EQ(w->DoAux(505, nullptr, nullptr), 1);  // no handler
    auxlog.clear();
    std::string me = std::to_string((long long)(intptr_t)static_cast<Common*>(w) % 1000);
    w->SetAux(logging_aux);
    EXPECT_EQ(w->DoAux(123, nullptr, nullptr), 7);
    w->SetAux(other_aux);
    delete w;
    std::vector<std::string> want = {me + ":1", me + ":123", me + ":2", "g:1", "g:2"};
    EXPECT_EQ(auxlog, want);
}

TEST_F(Objects, WhoMatrixAndMakers)
{
    _opbox b = {0, 10, 0, 10};
    Win* u = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    Win* n = Win::PixOpen(&Npwin::Factory, &b, nullptr);
    struct Row {
        Win* w;
        int id;
        std::vector<int> yes;
    } rows[] = {{u, 608, {608, 600, 700}}, {n, 604, {604, 600, 700}}};
    const int all[] = {500, 518, 600, 604, 605, 607, 608, 610, 650, 700, 708};
    for (const Row& r : rows) {
        EXPECT_EQ(r.w->GetID(), r.id);
        for (int id : all) {
            bool want = std::find(r.yes.begin(), r.yes.end(), id) != r.yes.end();
            EXPECT_EQ(r.w->Who(id), want) << r.id << " Who " << id;
        }
    }
    EXPECT_EQ(u->GetFactory(), &Userwin::Factory);
    EXPECT_EQ(n->GetFactory(), &Npwin::Factory);
    EXPECT_FALSE(u->IsCharSize());
    EXPECT_FALSE(n->IsCharSize());
    EXPECT_EQ(bob_IsWin(u), 1);
    EXPECT_EQ(bob_IsWin(nullptr), 0);
    EXPECT_EQ(bob_IsSed(u), 0);
    EXPECT_EQ(bob_IsChildwin(u), 0);
    // A no-paint window leaves the caller's box and answers 1 to the child queries.
    _olbox ob = {5, 6, 7, 8};
    n->GetInpos(&ob);
    EXPECT_EQ(ob.xmin, 5);
    EXPECT_EQ(ob.ymax, 8);
    int sub = 9;
    _opoint pt = {0, 0};
    EXPECT_EQ(n->GetChildCount(), 1);
    EXPECT_EQ(n->GetCurrChild(), 1);
    EXPECT_EQ(n->FindChildNo(&pt, nullptr, &sub), 1);
    EXPECT_EQ(n->MaximizeReq(nullptr), 1);
    // The base window answers as a window without children.
    EXPECT_EQ(u->GetChildCount(), -1);
    EXPECT_EQ(u->GetCurrChild(), -1);
    EXPECT_EQ(u->FindChildNo(&pt, nullptr, &sub), -1);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(u->IconReq(nullptr), 0);  // request hooks left at objreq_Null
    EXPECT_FALSE(u->Save(nullptr));
    delete u;
    delete n;
}

TEST_F(Objects, SearchAncestorAndDependRoot)
{
    _opbox b = {0, 10, 0, 10};
    Win* top = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    Win* mid = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    Win* leaf = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    mid->SetParent(top);
    mid->SetDepend(false);
    leaf->SetParent(mid);
    leaf->SetDepend(true);
    EXPECT_EQ(bob_SearchAncestor(leaf, leaf, 0), nullptr);
    EXPECT_EQ(bob_SearchAncestor(leaf, nullptr, 0), top);
    EXPECT_EQ(bob_SearchAncestor(leaf, top, 0), nullptr);
    EXPECT_EQ(bob_SearchAncestor(top, leaf, 0), top);
    // Held through a dependent link: null; through an independent one: the dependent root.
    EXPECT_EQ(bob_SearchAncestor(leaf, mid, 1), nullptr);
    EXPECT_EQ(bob_SearchAncestor(leaf, top, 1), nullptr);
    EXPECT_EQ(bob_SearchAncestor(mid, top, 1), mid);
    EXPECT_EQ(bob_SearchAncestor(leaf, leaf, 1), nullptr);
    EXPECT_EQ(bob_GetDependRoot(leaf, 0), mid);
    EXPECT_EQ(bob_GetDependRoot(mid, 0), nullptr);
    // A window closing clears the parent link of the windows it parents.
    delete mid;
    EXPECT_EQ(leaf->GetParent(), nullptr);
    delete leaf;
    delete top;
}
}  // namespace

namespace {
using namespace winfix;

class FailMaker : public WinMaker {
public:
    Win* create() override { return nullptr; }
};

TEST(Roots, StartWithMainWindowClearAndStop)
{
    ASSERT_TRUE(start(100, 80));
    // The roots: tophead and winhead employed, botwin at winhead, background over the display.
    EXPECT_TRUE(curr_dmgrstruc.tophead->IsEmployed());
    EXPECT_FALSE(curr_dmgrstruc.sparehead->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.tophead->next, curr_dmgrstruc.winhead);
    EXPECT_EQ(curr_dmgrstruc.botwin, curr_dmgrstruc.winhead);
    EXPECT_TRUE(curr_dmgrstruc.bkgwin->Who(OBJID_NPWIN));
    EXPECT_EQ(curr_dmgrstruc.bkgwin->BordGetPixWidth(), 100u);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Continue);
    EXPECT_EQ(curr_dmgrstruc.mainwin, nullptr);
    disp_Clear(0x445566);
    EXPECT_EQ(disp.px(99, 79), 0x445566u);
    disp_Repaint();
    EXPECT_EQ(disp.px(99, 79), disp.attrbg[7]);
    stop();
    EXPECT_EQ(curr_dmgrstruc.tophead, nullptr);
    // A main window from the maker, employed under winhead.
    disp_SetRateMeasure(fixed_rate);
    memset(&dig_table, 0, sizeof dig_table);
    dig_table.pmapControl = mgr_PmapCtl;
    disp.screen = pmap_OpenBitsPlanes565(100, 80, 32, 1, 0, nullptr);
    ASSERT_EQ(disp_Init(open, &Userwin::Factory), 1);
    ASSERT_NE(curr_dmgrstruc.mainwin, nullptr);
    EXPECT_TRUE(curr_dmgrstruc.mainwin->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.winhead->next, curr_dmgrstruc.mainwin);
    EXPECT_EQ(curr_dmgrstruc.botwin, curr_dmgrstruc.mainwin);
    stop();
    // A maker that fails: the display does not open and nothing is left.
    memset(&dig_table, 0, sizeof dig_table);
    dig_table.pmapControl = mgr_PmapCtl;
    disp.screen = pmap_OpenBitsPlanes565(100, 80, 32, 1, 0, nullptr);
    FailMaker fail;
    uint32_t counter = dmgr_counter;
    EXPECT_EQ(disp_Init(open, &fail), 0);
    EXPECT_EQ(dmgr_counter, counter);
    EXPECT_EQ(curr_dmgrstruc.tophead, nullptr);
    EXPECT_EQ(curr_dmgrstruc.paintpool, nullptr);
    EXPECT_EQ(disp.batch, 0);
    pmap_Close(disp.screen);
    disp.screen = nullptr;
}
}  // namespace
