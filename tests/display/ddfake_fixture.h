// The display window's state over the DirectDraw stand-in: a drawing surface, its emulated bitmap, a fake clock.
#pragma once
#include <gtest/gtest.h>
#include "display/dd/ddwin.h"
#include "tests/display/dd_fake.h"

struct DDFakeTest : ::testing::Test {
    FakeApi fake;
    static inline unsigned now, waits;
    _ddemupaint* p = dd_GetEmuPaintPtr();

    static void wait(unsigned ms)
    {
        now += ms;
        waits++;
    }
    static unsigned clock() { return now; }

    void SetUp() override
    {
        now = 1000;
        waits = 0;
        dd_SetApi(&fake);
        dd_SetLockWait(wait, clock);
        fake.Create(DDD_DEFAULT);
    }
    // A drawing surface of w by h in the window mode with the double-buffer
    // setting, locked once and wrapped by the emulated bitmap.
    FakeSurface* Surfaces(int mode, int dblbuf, int w, int h)
    {
        p->mode = mode;
        p->dblbuf = dblbuf;
        if (dblbuf)
            fake.CreateSurface(DDK_PRIMARY, 0, 0, &dd_state.primary);
        fake.CreateSurface(mode == 0 && !dblbuf ? DDK_PRIMARY : DDK_SYSMEM, w, h, &dd_state.drawing);
        FakeSurface* s = static_cast<FakeSurface*>(dd_state.drawing);
        dd_Lock(0);
        dd_state.emu = ddemu_Open(s->width, s->height, 1, 32, s->pitch, 0, s->bits());
        fake.Unlock(s);
        return s;
    }
    FakeSurface* Drawing() { return static_cast<FakeSurface*>(dd_state.drawing); }
    void TearDown() override
    {
        ddemu_Close(dd_state.emu);
        dd_state.emu = nullptr;
        dd_state.drawing = dd_state.primary = nullptr;
        dd_state.lastbits = nullptr;
        dd_state.lastpitch = 0;
        dd_state.dirtycount = 0;
        dd_SetApi(nullptr);
        dd_SetLockWait(nullptr, nullptr);
        p->mode = p->dblbuf = 0;
        p->covercount = p->coveredcount = 0;
        p->window = nullptr;
        SetRectEmpty(&p->client);
    }
};
