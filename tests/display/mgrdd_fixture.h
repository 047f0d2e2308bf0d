// The DirectDraw display manager opened on a real window over the DirectDraw stand-in.
#pragma once
#include <gtest/gtest.h>
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "tests/display/ddfake_fixture.h"

// Opens the display through the ordinary table setup with FakeApi underneath. A test calls Open
// itself, choosing depth and position, and can then read attribute colours back through the
// control slot.
struct MgrDD : ::testing::Test {
    FakeApi fake;
    void Open(int depth, int is565 = 0, int left = 10)
    {
        fake.depth = depth;
        fake.is565 = is565;
        dd_SetApi(&fake);
        curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
        curr_dprefwstruc.depth = depth;
        curr_dprefwstruc.left = left;
        curr_dprefwstruc.right = left + 400;
        curr_dprefwstruc.top = 10;
        curr_dprefwstruc.bottom = 310;
        disp_SetRateMeasure([](unsigned) { return 1e9; });
        ASSERT_EQ(disp_InitTable(win_ModeArg), 1);
    }
    void TearDown() override
    {
        // An empty name means there is no open display to stop and close.
        if (mgr_dd.name[0]) {
            dig_Control(DIG_DC_STOP, nullptr, nullptr);
            dig_table.dClose(&dig_table);
        }
        dd_SetApi(nullptr);
        curr_dprefwstruc.depth = 0;
    }
    uint32_t fg(unsigned char a)
    {
        uint32_t v = 0;
        dig_Control(DIG_DC_ATTRFG, &a, &v);
        return v;
    }
    uint32_t bg(unsigned char a)
    {
        uint32_t v = 0;
        dig_Control(DIG_DC_ATTRBG, &a, &v);
        return v;
    }
};

