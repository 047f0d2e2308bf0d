// Installer window: cost per SetProgress step and per SetStatus change on the real
// DirectDraw window, against presenting the whole window surface once.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "bench/bench_folder.h"
#include "bench/bench_timer.h"
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "setup/setup_screen.h"
#include "window/wm/wmstate.h"

static void pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int main()
{
    bench_UseBuildFolder();
    SetupScreen s;
    const char* caption = "Halcyra VARN Online Installer";
    if (!s.Open(caption, caption, 96, 16, 704, 560)) {
        printf("the display did not open\n");
        return 1;
    }
    if (!s.LoadLogo("logovarn_online.icn") || !s.GetMenuFont())
        printf("note: logo or menu font missing\n");
    s.BuildMenu(10, 80, 80);
    s.SetStatus("Installing files...|Instalando archivos...");
    s.SetProgress(0);
    pump();

    int W = (int)wmgr_Width(), H = (int)wmgr_Height();
    _opbox all = {0, W, 0, H};
    double t_present = bench_Best(50, [&] {
        dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
        dig_Control(DIG_DC_DIRTYBOX, &all, nullptr);
        dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
        pump();
    });
    int p = 0;
    double t_progress = bench_Best(404, [&] {
        s.SetProgress(p);
        p = p == 100 ? 0 : p + 1;
        pump();
    });
    int k = 0;
    const char* texts[2] = {"Copying files...|Copiando archivos...", "Checking blocks...|Comprobando bloques..."};
    double t_status = bench_Best(100, [&] {
        s.SetStatus(texts[k]);
        k ^= 1;
        pump();
    });
    printf("window %dx%d\n", W, H);
    printf("full present          %8.3f ms\n", t_present * 1e3);
    printf("SetProgress step      %8.3f ms  %5.2f of a full present (target at most 0.25)\n", t_progress * 1e3,
           t_progress / t_present);
    printf("SetStatus change      %8.3f ms  %5.2f of a full present (target at most 1)\n", t_status * 1e3,
           t_status / t_present);
    return 0;
}
