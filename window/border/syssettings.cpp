// The system settings: installing a colour-set table (settings reset, colours resolved to the display,
// the active title set) and the set lookup by role.
#include "display/disp.h"
#include "draw/disppix.h"
#include "draw/dmgr.h"
#include "util/err.h"
#include "window/border/syscolor.h"
#include "window/wm/wmstate.h"

const _syssettings syssettings_default = {8, nullptr, 1200, 0, 30, nullptr, nullptr};
_syssettings syssettingsstruc = syssettings_default;
_colorset colorset_active;

void osys_GetColorsetPvs(_colorset* s)
{
    for (_opvrgb& c : s->color) {
        unsigned pv = c.pixval;
        if (disp_AllocPixval(&c.rgb, &pv, 0) != -1 || disp_FindPixval(&c.rgb, &pv, 96) != -1)
            c.pixval = pv;
    }
}

void osys_GetColorsetRGBs(_colorset* s)
{
    for (_opvrgb& c : s->color)
        disp_ReadPixvalRGB(c.pixval, &c.rgb);
}

int osys_InitSettings(_colorset (*table)[2], int resolve)
{
    if (!table)
        err_Fatal(ERR_MOD_WINDOW, ERR_WIDTH_NODISP, 0);
    syssettingsstruc = syssettings_default;
    curr_dmgrstruc.dblclick = syssettingsstruc.dblclick;
    syssettingsstruc.colorsets = table;
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 2; k++) {
            if (resolve)
                osys_GetColorsetPvs(&table[r][k]);
            else
                osys_GetColorsetRGBs(&table[r][k]);
        }
    colorset_active = table[3][0];
    colorset_active.color[1].pixval = disp_GetAttrFgColor(15);
    return 1;
}

_colorset* osys_GetColorset(Win* w, _syscol_set role, int shadowed)
{
    signed char r = (signed char)role;
    if (!syssettingsstruc.colorsets || r < 0 || r > 7)
        return nullptr;
    if (w && w == curr_dmgrstruc.currwin && !shadowed && r == 3)
        return &colorset_active;
    return &syssettingsstruc.colorsets[r][shadowed ? 1 : 0];
}
