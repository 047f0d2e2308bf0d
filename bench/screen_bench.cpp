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

// Prepares the installer window, then times batches of progress and status changes, pairing each
// with batches that present the whole window. Every batch is divided by its number of calls,
// giving seconds per call. The queue is emptied here without waiting, and doing so inside the
// timed loops counts the message handling that each change causes.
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
    // Messages left from opening and filling the window are handled now, so they do not fall into
    // the first timed batch.
    pump();

    int W = (int)wmgr_Width(), H = (int)wmgr_Height();
    _opbox all = {0, W, 0, H};
    // Each figure per call over a batch, five runs; the ratios are taken run by run against the
    // full present of the same run.
    auto present = [&] {
        return bench_Timed([&] {
            for (int i = 0; i < 50; i++) {
                dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
                // The box covers left 0 to W and top 0 to H, so each paint presents the full
                // surface.
                dig_Control(DIG_DC_DIRTYBOX, &all, nullptr);
                dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
                pump();
            }
        }) / 50;
    };
    int p = 0;
    bench_Pair progress = bench_PairSeries(5, present, [&] {
        return bench_Timed([&] {
            // The values 0 to 100 make 101 steps, so 404 calls are four full cycles, including the
            // drop from 100 to 0. Each batch therefore starts again at 0.
            for (int i = 0; i < 404; i++) {
                s.SetProgress(p);
                p = p == 100 ? 0 : p + 1;
                pump();
            }
        }) / 404;
    });
    int k = 0;
    const char* texts[2] = {"Copying files...|Copiando archivos...", "Checking blocks...|Comprobando bloques..."};
    bench_Pair status = bench_PairSeries(5, present, [&] {
        return bench_Timed([&] {
            for (int i = 0; i < 100; i++) {
                s.SetStatus(texts[k]);
                // Alternating the index makes each call change the text. After 100 calls it is
                // back at 0 for the next batch.
                k ^= 1;
                pump();
            }
        }) / 100;
    });
    printf("window %dx%d\n", W, H);
    // The factor turns seconds into milliseconds. Only the first series' present is printed; the
    // status ratio uses its own.
    bench_PrintSpread("full present", progress.floor, 1e3, "ms");
    bench_PrintSpread("SetProgress step", progress.path, 1e3, "ms");
    bench_PrintSpread("SetProgress/present (target <= 0.25)", progress.ratio);
    bench_PrintSpread("SetStatus change", status.path, 1e3, "ms");
    bench_PrintSpread("SetStatus/present (target <= 1)", status.ratio);
    return 0;
}
