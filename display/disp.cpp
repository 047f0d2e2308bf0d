// disp_Init, disp_InitTable and disp_Close around the driver's open function and the root windows.
#include "display/disp.h"
#include <string.h>
#include "display/input/inertia.h"
#include "display/input/keys.h"

static int closing;

void disp_SetRateMeasure(disp_ratefn fn) { mouse_InertiaSetMeasure(fn); }

// Steps shared by disp_Init and disp_InitTable; 0 when the open function fails.
static int open_table(disp_openfn open)
{
    _dmgr& m = curr_dmgrstruc;
    m.dispinfo = nullptr;
    dig_table.drvdata = nullptr;
    dig_table.dPlot = dig_PlotTextWrap;
    dig_table.dPlotW = dig_PlotTextWrapW;
    dig_table.dPlotAttrEx = dig_PlotAttrExWrap;
    dig_table.dPlotAttrExW = dig_PlotAttrExWrapW;
    if (!open || !open(&dig_table))
        return 0;
    disp_infohead* info = nullptr;
    dig_Control(DIG_DC_INFO, nullptr, &info);
    m.dispinfo = info;
    if (info) {
        m.clicktol = info->font.desc.width;
        dig_screen.font = &info->font;
        dig_screen.ncolors = info->ncolors;
    }
    m.dblclick = 30;
    // The counter's rate serves only the touch filter: measured when it is first switched on.
    mouse_InertiaForgetRate();
    return 1;
}

// The driver's stop and close.
static void close_driver()
{
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    if (dig_table.dClose)
        dig_table.dClose(&dig_table);
}

int disp_InitTable(disp_openfn open) { return open_table(open); }

int disp_Init(disp_openfn open, WinMaker* maker)
{
    _dmgr& m = curr_dmgrstruc;
    if (disp_Ok())
        return 0;
    if (!open_table(open))
        return 0;
    if (!m.dispinfo) {
        // A driver that hands back no information record cannot be used.
        close_driver();
        return 0;
    }
    m.id = ++dmgr_counter;
    if (!disp_GetWmHooks()->rootstart(maker)) {
        dmgr_counter--;
        m.id = 0;
        close_driver();
        return 0;
    }
    disp_GetWmHooks()->repaint();
    return 1;
}

void disp_Close()
{
    if (closing || !disp_Ok())
        return;
    closing = 1;
    dig_Control(DIG_DC_HIDEPTR, nullptr, nullptr);
    if (dig_table.hControl)
        dig_table.hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    disp_GetWmHooks()->rootstop();
    close_driver();
    dig_table.drvdata = nullptr;
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
    dig_screen.pmap = nullptr;
    dig_screen.font = nullptr;
    dig_screen.ncolors = 0;
    closing = 0;
}
