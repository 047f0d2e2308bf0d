// A DrawMgr that records its primitive calls as text lines, and a recording pixel-map control.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "draw/dig.h"
#include "draw/drawmgr/drawmgr.h"
#include "draw/pmap/pmap.h"

// Stands in for real drawing: calls become text lines that a test can compare with an expected
// list. RecDrawMgr keeps its lines in its own log, while rec_PmapCtl appends to one log shared by
// the whole program. Both build their lines with rec_box and so write boxes alike, as x range then
// y range. Colour, raster op and clip are remembered, because later lines and getters depend on
// them; many other settings are dropped without a line.
inline std::string rec_box(const _opbox* b)
{
    if (!b)
        return "null";
    char s[64];
    snprintf(s, sizeof s, "{%d,%d,%d,%d}", b->xmin, b->xmax, b->ymin, b->ymax);
    return s;
}

// A null step means that the zoom is derived from the boxes, hence "fit". %g keeps six significant
// digits, so 1.0 gives "1" and a third gives "0.333333"; smaller differences don't show in the
// log.
inline std::string rec_step(const double* d)
{
    if (!d)
        return "fit";
    char s[32];
    snprintf(s, sizeof s, "%g", *d);
    return s;
}

// Overrides with an empty body leave no trace, so a test can't tell from the log whether they were
// called.
struct RecDrawMgr : DrawMgr {
    std::vector<std::string> log;
    unsigned colour = 0;
    rasop op = 0;
    _opbox clip = {0, 1000, 0, 1000};
    // Tells whether the last SetClip had a box. The clip field can't show this, since a null clip
    // leaves the old box in it.
    bool clipped = false;
    // Off by default, so that a test of the drawing calls needn't list the settings made between
    // them.
    bool states = false;  // also record the colour, raster-op, font and text settings

    // The format attribute counts the hidden this pointer as argument 1, which makes fmt number 2
    // and the first value number 3.
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        // A longer line is cut to 255 characters without notice, which matters mostly for text
        // runs.
        char s[256];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(s, sizeof s, fmt, ap);
        va_end(ap);
        log.push_back(s);
    }
    void Begin(pmap_struct* t) override { target = t; }
    void End() override {}
    // Forwarded so that a box and a rectangle give the same line. The order changes on the way:
    // {10, 50, 4, 20} becomes "fill 10 4 50 20".
    void FillBox(const _opbox* b) override { FillRect(b->xmin, b->ymin, b->xmax, b->ymax); }
    void FillRect(int x0, int y0, int x1, int y1) override
    {
        // Carries the colour and raster op in force, so a wrong setting shows up here even when
        // states is off.
        add("fill %d %d %d %d c%x r%d", x0, y0, x1, y1, colour, op);
    }
    void FrameBox(const _opbox* b) override { FrameRect(b->xmin, b->ymin, b->xmax, b->ymax); }
    void FrameRect(int x0, int y0, int x1, int y1) override { add("frame %d %d %d %d c%x", x0, y0, x1, y1, colour); }
    // Arcs and ovals record only that they were drawn, without position or size.
    void DrawArc(const _opbox*, int16_t, int16_t) override { add("arc"); }
    void FrameOvalRect(int, int, int, int) override { add("oval"); }
    void FillOvalBox(const _opbox*) override { add("oval"); }
    void FillOvalRect(int, int, int, int) override { add("oval"); }
    void FrameOvalBox(const _opbox*) override { add("oval"); }
    // Prints at most n characters from offset s and stops early at a terminator.
    void DrawChars(const char* t, int s, int n) override { add("chars %.*s", n, t + s); }
    void DrawCharsW(const wchar_t*, int s, int n) override { add("charsw %d %d", s, n); }
    void SetColor(unsigned c) override
    {
        // Stored whatever states says, because the fill and frame lines and GetColor use it.
        colour = c;
        if (states)
            add("colour %x", c);
    }
    void SetBackColor(unsigned) override {}
    void SetPenSize(const unsigned*) override {}
    void SetPenSizeSquare(int) override {}
    void SetRasterOp(rasop r) override
    {
        op = r;
        if (states)
            add("rop %d", r);
    }
    void SetFillPattern(int) override {}
    void SetPatternOrigin(int, int, int) override {}
    void SetDrawFlag(bool) override {}
    void SetPenMode(int8_t) override {}
    void SetFillMode(int8_t) override {}
    void SetLineStyle(int) override {}
    void SetTextFlag(bool) override {}
    void CopyBox(const _opbox*, const _opbox*) override {}
    void SetClip(const _opbox* b) override
    {
        clipped = b != nullptr;
        if (b)
            clip = *b;
        // Logged even when states is off and even when the clip hasn't changed, so repeated
        // settings are visible.
        add("clip %s", rec_box(b).c_str());
    }
    void SetClipSize(const unsigned*) override {}
    void SetFont(ofont_struct* f) override
    {
        // Only null or not null is written: an address would differ from run to run and could not
        // be compared.
        if (states)
            add("font %s", f ? "set" : "null");
    }
    void SetTextAlign(uint8_t h, uint8_t v) override
    {
        if (states)
            add("align %d %d", h, v);
    }
    void SetTextRotation(int r) override
    {
        if (states)
            add("rotation %d", r);
    }
    void SetTextPath(int p) override
    {
        if (states)
            add("path %d", p);
    }
    void SetPlaneMask(unsigned) override {}
    void MoveTo(int x, int y) override { add("move %d %d", x, y); }
    void MoveToPoint(const _opoint*) override {}
    void MoveBy(int, int) override {}
    void LineTo(int, int) override {}
    void LineToPoint(const _opoint*) override {}
    void LineBy(int, int) override {}
    void PolyLine(int, const shpoint*) override {}
    void FramePolygon(int, const shpoint*) override {}
    void FillPolygon(int, const shpoint*) override {}
    void FillBezier(int, const shpoint*) override {}
    // Reads the first point whatever n is, so at least one point must be passed.
    void FrameBezier(int n, const shpoint* p) override { add("bezier %d %d,%d", n, p[0].x, p[0].y); }
    void SetPixel(int, int) override {}
    void BlitPixmap(pmap_struct*, const _opbox* src, int x, int y) override
    {
        // The op comes from the last SetRasterOp; the zoomed call below writes the one it is given
        // as an argument.
        add("blit %s at %d %d r%d", rec_box(src).c_str(), x, y, op);
    }
    bool BlitPixmapZoomed(pmap_struct*, const _opbox* src, const _opbox* dst, const _opbox* cl, int r,
                          const double* zx, const double* zy) override
    {
        add("zoomed %s %s clip %s r%d %s %s", rec_box(src).c_str(), rec_box(dst).c_str(), rec_box(cl).c_str(), r,
            rec_step(zx).c_str(), rec_step(zy).c_str());
        return true;
    }
    int PlotText(int, int, ofont_struct*, const char*, char, unsigned, unsigned, int, int, int, unsigned, unsigned,
                 int, int, int) override { return 0; }
    int PlotTextW(int, int, ofont_struct*, const wchar_t*, wchar_t, unsigned, unsigned, int, int, int, unsigned,
                  unsigned, int, int, int) override { return 0; }
    void SetDashStyle(int, int, const unsigned char*) override {}
    void ClearDashStyle(int) override {}
    unsigned GetColor() override { return colour; }
    unsigned GetBackColor() override { return 0; }
    void GetPenSize(unsigned* s) override { s[0] = s[1] = 1; }
    rasop GetRasterOp() override { return op; }
    int GetFillPattern() override { return 1; }
    bool GetDrawFlag() override { return true; }
    int8_t GetPenMode() override { return 0; }
    int8_t GetFillMode() override { return 0; }
    int GetLineStyle() override { return 0; }
    bool GetTextFlag() override { return false; }
    // Returns the last box set, even after the clip has been removed.
    void GetClip(_opbox* o) override { *o = clip; }
    // A fixed box, independent of the map passed to Begin, so results don't depend on a real
    // target.
    void GetTargetBox(_opbox* o) override { *o = {0, 1000, 0, 1000}; }
    uint8_t GetTextAlignH() override { return 0; }
    uint8_t GetTextAlignV() override { return 0; }
    int GetTextRotation() override { return 0; }
    int GetTextPath() override { return 0; }
    unsigned GetPlaneMask() override { return ~0u; }
    void GetPenPos(_opoint* p) override { *p = {0, 0}; }
    unsigned ReadPixel(int, int) override { return 0; }
};

// Records the zoom, blend and alpha-fill requests of the pixel-map control.
inline std::vector<std::string>& rec_pmc_log()
{
    // One instance for all sources that include this header. It keeps its lines between tests, so
    // a test has to clear it before it records.
    static std::vector<std::string> log;
    return log;
}
// The code decides which request type in points to; for a code not handled here in is not touched.
// The result is 1 in every case, so callers go on as if the request had been carried out.
inline int rec_PmapCtl(_dig_pcmsg code, void* in, void*)
{
    char s[256];
    if (code == PMC_ZOOM) {
        const _pmapreq_blit* r = (const _pmapreq_blit*)in;
        snprintf(s, sizeof s, "zoom %s %s r%d m%d", rec_box(&r->src_box).c_str(), rec_box(&r->dst_box).c_str(),
                 r->rasop, r->mode);
    } else if (code == PMC_BLEND) {
        const _pmapreq_blend* r = (const _pmapreq_blend*)in;
        snprintf(s, sizeof s, "blend %s %s op%d", rec_box(&r->src_box).c_str(), rec_box(&r->dst_box).c_str(), r->op);
    } else if (code == PMC_ALPHAFILL) {
        const _pmapreq_fill* r = (const _pmapreq_fill*)in;
        snprintf(s, sizeof s, "alphafill %s %u %u %u %u", rec_box(&r->box).c_str(), r->red, r->green, r->blue,
                 r->alpha);
    } else {
        snprintf(s, sizeof s, "pmc %d", code);
    }
    rec_pmc_log().push_back(s);
    return 1;
}
