// A full-screen update of the DirectDraw display at 1024x768x32, windowed and full screen: begin paint, a
// full-screen pixel-map copy, the dirty box, end paint; against a bare DirectDraw frame and memcpy; the
// frame's parts; a batch of text-cell dirty boxes against the same boxes merged.
// Run: scripts/bench display
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "bench/bench_timer.h"
#include "display/dd/ddwin.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/pmap/pmap.h"

static void pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
}

static const char* renderer()
{
    static char value[64];
    DWORD size = sizeof value - 1, type = 0;
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Direct3D", 0, KEY_READ, &k) == ERROR_SUCCESS) {
        LONG r = RegQueryValueExA(k, "renderer", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(k);
        if (r == ERROR_SUCCESS && type == REG_SZ) {
            value[size] = 0;
            return value;
        }
    }
    return "Wine's default (gl, else gdi)";
}

// Milliseconds per frame of `frames` calls of fn.
template <class F> static double per_frame_ms(int frames, F fn)
{
    double t0 = bench_Now();
    for (int i = 0; i < frames; i++)
        fn(i);
    return (bench_Now() - t0) / frames * 1000;
}

// The text cells of a screen as painting marks them dirty, cell after cell along
// each row (abutting boxes: the list merges them into one box a row), or every
// other cell first (no box abuts the one before: nothing merges).
static std::vector<_opbox> cell_boxes(int W, int H, bool apart)
{
    std::vector<_opbox> v;
    for (int y = 0; y + 16 <= H; y += 16)
        for (int pass = 0; pass < (apart ? 2 : 1); pass++)
            for (int x = apart ? pass * 8 : 0; x + 8 <= W; x += apart ? 16 : 8)
                v.push_back({x, x + 8, y, y + 16});
    return v;
}

// One 3 MB frame copied with memcpy, in milliseconds.
static double memcpy_frame()
{
    static std::vector<uint8_t> a(1024 * 768 * 4, 1), b(1024 * 768 * 4);
    return per_frame_ms(50, [&](int i) {
        a[i] = static_cast<uint8_t>(i);
        memcpy(b.data(), a.data(), a.size());
    });
}

static bool measure(const char* name)
{
    auto copy = [] { return memcpy_frame(); };
    disp_SetRateMeasure([](unsigned) { return 1e9; });
    if (!disp_InitTable(win_ModeArg)) {
        printf("%s: the display did not open\n", name);
        return false;
    }
    int W = mgr_dd.screen.mode.width, H = mgr_dd.screen.mode.height;
    pmap_struct* pm = pmap_OpenBitsPlanes(1024, 768, 32, 1);
    KitPort* was = kit_GetPort();
    kit_SetPort(pm->port);
    std::vector<uint32_t> row(1024);
    for (int y = 0; y < 768; y++) {
        for (int x = 0; x < 1024; x++)
            row[x] = (x ^ y) * 0x010203u;
        kit_WriteRow(0, y, 1024, row.data());
    }
    kit_SetPort(was);
    _opbox all = {0, W, 0, H}, src = {0, 1024, 0, 768};
    _ptd p = {nullptr, &all, nullptr};
    const int frames = 30, runs = 7;
    DDApi* api = dd_Api();
    dd_surface dst = dd_state.primary;
    const RECT& c = dd_GetEmuPaintPtr()->client;
    RECT r = {0, 0, W, H}, d = {c.left, c.top, c.left + W, c.top + H};
    // The bare frame: lock, memset, unlock, Blt of the whole surface.
    auto bare = [&] {
        return per_frame_ms(frames, [&](int i) {
            dd_lockinfo li;
            if (FAILED(api->Lock(dd_state.drawing, &li)))
                return;
            for (int y = 0; y < H; y++)
                memset(static_cast<uint8_t*>(li.bits) + y * li.pitch, i & 255, W * 4);
            api->Unlock(dd_state.drawing);
            api->Blt(dst, &d, dd_state.drawing, &r);
            pump();
        });
    };
    auto frame = [&] {
        return per_frame_ms(frames, [&](int) {
            dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
            dig_table.dPmapRop(&p, pm, &src, 0, 0);
            dig_Control(DIG_DC_DIRTYBOX, &all, nullptr);
            dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
            pump();
        });
    };
    // The frame's parts: lock to unlock with the copy, the flush of one box, the pump.
    auto lock_copy = [&] {
        KitPort* before = kit_GetPort();
        kit_SetPort(mgr_dd.screenport);
        double ms = per_frame_ms(frames, [&](int) {
            dd_Lock(0);
            dig_table.dPmapRop(&p, pm, &src, 0, 0);
            dd_Unlock(0);
        });
        kit_SetPort(before);
        return ms;
    };
    auto flush = [&] {
        return per_frame_ms(frames, [&](int) {
            dd_ClearDirty();
            dd_AddDirtyRect(&all);
            dd_BlitDirty();
        });
    };
    auto pump_only = [&] { return per_frame_ms(frames, [&](int) { pump(); }); };
    auto boxes = [&](bool apart) {
        std::vector<_opbox> v = cell_boxes(W, H, apart);
        return [&, v] {
            return per_frame_ms(3, [&](int) {
                dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
                for (const _opbox& b : v)
                    dig_Control(DIG_DC_DIRTYBOX, const_cast<_opbox*>(&b), nullptr);
                dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
                pump();
            });
        };
    };
    printf("%s (%dx%d, mode %d, double buffer %d), ms per frame:\n", name, W, H, dd_GetEmuPaintPtr()->mode,
           dd_GetEmuPaintPtr()->dblbuf);
    if (dst) {
        bench_Pair fb = bench_PairSeries(runs, bare, frame);
        bench_PrintSpread("bare DirectDraw frame", fb.floor, 1, "ms");
        bench_PrintSpread("frame through the manager", fb.path, 1, "ms");
        bench_PrintSpread("frame / bare frame (target 1.3)", fb.ratio);
        bench_PrintSpread("frame / memcpy (target 8)", bench_PairSeries(runs, copy, frame).ratio);
    }
    bench_Pair lc = bench_PairSeries(runs, copy, lock_copy);
    bench_PrintSpread("  part: lock, copy, unlock", lc.path, 1, "ms");
    bench_PrintSpread("  lock to unlock / memcpy (target 1.5)", lc.ratio);
    if (dst)
        bench_PrintSpread("  part: flush of the one dirty box", bench_Series(runs, flush), 1, "ms");
    bench_PrintSpread("  part: message pump", bench_Series(runs, pump_only), 1, "ms");
    if (dst) {
        auto merging = boxes(false), apart = boxes(true);
        bench_Pair mb = bench_PairSeries(runs, merging, apart);
        char label[80];
        dd_ClearDirty();
        for (const _opbox& b : cell_boxes(W, H, false))
            dd_AddDirtyRect(&b);
        snprintf(label, sizeof label, "%zu cell boxes, merged to %d copies", cell_boxes(W, H, false).size(),
                 dd_state.dirtycount);
        dd_ClearDirty();
        bench_PrintSpread(label, mb.floor, 1, "ms");
        bench_PrintSpread("the same, none merged (every other first)", mb.path, 1, "ms");
        bench_PrintSpread("none merged / merged", mb.ratio);
    }
    pmap_Close(pm);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    dig_table.dClose(&dig_table);
    return true;
}

int main()
{
    printf("renderer: %s\n", renderer());
    bench_PrintSpread("memcpy of the 3 MB frame", bench_Series(7, memcpy_frame), 1, "ms");
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    _putenv("DBLBUFF=1");
    dd_ReadDblBuff();
    measure("windowed");
    _putenv("FULLSCREEN=1");
    measure("full screen");
    return 0;
}
