// Screen editor on the real DirectDraw window: a full repaint of a prompt-like form (twelve picture buttons,
// twenty text lines, an icon background) and a hover change between two buttons, each against raster copies
// (dPmapRop) of the same boxes in the same run. Run: scripts/bench editor
#include <windows.h>
#include <stdio.h>
#include <vector>
#include "bench/bench_timer.h"
#include "editor/menu.h"
#include "editor/mprintf.h"
#include "editor/picbuttonkinds.h"
#include "editor/sed.h"
#include "tests/display/ddpump.h"
#include "tests/editor/ddwin.h"
#include "tests/editor/facesheet.h"
#include "window/paint.h"

int main()
{
    const int W = 660, H = 600, BKG = 9000;
    if (!ddwin_Open(16, 16, W + 40, H + 40)) {
        printf("cannot open the DirectDraw window\n");
        return 1;
    }
    if (!facesheet::install()) {
        printf("cannot write the face sheet\n");
        return 1;
    }
    // The background: an icon of its own sheet, a gradient the size of the form.
    const std::string bkg_name = winfix::own_name("bkg");
    pmap_struct* pic = pmap_OpenBitsPlanes((unsigned)W, (unsigned)H, 32, 1);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ((uint32_t*)pmap_Row(pic, y))[x] = 0xFF000000u | (uint32_t)(x & 255) << 16 | (uint32_t)(y & 255) << 8;
    const _opbox pic_box = {0, W, 0, H};
    if (!winfix::save_pcx(pic, bkg_name) || !IconMgr::Instance()->RegisterIcon(BKG, bkg_name.c_str(), &pic_box)) {
        printf("cannot register the background icon\n");
        return 1;
    }
    menu_struct* m = menu_Open();
    for (int i = 0; i < 20; i++)
        menu_Printf(m, "@p[%d,2]Line %d of the prompt: the installer explains what happens next.", i, i);
    for (int i = 0; i < 12; i++)
        menu_Printf(m, "@p[%d,%d]@f[ Button %2d ]", 21 + i / 4, 2 + (i % 4) * 16, nullptr, &picbutton_funcs, i);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 80);
    if (!s || !s->SetBkgPmapId(BKG)) {
        printf("cannot open the form\n");
        return 1;
    }
    s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    for (int i = 0; i < 12; i++)
        s->GetField(i)->flags2 |= FLD2_TRANSPARENT;
    s->PutUnder(curr_dmgrstruc.winhead);
    sed_Draw(s, 15);
    dd_Pump(300);
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    _ptd ptd = {s, &all, nullptr};
    pmap_struct* src = s->GetBkgPmap();
    std::vector<_opbox> boxes;
    for (int i = 0; i < 12; i++) {
        _opbox b;
        s->GetFullFieldBox(s->GetField(i), &b);
        boxes.push_back(b);
    }
    // The copies: the whole inner box once, and each button's box once more, in one batch with their dirty
    // boxes, as a paint does.
    auto copy = [&](const _opbox& b) {
        dig_table.dPmapRop(&ptd, src, &b, b.xmin, b.ymin);
        _opbox d = b;
        _box_trans(&d, s->GetXmin(), s->GetYmin());
        dig_Control(DIG_DC_DIRTYBOX, &d, nullptr);
    };
    auto copies = [&](const std::vector<_opbox>& list, bool whole) {
        wmgr_BeginBatch();
        if (whole)
            copy(all);
        for (const _opbox& b : list)
            copy(b);
        wmgr_EndBatch();
    };
    double t_paint = bench_Best(20, [&] { win_PaintPixBox(s, &all); });
    double t_copy = bench_Best(20, [&] { copies(boxes, true); });
    printf("DirectDraw form %ux%u: full repaint %.1f us, raster copies of the same boxes %.1f us, ratio %.2f "
           "(target 4)\n",
           s->GetPixWidth(), s->GetPixHeight(), t_paint * 1e6, t_copy * 1e6, t_paint / t_copy);
    int a = 0, b = 1, sub = 0;
    double t_hover = bench_Best(50, [&] {
        s->SetCurrHovered(&a, &sub);
        s->SetCurrHovered(&b, &sub);
    }) / 2;
    const std::vector<_opbox> two = {boxes[0], boxes[1]};
    double t_hcopy = bench_Best(50, [&] { copies(two, false); });
    printf("DirectDraw hover change between two buttons: %.1f us, raster copies of both boxes %.1f us, ratio %.2f "
           "(target 4)\n",
           t_hover * 1e6, t_hcopy * 1e6, t_hover / t_hcopy);
    delete s;
    facesheet::uninstall();
    winfix::remove_beside(bkg_name);
    pmap_Close(pic);
    disp_Close();
    return 0;
}
