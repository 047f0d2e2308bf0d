// Installing a colour-set table: settings reset, colours resolved to the display, the active title set.
#include "display/disp.h"
#include "draw/disppix.h"
#include "draw/dmgr.h"
#include "util/err.h"
#include "window/border/syscolor.h"

namespace {
constexpr _opvrgb WHITE = {1, {0xFF, 0xFF, 0xFF}}, BLACK = {0, {0, 0, 0}};
constexpr _colorset bw(uint8_t fill) { return {fill, {WHITE, BLACK, BLACK, WHITE, BLACK}}; }
constexpr _colorset PLAIN = bw(7);
}  // namespace

_colorset def_SysBwColors[8][2] = {
    {PLAIN, PLAIN}, {bw(8), bw(9)}, {PLAIN, PLAIN}, {PLAIN, PLAIN},
    {PLAIN, PLAIN}, {PLAIN, PLAIN}, {PLAIN, PLAIN}, {bw(8), bw(9)},
};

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
