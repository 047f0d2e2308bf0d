// Screen editor on the real DirectDraw window: a full repaint of a prompt-like form (twelve picture buttons,
// twenty text lines, an icon background) and a hover change between two buttons, each against raster copies
// (dPmapRop) of the same boxes in the same run. Run: scripts/bench editor
#include <windows.h>
#include <stdio.h>
#include "bench/prompt_form.h"
#include "tests/display/ddpump.h"
#include "tests/window/ddwin.h"
#include "tests/editor/facesheet.h"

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
    Sed* s = prompt_Open();
    if (!s || !s->SetBkgPmapId(BKG)) {
        printf("cannot open the form\n");
        return 1;
    }
    s->PutUnder(curr_dmgrstruc.winhead);
    sed_Draw(s, 15);
    dd_Pump(300);
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    _ptd ptd = {s, &all, nullptr};
    pmap_struct* src = s->GetBkgPmap();
    // Each copy with its dirty box, all in one batch, as a paint does.
    prompt_Measure(s, "DirectDraw ", [&](const std::vector<_opbox>& boxes, bool whole) {
        auto copy = [&](const _opbox& b) {
            dig_table.dPmapRop(&ptd, src, &b, b.xmin, b.ymin);
            _opbox d = b;
            _box_trans(&d, s->GetXmin(), s->GetYmin());
            dig_Control(DIG_DC_DIRTYBOX, &d, nullptr);
        };
        wmgr_BeginBatch();
        if (whole)
            copy(all);
        for (const _opbox& b : boxes)
            copy(b);
        wmgr_EndBatch();
    });
    delete s;
    facesheet::uninstall();
    winfix::remove_beside(bkg_name);
    pmap_Close(pic);
    disp_Close();
    return 0;
}
