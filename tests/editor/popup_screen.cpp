// The message prompt on the real DirectDraw display: dumps the drawing surface with the prompt kept open
// (the installer's text and a text of markup characters), prints its geometry, then runs the prompt and
// closes it by a posted Enter key and by posted pointer clicks. Usage: editor_popup_screen DIR
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "display/dd/ddwin.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "draw/dmgr.h"
#include "draw/font/ofont.h"
#include "editor/popup/opc.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "tests/display/dddump.h"
#include "tests/display/ddpump.h"
#include "tests/draw/fonttest.h"
#include "util/err.h"
#include "window/border/bdcua.h"
#include "window/border/bdcuag.h"
#include "window/wm/mouse.h"
#include "window/ogl/ogl.h"
#include "window/border/syscolor.h"
#include "window/wm/wmreg.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"
#include "tests/window/ddwin.h"

namespace {

struct ExitHook {
    void raise(const char* text)
    {
        printf("fatal %s\n", text);
        fflush(stdout);
        _exit(6);
    }
};
ExitHook exit_hook;

HWND display_window() { return dd_GetEmuPaintPtr()->window; }

// Editors on the display's stack.
int open_editors()
{
    int n = 0;
    for (Win* w = curr_dmgrstruc.winhead; w; w = w->GetBelow())
        n += w->Who(OBJID_SED) ? 1 : 0;
    return n;
}

// The prompt kept open; drawn and dumped when a path is given.
Sed* kept(const std::string& path, char* text)
{
    popparms.keepOpen = 1;
    popparms.opened = nullptr;
    opc_Prompt(nullptr, nullptr, 0, text);
    popparms.keepOpen = 0;
    Sed* s = popparms.opened;
    if (!s || path.empty())
        return s;
    sed_Draw(s, 15);
    dd_Pump(300);
    return dd_DumpSurface(path) ? s : nullptr;
}

// The running prompt's special-move hook: dumps the surface at the first key, then moves as usual.
std::string running_dump;
int dumping_hook(Sed* s, int key)
{
    if (!running_dump.empty()) {
        printf("running %d\n", dd_DumpSurface(running_dump) ? 1 : 0);
        running_dump.clear();
    }
    return spc_Move(s, key);
}

void click(int x, int y)
{
    PostMessageW(display_window(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(display_window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(display_window(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string dir = argv[1];
    err_SetHook(&exit_hook, &ExitHook::raise);
    // The build's font files and the display font of 8 x 17 cells.
    _putenv_s("PROG", fonttest_ProgramDir().c_str());
    curr_dprefstruc.columns = -8;
    curr_dprefstruc.rows = -17;
    if (!ddwin_Open(64, 48, 640, 400)) {
        printf("open failed\n");
        return 3;
    }
    ogl_Init(win_MiniOGL, nullptr);
    syssettingsstruc.framewidth = 5;
    bdcua_Init(&Bdcuag::Factory, nullptr);
    if (Win* root = curr_dmgrstruc.bkgwin)
        root->SetAttr(240);
    disp_Repaint();
    hard_InitMouse();
    dd_Pump(200);

    char message[] = "Mouse Driver not found !";
    Sed* s = kept("", message);
    if (!s) {
        printf("no prompt\n");
        return 4;
    }
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    field_struct* ok = s->GetField(0);
    const _opbox* o = s->pixboxp();
    // Geometry: display, font cell, outer box, inner box, shadow, features, OK field cell, width in cells.
    printf("geometry %d %d %d %d %d %d %d %d %d %d %d %d %d %d %lX %d %d %d %d %d\n", disp_GetRestrictedPixWidth(),
           disp_GetRestrictedPixHeight(), s->GetFontWidth(), s->GetFontHeight(), o->xmin, o->xmax, o->ymin, o->ymax,
           s->GetXmin(), s->GetXmax(), s->GetYmin(), s->GetYmax(), s->GetShadowX(), s->GetShadowY(),
           s->BordGetFeature() & ~(unsigned long)BDF_CONSUMED, s->GetBorder() && s->GetBorder()->Who(OBJID_BDCUAG) ? 1 : 0,
           s->GetMenu()->nfields, ok ? ok->row : -1, ok ? ok->col : -1, sed_GetWidth(s));
    printf("client %ld %ld\n", p->client.left, p->client.top);
    _opbox okbox;
    s->GetFieldBox(0, &okbox);
    int okx = s->GetXmin() + (okbox.xmin + okbox.xmax) / 2, oky = s->GetYmin() + (okbox.ymin + okbox.ymax) / 2;
    int textx = s->GetXmin() + 4, texty = s->GetYmin() + 4;
    delete s;

    char literal[] = "a]b@c#d%s@fd9[x]";
    s = kept(dir + "\\literal.ppm", literal);
    if (!s) {
        printf("no literal prompt\n");
        return 4;
    }
    printf("literal fields %d\n", s->GetMenu()->nfields);
    delete s;
    fflush(stdout);
    char line[16];
    if (!fgets(line, sizeof line, stdin))
        return 5;

    // Enter closes the running prompt, dumped at its first key.
    running_dump = dir + "\\prompt.ppm";
    popparms.specialHook = dumping_hook;
    PostMessageW(display_window(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(display_window(), WM_KEYUP, VK_RETURN, 0xC01C0001);
    opc_Prompt(nullptr, nullptr, 0, message);
    popparms.specialHook = spc_Move;
    printf("enter %d\n", open_editors());

    // A click on the text leaves it open, a click on OK closes it: no button press is left over.
    click(textx, texty);
    click(okx, oky);
    opc_Prompt(nullptr, nullptr, 0, message);
    MSG m;
    int left = PeekMessageW(&m, display_window(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) ? 1 : 0;
    printf("click %d %d\n", open_editors(), left);
    fflush(stdout);
    disp_Close();
    return 0;
}
