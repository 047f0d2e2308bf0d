// Display size in pixels and character cells, and attribute colours.
#include <stdint.h>
#include "display/disp.h"
#include "util/err.h"

// Turns the mode record's pixel size into character cells and asks the driver for attribute
// colours. The plain size calls go through mode_or_fatal and need an open display; the restricted
// pixel sizes prefer a positive limit, then the mode, then 0. The current mode and default font
// come from curr_dmgrstruc.dispinfo at each call, so nothing here goes stale after a mode change.
static const disp_moderec* mode_or_fatal(int number)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, number, 0);
    return curr_dmgrstruc.dispinfo->mode;
}

static const ofont_struct* font_or_default(const ofont_struct* font)
{
    return font ? font : &curr_dmgrstruc.dispinfo->font;
}

// A font without a cell size counts in pixels.
static int cell_height(const ofont_struct* font)
{
    int h = ofont_CellHeight(font_or_default(font));
    // The result is a divisor below, so it must not be 0.
    return h ? h : 1;
}

static int cell_width(const ofont_struct* font)
{
    int w = ofont_CellWidth(font_or_default(font));
    return w ? w : 1;
}

int disp_GetHeight() { return disp_GetHeight(nullptr); }

int disp_GetHeight(const ofont_struct* font)
{
    // Comes before cell_height, because the default font is read through dispinfo as well.
    const disp_moderec* mode = mode_or_fatal(ERR_HEIGHT_NODISP);
    // Part cells are dropped: 350 pixels with a 16-pixel font give 21 rows.
    return (int)((unsigned)mode->height / (unsigned)cell_height(font));
}

int disp_GetWidth() { return disp_GetWidth(nullptr); }

int disp_GetWidth(const ofont_struct* font)
{
    const disp_moderec* mode = mode_or_fatal(ERR_WIDTH_NODISP);
    return (int)((unsigned)mode->width / (unsigned)cell_width(font));
}

static const disp_moderec* mode_or_null()
{
    const disp_infohead* info = curr_dmgrstruc.dispinfo;
    return info ? info->mode : nullptr;
}

int disp_GetRestrictedPixWidth()
{
    // A limit of 0 or less means unlimited.
    if (curr_dmgrstruc.restrictw > 0)
        return curr_dmgrstruc.restrictw;
    const disp_moderec* mode = mode_or_null();
    return mode ? mode->width : 0;
}

int disp_GetRestrictedPixHeight()
{
    if (curr_dmgrstruc.restricth > 0)
        return curr_dmgrstruc.restricth;
    const disp_moderec* mode = mode_or_null();
    return mode ? mode->height : 0;
}

int disp_GetRestrictedWidth() { return disp_GetRestrictedWidth(nullptr); }
int disp_GetRestrictedWidth(const ofont_struct* font)
{
    return disp_GetRestrictedPixWidth() / cell_width(font);
}

int disp_GetRestrictedHeight() { return disp_GetRestrictedHeight(nullptr); }
int disp_GetRestrictedHeight(const ofont_struct* font)
{
    return disp_GetRestrictedPixHeight() / cell_height(font);
}

static unsigned attr_color(int code, unsigned char attr)
{
    uint8_t a = attr;
    // Stays 0 if the control call writes no colour.
    uint32_t value = 0;
    dig_Control(code, &a, &value);
    return value;
}

unsigned disp_GetAttrFgColor(unsigned char attr) { return attr_color(DIG_DC_ATTRFG, attr); }
unsigned disp_GetAttrBgColor(unsigned char attr) { return attr_color(DIG_DC_ATTRBG, attr); }
