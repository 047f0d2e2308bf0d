// Renders the editor's golden gallery on the test display: one picture button of each face family in
// several states, a picbutton2 with its over image, check boxes, separator kinds and framed fields over a
// background picture; then the same form's shadow. Writes two PPM files (argument: the output folder).
#include <stdio.h>
#include <string>
#include "editor/form/menu.h"
#include "editor/form/mprintf.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/fields/piccheck.h"
#include "editor/sed/sed.h"
#include "tests/editor/facesheet.h"
#include "window/wm/paint.h"

static field_funcs_struct plain(nullptr, nullptr, nullptr, nullptr, nullptr, 0);

static bool write_ppm(const std::string& path, const Sed* s)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    int w = (int)s->GetPixWidth(), h = (int)s->GetPixHeight();
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t v = winfix::disp.px(s->GetXmin() + x, s->GetYmin() + y);
            unsigned char rgb[3] = {(unsigned char)(v >> 16), (unsigned char)(v >> 8), (unsigned char)v};
            fwrite(rgb, 1, 3, f);
        }
    return fclose(f) == 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string out = argv[1];
    if (!winfix::start(640, 480) || (facesheet::use_drawmgr(), !facesheet::install()))
        return 1;
    field_funcs_picbutton* kinds[] = {&picbutton_funcs,    &picbutton_blue_funcs, &picbutton_blue3d_funcs,
                                      &picbutton27_blue_funcs, &picbutton_of3_funcs, &picbutton_sky_funcs,
                                      &picbutton_tablet_funcs, &picbuttonlight_funcs};
    menu_struct* m = menu_Open();
    for (int i = 0; i < 8; i++)
        menu_Printf(m, "@p[%d,1]@f[ Face %d ]", i, nullptr, kinds[i], i);
    menu_Printf(m, "@p[8,1]@fd5[  Over  ]", nullptr, &picbutton2_funcs, nullptr, nullptr, nullptr, nullptr, "-300");
    for (int i = 0; i < 3; i++)
        menu_Printf(m, "@p[%d,14]@f[ box %d ]", i, nullptr, &piccheck_funcs, i);
    for (int k = 3; k <= 17; k++)
        menu_Printf(m, "@p[%d,%d]@f[k%2d]", 3 + (k - 3) / 3, 14 + ((k - 3) % 3) * 5, nullptr, &plain, k);
    menu_Printf(m, "@p[9,1]Literal text @a[30]in colour@a[0] and a tab\there.\n");
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 36);
    if (!s)
        return 1;
    s->ChangeSpacings(2, 3, 3, 2, 2, 2, false);
    s->separatorAttr = 0x4E;
    pmap_struct* bkg = pmap_OpenBitsPlanes(640, 480, 32, 1);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            ((uint32_t*)pmap_Row(bkg, y))[x] = 0xFF000000u | (uint32_t)(x * 255 / 640) << 16 | (uint32_t)(y * 255 / 480) << 8 | 0x60;
    s->SetBkgPmap(bkg, 0, nullptr);
    for (int i = 0; i < 9; i++)
        s->GetField(i)->flags2 |= FLD2_TRANSPARENT;
    s->GetField(1)->SetUserbit0(true);
    s->GetField(2)->flags |= FLD_PROTECTED;
    s->currHovered = 3;
    s->fieldNo = 4;
    s->sedFlags |= SED_ACTIVE;
    s->GetField(10)->SetUserbit0(true);
    for (int k = 3; k <= 17; k++) {
        field_struct* f = s->GetField(12 + k - 3);
        f->separator = (unsigned char)k;
        f->flags |= (unsigned)(k % 3) << FLD_LINE_SHIFT;
    }
    sed_Draw(s, 15);
    // Key pixels for the check against the rules: a point of each face above its label, window-relative, and
    // the face the state shows by the family's ids (up 0, current 1, hovered 2, down 3, protected 4).
    const struct {
        int field, id;
    } faces[] = {{0, 5}, {1, 14}, {2, 90}, {3, 26}, {4, 37}, {5, 138}, {6, 259}};
    for (const auto& k : faces) {
        _opbox b;
        s->GetFieldBox(k.field, &b);
        printf("key %d %d %06x face of field %d\n", (b.xmin + b.xmax) / 2 - s->GetXmin(), b.ymin + 3 - s->GetYmin(),
               facesheet::colour(k.id) & 0xFFFFFF, k.field);
    }
    fflush(stdout);
    bool ok = write_ppm(out + "\\gallery.ppm", s);
    _opbox all = {0, (int)s->GetPixWidth(), 0, (int)s->GetPixHeight()};
    _ptd ptd = {s, &all, nullptr};
    s->SetShadowAttr(0x08);
    s->Shadow(&ptd);
    ok = ok && write_ppm(out + "\\gallery_shadow.ppm", s);
    delete s;
    pmap_Close(bkg);
    facesheet::uninstall();
    winfix::stop();
    return ok ? 0 : 1;
}
