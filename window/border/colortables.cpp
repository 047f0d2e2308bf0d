// The built-in colour-set tables: colour displays and displays of two colours.
#include "window/border/syscolor.h"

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

namespace {
constexpr _opvrgb BW_WHITE = {1, {0xFF, 0xFF, 0xFF}}, BW_BLACK = {0, {0, 0, 0}};
constexpr _colorset bw(uint8_t fill) { return {fill, {BW_WHITE, BW_BLACK, BW_BLACK, BW_WHITE, BW_BLACK}}; }
constexpr _colorset PLAIN = bw(7);
}  // namespace

_colorset def_SysBwColors[8][2] = {
    {PLAIN, PLAIN}, {bw(8), bw(9)}, {PLAIN, PLAIN}, {PLAIN, PLAIN},
    {PLAIN, PLAIN}, {PLAIN, PLAIN}, {PLAIN, PLAIN}, {bw(8), bw(9)},
};

