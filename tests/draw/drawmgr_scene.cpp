// Draws the drawing manager's golden scene into the scratch map and writes it as a PPM file.
// Usage: draw_drawmgr_scene OUT.ppm
#include <stdio.h>
#include "draw/drawmgr/iconmgr.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/pmap/pmapio.h"
#include "tests/draw/test_drawenv.h"

// Draws one 640 by 320 picture through the drawing manager and saves its pixels as a binary PPM.
// The drawing environment and the pixmap and cache hooks are set up first, then the manager is
// obtained and shapes, text and icons are drawn into its target. The pixels are read back from
// that target before anything is torn down. Exit codes 2 to 6 tell which step failed.
enum { W = 640, H = 320 };

// A load can report success and still leave MARKER in pmap; that counts as failure here, because
// main hands pmap straight to the draw calls.
static bool icon(int id, IconMgr::iconres* r)
{
    return IconMgr::LoadIcon(id, r) && r->pmap != IconMgr::MARKER;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    pmap_struct* scr = drawenv_Start(64, 64, 32);
    if (!scr)
        return 3;
    kit_SetPort(scr->port);
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    dig_table.Cache = mgr_CacheDrawMgr;
    dig_table.GetDrawMgr = mgr_GetDrawMgr;
    DrawMgr* dm = DrawMgr::Cache(W, H);
    if (!dm)
        return 4;
    dm->SetRasterOp(0);
    dm->ClearBox(0, 0, W, H, 0xF0F0F0);
    // Frames and 3-D rectangles.
    _opbox f1 = {10, 110, 10, 60};
    // Box initialisers give both x edges first, then both y edges: f1 spans x 10 to 110 and y 10
    // to 60.
    dm->DrawFrame(&f1, 0x203040, 3);
    _opbox f2 = {120, 220, 10, 60};
    dm->Draw3dRect(&f2, 0xFFFFFF, 0x606060, 2, 2, 4, 4);
    _opbox ring = {230, 330, 10, 60}, hole = {250, 310, 20, 50};
    dm->ClearFrame(&ring, &hole, 0x3070C0);
    _opbox bar = {340, 500, 20, 44};
    dm->DrawProgressBar(&bar, 0x202020, 2, 0x30A050, 0xD0D0D0, 400, true);
    // Markers and a Bezier ellipse.
    dm->DrawMarker(530, 30, 0xE02020, 0x000000, 0);
    dm->DrawMarker(570, 30, 0x2050E0, 0x000000, 1);
    dm->SetColor(0x802080);
    dm->DrawBezierEllipse(100.0, 110.0, 80.0, 30.0, 0.3);
    // Text in the kit's own font.
    dm->SetBackColor(0xF0F0F0);
    dm->DrawText(nullptr, 0x101010, 200, 90, "Halcyra VARN", 0, 0, 0, 0, 0);
    dm->DrawText(nullptr, 0x803010, 200, 110, "framed, fitted and masked icons", 0, 0, 0, 0, 0);
    // Icons of the generated sheet: framed, fitted, zoom-fitted and masked.
    IconMgr::iconres face, tall, check, tablet;
    if (!icon(5, &face) || !icon(107, &tall) || !icon(1, &check) || !icon(259, &tablet))
        return 5;
    _opbox fr = {10, 130, 160, 200};
    dm->DrawPixmapBoxFramed(face.pmap, &face.box, &fr, 0xC0E0C0, 1, 2);
    _opbox fit = {140, 440, 160, 184};
    dm->DrawPixmapBoxFitted(face.pmap, &face.box, &fit);
    _opbox vz = {140, 440, 190, 230};
    dm->DrawPixmapBoxFittedVzoom(face.pmap, &face.box, &vz);
    _opbox lower, upper;
    DrawMgr::SplitBox(&tall.box, &lower, &upper);
    // Six copies, 20 pixels apart, at x 460 to 560.
    for (int i = 0; i < 6; i++)
        dm->DrawPixmapMaskedBox(tall.pmap, &lower, tall.pmap, &upper, 460 + 20 * i, 170);
    dm->BlitPixmap(check.pmap, &check.box, 460, 210);
    _opbox tfr = {10, 130, 240, 310};
    dm->DrawPixmapBoxFramed(tablet.pmap, &tablet.box, &tfr, 0xFFFFFF, -1, -1);
    _opbox mfr = {140, 240, 240, 310};
    dm->DrawPixmapMaskedBoxFramed(tall.pmap, &lower, tall.pmap, &upper, &mfr, 0xE0E0F0, 1, 2);
    pmap_struct* pm = dm->target;
    // Binary mode matters: text mode would turn each pixel byte 0x0A into two bytes and shift the
    // rest of the picture.
    FILE* f = fopen(argv[1], "wb");
    if (!f)
        return 6;
    fprintf(f, "P6\n%d %d\n255\n", W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint32_t p = px32(pm, x, y);
            // PPM wants red first, so 0x203040 is written as 20 30 40; the casts drop the bits
            // above each channel.
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    fclose(f);
    dm->Flush();
    IconMgr::Destroy();
    mgr_CloseDrawMgr();
    mgr_FreeScratchPmap();
    drawenv_Stop();
    return 0;
}
