// disp_Init and disp_Close with a fake driver: lifecycle, manager numbers, root start, slots, metrics.
#include <gtest/gtest.h>
#include <string.h>
#include "display/disp.h"
#include "display/input/inertia.h"
#include "display/input/keys.h"
#include "draw/disppix.h"
#include "fake_driver.h"
#include "fatal_catch.h"

namespace {

// The hooks are plain function pointers without a context argument, so what they see is counted
// here and reset by SetUp. start_answer is what hook_start returns; 0 makes disp_Init fail.
int starts, stops, repaints, start_answer = 1;
WinMaker* start_maker;
int hook_start(WinMaker* m)
{
    starts++;
    start_maker = m;
    return start_answer;
}
void hook_stop()
{
    stops++;
    disp_Close();  // a close from inside the close does nothing
}
void hook_repaint() { repaints++; }

int measures;
// Replaces the real timing, so the result is exact: 1000 ms would give 3276800000 ticks. measures
// tells the lifecycle test how often a rate was taken.
double fake_rate(unsigned ms)
{
    measures++;
    return ms * 3276800.0;  // 3.2768e9 ticks per second
}

class Disp : public ::testing::Test {
protected:
    FakeDriver drv;
    void SetUp() override
    {
        memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
        starts = stops = repaints = measures = 0;
        start_answer = 1;
        disp_wmhooks h = {};
        h.rootstart = hook_start;
        h.rootstop = hook_stop;
        h.repaint = hook_repaint;
        disp_SetWmHooks(&h);
        disp_SetRateMeasure(fake_rate);
    }
    void TearDown() override
    {
        // The close comes first, while the hooks are still set and drv still exists; after a test
        // that closed the display itself it does nothing.
        disp_Close();
        disp_SetWmHooks(nullptr);
        disp_SetRateMeasure(nullptr);
    }
};

}  // namespace

TEST_F(Disp, LifecycleAndManagerNumbers)
{
    // SetUp does not reset dmgr_counter, so the expected numbers are taken relative to it; a fixed
    // number would depend on the test order.
    uint32_t first = dmgr_counter + 1;
    WinMaker* maker = (WinMaker*)&drv;
    ASSERT_EQ(disp_Init(FakeDriver::open, maker), 1);
    EXPECT_TRUE(disp_Ok());
    EXPECT_EQ(curr_dmgrstruc.id, first);
    EXPECT_EQ(curr_dmgrstruc.dispinfo, &drv.info);
    EXPECT_EQ(curr_dmgrstruc.clicktol, 8);
    EXPECT_EQ(curr_dmgrstruc.dblclick, 30);
    // No rate is measured at start-up: only when the touch filter is first switched on.
    EXPECT_EQ(measures, 0);
    EXPECT_DOUBLE_EQ(curr_dmgrstruc.tscrate, 0.0);
    // The first switch-on measures and keeps the rate in tscrate; the filter's own rate of 100000
    // is 3276800000 / 32768. Switching off and on again finds the kept rate, so measures stays 1.
    mouse_InertiaEnable(&mouse_inertia, true, 0);
    EXPECT_EQ(measures, 1);
    EXPECT_EQ(mouse_inertia.enabled, 1);
    EXPECT_DOUBLE_EQ(curr_dmgrstruc.tscrate, 3276800000.0);
    EXPECT_DOUBLE_EQ(mouse_inertia.rate, 100000.0);
    EXPECT_EQ(mouse_inertia.window, 4000u);
    mouse_InertiaEnable(&mouse_inertia, false, 0);
    mouse_InertiaEnable(&mouse_inertia, true, 0);
    EXPECT_EQ(measures, 1);
    mouse_InertiaEnable(&mouse_inertia, false, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(start_maker, maker);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(dig_screen.font, &drv.info.font);

    // Open already: nothing happens.
    EXPECT_EQ(disp_Init(FakeDriver::open, nullptr), 0);
    EXPECT_EQ(drv.opens, 1);
    EXPECT_EQ(curr_dmgrstruc.id, first);

    disp_Close();
    EXPECT_FALSE(disp_Ok());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(drv.closes, 1);
    EXPECT_EQ(drv.count(drv.dcontrols, DIG_DC_HIDEPTR), 1);
    EXPECT_EQ(drv.count(drv.dcontrols, DIG_DC_STOP), 1);
    EXPECT_EQ(drv.count(drv.hcontrols, DIG_HC_MOUSECLOSE), 1);
    static const _dmgr zero = {};
    EXPECT_EQ(memcmp(&curr_dmgrstruc, &zero, sizeof zero), 0);
    EXPECT_EQ(dig_screen.font, nullptr);

    disp_Close();  // twice: nothing
    EXPECT_EQ(drv.closes, 1);
    EXPECT_EQ(stops, 1);

    ASSERT_EQ(disp_Init(FakeDriver::open, nullptr), 1);
    EXPECT_EQ(curr_dmgrstruc.id, first + 1);
}

// A driver that fails to open leaves no trace: no manager number is taken and the root start is
// not called.
TEST_F(Disp, FailingOpen)
{
    drv.open_fails = true;
    uint32_t counter = dmgr_counter;
    EXPECT_EQ(disp_Init(FakeDriver::open, nullptr), 0);
    EXPECT_EQ(dmgr_counter, counter);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(disp_InitTable(FakeDriver::open), 0);
}

// The driver is already open when the root start answers 0, so disp_Init has to undo that: one
// driver close, one DIG_DC_STOP, id 0, no repaint. The counter moves only on success, so the retry
// gets counter + 1.
TEST_F(Disp, FailingRootStartClosesTheDriver)
{
    start_answer = 0;
    uint32_t counter = dmgr_counter;
    EXPECT_EQ(disp_Init(FakeDriver::open, nullptr), 0);
    EXPECT_EQ(dmgr_counter, counter);
    EXPECT_EQ(curr_dmgrstruc.id, 0u);
    EXPECT_FALSE(disp_Ok());
    EXPECT_EQ(drv.closes, 1);
    EXPECT_EQ(drv.count(drv.dcontrols, DIG_DC_STOP), 1);
    EXPECT_EQ(repaints, 0);
    start_answer = 1;
    EXPECT_EQ(disp_Init(FakeDriver::open, nullptr), 1);
    EXPECT_EQ(curr_dmgrstruc.id, counter + 1);
}

// With no hooks set, disp_GetWmHooks still gives callable members that do nothing, so callers need
// no null checks.
TEST_F(Disp, UnsetHooksDoNothing)
{
    disp_SetWmHooks(nullptr);
    EXPECT_EQ(disp_Init(FakeDriver::open, nullptr), 1);
    const disp_wmhooks* h = disp_GetWmHooks();
    _opbox b = {0, 1, 0, 1};
    EXPECT_EQ(h->paintbox(&b), 0);
    EXPECT_EQ(h->covers(1), 0);
    h->coverbox(0, &b);
    h->displaymode(1);
    h->resize();
    h->repaint();
    disp_Close();
    EXPECT_FALSE(disp_Ok());
}

TEST_F(Disp, InitTableAlone)
{
    uint32_t counter = dmgr_counter;
    EXPECT_EQ(disp_InitTable(FakeDriver::open), 1);
    EXPECT_EQ(curr_dmgrstruc.dispinfo, &drv.info);
    EXPECT_EQ(curr_dmgrstruc.id, 0u);
    EXPECT_EQ(dmgr_counter, counter);
    EXPECT_EQ(starts, 0);
    // Only the table was set up, without roots or a number, so the test wipes the manager by hand;
    // that also drops the pointer to drv.info.
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
}

namespace {
struct Plot {
    int x, y;
    const void* text;
    int fill;
    unsigned attr;
    int count, width;
};
std::vector<Plot> plots;
// Returns 3 where plotw returns 4, so the caller's result tells which slot was reached and that
// its answer is passed back.
int plot8(_ptd*, int x, int y, const char* t, char fill, unsigned char attr, int count, int width)
{
    plots.push_back({x, y, t, fill, attr, count, width});
    return 3;
}
int plotw(_ptd*, int x, int y, const wchar_t* t, wchar_t fill, unsigned char attr, int count, int width)
{
    plots.push_back({x, y, t, fill, attr, count, width});
    return 4;
}
int driver_with_attr_slot(_dig_struct* t)
{
    FakeDriver::open(t);
    t->dPlotAttr = plot8;
    return 1;
}
}  // namespace

TEST_F(Disp, DefaultTextSlots)
{
    ASSERT_EQ(disp_Init(driver_with_attr_slot, nullptr), 1);
    plots.clear();
    // The lowest int. It arrives as the width in place of the 77 given to dPlotAttrEx.
    const int W = (int)0x80000000u;
    EXPECT_EQ(dig_table.dPlot(nullptr, 10, 20, "ab", 'x', 1, 2, 2, 99, -1, 0, 0, 0, 1, 1), 3);
    EXPECT_EQ(dig_table.dPlotAttrEx(nullptr, 11, 21, nullptr, '-', 0x1E, 5, 1, 77), 3);
    // Without a wide attribute slot the wide forms draw nothing.
    EXPECT_EQ(dig_table.dPlotW(nullptr, 0, 0, L"w", L' ', 0, 0, 1, 0, -1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(dig_table.dPlotAttrExW(nullptr, 0, 0, L"w", L' ', 7, 1, 0, 0), 0);
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].x, 10);
    EXPECT_EQ(plots[0].y, 20);
    EXPECT_EQ(plots[0].fill, 'x');
    // dPlot passes on no attribute of its caller's: 0xF0 arrives for the arguments 1, 2 here and
    // for 0, 0 in the wide call below. The Ex forms pass theirs on, 0x1E and 0x70.
    EXPECT_EQ(plots[0].attr, 0xF0u);
    EXPECT_EQ(plots[0].count, 2);
    EXPECT_EQ(plots[0].width, W);
    EXPECT_EQ(plots[1].text, nullptr);
    EXPECT_EQ(plots[1].attr, 0x1Eu);
    EXPECT_EQ(plots[1].count, 5);
    EXPECT_EQ(plots[1].width, W);
    // Set after disp_Init, and the same wide forms that gave 0 now give 4: the defaults look the
    // slot up at each call.
    dig_table.dPlotAttrW = plotw;
    EXPECT_EQ(dig_table.dPlotW(nullptr, 1, 2, L"w", L'#', 0, 0, 1, 0, -1, 0, 0, 0, 0, 0), 4);
    EXPECT_EQ(dig_table.dPlotAttrExW(nullptr, 1, 2, L"w", L'#', 0x70, 1, 1, 0), 4);
    ASSERT_EQ(plots.size(), 4u);
    EXPECT_EQ(plots[2].attr, 0xF0u);
    EXPECT_EQ(plots[3].attr, 0x70u);
    EXPECT_EQ(plots[3].width, W);
}

TEST_F(Disp, DriverSlotsWinOverDefaults)
{
    // The defaults must be in the table before the driver's open runs, or the nullptr set here
    // would be overwritten. Having no captures, the lambda converts to a plain function pointer.
    auto open = [](_dig_struct* t) {
        FakeDriver::open(t);
        t->dPlot = nullptr;  // a driver may also clear a default
        return 1;
    };
    ASSERT_EQ(disp_Init(open, nullptr), 1);
    EXPECT_EQ(dig_table.dPlot, nullptr);
    EXPECT_EQ(dig_table.dPlotW, dig_PlotTextWrapW);
}

TEST_F(Disp, Metrics)
{
    // Without a display there is no size to divide, so the call ends in a fatal error: 1009 for
    // heights, 1010 for widths. The cast below picks the form that takes a font.
    EXPECT_EQ(fatal_text([] { disp_GetHeight(); }), "VESK: Error Number 1009.");
    EXPECT_EQ(fatal_text([] { disp_GetHeight((const ofont_struct*)nullptr); }), "VESK: Error Number 1009.");
    EXPECT_EQ(fatal_text([] { disp_GetWidth(); }), "VESK: Error Number 1010.");
    EXPECT_EQ(fatal_text([] { disp_GetWidth((const ofont_struct*)nullptr); }), "VESK: Error Number 1010.");
    ASSERT_EQ(disp_Init(FakeDriver::open, nullptr), 1);
    EXPECT_EQ(disp_GetHeight(), 480 / 14);
    EXPECT_EQ(disp_GetWidth(), 640 / 8);
    ofont_struct big = {};
    big.desc.width = 12;
    big.desc.height = 20;
    EXPECT_EQ(disp_GetHeight(&big), 24);
    EXPECT_EQ(disp_GetWidth(&big), 53);
    EXPECT_EQ(disp_GetWidth((const ofont_struct*)nullptr), 80);
    // A font without a cell size counts in pixels, in every form.
    ofont_struct none = {};
    EXPECT_EQ(disp_GetHeight(&none), 480);
    EXPECT_EQ(disp_GetWidth(&none), 640);
    EXPECT_EQ(disp_GetRestrictedHeight(&none), 480);
    EXPECT_EQ(disp_GetRestrictedWidth(&none), 640);
    EXPECT_EQ(disp_GetRestrictedPixWidth(), 640);
    EXPECT_EQ(disp_GetRestrictedPixHeight(), 480);
    // A positive restriction replaces the display's size: 320 / 8 gives 40 columns, 320 / 12
    // rounds down to 26. The height of -5 is passed over, so 480 / 14 still gives 34 rows.
    curr_dmgrstruc.restrictw = 320;
    curr_dmgrstruc.restricth = -5;  // not positive: the display's
    EXPECT_EQ(disp_GetRestrictedPixWidth(), 320);
    EXPECT_EQ(disp_GetRestrictedPixHeight(), 480);
    EXPECT_EQ(disp_GetRestrictedWidth(), 40);
    EXPECT_EQ(disp_GetRestrictedWidth(&big), 26);
    EXPECT_EQ(disp_GetRestrictedHeight(), 34);
    EXPECT_EQ(disp_GetRestrictedHeight(&big), 24);
}

TEST_F(Disp, AttributeColours)
{
    ASSERT_EQ(disp_Init(FakeDriver::open, nullptr), 1);
    // The background comes before the foreground. Each attribute has its own pair, so 0x1F, not
    // set here, still reads 0.
    disp_SetAttrColors(0x1E, 0x000080, 0xFFFF00);
    EXPECT_EQ(disp_GetAttrFgColor(0x1E), 0xFFFF00u);
    EXPECT_EQ(disp_GetAttrBgColor(0x1E), 0x000080u);
    EXPECT_EQ(disp_GetAttrFgColor(0x1F), 0u);
    disp_Close();
    EXPECT_EQ(disp_GetAttrFgColor(0x1E), 0u);  // no display: nothing written
}
