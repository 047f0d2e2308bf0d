// The colour-set table of colour displays, the system settings and the set lookup by role.
#include "window/border/syscolor.h"
#include "window/wm/wmstate.h"

const _syssettings syssettings_default = {8, nullptr, 1200, 0, 30, nullptr, nullptr};
_syssettings syssettingsstruc = syssettings_default;
_colorset colorset_active;

namespace {
constexpr _opvrgb c(uint32_t pv, uint8_t r, uint8_t g, uint8_t b) { return {pv, {r, g, b}}; }
constexpr _opvrgb BLACK = c(0, 0, 0, 0), GREY = c(8, 0x80, 0x80, 0x80), SILVER = c(7, 0xC0, 0xC0, 0xC0),
                  WHITE = c(15, 0xFF, 0xFF, 0xFF);
constexpr _colorset NORMAL = {0, {GREY, SILVER, WHITE, SILVER, BLACK}};
constexpr _colorset SHADOWED = {0, {BLACK, GREY, SILVER, GREY, BLACK}};
}  // namespace

_colorset def_SysWinColors[8][2] = {
    {NORMAL, SHADOWED},
    {NORMAL, SHADOWED},
    {NORMAL, SHADOWED},
    {NORMAL, SHADOWED},
    {{0, {SILVER, WHITE, GREY, WHITE, BLACK}}, {0, {GREY, SILVER, BLACK, GREY, BLACK}}},
    {{0, {GREY, SILVER, WHITE, WHITE, BLACK}}, {0, {BLACK, GREY, SILVER, SILVER, BLACK}}},
    {NORMAL, SHADOWED},
    {NORMAL, SHADOWED},
};

_colorset* osys_GetColorset(Win* w, _syscol_set role, int shadowed)
{
    signed char r = (signed char)role;
    if (!syssettingsstruc.colorsets || r < 0 || r > 7)
        return nullptr;
    if (w && w == curr_dmgrstruc.currwin && !shadowed && r == 3)
        return &colorset_active;
    return &syssettingsstruc.colorsets[r][shadowed ? 1 : 0];
}
