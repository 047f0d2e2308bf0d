// Graphic border on a 1024x768 test display: repaint of a full-screen window whose contents are one fill,
// with the full graphic border (resizable, all title buttons, prompt, both scroll bars) and without a
// border (the two timed in the same run, the ratio run by run), and memcpy of the frame.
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
    bench_Spread mem = bench_Series(9, [&] {
        return bench_Timed([&] {
            for (int i = 0; i < 50; i++)
                memcpy(copy.data(), frame.data(), frame.size() * 4);
        }) / 50;
    });
    _opbox full = {0, W, 0, H};
    auto repaint = [&] {
        winfix::disp.dirty.clear();
        wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &full, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    };
    auto open_framed = [&] {
        Win* framed = open_fill(full);
        framed->SetBorder(&Bdcuag::Factory);
        framed->GetBorder()->SetTitle("Halcyra VARN setup");
        framed->GetBorder()->SetFeature(BDF_MOVE | BDF_RESIZE | BDF_BUTTONS | BDF_TITLE | BDF_SYSBUTTON |
                                        BDF_BOTTOM | BDF_VTBAR | BDF_HZBAR);
        framed->GetBorder()->SetPrompt("Copying files");
        // The border sits around the inner area: the outer box is the screen.
        bord_SetPixVertex(framed, &full);
        return framed;
    };
    // Each run: 40 repaints of a borderless window alone on the screen, then 40 of the bordered one.
    auto alone = [&](bool bordered) {
        return [&, bordered] {
            Win* w = bordered ? open_framed() : open_fill(full);
            repaint();
            double t = bench_Timed([&] {
                for (int i = 0; i < 40; i++)
                    repaint();
            }) / 40;
            delete w;
            return t;
        };
    };
    bench_Pair pair = bench_PairSeries(21, alone(false), alone(true));
    printf("full-screen repaint, 1024x768 (median of runs, the machine shared with other builds):\n");
    bench_PrintSpread("memcpy of the frame", mem, 1e6, "us");
    bench_PrintSpread("repaint without border", pair.floor, 1e6, "us");
    bench_PrintSpread("repaint with the full graphic border", pair.path, 1e6, "us");
    bench_PrintSpread("bordered / borderless (target 1.5x)", pair.ratio, 1, "x");
    winfix::stop();
    return 0;
}
