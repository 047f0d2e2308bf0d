// Screen editor on a 1024x768 test display: a full repaint of a prompt-like form (twelve picture buttons,
// twenty text lines, a background picture) and a hover change between two buttons, each against raster
// copies (dPmapRop) of the same boxes in the same run. Run: scripts/bench editor
#include "bench/prompt_form.h"
#include "tests/editor/facesheet.h"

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
    Sed* s = prompt_Open();
    if (!s) {
        printf("cannot open the form\n");
        return 1;
    }
    pmap_struct* bkg = pmap_OpenBitsPlanes((unsigned)W, (unsigned)H, 32, 1);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ((uint32_t*)pmap_Row(bkg, y))[x] = 0xFF000000u | (uint32_t)(x & 255) << 16 | (uint32_t)(y & 255) << 8;
    s->SetBkgPmap(bkg, 0, nullptr);
    sed_Draw(s, 15);
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    _ptd ptd = {s, &all, nullptr};
    prompt_Measure(s, "", [&](const std::vector<_opbox>& boxes, bool whole) {
        if (whole)
            dig_table.dPmapRop(&ptd, bkg, &all, 0, 0);
        for (const _opbox& b : boxes)
            dig_table.dPmapRop(&ptd, bkg, &b, b.xmin, b.ymin);
    });
    delete s;
    pmap_Close(bkg);
    facesheet::uninstall();
    winfix::stop();
    return 0;
}
