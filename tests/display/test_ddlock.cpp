// The lock loop over the DirectDraw stand-in: lost surfaces, changed modes, failed creations, other errors,
// moved memory and pitch, refused re-points.
#include <gtest/gtest.h>
#include "tests/display/ddfake_fixture.h"
#include "tests/display/fatal_catch.h"
#include <process.h>
#include "display/input/pchdata.h"

using DDLock = DDFakeTest;

TEST_F(DDLock, LostSurfaceRestoredIsLockedAgain)
{
    FakeSurface* s = Surfaces(2, 0, 64, 32);
    fake.lockResults = {DDERR_SURFACELOST, DDERR_SURFACELOST};
    waits = 0;
    EXPECT_EQ(dd_Lock(0), s->bits());
    EXPECT_EQ(fake.restores, 2);
    EXPECT_EQ(waits, 2u);
    EXPECT_TRUE(s->locked);
}

TEST_F(DDLock, LostSurfaceIsWaitedForLongerThanFiveSeconds)
{
    Surfaces(2, 0, 64, 32);
    fake.lockResults.assign(120, DDERR_SURFACELOST);
    fake.restoreResults.assign(120, DDERR_GENERIC);
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "");
    EXPECT_GE(now - 1000, 12000u);
}

// A changed mode makes the surfaces again at the emulated bitmap's size, not
// the screen's, and the bitmap follows the new memory.
TEST_F(DDLock, ChangedModeRecreatesAtTheBitmapSize)
{
    for (int dblbuf : {1, 2}) {
        SCOPED_TRACE(dblbuf);
        Surfaces(0, dblbuf, 300, 200);
        fake.lockResults = {DDERR_SURFACELOST};
        fake.restoreResults = {DDERR_WRONGMODE};
        ASSERT_NE(dd_Lock(0), nullptr);
        FakeSurface* now = Drawing();
        EXPECT_EQ(now->width, 300);
        EXPECT_EQ(now->height, 200);
        EXPECT_EQ(dd_state.emu->bm.rows[0], now->bits());
        EXPECT_EQ(dd_state.emu->bm.rows[199], now->bits() + 199 * now->pitch);
        EXPECT_NE(dd_state.primary, nullptr);
        TearDown();
        SetUp();
    }
}

// Windowed without a double buffer the primary cannot be made again: the loop waits.
TEST_F(DDLock, ChangedModeWithoutDoubleBufferWaits)
{
    FakeSurface* s = Surfaces(0, 0, 1024, 768);
    fake.lockResults = {DDERR_SURFACELOST, DDERR_SURFACELOST};
    fake.restoreResults = {DDERR_WRONGMODE, DD_OK};
    int creates = fake.creates;
    EXPECT_EQ(dd_Lock(0), s->bits());
    EXPECT_EQ(fake.creates, creates);
}

TEST_F(DDLock, FailedRecreationIsTriedAgainAndNoMissingSurfaceIsLocked)
{
    Surfaces(2, 0, 64, 32);
    fake.lockResults = {DDERR_SURFACELOST};
    fake.restoreResults = {DDERR_WRONGMODE};
    fake.createResults = {DDERR_OUTOFMEMORY, DDERR_OUTOFMEMORY, DDERR_OUTOFMEMORY};
    waits = 0;
    ASSERT_NE(dd_Lock(0), nullptr);
    EXPECT_EQ(fake.lockedMissing, 0);
    EXPECT_GE(waits, 3u);
    EXPECT_EQ(Drawing()->width, 64);
}

TEST_F(DDLock, OtherErrorsEndInFatalAfterFiveSeconds)
{
    Surfaces(2, 0, 64, 32);
    fake.lockResults.assign(100, DDERR_GENERIC);
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "VESK: Error Number 1008.");
    EXPECT_GE(now - 1000, 5000u);
    EXPECT_LT(now - 1000, 5300u);
}

TEST_F(DDLock, OtherErrorsShorterThanFiveSecondsAreRetried)
{
    FakeSurface* s = Surfaces(2, 0, 64, 32);
    fake.lockResults.assign(49, DDERR_GENERIC);  // 4.9 s of waits
    EXPECT_EQ(fatal_text([&] { EXPECT_EQ(dd_Lock(0), s->bits()); }), "");
}

// A lost surface between errors starts the five seconds again.
TEST_F(DDLock, LostSurfaceBetweenErrorsRestartsTheCount)
{
    Surfaces(2, 0, 64, 32);
    fake.lockResults.assign(40, DDERR_GENERIC);
    fake.lockResults.push_back(DDERR_SURFACELOST);
    for (int i = 0; i < 40; i++)
        fake.lockResults.push_back(DDERR_GENERIC);
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "");
}

TEST_F(DDLock, MovedMemoryOrPitchRepointsTheBitmap)
{
    FakeSurface* s = Surfaces(2, 0, 64, 32);
    dd_Lock(0);
    fake.Unlock(s);
    s->mem = std::vector<uint8_t>(s->mem.size() + 64);  // new memory
    dd_Lock(0);
    fake.Unlock(s);
    EXPECT_EQ(dd_state.emu->bm.rows[0], s->bits());
    s->pitch += 32;
    s->mem.assign(s->pitch * s->height, 0);
    dd_Lock(0);
    EXPECT_EQ(dd_state.emu->bm.rows[5], s->bits() + 5 * s->pitch);
    EXPECT_EQ(dd_state.emu->bm.bytesPerRow, s->pitch);
}

// A surface made again at another depth, or found smaller than the bitmap,
// cannot be drawn into: the lock ends the program instead of garbling it.
TEST_F(DDLock, SurfaceThatNoLongerFitsTheBitmapIsFatal)
{
    Surfaces(2, 0, 64, 32);
    fake.depth = 16;        // the mode changed from 32 to 16 bits,
    fake.extraPitch = 128;  // with rows as long as the old ones
    fake.lockResults = {DDERR_SURFACELOST};
    fake.restoreResults = {DDERR_WRONGMODE};
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "VESK: Error Number 1013.");
    TearDown();
    SetUp();
    fake.depth = 32;
    fake.extraPitch = 0;
    FakeSurface* s = Surfaces(0, 0, 1024, 768);
    s->width = 800;  // restored at a smaller screen size, in new memory
    s->height = 600;
    s->mem = std::vector<uint8_t>(static_cast<size_t>(s->pitch) * s->height);
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "VESK: Error Number 1013.");
}

namespace {
volatile LONG answered;
unsigned __stdcall send_activation(void* w)
{
    SendMessageW((HWND)w, WM_ACTIVATEAPP, 1, 0);
    InterlockedExchange(&answered, 1);
    return 0;
}
}  // namespace

// While the surface stays lost the loop still answers what other threads send
// (the system's activation among them); when the surface comes back outside a
// window, a repaint is posted for the read path.
TEST_F(DDLock, LostSurfaceWaitAnswersSentMessagesAndRepaintsWhenRestored)
{
    HWND w = CreateWindowExW(0, L"STATIC", L"varn lock wait", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)dd_WndProc);
    FakeSurface* s = Surfaces(2, 0, 64, 32);
    p->window = w;
    dd_SetLockWait(nullptr, clock);  // the real wait
    gbl_appactive = 0;
    answered = 0;
    fake.lockResults.assign(10, DDERR_SURFACELOST);
    fake.restoreResults.assign(9, DDERR_GENERIC);  // lost for a second, then back
    HANDLE th = (HANDLE)_beginthreadex(nullptr, 0, send_activation, w, 0, nullptr);
    EXPECT_EQ(dd_Lock(0), s->bits());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(gbl_appactive, 1);
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, w, DD_WM_REPAINT, DD_WM_REPAINT, PM_REMOVE));
    EXPECT_TRUE(dd_TakeRepaint());
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
    gbl_appactive = 1;
    DestroyWindow(w);
}

TEST_F(DDLock, RefusedRepointIsFatal)
{
    FakeSurface* s = Surfaces(2, 0, 64, 32);
    ddemu_Close(dd_state.emu);
    dd_state.emu = ddemu_Open(64, 32, 1, 32, 0, 0, nullptr);  // owns its memory: cannot follow the surface
    s->mem = std::vector<uint8_t>(s->mem.size());
    EXPECT_EQ(fatal_text([] { dd_Lock(0); }), "VESK: Error Number 1013.");
}

TEST(DDEmu, OpenRefusesWhatTheKitCannotDraw)
{
    EXPECT_EQ(ddemu_Open(10, 10, 1, 24, 0, 0, nullptr), nullptr);
    EXPECT_EQ(ddemu_Open(10, 10, 2, 32, 0, 0, nullptr), nullptr);
    EXPECT_EQ(ddemu_Open(10, 10, 1, 15, 0, 0, nullptr), nullptr);
    for (int d : {8, 16, 32}) {
        DDEmuBitmap* e = ddemu_Open(10, 7, 1, d, 0, d == 16, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->owns, 1);
        EXPECT_EQ(e->bm.bytesPerRow, (10 * d + 7) / 8);
        EXPECT_EQ(e->bm.resX, 96);
        ddemu_Close(e);
    }
    ddemu_Close(nullptr);
}

TEST(DDEmu, RepointChecksTheFormat)
{
    std::vector<uint8_t> a(40 * 10), b(48 * 10);
    DDEmuBitmap* e = ddemu_Open(10, 10, 1, 32, 40, 0, a.data());
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(ddemu_Repoint(e, 11, 10, 1, 32, 48, 0, b.data()));
    EXPECT_FALSE(ddemu_Repoint(e, 10, 10, 1, 16, 48, 0, b.data()));
    EXPECT_FALSE(ddemu_Repoint(e, 10, 10, 1, 32, 48, 1, b.data()));
    EXPECT_FALSE(ddemu_Repoint(e, 10, 10, 1, 32, 0, 0, b.data()));
    EXPECT_FALSE(ddemu_Repoint(e, 10, 10, 1, 32, 48, 0, nullptr));
    EXPECT_TRUE(ddemu_Repoint(e, 10, 10, 1, 32, 48, 0, b.data()));
    EXPECT_EQ(e->bm.rows[9], b.data() + 9 * 48);
    kit_SetPenColor(0x123456);
    kit_SetPixel(3, 2);
    uint32_t v;
    memcpy(&v, &b[2 * 48 + 12], 4);
    EXPECT_EQ(v, 0x123456u);
    ddemu_Close(e);
}
