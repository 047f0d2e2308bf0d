// IconMgr: shared sheet loads and closes, colour faces, the PNG sheet, registration, the manager's failure.
#include <gtest/gtest.h>
#include <new>
#include <stdlib.h>
#include <stdio.h>
#include "draw/dmgr.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/pmap/pmapio.h"
#include "tests/draw/test_drawenv.h"
#include "util/err.h"

namespace {

// Tests the icon manager's loads and closes by counting pixel-map traffic: the fixture puts a
// counting control function in front of mgr_PmapCtl, so a test can compare maps opened with maps
// closed. TearDown destroys the manager before it compares the two counters, because that closes
// sheets a test still holds. A separate test without the fixture makes the nothrow allocation fail
// in a child process and checks the error text.
int opened, closed;
int counting_ctl(_dig_pcmsg code, void* in, void* out)
{
    // The real call comes first because an open counts only if it left a non-null map in out; a
    // refused open would otherwise upset the balance.
    int r = mgr_PmapCtl(code, in, out);
    if ((code == PMC_OPEN_FORMAT || code == PMC_OPEN_ONBOARD) && out && *(pmap_struct**)out)
        opened++;
    if (code == PMC_CLOSE && in)
        closed++;
    return r;
}

// While this is set, the nothrow operator new below returns null. It is set inside the death
// test's child process, so the other tests keep allocating.
bool fail_new;

struct Icons : ::testing::Test {
    void SetUp() override
    {
        drawenv_Start(64, 64, 32);
        dig_table.pmapControl = counting_ctl;
        pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
        // Zeroed last, so that a map opened while the environment starts is not counted.
        opened = closed = 0;
    }
    void TearDown() override
    {
        IconMgr::Destroy();
        EXPECT_EQ(opened, closed) << "pixel maps left open";
        drawenv_Stop();
    }
    int Uses(const char* file)
    {
        IconMgr* m = IconMgr::Existing();
        const IconMgr::pmap_share* s = m ? m->Share(m->FindPmap(file)) : nullptr;
        // -1 means no manager or no share, which keeps it apart from 0, a known file that nothing
        // is using.
        return s ? s->uses : -1;
    }
};

}  // namespace

void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    return fail_new ? nullptr : malloc(n);
}

TEST_F(Icons, OneSheetSharedByTwoIcons)
{
    EXPECT_FALSE(IconMgr::CloseIcon(5));  // before any load: false and no manager
    EXPECT_EQ(IconMgr::Existing(), nullptr);
    _opbox a, b;
    pmap_struct* p5 = IconMgr::LoadIcon(5, &a);
    pmap_struct* p6 = IconMgr::LoadIcon(6, &b);
    ASSERT_TRUE(p5);
    EXPECT_EQ(p5, p6);
    EXPECT_EQ(curr_dmgrstruc.iconmgr, (void*)IconMgr::Existing());
    EXPECT_EQ(p5->width, 1538u);
    EXPECT_EQ(p5->height, 430u);
    EXPECT_EQ(a.xmin, 52);
    EXPECT_EQ(b.xmin, 124);
    EXPECT_EQ(opened - closed, 1);
    EXPECT_EQ(Uses("graphics.pcx"), 2);
    EXPECT_TRUE(IconMgr::CloseIcon(5));
    // The first close only drops the count from 2 to 1, so the sheet stays open for icon 6.
    EXPECT_EQ(opened - closed, 1);
    EXPECT_TRUE(IconMgr::CloseIcon(6));
    EXPECT_EQ(opened - closed, 0);
    EXPECT_FALSE(IconMgr::CloseIcon(6));
    // The sheet's pixels are those the generator drew: id 0's check box has a dark ring.
    pmap_struct* p0 = IconMgr::LoadIcon(0, &a);
    ASSERT_TRUE(p0);
    EXPECT_EQ(px32(p0, 0, 0) & 0xFFFFFF, 0x1E1E1Eu);
    EXPECT_EQ(px32(p0, 6, 6) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(IconMgr::CloseIcon(0));
}

TEST_F(Icons, PngSheetGivesNullAndStaysUnloaded)
{
    _opbox b;
    EXPECT_EQ(IconMgr::LoadIcon(302, &b), nullptr);
    // 0 and not -1: the file has a share, but the failed load left no use behind.
    EXPECT_EQ(Uses("graphics.png"), 0);
    EXPECT_EQ(opened, 0);
}

TEST_F(Icons, ColourFaceIsTheMarker)
{
    IconMgr::iconres r;
    ASSERT_TRUE(IconMgr::LoadIcon(291, &r));
    EXPECT_EQ(r.pmap, IconMgr::MARKER);
    EXPECT_EQ(r.box.xmin, 80);
    EXPECT_EQ(r.box.xmax, 120);
    EXPECT_EQ(r.box.ymin, 180);
    EXPECT_EQ(r.box.ymax, 128);
    EXPECT_TRUE(IconMgr::CloseIcon(291));
    // The marker is not an opened map, so closing the icon must not reach the pixel-map control.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Uses("*"), 0);
}

TEST_F(Icons, RegistrationGrowsWithGapsAndWholePictures)
{
    IconMgr* m = IconMgr::Instance();
    ASSERT_TRUE(m);
    _opbox whole = {0, 0, 0, 0};
    EXPECT_TRUE(m->RegisterIcon(500, "logovarn_online.icn", &whole));
    EXPECT_TRUE(m->IsRegistered(500));
    // Ids below 500 stay unregistered, even those such as 5 that the static LoadIcon serves:
    // Instance alone does not register them.
    for (int i = 0; i < 500; i++)
        ASSERT_FALSE(m->IsRegistered(i)) << i;
    EXPECT_FALSE(m->RegisterIcon(-1, "x", nullptr));
    _opbox b;
    pmap_struct* logo = m->_LoadIcon(500, &b);
    ASSERT_TRUE(logo);
    // The all-zero box given at registration stands for the whole picture, so the loaded box takes
    // the map's own size.
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, (int)logo->width);
    EXPECT_EQ(b.ymax, (int)logo->height);
    EXPECT_GT(logo->width, 100u);
    EXPECT_TRUE(m->_CloseIcon(500));
    EXPECT_EQ(m->LoadPmap("nothing.pcx", false), nullptr);
    EXPECT_EQ(m->LoadPmap("nothing.pcx", true), nullptr);
    EXPECT_GE(m->FindPmap("nothing.pcx"), 0);
}

TEST_F(Icons, CloseAllFreesWhateverTheCount)
{
    _opbox b;
    ASSERT_TRUE(IconMgr::LoadIcon(7, &b));
    ASSERT_TRUE(IconMgr::LoadIcon(8, &b));
    // Two loads are still outstanding here. TearDown calls Destroy again, so it must also accept
    // that no manager exists.
    IconMgr::Destroy();
    EXPECT_EQ(curr_dmgrstruc.iconmgr, nullptr);
    EXPECT_EQ(opened, closed);
}

TEST(IconsFatal, FailedManagerAllocation)
{
    // This style starts the child as a new process that runs just this test, so no manager from an
    // earlier test can hide the failing allocation.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Hook {
        void raise(const char* text)
        {
            fprintf(stderr, "%s\n", text);
            fflush(stderr);
            _exit(1);
        }
    };
    static Hook hook;
    // If no error is raised, the child reaches _exit(0) and the exit-code check fails; the hook
    // leaves with 1.
    EXPECT_EXIT(
        {
            err_SetHook(&hook, &Hook::raise);
            fail_new = true;
            _opbox b;
            IconMgr::LoadIcon(5, &b);
            _exit(0);
        },
        ::testing::ExitedWithCode(1), "VESK: Error Number 1025\\.");
}

// A list registers row by row up to its end, and stops at the first row that fails: the rows before it
// stay registered, the rows after it are not.
TEST_F(Icons, RegisterIconsStopsAtAFailingRow)
{
    IconMgr* m = IconMgr::Instance();
    ASSERT_TRUE(m);
    const IconMgr::iconlist good[] = {
        {600, "logovarn_online.icn", {0, 10, 0, 10}},
        {601, "logovarn_online.icn", {10, 20, 0, 10}},
        {0, nullptr, {0, 0, 0, 0}},
    };
    EXPECT_TRUE(m->RegisterIcons(good));
    EXPECT_TRUE(m->IsRegistered(600));
    EXPECT_TRUE(m->IsRegistered(601));
    // The second row fails because negative ids are refused.
    const IconMgr::iconlist broken[] = {
        {610, "logovarn_online.icn", {0, 10, 0, 10}},
        {-1, "logovarn_online.icn", {0, 10, 0, 10}},
        {612, "logovarn_online.icn", {0, 10, 0, 10}},
        {0, nullptr, {0, 0, 0, 0}},
    };
    EXPECT_FALSE(m->RegisterIcons(broken));
    EXPECT_TRUE(m->IsRegistered(610));
    EXPECT_FALSE(m->IsRegistered(612));
}
