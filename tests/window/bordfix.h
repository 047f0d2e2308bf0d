// Border tests: the test display with fonts, the vector layer installed, and windows with graphic borders.
#pragma once
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "draw/font/ofontcat.h"
#include "patwin.h"
#include "window/border/bdcuag.h"
#include "window/border/bdcuamou.h"
#include "window/border/dragout.h"
#include "window/ogl/ogl3d.h"
#include "window/wm/paint.h"

namespace winfix {

// Display up with the catalogue fonts and the layer's kit driver; frame width 5 as the installer sets.
inline bool start_layer(unsigned w = 320, unsigned h = 240, uint32_t caps = 0xF)
{
    if (!start(w, h, caps))
        return false;
    if (fonttest_Catalogue(fonttest_ProgramDir()) != 1)
        return false;
    if (ogl_Init(win_MiniOGL, nullptr) != 1)
        return false;
    syssettingsstruc.framewidth = 5;
    bdcua_Init(&Bdcuag::Factory, nullptr);
    return true;
}

inline void stop_layer()
{
    stop();
    mgr_CloseFonts();
}

// A shown pattern window of inner box `box` with a border from `maker` and the features.
inline PatWin* open_framed(_opbox box, Border::Maker* maker, unsigned long features, const char* title = nullptr)
{
    PatWin* w = open_pat(1, box);
    if (!w)
        return nullptr;
    if (!w->SetBorder(maker))
        return w;
    if (title)
        w->GetBorder()->SetTitle(title);
    w->GetBorder()->SetFeature(features);
    w->PutUnder(curr_dmgrstruc.winhead);
    win_Paint(w);
    return w;
}

// A descriptor over a window's whole inner box, for drawing through the layer directly.
struct WholePtd {
    _opbox box;
    _ptd ptd;
    explicit WholePtd(Win* w, _opbox b = {-10000, 10000, -10000, 10000}) : box(b), ptd{w, &box, nullptr} {}
};

}  // namespace winfix

namespace winfix {
// A window of one fill colour whose contents scroll: ScrollReq moves the contents box.
class ScrollWin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) ScrollWin; }
    };
    static inline Maker Factory;
    _olbox contents = {0, 0, 0, 0};
    std::vector<std::pair<unsigned, _opoint>> scrolls;  // (fake time, step)
    unsigned (*clock)() = nullptr;
    ScrollWin() { SetUserPaint(true); }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 903; }
    void GetInpos(_olbox* b) const override { *b = contents; }
    void ScrollReq(_opoint* p) override
    {
        scrolls.push_back({clock ? clock() : 0u, *p});
        contents.xmin -= p->x, contents.xmax -= p->x;
        contents.ymin -= p->y, contents.ymax -= p->y;
    }
    static int aux(Common* c, int msg, void* in, void*)
    {
        if (msg == auxmsg_Paint || msg == auxmsg_Shadow)
            clear_box((_ptd*)in, 0x3060A0);
        (void)c;
        return 1;
    }
};

inline ScrollWin* open_scroll(_opbox inner, Border::Maker* maker, unsigned long f, long w, long h)
{
    ScrollWin* s = static_cast<ScrollWin*>(Win::PixOpen(&ScrollWin::Factory, &inner, nullptr));
    if (!s)
        return nullptr;
    s->SetAux(ScrollWin::aux);
    s->contents = {0, w, 0, h};
    s->SetBorder(maker);
    s->GetBorder()->SetFeature(f);
    s->GetBorder()->Resize();
    s->PutUnder(curr_dmgrstruc.winhead);
    win_Paint(s);
    return s;
}

// A fixed title font for exact geometry: 8 by 16 cells.
struct TitleFont816 {
    ofont_struct font{};
    ofont_struct* saved;
    TitleFont816() : saved(syssettingsstruc.titlefont)
    {
        font.index = -1;
        font.desc.width = 8;
        font.desc.height = 16;
        syssettingsstruc.titlefont = &font;
    }
    ~TitleFont816() { syssettingsstruc.titlefont = saved; }
};
}  // namespace winfix
