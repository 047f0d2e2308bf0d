// The skinned border: construction, skin and icon loading, side widths, prompt and painting.
#include "window/border/bdtsh.h"
#include <new>
#include <string.h>
#include "display/disp.h"
#include "draw/drawmgr/drawmgr.h"
#include "draw/font/fsym.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/pmap/pmap.h"
#include "window/border/bdcuag.h"
#include "window/border/bdcuamou.h"
#include "window/wm/paint.h"
#include "window/border/syscolor.h"
#include "window/wm/wmstate.h"
// windows.h (through the window state) names DrawText and LoadIcon.
#undef DrawText
#undef LoadIcon

namespace {
class TshMaker : public Border::Maker {
public:
    Border* create() override { return new (std::nothrow) BdTsh; }
};
TshMaker tsh_factory;

const _bdtsh_sides DEFAULT_SIDES = {61, 3, 5, 68, 10, 10};

ofont_struct* default_title_font()
{
    ofont_struct* f = fsym_LoadFont("Noto13BW");
    return f ? f : bdcuag_TitleFont();
}

int bottom_side(const _bdtsh_sides& s, unsigned long f)
{
    if (f & BDF_HALFCELL)
        return s.BH;
    return (f & BDF_BOTTOM) ? s.BP : s.B;
}

void set_sides(Win* w, const _bdtsh_sides& s, unsigned long f)
{
    int bottom = bottom_side(s, f), l, t, r, b;
    bord_GetPixSides(w, &l, &t, &r, &b);
    if (-l == s.L && -t == s.T && r == s.R && b == bottom)
        return;
    bord_SetPixSides(w, -s.L, -s.T, s.R, bottom);
}

BdTshBase* tsh(Win* w)
{
    Border* b = w ? w->GetBorder() : nullptr;
    return b && b->Who(OBJID_BDTSHBASE) ? static_cast<BdTshBase*>(b) : nullptr;
}

// A text of the top or bottom band, clipped to the box and to the manager's clip.
template <class C>
void band_text(DrawMgr* dm, ofont_struct* font, unsigned colour, int x, int y, const C* text, _opbox clip)
{
    if (!font)
        return;
    _opbox mc;
    dm->GetClip(&mc);
    if (!opbox_clipbox(&mc, &clip) || opbox_empty(&clip))
        return;
    dm->SetClip(&clip);
    dm->DrawText(font, (int)colour, x, y, text, DrawMgr::H_LEFT, DrawMgr::V_CENTER, 0, 0, 16);
    dm->SetClip(&mc);
}

unsigned text_colour(Win* w, int role, int sh)
{
    _colorset* s = osys_GetColorset(w, role, sh);
    return s ? s->color[1].pixval : 0;
}
}  // namespace

BdTshBase::BdTshBase(int skinId, int iconId, const _bdtsh_sides& s, ofont_struct* font)
    : skin(nullptr), skinid(skinId), icon(nullptr), iconid(iconId), iconbox{0, 0, 0, 0}, sides(s),
      titlefont(font ? font : bdcuag_TitleFont())
{
}

BdTshBase::~BdTshBase()
{
    if (skin)
        IconMgr::CloseIcon(skinid);
    if (icon)
        IconMgr::CloseIcon(iconid);
}

bool BdTshBase::Init(Win* w)
{
    SetGraphicHooks(bdtsh_SetSides, bdcuag_winmin, bdtsh_ParseMouse);
    Border::Init(w);
    skin = IconMgr::LoadIcon(skinid, (_opbox*)nullptr);
    if (!skin)
        return false;
    if (iconid != -1) {
        icon = IconMgr::LoadIcon(iconid, &iconbox);
        if (!icon) {
            IconMgr::CloseIcon(skinid);
            skin = nullptr;
            return false;
        }
    }
    set_sides(w, sides, 0);
    return Bdcua::Init(w);
}

bool BdTshBase::SetIcon(int id)
{
    if (icon)
        IconMgr::CloseIcon(iconid);
    icon = nullptr;
    iconid = -1;
    if (id == -1)
        return true;
    icon = IconMgr::LoadIcon(id, &iconbox);
    if (!icon)
        return false;
    iconid = id;
    return true;
}

void BdTshBase::SetPrompt(const char* text)
{
    if (!StorePrompt(text))
        return;
    set_sides(win, sides, features);
    _opbox B;
    bord_GetPixBox(win, &B);
    _opbox band = {B.xmin + sides.T / 2, B.xmax, B.ymax - sides.BP, B.ymax};
    win_PaintPixBox(win, &band);
}

void BdTshBase::Scroll() { set_sides(win, sides, features); }

void BdTshBase::_DrawOrShadow(_ptd* ptd, int sh)
{
    Win* w = win;
    DrawMgr* dm = DrawMgr::Cache(ptd);
    if (!dm || !w || !skin)
        return;
    unsigned long f = features;
    const int T = sides.T, L = sides.L, R = sides.R, BP = sides.BP, Bo = sides.B, BH = sides.BH;
    const int W = (int)skin->width, H = (int)skin->height;
    _opbox B;
    bord_GetPixBox(w, &B);
    _box_trans(&B, w->GetXmin(), w->GetYmin());
    unsigned clear = sh ? disp_GetAttrBgColor(w->GetShadowAttr()) : disp_GetAttrFgColor(w->BordGetAttr());
    auto band = [&](_opbox dst, _opbox src, int h, int v) {
        dm->DrawPixmapBoxFramed(skin, &src, &dst, clear, (DrawMgr::hjust)h, (DrawMgr::vjust)v);
    };
    const int sideEnd = H - BP - Bo;
    const int S = (f & (BDF_BOTTOM | BDF_HALFCELL)) ? BP : Bo;
    band({B.xmin, B.xmax, B.ymin, B.ymin + T}, {0, W, 0, T}, 3, 3);
    band({B.xmin, B.xmin + L, B.ymin + T, B.ymax - S}, {0, L, T, sideEnd}, 0, 4);
    band({B.xmax - R, B.xmax, B.ymin + T, B.ymax - S}, {W - R, W, T, sideEnd}, 0, 4);
    if (f & BDF_HALFCELL) {
        band({B.xmin, B.xmin + L, B.ymax - BP, B.ymax - BH}, {0, L, sideEnd, H - BH - Bo}, 0, 3);
        band({B.xmax - R, B.xmax, B.ymax - BP, B.ymax - BH}, {W - R, W, sideEnd, H - BH - Bo}, 0, 3);
        band({B.xmin, B.xmax, B.ymax - BH, B.ymax}, {0, W, H - BH - Bo, H - Bo}, 3, 3);
    } else if (f & BDF_BOTTOM) {
        band({B.xmin, B.xmax, B.ymax - BP, B.ymax}, {0, W, sideEnd, H - Bo}, 3, 3);
    } else {
        band({B.xmin, B.xmax, B.ymax - Bo, B.ymax}, {0, W, H - Bo, H}, 3, 3);
    }
    int textx = B.xmin + T / 2;
    if (icon) {
        _opbox mask, picture;
        DrawMgr::SplitBox(&iconbox, &mask, &picture);
        int h = picture.ymax - picture.ymin;
        DrawMgr::rasop op = dm->GetRasterOp();
        dm->DrawPixmapMaskedBox(icon, &mask, icon, &picture, B.xmin + T / 2, B.ymin + (T - h) / 2);
        dm->SetRasterOp(op);
        textx += picture.xmax - picture.xmin + 8;
    }
    DrawMgr::rasop op = dm->GetRasterOp();
    uint8_t ah = dm->GetTextAlignH(), av = dm->GetTextAlignV();
    int path = dm->GetTextPath(), rot = dm->GetTextRotation();
    _opbox clip;
    dm->GetClip(&clip);
    _opbox textclip = {B.xmin, B.xmax - R, B.ymin, B.ymax};
    if (f & BDF_TITLE) {
        unsigned c = text_colour(w, 3, sh);
        if (wtitle && *wtitle)
            band_text(dm, titlefont, c, textx, B.ymin + T / 2, wtitle, textclip);
        else if (title && *title)
            band_text(dm, titlefont, c, textx, B.ymin + T / 2, title, textclip);
    }
    if (!(f & BDF_HALFCELL) && (f & BDF_BOTTOM) && promptlen > 0) {
        char shown[128];
        int n = promptlen < 127 ? promptlen : 127;
        memcpy(shown, prompt, (size_t)n);
        shown[n] = 0;
        band_text(dm, titlefont, text_colour(w, 4, sh), B.xmin + T / 2, B.ymax - BP / 2, shown, textclip);
    }
    dm->SetRasterOp(op);
    dm->SetTextAlign(ah, av);
    dm->SetTextPath(path);
    dm->SetTextRotation(rot);
    dm->SetClip(&clip);
    dm->Flush();
}

int BdTshBase::StartMouse(_mev* m) { return bdreq_cuamouse(this, 36, m, nullptr); }
int BdTshBase::Mouse(_mev* m) { return bdreq_cuamouse(this, 37, m, nullptr); }
int BdTshBase::EndMouse(_mev* m) { return bdreq_cuamouse(this, 38, m, nullptr); }

BdTsh::BdTsh() : BdTshBase(BDTSH_SKIN, -1, DEFAULT_SIDES, default_title_font()) {}

const void* BdTsh::GetFactory() const { return &tsh_factory; }

void bdtsh_SetSides(Win* w, unsigned long f)
{
    BdTshBase* b = tsh(w);
    if (b)
        set_sides(w, b->sides, f);
}
