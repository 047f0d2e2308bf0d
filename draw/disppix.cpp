// Pixel-value requests built on display controls 6 to 11.
#include "draw/disppix.h"
#include "draw/dig.h"
#include "draw/tsk.h"

// Wraps the pixel-value display controls in typed calls and builds colour allocation on top of
// them. disp_AllocPixval first tries to share an existing value and only then claims, colours and
// fixes a new one; disp_AllocAttrColors does this for a background and a foreground and binds both
// to an attribute byte.
int disp_FindPixval(const _orgb* rgb, unsigned* pv, int tolerance)
{
    // dig_Control would answer 0 without a slot, which callers would take for an exact match.
    if (!dig_table.dControl)
        return -1;
    disp_findreq req = {rgb, (uint32_t)tolerance};
    return dig_Control(DIG_DC_FINDPV, &req, pv);
}

int disp_AllocPixvals(unsigned* out, int n)
{
    return dig_Control(DIG_DC_ALLOCPV, &n, out);
}

void disp_FixPixval(unsigned pv) { dig_Control(DIG_DC_FIXPV, &pv, nullptr); }

void disp_ReleasePixval(unsigned pv) { dig_Control(DIG_DC_RELEASEPV, &pv, nullptr); }

// A colour map of one entry, as controls 6 and 7 take it.
struct one_entry_map {
    uint32_t count;
    _opvrgb e;
};

void disp_SetPixvalRGB(unsigned pv, unsigned r, unsigned g, unsigned b)
{
    one_entry_map m = {1, {pv, {(uint8_t)r, (uint8_t)g, (uint8_t)b}}};
    dig_Control(DIG_DC_SETRGB, &m, nullptr);
}

void disp_ReadPixvalRGB(unsigned pv, _orgb* out)
{
    // Starts as black, which is what the caller gets when no display-control slot is set.
    one_entry_map m = {1, {pv, {0, 0, 0}}};
    dig_Control(DIG_DC_READRGB, &m, &m);
    *out = m.e.rgb;
}

int disp_AllocPixval(const _orgb* rgb, unsigned* pv, int tolerance)
{
    tsk_Guard lock;
    int r = disp_FindPixval(rgb, pv, tolerance);
    if (r != -1)
        return r;
    if (!disp_AllocPixvals(pv, 1))
        return -1;
    // The colour goes in before the entry is fixed, because fixing opens it to searches, which
    // would otherwise compare its old colour.
    disp_SetPixvalRGB(*pv, rgb->r, rgb->g, rgb->b);
    disp_FixPixval(*pv);
    return 0;
}

int disp_AllocAttrColors(unsigned char attr, const _orgb* bg, const _orgb* fg)
{
    unsigned bgpv = 0, fgpv = 0;
    if (disp_AllocPixval(bg, &bgpv, 50) == -1)
        return 0;
    if (disp_AllocPixval(fg, &fgpv, 50) == -1) {
        // Gives back the reference taken for the background, so a failure leaves nothing held.
        disp_ReleasePixval(bgpv);
        return 0;
    }
    disp_SetAttrColors(attr, bgpv, fgpv);
    return 1;
}

#pragma pack(push, 1)
struct attr_colors {
    uint8_t attr;
    uint32_t bg, fg;
};
#pragma pack(pop)

void disp_SetAttrColors(unsigned char attr, unsigned bg, unsigned fg)
{
    attr_colors rec = {attr, bg, fg};
    dig_Control(DIG_DC_SETATTR, &rec, nullptr);
}
