// A full-screen update of the DirectDraw display at 1024x768x32, windowed and full screen: begin paint, a
// full-screen pixel-map copy, the dirty box, end paint; against a bare DirectDraw frame and memcpy.
// Run: scripts/bench display
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "display/dd/ddwin.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/pmap/pmap.h"

static double now_s()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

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

struct Figures {
    double fps, bare_fps, lock_ms, frame_ms, bare_ms;
};

static bool measure(const char* name, Figures* out, double memcpy_ms)
{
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
    const int frames = 60;
    double best = 1e30, bestlock = 1e30;
    for (int run = 0; run < 3; run++) {
        double t0 = now_s();
        for (int i = 0; i < frames; i++) {
            dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
            dig_table.dPmapRop(&p, pm, &src, 0, 0);
            dig_Control(DIG_DC_DIRTYBOX, &all, nullptr);
            dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
            pump();
        }
        double t = now_s() - t0;
        best = t < best ? t : best;
        // Lock to unlock alone: the same copy between dd_Lock and dd_Unlock.
        KitPort* before = kit_GetPort();
        kit_SetPort(mgr_dd.screenport);
        t0 = now_s();
        for (int i = 0; i < frames; i++) {
            dd_Lock(0);
            dig_table.dPmapRop(&p, pm, &src, 0, 0);
            dd_Unlock(0);
        }
        t = now_s() - t0;
        kit_SetPort(before);
        bestlock = t < bestlock ? t : bestlock;
    }
    // The bare frame: lock, memset, unlock, Blt of the whole surface.
    double bare = 1e30;
    DDApi* api = dd_Api();
    dd_surface dst = dd_state.primary ? dd_state.primary : nullptr;
    const RECT& c = dd_GetEmuPaintPtr()->client;
    RECT r = {0, 0, W, H}, d = {c.left, c.top, c.left + W, c.top + H};
    for (int run = 0; run < 3 && dst; run++) {
        double t0 = now_s();
        for (int i = 0; i < frames; i++) {
            dd_lockinfo li;
            if (FAILED(api->Lock(dd_state.drawing, &li)))
                break;
            for (int y = 0; y < H; y++)
                memset(static_cast<uint8_t*>(li.bits) + y * li.pitch, i & 255, W * 4);
            api->Unlock(dd_state.drawing);
            api->Blt(dst, &d, dd_state.drawing, &r);
            pump();
        }
        double t = now_s() - t0;
        bare = t < bare ? t : bare;
    }
    out->frame_ms = best / frames * 1000;
    out->fps = frames / best;
    out->lock_ms = bestlock / frames * 1000;
    out->bare_ms = dst ? bare / frames * 1000 : 0;
    out->bare_fps = dst ? frames / bare : 0;
    printf("%s (%dx%d, mode %d, double buffer %d): %.1f frames/s (%.2f ms), lock to unlock %.2f ms; "
           "bare DirectDraw frame %.1f frames/s (%.2f ms)\n",
           name, W, H, dd_GetEmuPaintPtr()->mode, dd_GetEmuPaintPtr()->dblbuf, out->fps, out->frame_ms,
           out->lock_ms, out->bare_fps, out->bare_ms);
    if (dst)
        printf("  frame / memcpy %.2f (target 8), frame / bare frame %.2f (target 1.2), lock to unlock / memcpy "
               "%.2f (target 1.5)\n",
               out->frame_ms / memcpy_ms, out->frame_ms / out->bare_ms, out->lock_ms / memcpy_ms);
    pmap_Close(pm);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    dig_table.dClose(&dig_table);
    return true;
}

int main()
{
    const size_t bytes = 1024 * 768 * 4;
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    double best = 1e30;
    for (int run = 0; run < 5; run++) {
        double t0 = now_s();
        for (int i = 0; i < 50; i++) {
            a[i] = static_cast<uint8_t>(i);
            memcpy(b.data(), a.data(), bytes);
        }
        double t = now_s() - t0;
        best = t < best ? t : best;
    }
    double memcpy_ms = best / 50 * 1000;
    printf("memcpy of the 3 MB frame: %.3f ms (%.0f MB/s); renderer: %s\n", memcpy_ms, bytes / (best / 50) / 1e6,
           renderer());
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    _putenv("DBLBUFF=1");
    dd_ReadDblBuff();
    Figures f;
    measure("windowed", &f, memcpy_ms);
    _putenv("FULLSCREEN=1");
    measure("full screen", &f, memcpy_ms);
    return 0;
}
