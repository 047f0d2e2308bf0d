// Window system on a 1024x768 test display whose windows paint with the box fill: a full repaint of
// N overlapping shadowed windows against memcpy of the frame, and a 400x300 window dragged by (3, 2),
// by the copy and by the repaint method, against memcpy of its outer box, in the same run.
// Run: scripts/bench window
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "bench/bench_timer.h"
#include <vector>
#include "tests/window/winfix.h"

namespace {
// Paints its inner part and its shadow pass with one box fill each.
int fill_aux(Common* c, int msg, void* in, void*)
{
    if (msg != auxmsg_Paint && msg != auxmsg_Shadow)
        return 1;
    Win* w = static_cast<Win*>(c);
    unsigned pv = 0x102030u * (unsigned)(w->GetAttr() + 1);
    dig_table.dClearBox((_ptd*)in, msg == auxmsg_Paint ? pv : (pv >> 1) & 0x7F7F7F);
    return 1;
}

Win* open_fill(int i, _opbox b)
{
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    if (!w)
        return nullptr;
    w->SetAttr((unsigned char)i);
    w->SetShadow(8, 6);
    w->SetAux(fill_aux);
    w->PutUnder(curr_dmgrstruc.winhead);
    return w;
}
}  // namespace

int main()
{
    const int W = 1024, H = 768;
    if (!winfix::start(W, H)) {
        printf("cannot open the test display\n");
        return 1;
    }
    std::vector<uint32_t> frame(W * H, 0x123456), copy(W * H);
    double tmem = bench_Best(200, [&] { memcpy(copy.data(), frame.data(), frame.size() * 4); });
    _opbox full = {0, W, 0, H};
    printf("memcpy of the frame: %.1f us\n", tmem * 1e6);
    for (int n : {1, 8, 32}) {
        std::vector<Win*> wins;
        for (int i = 0; i < n; i++) {
            int x = (i * 97) % (W - 420), y = (i * 61) % (H - 320);
            wins.push_back(open_fill(i, {x, x + 400, y, y + 300}));
        }
        double t = bench_Best(50, [&] {
            winfix::disp.dirty.clear();
            wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &full, &Win::Paint, nullptr, &Win::Shadow, nullptr);
        });
        printf("full repaint, %2d windows with shadows: %.1f us, %.2fx memcpy%s\n", n, t * 1e6, t / tmem,
               n == 8 ? " (target 3x)" : "");
        for (Win* w : wins)
            delete w;
    }
    // Dragging: a few windows around, the dragged one on top.
    std::vector<Win*> others;
    for (int i = 0; i < 6; i++)
        others.push_back(open_fill(i + 1, {600 + i * 60, 700 + i * 60, 500, 560}));
    std::vector<uint32_t> box(400 * 300);
    double tbox = bench_Best(200, [&] {
        for (int y = 0; y < 300; y++)
            memcpy(&frame[(size_t)(100 + y) * W + 100], &copy[(size_t)(110 + y) * W + 103], 400 * 4);
    });
    printf("memcpy of a 400x300 box: %.1f us\n", tbox * 1e6);
    for (bool copymethod : {true, false}) {
        winfix::disp.canCopy = copymethod;
        Win* w = open_fill(40, {20, 420, 20, 320});
        int copies = winfix::disp.copies;
        double t0 = bench_Now();
        for (int i = 0; i < 200; i++) {
            winfix::disp.dirty.clear();
            w->SetPixPosition(w->GetXmin() + 3, w->GetYmin() + 2);
        }
        double t = (bench_Now() - t0) / 200;
        printf("drag by (3, 2), %s method: %.1f us a step, %.2fx memcpy of the box, %d box copies%s\n",
               copymethod ? "copy" : "repaint", t * 1e6, t / tbox, winfix::disp.copies - copies,
               copymethod ? " (target 3x)" : "");
        delete w;
    }
    for (Win* w : others)
        delete w;
    winfix::stop();
    return 0;
}
