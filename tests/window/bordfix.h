// Border tests: the test display with fonts, the vector layer installed, and windows with graphic borders.
#pragma once
#include <gtest/gtest.h>
#include "draw/ofontcat.h"
#include "patwin.h"
#include "window/bdcuag.h"
#include "window/bdcuamou.h"
#include "window/dragout.h"
#include "window/ogl3d.h"
#include "window/paint.h"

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
