// A font-set switch moves top-level windows to the new font, keeping their cells, and closes the old font; a font
// kept open because windows still hold it closes when the last of them closes, once.
#include <gtest/gtest.h>
#include <vector>
#include "draw/font/dispfont.h"
#include "draw/font/fsym.h"
#include "draw/font/ofontcat.h"
#include "patwin.h"
#include "window/border/syscolor.h"

namespace {
using namespace winfix;

class FontSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start(640, 480));
        ASSERT_EQ(fonttest_Catalogue(fonttest_ProgramDir()), 1);
    }
    void TearDown() override
    {
        stop();
        mgr_CloseFonts();
    }
};

TEST_F(FontSwitch, TopLevelWindowsFollowAndTheOldFontCloses)
{
    for (bool childKeeps : {false, true}) {
        SCOPED_TRACE(childKeeps ? "a child keeps the old font" : "no window keeps it");
        ofont_struct* old = fsym_LoadFont("HiFont");
        ASSERT_NE(old, nullptr);
        int ow = old->desc.width, oh = old->desc.height;
        PatWin* shown = open_pat(1, {0, 10 * ow, 0, 4 * oh}, old);
        shown->PutUnder(curr_dmgrstruc.winhead);
        PatWin* spare = open_pat(2, {0, 3 * ow, 0, 2 * oh}, old);
        PatWin* child = open_pat(3, {0, 2 * ow, 0, 1 * oh}, old);
        child->SetParent(childKeeps ? shown : nullptr);
        int closes = fonttest_log.closes;
        int batches = disp.batches;
        EXPECT_TRUE(fsym_SwitchFontSet("HiFont", 2, 2, nullptr, true));
        ofont_struct* nf = fsym_Find("HiFont")->font;
        ASSERT_NE(nf, old);
        EXPECT_EQ(shown->GetFont(), nf);
        EXPECT_EQ(spare->GetFont(), nf);
        EXPECT_EQ(shown->GetWidth(), 10);
        EXPECT_EQ(shown->GetHeight(), 4);
        EXPECT_EQ(shown->GetPixWidth(), (unsigned)(10 * nf->desc.width));
        EXPECT_EQ(spare->GetWidth(), 3);
        if (childKeeps) {
            EXPECT_EQ(child->GetFont(), old);  // has a parent: left alone, so the old font stays open
            EXPECT_EQ(fonttest_log.closes, closes);
        } else {
            EXPECT_EQ(child->GetFont(), nf);
            EXPECT_EQ(fonttest_log.closes, closes + 1);
            EXPECT_GT(disp.batches, batches);  // the display was repainted
        }
        delete shown;
        delete spare;
        delete child;
        if (!childKeeps) {
            // The title font stays open although no window uses it.
            ofont_struct* title = fsym_Find("HiFont")->font;
            syssettingsstruc.titlefont = title;
            int c2 = fonttest_log.closes;
            EXPECT_TRUE(fsym_SwitchFontSet("HiFont", 1, 1, nullptr, true));
            EXPECT_EQ(fonttest_log.closes, c2);
            syssettingsstruc.titlefont = nullptr;
            EXPECT_TRUE(fsym_IsKept(title));  // the table's close below closes it
        }
        EXPECT_FALSE(fsym_IsKept(old));  // its last window closed it
        fsym_CloseAll();
    }
}

// Children keep their font at a switch (they have a parent); each case closes them in an order, with the number
// of font closes expected after each close, and then the whole table.
TEST_F(FontSwitch, TheLastWindowHoldingAKeptFontClosesIt)
{
    struct Case {
        const char* what;
        int children;     // children of the shown window on the old font
        bool title;       // the old font is also the title font
    };
    const Case cases[] = {
        {"one child", 1, false},
        {"three children", 3, false},
        {"the title font as well", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofont_struct* old = fsym_LoadFont("HiFont");
        ASSERT_NE(old, nullptr);
        int ow = old->desc.width, oh = old->desc.height;
        PatWin* shown = open_pat(1, {0, 10 * ow, 0, 4 * oh}, old);
        shown->PutUnder(curr_dmgrstruc.winhead);
        std::vector<PatWin*> kids;
        for (int i = 0; i < c.children; i++) {
            kids.push_back(open_pat(2 + i, {0, 2 * ow, 0, oh}, old));
            kids.back()->SetParent(shown);
        }
        if (c.title)
            syssettingsstruc.titlefont = old;
        int closes = fonttest_log.closes;
        EXPECT_TRUE(fsym_SwitchFontSet("HiFont", 2, 2, nullptr, true));
        ofont_struct* nf = fsym_Find("HiFont")->font;
        ASSERT_NE(nf, old);
        EXPECT_EQ(shown->GetFont(), nf);
        EXPECT_EQ(fonttest_log.closes, closes);  // kept
        EXPECT_TRUE(fsym_IsKept(old));
        delete shown;  // on the new font: the kept one stays
        EXPECT_EQ(fonttest_log.closes, closes);
        for (size_t i = 0; i < kids.size(); i++) {
            delete kids[i];
            bool last = i + 1 == kids.size();
            EXPECT_EQ(fonttest_log.closes, closes + (last && !c.title ? 1 : 0)) << "after child " << i;
        }
        EXPECT_EQ(fsym_IsKept(old), c.title);
        syssettingsstruc.titlefont = nullptr;
        // The table's close takes the row's font, and a kept font still open, once each.
        fsym_CloseAll();
        EXPECT_EQ(fonttest_log.closes, closes + 2);
        EXPECT_FALSE(fsym_IsKept(old));
        EXPECT_EQ(fsym_Find("HiFont")->font, nullptr);
    }
}

// A window that is not the font's last holder, or whose font is not a kept one, closes no font.
TEST_F(FontSwitch, OtherClosesLeaveTheFontsOpen)
{
    ofont_struct* f = fsym_LoadFont("HiFont");
    ASSERT_NE(f, nullptr);
    PatWin* a = open_pat(1, {0, 40, 0, 20}, f);
    PatWin* b = open_pat(2, {0, 40, 0, 20}, f);
    int closes = fonttest_log.closes;
    delete a;
    delete b;
    EXPECT_EQ(fonttest_log.closes, closes);  // the row's own font is shared until the table closes
    EXPECT_EQ(fsym_Find("HiFont")->font, f);
    EXPECT_FALSE(fsym_CloseKept(f));
    EXPECT_FALSE(fsym_CloseKept(nullptr));
    EXPECT_EQ(fonttest_log.closes, closes);
    fsym_CloseAll();
    EXPECT_EQ(fonttest_log.closes, closes + 1);
}
}  // namespace
