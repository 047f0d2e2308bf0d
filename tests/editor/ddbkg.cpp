// A form over a background picture in modes 1-5 on the real DirectDraw window, with a light, up, transparent
// picture button on it: writes the picture and, per mode, the form's inner area as read from the display
// manager's surface, for ddbkg.py to check against the zoom oracle. Prints the button's box.
#include <windows.h>
#include <stdio.h>
#include <string>
#include "editor/form/menu.h"
#include "editor/form/mprintf.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/sed/sed.h"
#include "tests/window/ddwin.h"
#include "tests/editor/facesheet.h"
#include "window/win/winmove.h"

static bool write_ppm(const std::string& path, int w, int h, uint32_t (*at)(int, int, const void*), const void* c)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t v = at(x, y, c);
            unsigned char rgb[3] = {(unsigned char)(v >> 16), (unsigned char)(v >> 8), (unsigned char)v};
            fwrite(rgb, 1, 3, f);
        }
    return fclose(f) == 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string dir = argv[1];
    if (!ddwin_Open(40, 40, 400, 300) || !facesheet::install()) {
        printf("open failed\n");
        return 3;
    }
    // A picture smaller than the form, not of its proportions: every mode stretches it its own way.
    const int PW = 37, PH = 23;
    pmap_struct* pic = pmap_OpenBitsPlanes(PW, PH, 32, 1);
    for (int y = 0; y < PH; y++)
        for (int x = 0; x < PW; x++)
            ((uint32_t*)pmap_Row(pic, y))[x] = 0xFF000000u | (uint32_t)(x * 7) << 16 | (uint32_t)(y * 11) << 8 |
                                                (uint32_t)((x * y) & 255);
    menu_struct* m = menu_Open();
    menu_Printf(m, "\n\n@p[2,4]@f[  OK  ]\n\n\n\n\n\n", nullptr, &picbuttonlight_funcs);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 30);
    if (!s) {
        printf("no form\n");
        return 4;
    }
    s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    s->GetField(0)->flags2 |= FLD2_TRANSPARENT;
    s->PutUnder(curr_dmgrstruc.winhead);
    write_ppm(dir + "/pic.ppm", PW, PH, [](int x, int y, const void* c) {
        return ((const uint32_t*)pmap_Row((pmap_struct*)c, y))[x] & 0xFFFFFF;
    }, pic);
    const int W = (int)s->GetPixWidth(), H = (int)s->GetPixHeight();
    for (int mode = 1; mode <= 5; mode++) {
        s->SetBkgPmap(pic, mode << 24, nullptr);
        sed_Draw(s, 15);
        write_ppm(dir + "/mode" + std::to_string(mode) + ".ppm", W, H, [](int x, int y, const void* c) {
            const Sed* e = (const Sed*)c;
            return ddwin_Pixel(e->GetXmin() + x, e->GetYmin() + y);
        }, s);
    }
    _opbox b;
    s->GetFullFieldBox(s->GetField(0), &b);
    int gb = s->GetRowYBotChar(s->GetField(0));
    printf("button %d %d %d %d label %d %d\n", b.xmin, b.xmax, b.ymin, b.ymax, gb - s->GetFontHeight(), gb);
    fflush(stdout);
    s->SetBkgPmap(nullptr, 0, nullptr);
    delete s;
    facesheet::uninstall();
    disp_Close();
    pmap_Close(pic);
    return 0;
}
