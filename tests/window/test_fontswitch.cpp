// A font-set switch moves top-level windows to the new font, keeping their cells, and closes the old font.
#include <gtest/gtest.h>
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
            disp_CloseFont(title);
        }
        EXPECT_FALSE(fsym_IsKept(old));  // its last window closed it
        fsym_CloseAll();
    }
}
}  // namespace
