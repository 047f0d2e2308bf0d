// The graphic CUA border: side sizes, layout, painting of frame, title, prompt and scroll bars.
#include "window/border/bdcuag.h"
#include <string.h>
#include "display/disp.h"
#include "draw/framecoord.h"
#include "window/border/bdcuamou.h"
#include "window/ogl/ogl3d.h"
#include "window/ogl/oglpicture.h"
#include "window/wm/paint.h"
#include "window/wm/wmstate.h"

// Sizes and paints the graphic CUA border. Flags become geometry twice, in bdcuag_SetSides, which
// reserves the room around the window, and in layout, which divides that room into boxes; the two
// must add up the same parts. Init installs the hooks, _DrawOrShadow paints from layout's boxes,
// and _ElementOrScroll uses the same boxes to repaint only what changed. The painted member links
// these last two: it holds the scroll position last drawn, so an unchanged bar is not repainted.
// The helpers change the shared drawing state freely, and _DrawOrShadow puts it back at the end.
Bdcuag::Maker Bdcuag::Factory;

Border* Bdcuag::Maker::create() { return new (std::nothrow) Bdcuag; }

namespace {
// Each box is given as xmin, xmax, ymin, ymax in proportion to the inside of a button, so the
// glyphs grow with the title font that sets the button size.
const _opbox GLYPH_SYS = {125, 875, 300, 700}, GLYPH_MIN = {250, 750, 250, 750},
             GLYPH_MAX = {100, 900, 100, 900}, GLYPH_RESTORE = {150, 850, 150, 850};

// The border's geometry: frame width, title cell, button width, and the parts' boxes.
struct Layout {
    int F, ch, bw;
    _opbox B, I;
    bool title;
    _opbox bar, sys, max, min, text, strip, prompt, vbar, hbar, corner;
    unsigned long f;
};

// Any one of the move, buttons, title, system button and maximise button flags is enough to bring
// in the row.
bool has_title(unsigned long f) { return (f & BDF_TITLEROW) != 0; }

void cell(int* ch, int* bw)
{
    int cw;
    bdcuag_TitleCell(&cw, ch);
    *bw = 2 * cw;
}

// Cuts the parts off the inner box r one after another, so the order fixes who gets the corners:
// title row and top strip from the top, prompt from the bottom, then the vertical bar from the
// right and the horizontal bar from what is left. A change here needs the same change in
// bdcuag_SetSides.
Layout layout(Win* w, unsigned long f)
{
    Layout L{};
    L.f = f;
    L.F = bdcuag_FrameWidth(w, f);
    cell(&L.ch, &L.bw);
    bord_GetPixBox(w, &L.B);
    L.I = {L.B.xmin + L.F, L.B.xmax - L.F, L.B.ymin + L.F, L.B.ymax - L.F};
    _opbox r = L.I;
    L.title = has_title(f);
    if (L.title) {
        L.bar = {r.xmin, r.xmax, r.ymin, r.ymin + L.ch};
        L.sys = {r.xmin, r.xmin + L.bw, L.bar.ymin, L.bar.ymax};
        L.max = {r.xmax - L.bw, r.xmax, L.bar.ymin, L.bar.ymax};
        L.min = {r.xmax - 2 * L.bw, r.xmax - L.bw, L.bar.ymin, L.bar.ymax};
        // A bar narrower than its buttons: the buttons stay inside it, right ones first, and the
        // title box is left empty rather than turned inside out.
        auto clampx = [&](int v) { return v < r.xmin ? r.xmin : v > r.xmax ? r.xmax : v; };
        // With buttons 20 wide in a bar from 0 to 30, max is 10 to 30 and min is cut from -10..10
        // to 0..10. The limit for the rest is then 0, so the system button and the title text both
        // end up empty.
        L.max.xmin = clampx(L.max.xmin);
        L.min.xmin = clampx(L.min.xmin);
        L.min.xmax = clampx(L.min.xmax);
        // With the maximise button alone, the place of the missing minimise button goes to the
        // title text.
        int right = (f & BDF_BUTTONS) ? L.min.xmin : (f & BDF_MAXBUTTON) ? L.max.xmin : r.xmax;
        L.sys.xmax = L.sys.xmax < right ? L.sys.xmax : right;
        L.text = L.bar;
        L.text.xmin = (f & BDF_SYSBUTTON) ? L.sys.xmax : r.xmin;
        L.text.xmax = right > L.text.xmin ? right : L.text.xmin;
        r.ymin = L.bar.ymax;
    }
    if (f & BDF_TOPBAR) {
        L.strip = {r.xmin, r.xmax, r.ymin, r.ymin + L.ch};
        r.ymin = L.strip.ymax;
    }
    if (f & BDF_BOTTOM) {
        L.prompt = {r.xmin, r.xmax, r.ymax - L.ch, r.ymax};
        r.ymax = L.prompt.ymin;
    }
    if (f & BDF_VTBAR) {
        // When both bars are present the vertical one stops one button width above the bottom,
        // which leaves the corner square that neither bar paints.
        L.vbar = {r.xmax - L.bw, r.xmax, r.ymin, r.ymax - ((f & BDF_HZBAR) ? L.bw : 0)};
        if (f & BDF_HZBAR)
            L.corner = {r.xmax - L.bw, r.xmax, r.ymax - L.bw, r.ymax};
        r.xmax = L.vbar.xmin;
    }
    if (f & BDF_HZBAR)
        L.hbar = {r.xmin, r.xmax, r.ymax - L.bw, r.ymax};
    return L;
}

_ogl& O() { return ogl_state; }

void fill_pv(_opbox b, uint32_t pv)
{
    O().penColor = pv;
    O().fillStyle = 0;
    O().FillRect(&b);
}

// Colour 4 of the set serves as the background for a patterned fill, so it has to be set along
// with the pen.
void fill_set(_opbox b, const _colorset* s, int colour)
{
    O().penColor = s->color[colour].pixval;
    O().fillStyle = s->fillstyle;
    O().backColor = s->color[4].pixval;
    O().FillRect(&b);
}

void ring_set(_opbox outer, _opbox inner, const _colorset* s, int colour)
{
    O().penColor = s->color[colour].pixval;
    O().fillStyle = s->fillstyle;
    O().backColor = s->color[4].pixval;
    O().FrameRect(&outer, &inner);
}

void ring_pv(_opbox outer, _opbox inner, uint32_t pv)
{
    O().penColor = pv;
    O().fillStyle = 0;
    O().FrameRect(&outer, &inner);
}

struct GlyphData {
    const _opbox* glyph;
    int raised;
};

// Callback for ogl_PaintFramedBox. It fills only the ring around the glyph and then draws the
// glyph as a small raised box, so the glyph's area is not painted twice. Without a glyph the
// inside is simply filled.
void bdcuag_PaintGlyph(void* data, _opbox* inside, _colorset* set)
{
    const GlyphData* g = (const GlyphData*)data;
    O().penColor = set->color[0].pixval;
    O().fillStyle = set->fillstyle;
    O().backColor = set->color[4].pixval;
    O().penMode = 0;
    if (!g || !g->glyph) {
        O().FillRect(inside);
        return;
    }
    _opbox gb;
    opbox_Proportion(inside, g->glyph, &gb);
    O().FrameRect(inside, &gb);
    ogl_Paint3dBox(&gb, set, 1, 1);
}

// One scroll bar, laid out along y (vertical) or x.
struct Bar {
    Bdcuag* bd;
    bool vertical, shadowed;
    uint32_t bg;
    int start, end;   // per mille
    // The five elements of a bar are numbered in a row from here: first arrow, track before the
    // elevator, elevator, track after it, second arrow. That makes 14 to 18 for the vertical bar
    // and 19 to 23 for the horizontal one.
    int first;        // element of the first arrow
};

// Boxes of a bar: its two arrows, the track and the elevator (no elevator: empty).
struct BarParts {
    _opbox a1, a2, track, elev, before, after;
    bool hasElev;
};

// The arrows are squares as wide as the bar, and the track is what lies between them: a vertical
// bar 20 wide and 200 long has its track from 20 to 180. When the track is too short for an
// elevator, elev, before and after stay zero and hasElev is false.
BarParts bar_parts(const _opbox& T, bool vertical, int start, int end, int m)
{
    BarParts p{};
    if (vertical) {
        int s = T.xmax - T.xmin;
        p.a1 = {T.xmin, T.xmax, T.ymin, T.ymin + s};
        p.a2 = {T.xmin, T.xmax, T.ymax - s, T.ymax};
        p.track = {T.xmin, T.xmax, p.a1.ymax, p.a2.ymin};
    } else {
        int s = T.ymax - T.ymin;
        p.a1 = {T.xmin, T.xmin + s, T.ymin, T.ymax};
        p.a2 = {T.xmax - s, T.xmax, T.ymin, T.ymax};
        p.track = {p.a1.xmax, p.a2.xmin, T.ymin, T.ymax};
    }
    _opbox K = p.track;
    int e0, e1;
    if (vertical ? !bdcua_Elevator(K.ymin, K.ymax, start, end, m, &e0, &e1)
                 : !bdcua_Elevator(K.xmin, K.xmax, start, end, m, &e0, &e1))
        return p;
    p.hasElev = true;
    p.elev = vertical ? _opbox{K.xmin, K.xmax, e0, e1} : _opbox{e0, e1, K.ymin, K.ymax};
    if (vertical) {
        p.before = {K.xmin, K.xmax, K.ymin, p.elev.ymin};
        p.after = {K.xmin, K.xmax, p.elev.ymax, K.ymax};
    } else {
        p.before = {K.xmin, p.elev.xmin, K.ymin, K.ymax};
        p.after = {p.elev.xmax, K.xmax, K.ymin, K.ymax};
    }
    return p;
}

void paint_rail(const _opbox& b, bool vertical, uint32_t bg, uint32_t mid)
{
    if (opbox_empty(&b))
        return;
    fill_pv(b, bg);
    // The middle stripe leaves 4 pixels of background on either side, so a rail 20 across shows a
    // stripe of 12.
    _opbox m = vertical ? _opbox{b.xmin + 4, b.xmax - 4, b.ymin, b.ymax} : _opbox{b.xmin, b.xmax, b.ymin + 4, b.ymax - 4};
    if (!opbox_empty(&m))
        fill_pv(m, mid);
}

void paint_bar(const Bar& bar, const _opbox& V)
{
    Bdcuag* bd = bar.bd;
    Win* w = bd->window();
    // A negative answer skips the bar. A positive one turns flag bit 0 off while the pieces are
    // painted, and the saved flags are put back at the end.
    int clip = (O().flags & 1) ? ogl_AgainstPaint(&V) : 0;
    if (clip < 0)
        return;
    uint8_t flags = O().flags;
    if (clip > 0)
        O().flags &= ~1;
    bool light = bd->light != 0;
    _colorset* r1 = osys_GetColorset(w, 1, bar.shadowed);
    _colorset* r5 = osys_GetColorset(w, 5, bar.shadowed);
    // _ElementOrScroll repaints the bar inset by the same 2 or 3 pixels; the two places have to
    // agree, or it would miss part of the bar or repaint its rim.
    _opbox T = ogl_Inset(V, light ? 2 : 3);
    if (light) {
        ring_pv(V, T, bar.bg);
    } else {
        _opbox v2 = ogl_Inset(V, 2);
        ring_set(V, v2, r1, 0);
        ogl_Draw3dFrame(&v2, r1, 1, 0);
    }
    // 0 stands for no pressed element; no part of a bar has that number.
    int pe = bd->pressed ? bd->pressedelem : 0;
    BarParts p = bar_parts(T, bar.vertical, bar.start, bar.end, bd->GetElevMinLen());
    char d1 = bar.vertical ? 'u' : 'l', d2 = bar.vertical ? 'd' : 'r';
    int e1 = bar.first, e5 = bar.first + 4;
    if (light) {
        ogl_PaintArrow(&p.a1, d1, bar.bg, bd->colorB, 0);
        ogl_PaintArrow(&p.a2, d2, bar.bg, bd->colorB, 0);
    } else {
        // An arrow loses its raised look both while it is held and when there is nothing left to
        // scroll its way. This is why bord_GetScrollPos gives exactly 0 or 1000 only at the real
        // ends.
        ogl_PaintArrowButton(&p.a1, d1, r5, !(pe == e1 || bar.start == 0));
        ogl_PaintArrowButton(&p.a2, d2, r5, !(pe == e5 || bar.end == 1000));
    }
    if (!p.hasElev) {
        if (!opbox_empty(&p.track))
            fill_set(p.track, r5, 1);
    } else {
        if (light)
            fill_pv(p.elev, bd->colorA);
        else
            ogl_Paint3dBox(&p.elev, r5, 1, pe != e1 + 2);
        const _opbox* tracks[2] = {&p.before, &p.after};
        int elems[2] = {e1 + 1, e1 + 3};
        for (int i = 0; i < 2; i++) {
            if (opbox_empty(tracks[i]))
                continue;
            if (light) {
                paint_rail(*tracks[i], bar.vertical, bar.bg, bd->colorB);
            } else if (pe == elems[i]) {
                // A copy is changed, because the colour set belongs to the window and is used for
                // other parts as well.
                _colorset s = *r5;
                s.color[0] = s.color[1];
                s.fillstyle = 0;
                ogl_Paint3dBox(const_cast<_opbox*>(tracks[i]), &s, 1, 0);
            } else {
                fill_set(*tracks[i], r5, 1);
            }
        }
    }
    O().flags = flags;
}
}  // namespace

ofont_struct* bdcuag_TitleFont()
{
    return syssettingsstruc.titlefont ? syssettingsstruc.titlefont : wmgr_DefaultFont();
}

// Both sizes are at least 1, even without a font, so title rows and buttons never shrink to
// nothing.
void bdcuag_TitleCell(int* cw, int* ch)
{
    ofont_struct* tf = bdcuag_TitleFont();
    *cw = tf && tf->desc.width > 0 ? tf->desc.width : 1;
    *ch = tf && tf->desc.height > 0 ? tf->desc.height : 1;
}

// The order of the tests settles combined flags: half a cell goes before one pixel, and one pixel
// before no frame.
int bdcuag_FrameWidth(Win* w, unsigned long f)
{
    if (f & BDF_HALFCELL)
        return w->GetFontWidth() / 2;
    if (f & BDF_ONEPIXEL)
        return 1;
    if (f & BDF_NOFRAME)
        return 0;
    return syssettingsstruc.framewidth;
}

// Adds up the same parts as layout. With a frame of 4, a title cell 8 by 16 and title, prompt and
// both bars on, the sides are 4 left, 4 + 16 = 20 top, 4 + 16 = 20 right and 4 + 16 + 16 = 36
// bottom.
void bdcuag_SetSides(Win* w, unsigned long f)
{
    int F = bdcuag_FrameWidth(w, f), ch, bw;
    cell(&ch, &bw);
    int left = F, top = F, right = F, bottom = F;
    if (has_title(f))
        top += ch;
    if (f & BDF_TOPBAR)
        top += ch;
    if (f & BDF_VTBAR)
        right += bw;
    if (f & BDF_BOTTOM)
        bottom += ch;
    if (f & BDF_HZBAR)
        bottom += bw;
    int l, t, r, b;
    bord_GetPixSides(w, &l, &t, &r, &b);
    // The left and top sides are kept as negative offsets, hence the changed signs. Equal sides
    // return early and spare the window a needless change.
    if (-l == left && -t == top && r == right && b == bottom)
        return;
    bord_SetPixSides(w, -left, -top, right, bottom);
}

// No scroll position is -1, so painted matches nothing until Init fills it.
Bdcuag::Bdcuag() : light(0), colorA(0x657AB3), colorB(0x9CABD2), painted{-1, -1, -1, -1} {}

bool Bdcuag::Init(Win* w)
{
    // The hooks must be in place before Bdcua::Init, which already calls setsides for the title
    // row. painted can be copied only afterwards, when scrollpos has been measured.
    SetGraphicHooks(bdcuag_SetSides, bdcuag_winmin, bdcuag_ParseMouse);
    Border::Init(w);
    bool r = Bdcua::Init(w);
    painted = scrollpos;
    return r;
}

void Bdcuag::SetPrompt(const char* text)
{
    // An unchanged prompt causes no repaint.
    if (!StorePrompt(text))
        return;
    bdcuag_SetSides(win, features);
    int F = bdcuag_FrameWidth(win, features), ch, bw;
    cell(&ch, &bw);
    _opbox o;
    bord_GetPixBox(win, &o);
    // The whole width of the frame: an old prompt's end may lie under the vertical bar's column.
    _opbox band = {o.xmin, o.xmax, o.ymax - (F + ch), o.ymax};
    win_PaintPixBox(win, &band);
}

void Bdcuag::_DrawOrShadow(_ptd* ptd, int sh)
{
    Win* w = win;
    ogl_Start(ptd);
    _ogl& o = O();
    // This drawing state is shared with other painters, and the helpers below overwrite it, so
    // what is saved here must match the list restored at the end.
    uint32_t pen = o.penColor, back = o.backColor;
    uint8_t fill = o.fillStyle, mode = o.penMode, ah = o.alignH, av = o.alignV;
    ofont_struct* font = o.font;
    unsigned long f = features;
    Layout L = layout(w, f);
    ofont_struct* TF = bdcuag_TitleFont();
    _colorset* r7 = osys_GetColorset(w, 7, sh);
    // Nothing has been changed or batched yet, so closing the ogl_Start is all this exit needs.
    if (!r7) {
        ogl_Stop();
        return;
    }
    ogl_BatchBegin();
    unsigned char wattr = sh ? w->GetShadowAttr() : w->GetAttr();
    uint32_t winbg = disp_GetAttrBgColor(wattr);
    _opbox B1 = ogl_Inset(L.B, 1);
    // Frame.
    if (f & (BDF_HALFCELL | BDF_OUTLINE0)) {
        // Combined frame flags are settled by the order of this chain. The outline takes one pixel
        // and the rest of the frame gets the window's background. The empty branch for BDF_NOFRAME
        // keeps a frameless border from falling through to the 3D frames.
        O().penColor = r7->color[(f & BDF_HALFCELL) ? 4 : 0].pixval;
        O().fillStyle = r7->fillstyle;
        O().backColor = r7->color[4].pixval;
        O().FrameRect(&L.B, &B1);
        ring_pv(B1, L.I, winbg);
    } else if (f & BDF_ONEPIXEL) {
        ring_pv(L.B, L.I, sh ? disp_GetAttrBgColor(w->GetShadowAttr()) : disp_GetAttrFgColor(w->BordGetAttr()));
    } else if (f & BDF_NOFRAME) {
    } else if (f & BDF_RESIZE) {
        // The earlier branches have dealt with every flag that changes the frame width, so the
        // system setting equals L.F here. Each corner piece reaches one button width along the top
        // or bottom and one title height along the side.
        int F = syssettingsstruc.framewidth, cx = F + L.bw, cy = F + L.ch;
        int x0 = L.B.xmin, x1 = L.B.xmax, y0 = L.B.ymin, y1 = L.B.ymax;
        ogl_Draw3dFrame(&L.B, r7, 1, 1);
        // The pieces start one pixel in, because ogl_Draw3dFrame has just taken the outermost one;
        // that is also why the corners are F - 1 thick.
        _opbox c1 = {x0 + 1, x0 + cx, y0 + 1, y0 + cy}, c2 = {x1 - cx, x1 - 1, y0 + 1, y0 + cy},
               c4 = {x0 + 1, x0 + cx, y1 - cy, y1 - 1}, c3 = {x1 - cx, x1 - 1, y1 - cy, y1 - 1};
        ogl_Paint3dCorner(&c1, F - 1, '1', r7, 1, 1);
        ogl_Paint3dCorner(&c2, F - 1, '2', r7, 1, 1);
        ogl_Paint3dCorner(&c4, F - 1, '4', r7, 1, 1);
        ogl_Paint3dCorner(&c3, F - 1, '3', r7, 1, 1);
        // Edges are drawn only if the corners leave room between them: with cx = 20 the window
        // must be wider than 40.
        if (x1 - x0 > 2 * cx) {
            _opbox t = {x0 + cx, x1 - cx, y0 + 1, y0 + F}, b = {x0 + cx, x1 - cx, y1 - F, y1 - 1};
            ogl_Paint3dBox(&t, r7, 1, 1);
            ogl_Paint3dBox(&b, r7, 1, 1);
        }
        if (y1 - y0 > 2 * cy) {
            _opbox l = {x0 + 1, x0 + F, y0 + cy, y1 - cy}, r = {x1 - F, x1 - 1, y0 + cy, y1 - cy};
            ogl_Paint3dBox(&l, r7, 1, 1);
            ogl_Paint3dBox(&r, r7, 1, 1);
        }
    } else {
        ogl_Draw3dFrame(&L.B, r7, 1, 1);
        ring_set(B1, L.I, r7, 0);
    }
    // Title bar.
    if (L.title) {
        _colorset* r6 = osys_GetColorset(w, 6, sh);
        // A solid button is kept as a picture of its size, colours, glyph and state.
        auto button = [&](_opbox b, const _opbox* glyph, int element) {
            GlyphData g = {glyph, 1};
            bool down = pressed && pressedelem == element;
            auto paint = [&] { ogl_PaintFramedBox(&b, bdcuag_PaintGlyph, &g, r6, 1, !down); };
            if (r6->fillstyle != 0) {
                paint();
                return;
            }
            static ogl_PictureKey key;
            // Everything that alters the button's look has to go into the key, or a picture from
            // another state would be shown; besides box and colours these are the glyph and the
            // held-down state.
            key.start('G', b, r6);
            for (int v : {glyph->xmin, glyph->xmax, glyph->ymin, glyph->ymax, down ? 1 : 0})
                key.add((uint32_t)v);
            ogl_Picture(b, key, paint);
        };
        if (f & BDF_SYSBUTTON)
            button(L.sys, &GLYPH_SYS, 4);
        if (f & (BDF_BUTTONS | BDF_MAXBUTTON))
            button(L.max, (maxrec.state & 1) ? &GLYPH_RESTORE : &GLYPH_MAX, 2);
        if (f & BDF_BUTTONS)
            button(L.min, &GLYPH_MIN, 3);
        _colorset* r3 = osys_GetColorset(w, 3, sh);
        if (f & BDF_TITLE) {
            O().alignH = 2;
            O().alignV = 2;
            if (wtitle) {
                ofont_struct* wf = syssettingsstruc.widetitlefont ? syssettingsstruc.widetitlefont : TF;
                O().font = wf;
                ogl_PaintTextBoxW(&L.text, wtitle, r3, 1, 1);
                O().font = font;
            } else {
                O().font = TF;
                uint32_t style = TF ? TF->desc.style : 0;
                // Bold is switched on in the font record itself, which others use too, so the old
                // style has to be put back right after the text is painted.
                if (TF)
                    TF->desc.style |= OFONT_BOLD;
                ogl_PaintTextBox(&L.text, title, r3, 1, 1);
                if (TF)
                    TF->desc.style = style;
            }
        } else {
            ogl_Paint3dBox(&L.text, r3, 1, 1);
        }
    }
    if (f & BDF_TOPBAR)
        ogl_Paint3dBox(&L.strip, osys_GetColorset(w, 3, sh), 1, 0);
    if (f & BDF_BOTTOM) {
        char shown[128];
        // promptlen is already cut to the window's width in cells, so the copy can be shorter than
        // the stored prompt and needs its own terminator.
        int n = promptlen < 127 ? promptlen : 127;
        memcpy(shown, prompt, (size_t)n);
        shown[n] = 0;
        O().alignH = 0;
        O().alignV = 2;
        // A wide title has put the caller's font back while an 8-bit one has left the title font
        // in place; this test gives the prompt the title font in both cases.
        if (!O().font || O().font == font)
            O().font = TF;
        ogl_PaintTextBox(&L.prompt, shown, osys_GetColorset(w, 4, sh), 1, 1);
    }
    if (f & BDF_VTBAR) {
        // Recorded per axis and only for a bar that is really drawn, so that _ElementOrScroll
        // compares with what is on the screen.
        painted.ymin = scrollpos.ymin;
        painted.ymax = scrollpos.ymax;
        Bar bar = {this, true, sh != 0, winbg, scrollpos.ymin, scrollpos.ymax, 14};
        paint_bar(bar, L.vbar);
    }
    if (f & BDF_HZBAR) {
        painted.xmin = scrollpos.xmin;
        painted.xmax = scrollpos.xmax;
        Bar bar = {this, false, sh != 0, winbg, scrollpos.xmin, scrollpos.xmax, 19};
        paint_bar(bar, L.hbar);
    }
    if ((f & BDF_VTBAR) && (f & BDF_HZBAR))
        fill_set(L.corner, osys_GetColorset(w, 1, sh), 0);
    o.penColor = pen;
    o.backColor = back;
    o.fillStyle = fill;
    o.penMode = mode;
    o.alignH = ah;
    o.alignV = av;
    o.font = font;
    ogl_BatchEnd();
    ogl_Stop();
}

// Mode 0 repaints a single element and returns false for one it does not know. Other modes repaint
// the bars whose position has changed, and mode 1 fits the sides to the features first.
bool Bdcuag::_ElementOrScroll(int mode, int element)
{
    if (mode == 1)
        bdcuag_SetSides(win, features);
    Layout L = layout(win, features);
    int titlebottom = L.title ? L.I.ymin + L.ch : L.I.ymin;
    bool vert = true, horz = true;
    if (mode == 0) {
        // Elements 2 and 3, the maximise and minimise buttons, share one box two buttons wide, so
        // either one repaints both.
        if (element == 2 || element == 3 || element == 4) {
            _opbox b = element == 4 ? _opbox{L.I.xmin, L.I.xmin + L.bw, L.I.ymin, titlebottom}
                                    : _opbox{L.I.xmax - 2 * L.bw, L.I.xmax, L.I.ymin, titlebottom};
            win_PaintPixBox(win, &b);
            return true;
        }
        if (element >= 14 && element <= 18)
            horz = false;
        else if (element >= 19 && element <= 23)
            vert = false;
        else
            return false;
    }
    _opbox pos;
    bord_GetScrollPos(win, &pos);
    int k = light ? 2 : 3;
    if (vert && (features & BDF_VTBAR)) {
        // Mode 0 repaints even at an unchanged position, since pressing or releasing an element
        // alters only its look.
        if (mode == 0 || pos.ymin != painted.ymin || pos.ymax != painted.ymax) {
            // scrollpos must be updated before the repaint, because _DrawOrShadow draws the
            // elevator from it.
            scrollpos.ymin = painted.ymin = pos.ymin;
            scrollpos.ymax = painted.ymax = pos.ymax;
            _opbox b = ogl_Inset(L.vbar, k);
            win_PaintPixBox(win, &b);
        }
    }
    if (horz && (features & BDF_HZBAR)) {
        if (mode == 0 || pos.xmin != painted.xmin || pos.xmax != painted.xmax) {
            scrollpos.xmin = painted.xmin = pos.xmin;
            scrollpos.xmax = painted.xmax = pos.xmax;
            _opbox b = ogl_Inset(L.hbar, k);
            win_PaintPixBox(win, &b);
        }
    }
    return true;
}

// Start, movement and end of a mouse action go to one handler, and only the request number 36, 37
// or 38 tells it which of them it is.
int Bdcuag::StartMouse(_mev* m) { return bdreq_cuamouse(this, 36, m, nullptr); }
int Bdcuag::Mouse(_mev* m) { return bdreq_cuamouse(this, 37, m, nullptr); }
int Bdcuag::EndMouse(_mev* m) { return bdreq_cuamouse(this, 38, m, nullptr); }
