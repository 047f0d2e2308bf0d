// A CUA window iconified and restored on the real DirectDraw display: dumps the drawing surface
// before, with the icon and after restoring, prints the boxes, and waits for a line between the
// steps (the screenshot driver's program). Usage: window_icon_screen DIR
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "display/dd/ddwin.h"
#include "tests/display/dddump.h"
#include "tests/display/ddpump.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "util/err.h"
#include "window/border/bdcua.h"
#include "window/wm/focus.h"
#include "window/container/icwin.h"
#include "window/wm/wmreg.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"
#include "tests/window/ddwin.h"

namespace {

// The CUA border's records without frame pieces of their own.
class PlainCua : public Bdcua {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) PlainCua; }
    };
    static inline Maker Factory;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return OBJID_BDCUA_MAXMIN; }
    bool Who(int id) const override { return id == OBJID_BDCUA_MAXMIN || Bdcua::Who(id); }
};

// A window of one colour.
class FillWin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) FillWin; }
    };
    static inline Maker Factory;
    FillWin() { SetUserPaint(true); }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 905; }
    static int aux(Common*, int msg, void* in, void*)
    {
        if (msg == auxmsg_Paint || msg == auxmsg_Shadow)
            dig_table.dClearBox((_ptd*)in, msg == auxmsg_Paint ? 0x2F7F4Fu : 0x173F27u);
        return 1;
    }
};


void wait_line()
{
    fflush(stdout);
    char line[16];
    if (!fgets(line, sizeof line, stdin))
        exit(5);
}

void print_box(const char* what, const Win* w)
{
    const _opbox* o = w->pixboxp();
    printf(" %s %d %d %d %d", what, o->xmin, o->xmax, o->ymin, o->ymax);
}

// Fatal errors print their text and end the program (no message box to wait on).
struct ExitHook {
    void raise(const char* text)
    {
        printf("fatal %s\n", text);
        fflush(stdout);
        _exit(6);
    }
};
ExitHook exit_hook;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
            return 2;
    }
    std::string dir = argv[1];
    err_SetHook(&exit_hook, &ExitHook::raise);
    if (!ddwin_Open(64, 48, 640, 400)) {
        printf("open failed\n");
        return 3;
    }
    // Without a vector layer: the character icon of the graphic icon class.
    icwin_Init(nullptr, &Icwing::Factory);

    _opbox box = {160, 420, 120, 300};
    Win* w = Win::PixOpen(&FillWin::Factory, &box, wmgr_DefaultFont());
    w->SetAux(FillWin::aux);
    w->SetName("Study");
    w->SetBorder(&PlainCua::Factory);
    w->PutUnder(curr_dmgrstruc.winhead);
    disp_Repaint();
    dd_Pump(400);
    if (!dd_DumpSurface(dir + "\\before.ppm"))
        return 4;

    int r = win_Iconify(w);
    Win* icon = win_GetIconWin(w);
    if (!icon || !static_cast<Icwin*>(icon)->label) {
        printf("no icon (%x)\n", r);
        return 4;
    }
    dd_Pump(300);
    if (!dd_DumpSurface(dir + "\\icon.ppm"))
        return 4;
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    printf("client %ld %ld %ld %ld", p->client.left, p->client.top, p->client.right, p->client.bottom);
    print_box("icon", icon);
    print_box("label", static_cast<Icwin*>(icon)->label);
    printf("\n");
    wait_line();

    // Restored: the window made current again drops its icon, then stops being current.
    icwin_DeIconify(icon);
    win_SetCurrent(w, nullptr);
    win_SetCurrent(nullptr, nullptr);
    dd_Pump(300);
    if (!dd_DumpSurface(dir + "\\after.ppm"))
        return 4;
    printf("restored %d\n", win_GetIconWin(w) ? 0 : 1);
    wait_line();
    delete w;
    disp_Close();
    return 0;
}
