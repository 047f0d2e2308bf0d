// Text at 32 bits on a 1024x768 bitmap: installer lines in two catalogue fonts, opaque and transparent,
// and in a Unicode font through the text block, against memcpy of the bytes the text covers.
// Run: scripts/bench text (the font files are found through VARN_BUILD, the program folder).
#include "draw/pmap/alpha.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontcat.h"
#include "draw/font/ofontmeas.h"
#include "draw/ufont/ufont.h"
#include "kit/kit.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

static double now_s()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

static const int RUNS = 9;

// Best of RUNS runs of each of a() and b(), taken in turn so both see the same
// load of the machine; seconds.
template <typename A, typename B>
static void bestOfEach(A a, B b, double* ta, double* tb)
{
    *ta = *tb = 1e30;
    for (int run = 0; run < RUNS; run++) {
        double t0 = now_s();
        a();
        double t1 = now_s();
        b();
        double t2 = now_s();
        if (t1 - t0 < *ta)
            *ta = t1 - t0;
        if (t2 - t1 < *tb)
            *tb = t2 - t1;
    }
}

static const int W = 1024, H = 768, LINES = 400, CHARS = 127;

static std::string line127()
{
    std::string s = "Setup is copying Halcyra VARN files to C:\\Program Files\\Halcyra\\VARN; "
                    "checking package blocks, please wait (step 3 of 7)...";
    while (s.size() < CHARS)
        s += " .";
    return s.substr(0, CHARS);
}

struct Result {
    double seconds, bytes, memcpySeconds;
};

// Draws LINES lines down the bitmap; bytes covered = visible width x line height x 4.
// The floor copies as many bytes (copy(bytes)) in the same run.
template <typename Draw, typename Copy>
static Result run(int lineHeight, int width, Draw draw, Copy copy)
{
    int visible = width < W ? width : W;
    double bytes = static_cast<double>(visible) * lineHeight * 4 * LINES;
    Result r = {0, bytes, 0};
    bestOfEach(
        [&] {
            for (int i = 0; i < LINES; i++)
                draw((i * lineHeight) % (H - lineHeight));
        },
        [&] { copy(bytes); }, &r.seconds, &r.memcpySeconds);
    return r;
}

static void report(const char* what, const Result& r)
{
    double cps = LINES * CHARS / r.seconds, bps = r.bytes / r.seconds, mps = r.bytes / r.memcpySeconds;
    printf("%-44s %9.0f chars/s %7.1f MB/s covered, memcpy %7.1f MB/s: %.3f of memcpy\n", what, cps, bps / 1e6,
           mps / 1e6, bps / mps);
}

int main()
{
    const char* build = getenv("VARN_BUILD");
    if (!build) {
        printf("VARN_BUILD names the build folder (the program folder with the font files)\n");
        return 1;
    }
    std::string dir = std::string("Z:") + build;
    for (char& c : dir)
        if (c == '/')
            c = '\\';
    SetEnvironmentVariableA("FONTPATH", dir.c_str());
    _putenv_s("FONTPATH", dir.c_str());

    KitBitmap bm;
    memset(&bm, 0, sizeof bm);
    bm.width = W;
    bm.height = H;
    bm.bits = 32;
    bm.planes = 1;
    if (!kit_BitmapOpen(&bm, KIT_OPEN_KIT))
        return 1;
    KitPort port;
    kit_InitPort(&port, &bm);
    if (!mgr_InitFonts(true) || fontcat.count < 2) {
        printf("no font files in %s\n", dir.c_str());
        return 1;
    }
    alpha_BlendTable();

    // Floor: memcpy of as many bytes as a run covers, between two buffers of the bitmap's size.
    std::vector<uint8_t> a(static_cast<size_t>(W) * H * 4), b(a.size());
    auto copy = [&](double bytes) {
        for (double left = bytes; left > 0; left -= static_cast<double>(a.size())) {
            size_t n = left < a.size() ? static_cast<size_t>(left) : a.size();
            memcpy(b.data(), a.data(), n);
            a[0] = b[n - 1];
        }
    };

    std::string text = line127();
    struct KitCase {
        const char* what;
        _fontdesc desc;
        int op;
    };
    const KitCase cases[] = {
        {"f850_14 opaque (op 0)", {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0}, KIT_OP_REPLACE},
        {"f850_14 transparent (op 16)", {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0}, KIT_OP_TRANSPARENT},
        {"f1376_24 opaque (op 0)", {21, 24, 1376 | OFONT_PROPORTIONAL, 0, 0}, KIT_OP_REPLACE},
        {"f1376_24 transparent (op 16)", {21, 24, 1376 | OFONT_PROPORTIONAL, 0, 0}, KIT_OP_TRANSPARENT},
    };
    for (const KitCase& c : cases) {
        ofont_struct f;
        mgr_OpenFont(&c.desc, &f);
        mgr_SetFont(&f);
        kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
        kit_SetRasterOp(c.op);
        kit_SetPenColor(0xFFE0C0);
        kit_SetBackColor(0x102030);
        int width = ofont_GetStringSize(&f, text.c_str(), -1, nullptr, nullptr);
        Result r = run(f.desc.height, width, [&](int y) {
            kit_MoveTo(0, y);
            mgr_KitDrawString(text.c_str(), 0, CHARS);
        }, copy);
        char what[64];
        snprintf(what, sizeof what, "%s (%s)", c.what, fontcat.entries[f.index]->name);
        report(what, r);
        mgr_CloseFont(&f);
    }

    _fontdesc ud = {0, 14, 780, 0, OFONT_UNICODE};
    ofont_struct uf;
    if (ufm_OpenFont(&ud, &uf)) {
        kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
        kit_SetPenColor(0xFFE0C0);
        int width = ofont_GetStringSize(&uf, text.c_str(), -1, nullptr, nullptr);
        Result r = run(uf.desc.height, width, [&](int y) {
            kit_MoveTo(0, y);
            mgr_DrawTextBlock(&uf, &port, text.c_str(), 0, CHARS);
        }, copy);
        report("Unicode 780 (Tahoma) at 14", r);
        ufm_CloseFont(&uf);
    } else {
        printf("Unicode face 780 does not open\n");
    }
    ufm_Destroy();
    mgr_CloseFonts();
    kit_BitmapClose(&bm);
    return 0;
}
