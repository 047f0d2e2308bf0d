// Window system on a 1024x768 test display whose windows paint with the box fill: a full repaint of
// N overlapping shadowed windows against memcpy of the frame, and a 400x300 window dragged by (3, 2),
// by the copy and by the repaint method, against memcpy of its outer box; medians of paired runs.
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
// Seconds a call of fn, over reps calls.
template <class F>
double per_call(int reps, F fn)
{
    return bench_Timed([&] {
               for (int i = 0; i < reps; i++)
                   fn();
           }) /
           reps;
}
}  // namespace

int main()
{
    const int W = 1024, H = 768, RUNS = 7;
    if (!winfix::start(W, H)) {
        printf("cannot open the test display\n");
        return 1;
    }
    std::vector<uint32_t> frame(W * H, 0x123456), copy(W * H);
    auto memcpy_frame = [&] { return per_call(40, [&] { memcpy(copy.data(), frame.data(), frame.size() * 4); }); };
    _opbox full = {0, W, 0, H};
    for (int n : {1, 8, 32}) {
        std::vector<Win*> wins;
        for (int i = 0; i < n; i++) {
            int x = (i * 97) % (W - 420), y = (i * 61) % (H - 320);
            wins.push_back(open_fill(i, {x, x + 400, y, y + 300}));
        }
        bench_Pair r = bench_PairSeries(RUNS, memcpy_frame, [&] {
            return per_call(10, [&] {
                winfix::disp.dirty.clear();
                wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &full, &Win::Paint, nullptr, &Win::Shadow, nullptr);
            });
        });
        printf("full repaint, %2d windows with shadows%s:\n", n, n == 8 ? " (target 3x memcpy)" : "");
        bench_PrintSpread("memcpy of the frame", r.floor, 1e6, "us");
        bench_PrintSpread("full repaint", r.path, 1e6, "us");
        bench_PrintSpread("repaint / memcpy", r.ratio, 1, "x");
        for (Win* w : wins)
            delete w;
    }
    // Dragging: a few windows around, the dragged one on top.
    std::vector<Win*> others;
    for (int i = 0; i < 6; i++)
        others.push_back(open_fill(i + 1, {600 + i * 60, 700 + i * 60, 500, 560}));
    auto memcpy_box = [&] {
        return per_call(40, [&] {
            for (int y = 0; y < 300; y++)
                memcpy(&frame[(size_t)(100 + y) * W + 100], &copy[(size_t)(110 + y) * W + 103], 400 * 4);
        });
    };
    for (bool copymethod : {true, false}) {
        winfix::disp.canCopy = copymethod;
        int copies = winfix::disp.copies, steps = 0;
        bench_Pair r = bench_PairSeries(RUNS, memcpy_box, [&] {
            Win* w = open_fill(40, {20, 420, 20, 320});
            double t = per_call(60, [&] {
                winfix::disp.dirty.clear();
                w->SetPixPosition(w->GetXmin() + 3, w->GetYmin() + 2);
                steps++;
            });
            delete w;
            return t;
        });
        printf("drag by (3, 2), %s method, %d box copies in %d steps%s:\n", copymethod ? "copy" : "repaint",
               winfix::disp.copies - copies, steps, copymethod ? " (target 3x memcpy of the box)" : "");
        bench_PrintSpread("memcpy of a 400x300 box", r.floor, 1e6, "us");
        bench_PrintSpread("drag step", r.path, 1e6, "us");
        bench_PrintSpread("step / memcpy", r.ratio, 1, "x");
    }
    for (Win* w : others)
        delete w;
    winfix::stop();
    return 0;
}
