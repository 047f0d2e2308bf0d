// Pmwin on the test display: placement, picture and background pixels, extents, the file-name copy, Grab.
#include <gtest/gtest.h>
#include <stdio.h>
#include "winfix.h"
#include "draw/exepath.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/pmap/pmapio.h"
#include "window/container/pmwin.h"
#include "window/win/winmove.h"

namespace {
using namespace winfix;

// Gives each test a 200 by 150 display with 8 by 16 cells and a 100 by 50 picture. Column and row
// sit in separate bytes of a pixel, so a shifted or swapped copy shows up as a wrong value.
struct PmwinTest : ::testing::Test {
    pmap_struct* pic = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start(200, 150, 0xF, 8, 16));
        pic = pmap_OpenBitsPlanes(100, 50, 32, 1);
        ASSERT_TRUE(pic);
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 100; x++)
                ((uint32_t*)pmap_Row(pic, y))[x] = 0x010000u * x + 0x000100u * y + 7;
    }
    void TearDown() override
    {
        // The display goes down while the picture still exists, because a window left by a failed
        // assertion may still point to it.
        stop();
        pmap_Close(pic);
    }
    uint32_t pic_px(int x, int y) { return ((uint32_t*)pmap_Row(pic, y))[x]; }
};

TEST_F(PmwinTest, OpensAtTheCellWithThePictureSize)
{
    // The cell is given as row, then column: column 3 * 8 = 24 is xmin and row 2 * 16 = 32 is
    // ymin. The picture adds 100 and 50 for the far edges.
    Pmwin* w = pmwin_Open(&Pmwin::Factory, 2, 3, pic);
    ASSERT_TRUE(w);
    const _opbox* b = w->pixboxp();
    EXPECT_EQ(b->xmin, 24);
    EXPECT_EQ(b->xmax, 124);
    EXPECT_EQ(b->ymin, 32);
    EXPECT_EQ(b->ymax, 82);
    EXPECT_FALSE(w->IsCharSize());
    EXPECT_TRUE(w->Who(605) && w->Who(600) && w->Who(700));
    EXPECT_EQ(w->GetID(), 605);
    EXPECT_EQ(pmwin_Open(&Pmwin::Factory, 2, 3, nullptr), nullptr);
    // The call takes the pointer's address and clears it, which makes the second call harmless.
    win_CloseIfNotNull(&w);
    EXPECT_EQ(w, nullptr);
    win_CloseIfNotNull(&w);
}

TEST_F(PmwinTest, PaintsThePictureTopLeftAndTheRestInTheBackground)
{
    // Unlike pmwin_Open, this takes pixels with x first.
    Pmwin* w = pmwin_PixOpen(&Pmwin::Factory, 10, 20, pic, nullptr);
    ASSERT_TRUE(w);
    // Attribute and size are set before PutUnder, since the pixels are compared without a separate
    // win_Paint.
    w->SetAttr(0x35);
    win_SetPixSize(w, 130, 70);
    w->PutUnder(curr_dmgrstruc.winhead);
    unsigned bg = disp_GetAttrBgColor(0x35);
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 130; x++) {
            uint32_t want = x < 100 && y < 50 ? pic_px(x, y) : bg;
            ASSERT_EQ(disp.px(10 + x, 20 + y), want) << x << "," << y;
        }
    _olbox in;
    // The extent follows the picture, 100 by 50, and not the larger 130 by 70 window.
    w->GetInpos(&in);
    EXPECT_EQ(in.xmin, 0);
    EXPECT_EQ(in.xmax, 100);
    EXPECT_EQ(in.ymax, 50);
    // Without a picture the whole inner area is the background, and the extent is Win's.
    pmwin_SetPmap(w, nullptr);
    // The test repaints explicitly after taking the picture away, before it reads the pixels
    // again.
    win_Paint(w);
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 130; x++)
            ASSERT_EQ(disp.px(10 + x, 20 + y), bg) << x << "," << y;
    w->GetInpos(&in);
    EXPECT_EQ(in.xmax, 130);
    EXPECT_EQ(in.ymax, 70);
    delete w;
    // Column 99 is 0x63 and row 49 is 0x31, so this reads the last pixel after the window is gone.
    EXPECT_EQ(pic_px(99, 49), 0x630000u + 0x3100u + 7);  // the picture is not freed
}

TEST_F(PmwinTest, FileNameCopyAndOtherWindows)
{
    Pmwin* w = pmwin_PixOpen(&Pmwin::Factory, 0, 0, pic, nullptr);
    ASSERT_TRUE(w);
    char name[] = "logo.pcx";
    char* copy = pmwin_SetPixFile(w, name);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, name);
    EXPECT_STREQ(copy, "logo.pcx");
    EXPECT_EQ(pmwin_SetPixFile(w, nullptr), nullptr);
    EXPECT_EQ(w->pixfile, nullptr);
    _opbox b = {0, 10, 0, 10};
    Win* plain = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    ASSERT_TRUE(plain);
    // A window that is not a Pmwin is refused with null.
    EXPECT_EQ(pmwin_SetPixFile(plain, name), nullptr);
    delete plain;
    // Set again because the null call above dropped the first copy, so the destructor has one to
    // free.
    pmwin_SetPixFile(w, name);
    delete w;  // frees the copy
    int changed = 5;
    Pmwin* c = pmwin_PixOpen(&Pmwin::Factory, 0, 0, pic, nullptr);
    EXPECT_TRUE(c->StartCur(c, &changed));
    EXPECT_EQ(changed, 5);
    EXPECT_FALSE(c->Save(nullptr));
    EXPECT_FALSE(c->Load(nullptr));
    delete c;
}

TEST_F(PmwinTest, GrabCopiesTheScreenIntoThePicture)
{
    Pmwin* w = pmwin_PixOpen(&Pmwin::Factory, 30, 40, pic, nullptr);
    ASSERT_TRUE(w);
    w->PutUnder(curr_dmgrstruc.winhead);
    // Overwrites the painted picture on the display. The top colour byte is 0xAB here and at most
    // 0x63 in the picture, so a pixel that Grab missed cannot pass.
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++)
            disp.px(30 + x, 40 + y) = 0xABC000u + (unsigned)(x ^ y);
    // The box is relative to the window: its (0, 0) is display pixel (30, 40).
    _opbox all = {0, 100, 0, 50};
    _ptd p = {w, &all, nullptr};
    w->Grab(&p);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(pic_px(x, y), 0xABC000u + (unsigned)(x ^ y));
    delete w;
}

TEST_F(PmwinTest, TheGeneratedLogoLoadsAndShows)
{
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    FILE* f = fopen_in_exepath("logovarn_online.icn", "rb");
    ASSERT_TRUE(f);
    pmap_struct* logo = pmap_Load(f, pmap_filefptr);
    fclose(f);
    ASSERT_TRUE(logo);
    dig_PmapControl(PMC_IO6, logo, nullptr);
    Pmwin* w = pmwin_PixOpen(&Pmwin::Factory, 0, 0, logo, nullptr);
    ASSERT_TRUE(w);
    w->PutUnder(curr_dmgrstruc.winhead);
    int bright = 0;
    // Bounded by both the logo and the 200 by 150 display, since either may be smaller.
    for (int y = 0; y < (int)logo->height && y < 150; y++)
        for (int x = 0; x < (int)logo->width && x < 200; x++) {
            // Compares the 24 colour bits and ignores the top byte.
            ASSERT_EQ(disp.px(x, y) & 0xFFFFFF, ((uint32_t*)pmap_Row(logo, y))[x] & 0xFFFFFF);
            bright += (disp.px(x, y) & 0xFF) > 0xE0;
        }
    EXPECT_GT(bright, 100);  // the letters
    delete w;
    pmap_Close(logo);
}

// Closing the display frees the icon sheets.
TEST_F(PmwinTest, DisplayCloseFreesTheSheet)
{
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    _opbox b;
    ASSERT_TRUE(IconMgr::LoadIcon(5, &b));
    ASSERT_TRUE(IconMgr::Existing());
    disp_Close();
    EXPECT_EQ(IconMgr::Existing(), nullptr);
    EXPECT_EQ(curr_dmgrstruc.iconmgr, nullptr);
    // Reopens the display so that stop() in TearDown has one to close.
    ASSERT_TRUE(start(200, 150, 0xF, 8, 16));
}
}  // namespace
