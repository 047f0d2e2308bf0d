// Graphic border on a 1024x768 test display: repaint of a full-screen window whose contents are one fill,
// with the full graphic border (resizable, all title buttons, prompt, both scroll bars) and without a
// border, against memcpy of the frame, in the same run.
// Run: scripts/bench borders
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <vector>
#include "bench/bench_timer.h"
#include "tests/window/winfix.h"
#include "window/border/bdcuag.h"
#include "window/ogl/ogl.h"
#include "window/win/winmove.h"

namespace {
int fill_aux(Common*, int msg, void* in, void*)
{
    if (msg == auxmsg_Paint || msg == auxmsg_Shadow)
        dig_table.dClearBox((_ptd*)in, 0x3060A0);
    return 1;
}

Win* open_fill(_opbox b)
{
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    if (!w)
        return nullptr;
    w->SetAux(fill_aux);
    w->SetUserPaint(true);
    w->PutUnder(curr_dmgrstruc.winhead);
    return w;
}
}  // namespace

int main()
{
    const int W = 1024, H = 768;
    if (!winfix::start(W, H) || fonttest_Catalogue(fonttest_ProgramDir()) != 1 || ogl_Init(win_MiniOGL, nullptr) != 1) {
        printf("cannot open the test display with the vector layer\n");
        return 1;
    }
    syssettingsstruc.framewidth = 5;
    std::vector<uint32_t> frame(W * H, 0x123456), copy(W * H);
    double tmem = bench_Best(200, [&] { memcpy(copy.data(), frame.data(), frame.size() * 4); });
    printf("memcpy of the frame: %.1f us\n", tmem * 1e6);
    _opbox full = {0, W, 0, H};
    auto repaint = [&] {
        winfix::disp.dirty.clear();
        wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &full, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    };
    Win* plain = open_fill(full);
    double tplain = bench_Best(100, repaint);
    delete plain;
    Win* framed = open_fill(full);
    framed->SetBorder(&Bdcuag::Factory);
    framed->GetBorder()->SetTitle("Halcyra VARN setup");
    framed->GetBorder()->SetFeature(BDF_MOVE | BDF_RESIZE | BDF_BUTTONS | BDF_TITLE | BDF_SYSBUTTON | BDF_BOTTOM |
                                    BDF_VTBAR | BDF_HZBAR);
    framed->GetBorder()->SetPrompt("Copying files");
    // The border sits around the inner area: the outer box is the screen.
    bord_SetPixVertex(framed, &full);
    double tframed = bench_Best(100, repaint);
    printf("repaint without border: %.1f us, %.2fx memcpy\n", tplain * 1e6, tplain / tmem);
    printf("repaint with the full graphic border: %.1f us, %.2fx memcpy, %.2fx the borderless one (target 1.5x)\n",
           tframed * 1e6, tframed / tmem, tframed / tplain);
    delete framed;
    winfix::stop();
    return 0;
}
