// A font kept open at a font-set switch because windows still hold it closes when the last of them closes, once.
#include <gtest/gtest.h>
#include "draw/font/dispfont.h"
#include "draw/font/fsym.h"
#include "draw/font/ofontcat.h"
#include "patwin.h"
#include "window/border/syscolor.h"

namespace {
using namespace winfix;

class FontKeep : public ::testing::Test {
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

// Children keep their font at a switch (they have a parent); each case closes them in an order, with the number
// of font closes expected after each close, and then the whole table.
TEST_F(FontKeep, TheLastWindowHoldingAKeptFontClosesIt)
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
TEST_F(FontKeep, OtherClosesLeaveTheFontsOpen)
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
