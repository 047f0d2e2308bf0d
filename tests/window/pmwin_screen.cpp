// Picture windows on the real DirectDraw window: a picture with background, a window without one and the
// generated logo; checks the surface against a model, dumps it, prints the client rectangle and waits for a
// line on standard input before closing (the screenshot driver's program).
#include <windows.h>
#include <stdio.h>
#include <vector>
#include "display/dd/ddwin.h"
#include "tests/display/ddpump.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/exepath.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/pmap/pmapio.h"
#include "window/container/pmwin.h"
#include "window/win/winmove.h"
#include "window/wm/wmreg.h"
#include "tests/window/ddwin.h"

static uint32_t surface(int x, int y)
{
    const KitPort& sp = *mgr_dd.screenport;
    const uint8_t* row = mgr_dd.bitmap->rows[y + sp.portRect.Ymin - sp.origin.Y];
    return ((const uint32_t*)row)[x + sp.portRect.Xmin - sp.origin.X] & 0xFFFFFF;
}

static int W() { return mgr_dd.screen.mode.width; }
static int H() { return mgr_dd.screen.mode.height; }

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (!ddwin_Open(64, 48, 640, 400)) {
        printf("open failed\n");
        return 3;
    }
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    pmap_struct* pic = pmap_OpenBitsPlanes(100, 50, 32, 1);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++)
            ((uint32_t*)pmap_Row(pic, y))[x] = (x * 2) << 16 | (y * 5) << 8 | 0x40;
    FILE* f = fopen_in_exepath("logovarn_online.icn", "rb");
    pmap_struct* logo = f ? pmap_Load(f, pmap_filefptr) : nullptr;
    if (f)
        fclose(f);
    if (!logo) {
        printf("no logo\n");
        return 4;
    }
    dig_PmapControl(PMC_IO6, logo, nullptr);
    Pmwin* a = pmwin_PixOpen(&Pmwin::Factory, 20, 20, pic, nullptr);
    Pmwin* b = pmwin_PixOpen(&Pmwin::Factory, 200, 20, pic, nullptr);
    Pmwin* c = pmwin_PixOpen(&Pmwin::Factory, 20, 200, logo, nullptr);
    if (!a || !b || !c) {
        printf("windows failed\n");
        return 5;
    }
    a->SetAttr(0x1F);
    win_SetPixSize(a, 150, 90);
    b->SetAttr(0x2F);
    pmwin_SetPmap(b, nullptr);
    a->PutUnder(curr_dmgrstruc.winhead);
    b->PutUnder(curr_dmgrstruc.winhead);
    c->PutUnder(curr_dmgrstruc.winhead);
    dd_Pump(400);
    // The model: picture top-left, the attribute's background around it; the other window all background.
    unsigned bga = disp_GetAttrBgColor(0x1F) & 0xFFFFFF, bgb = disp_GetAttrBgColor(0x2F) & 0xFFFFFF;
    int bad = 0;
    for (int y = 0; y < 90; y++)
        for (int x = 0; x < 150; x++) {
            uint32_t want = x < 100 && y < 50 ? ((uint32_t*)pmap_Row(pic, y))[x] & 0xFFFFFF : bga;
            bad += surface(20 + x, 20 + y) != want;
        }
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++)
            bad += surface(200 + x, 20 + y) != bgb;
    for (int y = 0; y < (int)logo->height; y++)
        for (int x = 0; x < (int)logo->width; x++)
            bad += surface(20 + x, 200 + y) != (((uint32_t*)pmap_Row(logo, y))[x] & 0xFFFFFF);
    // The display's Cache slot gives the kit drawing manager on the scratch map.
    DrawMgr* dm = DrawMgr::Cache(10, 10);
    bad += !dm || DrawMgr::GetDrawMgr() != dm || !dm->target;
    if (dm)
        dm->Flush();
    printf("model %d\n", bad);
    FILE* out = fopen(argv[1], "wb");
    fprintf(out, "P6\n%d %d\n255\n", W(), H());
    for (int y = 0; y < H(); y++)
        for (int x = 0; x < W(); x++) {
            uint32_t v = surface(x, y);
            unsigned char rgb[3] = {(unsigned char)(v >> 16), (unsigned char)(v >> 8), (unsigned char)v};
            fwrite(rgb, 1, 3, out);
        }
    fclose(out);
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    printf("client %ld %ld %ld %ld\n", p->client.left, p->client.top, p->client.right, p->client.bottom);
    fflush(stdout);
    char line[16];
    fgets(line, sizeof line, stdin);
    win_CloseIfNotNull(&a);
    win_CloseIfNotNull(&b);
    win_CloseIfNotNull(&c);
    disp_Close();
    pmap_Close(pic);
    pmap_Close(logo);
    return mgr_GetDrawMgr() ? 7 : 0;  // the display stop closed the manager
}
