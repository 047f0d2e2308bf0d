// Screen editor on a 1024x768 test display: a full repaint of a prompt-like form (twelve picture buttons,
// twenty text lines, a background picture) and a hover change between two buttons, each against raster
// copies (dPmapRop) of the same boxes in the same run. Run: scripts/bench editor
#include <stdio.h>
#include <vector>
#include "bench/bench_timer.h"
#include "editor/menu.h"
#include "editor/mprintf.h"
#include "editor/picbuttonkinds.h"
#include "editor/sed.h"
#include "tests/editor/facesheet.h"
#include "window/paint.h"

int main()
{
    const int W = 1024, H = 768;
    if (!winfix::start(W, H)) {
        printf("cannot open the test display\n");
        return 1;
    }
    facesheet::use_drawmgr();
    if (!facesheet::install()) {
        printf("cannot write the face sheet\n");
        return 1;
    }
    menu_struct* m = menu_Open();
    for (int i = 0; i < 20; i++)
        menu_Printf(m, "@p[%d,2]Line %d of the prompt: the installer explains what happens next.", i, i);
    for (int i = 0; i < 12; i++)
        menu_Printf(m, "@p[%d,%d]@f[ Button %2d ]", 21 + i / 4, 2 + (i % 4) * 16, nullptr, &picbutton_funcs, i);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 80);
    if (!s) {
        printf("cannot open the form\n");
        return 1;
    }
    s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    pmap_struct* bkg = pmap_OpenBitsPlanes((unsigned)W, (unsigned)H, 32, 1);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ((uint32_t*)pmap_Row(bkg, y))[x] = 0xFF000000u | (uint32_t)(x & 255) << 16 | (uint32_t)(y & 255) << 8;
    s->SetBkgPmap(bkg, 0, nullptr);
    for (int i = 0; i < 12; i++)
        s->GetField(i)->flags2 |= FLD2_TRANSPARENT;
    sed_Draw(s, 15);
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    _ptd ptd = {s, &all, nullptr};
    // The copies: the whole inner box once, and each button's box once more.
    std::vector<_opbox> boxes;
    for (int i = 0; i < 12; i++) {
        _opbox b;
        s->GetFullFieldBox(s->GetField(i), &b);
        boxes.push_back(b);
    }
    double t_paint = bench_Best(20, [&] { win_PaintPixBox(s, &all); });
    double t_copy = bench_Best(20, [&] {
        dig_table.dPmapRop(&ptd, bkg, &all, 0, 0);
        for (const _opbox& b : boxes)
            dig_table.dPmapRop(&ptd, bkg, &b, b.xmin, b.ymin);
    });
    printf("form %ux%u: full repaint %.1f us, raster copies of the same boxes %.1f us, ratio %.2f (target 4)\n",
           s->GetPixWidth(), s->GetPixHeight(), t_paint * 1e6, t_copy * 1e6, t_paint / t_copy);
    int a = 0, b = 1, sub = 0;
    double t_hover = bench_Best(50, [&] {
        s->SetCurrHovered(&a, &sub);
        s->SetCurrHovered(&b, &sub);
    }) / 2;
    double t_hcopy = bench_Best(50, [&] {
        dig_table.dPmapRop(&ptd, bkg, &boxes[0], boxes[0].xmin, boxes[0].ymin);
        dig_table.dPmapRop(&ptd, bkg, &boxes[1], boxes[1].xmin, boxes[1].ymin);
    });
    printf("hover change between two buttons: %.1f us, raster copies of both boxes %.1f us, ratio %.2f (target 4)\n",
           t_hover * 1e6, t_hcopy * 1e6, t_hover / t_hcopy);
    delete s;
    pmap_Close(bkg);
    facesheet::uninstall();
    winfix::stop();
    return 0;
}
