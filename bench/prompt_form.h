// The editor benchmarks' prompt-like form (twenty text lines, twelve transparent picture buttons) and their
// measures: a full repaint and a hover change, each against raster copies of the same boxes.
#pragma once
#include <stdio.h>
#include <vector>
#include "bench/bench_timer.h"
#include "editor/form/menu.h"
#include "editor/form/mprintf.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/sed/sed.h"
#include "window/wm/paint.h"

inline Sed* prompt_Open()
{
    menu_struct* m = menu_Open();
    for (int i = 0; i < 20; i++)
        menu_Printf(m, "@p[%d,2]Line %d of the prompt: the installer explains what happens next.", i, i);
    for (int i = 0; i < 12; i++)
        menu_Printf(m, "@p[%d,%d]@f[ Button %2d ]", 21 + i / 4, 2 + (i % 4) * 16, nullptr, &picbutton_funcs, i);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 80);
    if (!s)
        return nullptr;
    s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    for (int i = 0; i < 12; i++)
        s->GetField(i)->flags2 |= FLD2_TRANSPARENT;
    return s;
}

// Prints both measures; copy(boxes, whole) copies the given boxes, and the whole inner box first when asked.
template <class Copy>
void prompt_Measure(Sed* s, const char* where, Copy copy)
{
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    std::vector<_opbox> boxes;
    for (int i = 0; i < 12; i++) {
        _opbox b;
        s->GetFullFieldBox(s->GetField(i), &b);
        boxes.push_back(b);
    }
    double t_paint = bench_Best(20, [&] { win_PaintPixBox(s, &all); });
    double t_copy = bench_Best(20, [&] { copy(boxes, true); });
    printf("%sform %ux%u: full repaint %.1f us, raster copies of the same boxes %.1f us, ratio %.2f (target 4)\n",
           where, s->GetPixWidth(), s->GetPixHeight(), t_paint * 1e6, t_copy * 1e6, t_paint / t_copy);
    int a = 0, b = 1, sub = 0;
    double t_hover = bench_Best(50, [&] {
        s->SetCurrHovered(&a, &sub);
        s->SetCurrHovered(&b, &sub);
    }) / 2;
    const std::vector<_opbox> two = {boxes[0], boxes[1]};
    double t_hcopy = bench_Best(50, [&] { copy(two, false); });
    printf("%shover change between two buttons: %.1f us, raster copies of both boxes %.1f us, ratio %.2f "
           "(target 4)\n",
           where, t_hover * 1e6, t_hcopy * 1e6, t_hover / t_hcopy);
}
