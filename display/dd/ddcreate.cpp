// The creation decision of the display window, free of Win32 calls so that it can be checked case by case.
#include "display/dd/ddcreate.h"
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddapi.h"

// Works out the window's creation settings from the caller's request, the desktop's values and
// environment variables, without touching the system. ddc_Decide runs in a fixed order: the
// variables settle mode and depth first, since the styles and the full-screen rectangle depend on
// the final mode. Variables are read through the getenv pointer of the input, and a null pointer
// counts as an environment with nothing set.
static const char* env(const ddc_input* in, const char* name) { return in->getenv ? in->getenv(name) : nullptr; }

// Tells an unset variable from one set to 0, and leaves value alone when unset. Text that is not a
// number reads as 0.
static int env_int(const ddc_input* in, const char* name, int* value)
{
    const char* v = env(in, name);
    if (!v)
        return 0;
    *value = atoi(v);
    return 1;
}

static void decide_styles(const ddc_input* in, ddc_output* out)
{
    out->style = WS_OVERLAPPEDWINDOW;
    out->exstyle = 0;
    if (out->mode == 1) {
        out->style = WS_POPUP | WS_VISIBLE;
        out->exstyle = WS_EX_TOPMOST;
        return;
    }
    if (out->mode != 0)
        return;
    int v = 0;
    // Comes before FULLSCREENWIN and wins over it; any value but 1 falls through to that variable.
    if (env_int(in, "FULLSCREENWINB", &v) && v == 1) {
        out->style = WS_POPUP | WS_THICKFRAME | (in->tablet ? WS_BORDER | WS_SYSMENU : 0);
        out->exstyle = WS_EX_APPWINDOW;
        return;
    }
    if (!env_int(in, "FULLSCREENWIN", &v))
        return;
    if (v == 1)
        out->style = WS_POPUP | (in->tablet ? WS_BORDER | WS_SYSMENU : 0);
    else if (v == 2)
        out->style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    else if (v == 3)
        out->style = WS_POPUP;
    else
        return;
    out->exstyle = WS_EX_APPWINDOW;
}

void ddc_Decide(const ddc_input* in, ddc_output* out)
{
    memset(out, 0, sizeof *out);
    int v = 0;

    // DPI awareness: 1..5 -> -n, 0 -> no call, anything else -> per-monitor (-3).
    if (in->hasdpicall) {
        int set = env_int(in, "QZB_DPI_AWARENESS_CONTEXT", &v);
        if (set && v == 0) {
            out->dpicall = 0;
        } else {
            out->dpicall = 1;
            out->dpicontext = set && v >= 1 && v <= 5 ? -v : -3;
        }
    }

    out->mode = in->mode;
    out->depth = in->depth;
    if (env_int(in, "DDRAW_PIXBITS", &v) && (v == 8 || v == 16 || v == 32)) {
        out->depth = v;
        // A depth unlike the desktop's needs its own display mode: 16 on a 32-bit desktop forces
        // full screen, while 32 there leaves the mode as it was.
        if (v != in->desktopdepth)
            out->mode = 1;
    }
    if (out->depth == 0 && in->desktopdepth != 8 && in->desktopdepth != 16 && in->desktopdepth != 32) {
        out->mode = 1;
        out->depth = 32;
    }
    if (env_int(in, "FULLSCREEN", &v) && v == 1)
        out->mode = 1;
    // Tested last, so it overrides every full-screen choice above. Its presence is enough; the
    // value is not read.
    if (env(in, "SYSTEMMEMORY"))
        out->mode = 2;

    decide_styles(in, out);

    out->screenw = in->cxscreen;
    out->screenh = in->cyscreen;
    if (in->tablet) {
        // A square of the longer side fits either orientation: 1280 by 800 gives 1280 by 1280.
        int m = in->cxscreen > in->cyscreen ? in->cxscreen : in->cyscreen;
        out->screenw = out->screenh = m;
    }

    if (in->left == in->right)
        out->rect = in->workarea;
    else
        SetRect(&out->rect, in->left, in->top, in->right, in->bottom);
    if (env_int(in, "DDRAW_WIDTH", &v) && v >= 320 && v <= 9999) {
        out->screenw = v;
        out->rect.right = v;
    }
    if (env_int(in, "DDRAW_HEIGHT", &v) && v >= 200 && v <= 9999) {
        out->screenh = v;
        out->rect.bottom = v;
    }
    // Has to follow the width and height variables, because it builds the rectangle from the
    // screen size they may have changed.
    if (out->mode == 1)
        SetRect(&out->rect, 0, 0, out->screenw, out->screenh);

    out->device = DDD_DEFAULT;
    const char* m = env(in, "DDRAW_MODE");
    if (m && !_stricmp(m, "EMULATIONONLY"))
        out->device = DDD_EMULATION;
    else if (m && !_stricmp(m, "HARDWAREONLY"))
        out->device = DDD_HARDWARE;
}
