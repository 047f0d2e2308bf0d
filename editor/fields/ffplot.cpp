// The base field kind's painter: the frame lines and spacing bands around a field's text line; the device's wide
// text slot with a byte fill.
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/ptd.h"
#include "editor/fields/ffuncs.h"
#include "editor/fields/wtext.h"
#include "editor/sed/sed.h"

// Paints the space around a field's glyph line and forwards wide text to the device. PlotGraphics
// works out pixel edges from the field's position and the editor's spacings, then fills bands
// through ffplot_Band, which drops empty boxes and picks the clearing call for transparent fields.
// The glyph box itself is left unpainted.
void ffplot_Band(Sed* s, _ptd* ptd, bool trans, int x0, int y0, int x1, int y1, unsigned colour)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    if (trans)
        s->_ClearBox(ptd, x0, y0, x1, y1, colour);
    else
        ptd_FillBox(ptd, x0, y0, x1, y1, colour);
}

int field_funcs_struct::PlotGraphics(Sed* s, const field_struct* f, _ptd* ptd, unsigned bg, unsigned, bool draw,
                                     bool current, int hover)
{
    if (!draw || !s->HasFrameSpace())
        return 0;
    // The current field's colour takes precedence over the hover colour.
    unsigned line = disp_GetAttrFgColor(current ? 252 : hover >= 0 ? 249 : 243);
    int cw = s->GetFontWidth();
    int x0 = (f->col - s->GetXoffset()) * cw, x1 = x0 + f->width * cw;
    int y0 = (f->row - s->GetYoffset()) * s->GetFieldPixHeight(), H = s->GetFontHeight();
    bool trans = f->IsPlotTransparent(current);
    int ts = s->GetTopSpace(), tls = s->GetTopLinespace(), bls = s->GetBotLinespace(), bs = s->GetBotSpace();
    int lls = s->GetLeftLinespace(), rls = s->GetRightLinespace();
    // Mode 3 is handled as mode 2: bands without frame lines.
    int mode = f->LineMode() == 3 ? 2 : f->LineMode();
    if (mode == 0) {
        // vshift moves the glyph line within the same total height: 3 above and 3 below with a
        // shift of 1 become 4 and 2. The clamps keep a large shift from giving negative bands.
        int above = ts + tls + f->vshift, below = bls + bs - f->vshift;
        above = above < 0 ? 0 : above;
        below = below < 0 ? 0 : below;
        int gt = y0 + above, gb = gt + H;
        ffplot_Band(s, ptd, trans, x0, y0, x1, gt, bg);
        ffplot_Band(s, ptd, trans, x0, gb, x1, gb + below, bg);
        ffplot_Band(s, ptd, trans, x0, gt, x0 + lls, gb, bg);
        ffplot_Band(s, ptd, trans, x1 - rls, gt, x1, gb, bg);
        return 0;
    }
    // Here the shift is shared only between the inner spaces; the outer bands ts and bs keep their
    // height.
    int T = tls + f->vshift, B = bls - f->vshift;
    T = T < 0 ? 0 : T;
    B = B < 0 ? 0 : B;
    int tt = y0 + ts, gt = tt + T, gb = gt + H, bb = gb + B;  // top band from tt, glyph line gt..gb
    // The outer bands take the row's background, or the field's own when it is transparent.
    unsigned spacebg = trans ? bg : s->GetCurrBgColor(f->row);
    if (trans) {
        s->_ClearBox(ptd, x0, y0, x1, tt, spacebg);
        s->_ClearBox(ptd, x0, bb, x1, bb + bs, spacebg);
    } else {
        ffplot_Band(s, ptd, false, x0, y0, x1, tt, spacebg);
        ffplot_Band(s, ptd, false, x0, bb, x1, bb + bs, spacebg);
    }
    int rx0 = x0, rx1 = x1, ry0 = tt, ry1 = bb;
    if (mode == 1) {
        // A line is drawn only on a side that has space, since it would otherwise cover glyph
        // pixels.
        if (T > 0)
            ptd_FillBox(ptd, x0, tt, x1, tt + 1, line);
        if (B > 0)
            ptd_FillBox(ptd, x0, bb - 1, x1, bb, line);
        if (lls > 0)
            ptd_FillBox(ptd, x0, tt, x0 + 1, bb, line);
        if (rls > 0)
            ptd_FillBox(ptd, x1 - 1, tt, x1, bb, line);
        // Each line drawn narrows the fill by one pixel so that the bands don't paint over it:
        // with x0 = 40 and lls = 3, the line is column 40 and the left band columns 41 and 42.
        rx0 += lls > 0;
        rx1 -= rls > 0;
        ry0 += T > 0;
        ry1 -= B > 0;
    }
    ffplot_Band(s, ptd, trans, rx0, ry0, rx1, gt, bg);
    ffplot_Band(s, ptd, trans, rx0, gb, rx1, ry1, bg);
    ffplot_Band(s, ptd, trans, rx0, gt, x0 + lls, gb, bg);
    ffplot_Band(s, ptd, trans, x1 - rls, gt, rx1, gb, bg);
    return 0;
}

int ffplot_dPlotW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg, int length,
                  int pixelWidth, int hlStart, unsigned hlBg, unsigned hlFg, int hlLength, int align, int bgDrawn)
{
    if (!dig_table.dPlotW)
        return 0;
    // The unsigned char cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    wchar_t narrow = (wchar_t)(unsigned char)wtext_ToByte(fill);
    return dig_table.dPlotW(ptd, x, y, text, narrow, bg, fg, length, pixelWidth, hlStart, hlBg, hlFg, hlLength, align,
                            bgDrawn);
}
