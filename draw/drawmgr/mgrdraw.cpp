// mgr_DrawMgr: every primitive as one kit call on the port, setters skipped when unchanged; the singleton.
#include <new>
#include <string.h>
#include "draw/drawmgr/mgrdraw.h"
#include "draw/font/mgrstring.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofont.h"
#include "draw/font/ofontcat.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/zoom.h"
#include "kit/kit.h"

// Draws through the kit on one port, chosen by Begin and given back by End. The port itself serves
// as the record of current settings: many setters compare with its fields and call the kit only on
// a difference, and the getters read the same fields. Kit calls act on the kit's current port
// while the comparisons use the port member, so the two must be the same while drawing. Text runs
// go through replaceable string drawers, and one shared manager is pointed at the screen or a
// scratch picture by mgr_CacheDrawMgr.
unsigned mgr_kitcalls;
mgr_plotstr_hooks mgr_plotstr = {mgr_DrawStringM, mgr_DrawStringU, mgr_DrawStringMW, mgr_DrawStringUW};

#ifdef MGR_COUNT_KIT_CALLS
// The comma expression keeps the value of the call, which ReadPixel returns.
#define KIT(call) (mgr_kitcalls++, call)
#else
#define KIT(call) (call)
#endif

// _opbox lists both x edges before the y edges, KitRect lists the two corners, so the members
// change places. Only 16 bits of each coordinate are kept.
static KitRect kit_rect(const _opbox* b)
{
    return {(int16_t)b->xmin, (int16_t)b->ymin, (int16_t)b->xmax, (int16_t)b->ymax};
}
static KitRect kit_rect(int x0, int y0, int x1, int y1)
{
    return {(int16_t)x0, (int16_t)y0, (int16_t)x1, (int16_t)y1};
}

mgr_DrawMgr::mgr_DrawMgr() : saved_port(nullptr), port(nullptr), font(nullptr) {}

// Gives back the port that was current before Begin, so that port must still exist when the
// manager is destroyed.
mgr_DrawMgr::~mgr_DrawMgr()
{
    if (saved_port) {
        KIT(kit_SetPort(saved_port));
        saved_port = nullptr;
    }
    font = nullptr;
}

void mgr_DrawMgr::Begin(pmap_struct* t)
{
    // Ending first restores the earlier port. Without it a second Begin would save the previous
    // target's port as the one to return to.
    End();
    KitPort* cur = kit_GetPort();
    if (t) {
        port = t->port;
        // When the target's port is already current nothing is saved, and End then leaves the
        // kit's port alone.
        if (port != cur) {
            saved_port = cur;
            KIT(kit_SetPort(port));
        }
    } else {
        port = cur;
    }
    target = t;
}

void mgr_DrawMgr::End()
{
    if (saved_port) {
        KIT(kit_SetPort(saved_port));
        saved_port = nullptr;
    }
    // The font is dropped with the target, so text on the next one needs a new SetFont; port keeps
    // its value.
    font = nullptr;
}

// One kit rectangle call for a box or for x0, y0, x1, y1.
typedef void (*kit_rectfn)(const KitRect*);
static void kit_OnBox(kit_rectfn fn, const _opbox* b)
{
    KitRect r = kit_rect(b);
    KIT(fn(&r));
}
static void kit_OnRect(kit_rectfn fn, int x0, int y0, int x1, int y1)
{
    KitRect r = kit_rect(x0, y0, x1, y1);
    KIT(fn(&r));
}

void mgr_DrawMgr::FillBox(const _opbox* b) { kit_OnBox(kit_PaintRect, b); }
void mgr_DrawMgr::FillRect(int x0, int y0, int x1, int y1) { kit_OnRect(kit_PaintRect, x0, y0, x1, y1); }
void mgr_DrawMgr::FrameBox(const _opbox* b) { kit_OnBox(kit_FrameRect, b); }
void mgr_DrawMgr::FrameRect(int x0, int y0, int x1, int y1) { kit_OnRect(kit_FrameRect, x0, y0, x1, y1); }
void mgr_DrawMgr::DrawArc(const _opbox* b, int16_t a0, int16_t a1)
{
    KitRect r = kit_rect(b);
    KIT(kit_FrameArc(&r, a0, a1));
}
void mgr_DrawMgr::FrameOvalRect(int x0, int y0, int x1, int y1) { kit_OnRect(kit_FrameOval, x0, y0, x1, y1); }
void mgr_DrawMgr::FillOvalBox(const _opbox* b) { kit_OnBox(kit_PaintOval, b); }
void mgr_DrawMgr::FillOvalRect(int x0, int y0, int x1, int y1) { kit_OnRect(kit_PaintOval, x0, y0, x1, y1); }
void mgr_DrawMgr::FrameOvalBox(const _opbox* b) { kit_OnBox(kit_FrameOval, b); }

void mgr_DrawMgr::DrawChars(const char* text, int start, int count)
{
    KIT(mgr_DrawTextBlock(font, port, text, start, count));
}
void mgr_DrawMgr::DrawCharsW(const wchar_t* text, int start, int count)
{
    KIT(mgr_DrawTextBlockW(font, port, text, start, count));
}

void mgr_DrawMgr::SetColor(unsigned c)
{
    if (port->penColor != c)
        KIT(kit_SetPenColor(c));
}
void mgr_DrawMgr::SetBackColor(unsigned c)
{
    if (port->backColor != c)
        KIT(kit_SetBackColor(c));
}
void mgr_DrawMgr::SetPenSize(const unsigned* size)
{
    // The array holds height first, then width: {2, 3} asks for a pen 3 wide and 2 high.
    if (port->penWidth != (int16_t)size[1] || port->penHeight != (int16_t)size[0])
        KIT(kit_SetPenSize((int)size[1], (int)size[0]));
}
void mgr_DrawMgr::SetPenSizeSquare(int n)
{
    if (port->penWidth != n || port->penHeight != n)
        KIT(kit_SetPenSize(n, n));
}
void mgr_DrawMgr::SetRasterOp(rasop op)
{
    if (port->rasterOp != op)
        KIT(kit_SetRasterOp(op));
}
void mgr_DrawMgr::SetFillPattern(int n)
{
    if (port->fillPattern != n)
        KIT(kit_SetFillPattern(n));
}
void mgr_DrawMgr::SetPatternOrigin(int x, int y, int flag)
{
    // No comparison is made here, so each call reaches the kit.
    KIT(kit_SetPatternOrigin(x, y, flag));
}
void mgr_DrawMgr::SetDrawFlag(bool on)
{
    // The port flag means the opposite of on: drawing is enabled while KIT_PF_NODRAW is clear.
    if (GetDrawFlag() != on)
        KIT(kit_SetPortFlag(KIT_PF_NODRAW, !on));
}
void mgr_DrawMgr::SetPenMode(int8_t mode)
{
    if (port->penMode != mode)
        KIT(kit_SetPenMode(mode));
}
void mgr_DrawMgr::SetFillMode(int8_t mode)
{
    if (port->fillMode != mode)
        KIT(kit_SetFillMode(mode));
}
void mgr_DrawMgr::SetLineStyle(int n)
{
    if (port->lineStyle != n)
        KIT(kit_SetLineStyle(n));
}
void mgr_DrawMgr::SetTextFlag(bool on)
{
    if (GetTextFlag() != on)
        KIT(kit_SetPortFlag(KIT_PF_TEXTOPT, on));
}
void mgr_DrawMgr::CopyBox(const _opbox* from, const _opbox* to)
{
    KitRect s = kit_rect(from), d = kit_rect(to);
    // Source and destination are the same port, so the copy stays within the current target.
    KIT(kit_CopyRect(port, port, &s, &d));
}

void mgr_DrawMgr::SetClip(const _opbox* box)
{
    bool on = (port->flags & KIT_PF_CLIP) != 0;
    // A null box removes the clip, with no kit call if none is set.
    if (!box) {
        if (on)
            KIT(kit_Clip(0));
        return;
    }
    KitRect r = kit_rect(box);
    // The rectangle counts only while the clip flag is on; with clipping off, an equal clipRect
    // must not suppress the call.
    if (on && !memcmp(&r, &port->clipRect, sizeof r))
        return;
    KIT(kit_ClipRect(&r));
}
void mgr_DrawMgr::SetClipSize(const unsigned* size)
{
    if (!size) {
        SetClip(nullptr);
        return;
    }
    // Height comes first in size: {50, 80} becomes a box 80 wide and 50 high at the origin.
    _opbox b = {0, (int)size[1], 0, (int)size[0]};
    SetClip(&b);
}

void mgr_DrawMgr::SetFont(ofont_struct* f)
{
    // Fonts with an index below -1 are not kit fonts and are only remembered here, for the text
    // calls. A null font too leaves the kit's font as it was.
    if (f && f->index >= -1)
        KIT(mgr_SetFont(f));
    font = f;
}
void mgr_DrawMgr::SetTextAlign(uint8_t h, uint8_t v)
{
    if (port->textAlignH != h || port->textAlignV != v)
        KIT(kit_SetTextAlign(h, v));
}
void mgr_DrawMgr::SetTextRotation(int t)
{
    if (port->textRotation != t)
        KIT(kit_SetTextRotation(t));
}
void mgr_DrawMgr::SetTextPath(int t)
{
    if (port->textPath != t)
        KIT(kit_SetTextPath(t));
}
void mgr_DrawMgr::SetPlaneMask(unsigned m)
{
    if (port->planeMask != m)
        KIT(kit_SetPlaneMask(m));
}
void mgr_DrawMgr::MoveTo(int x, int y)
{
    // The port's own pen position is compared, so moves caused by line drawing are taken into
    // account.
    if (port->penPos.X != x || port->penPos.Y != y)
        KIT(kit_MoveTo(x, y));
}
void mgr_DrawMgr::MoveToPoint(const _opoint* p) { MoveTo(p->x, p->y); }
void mgr_DrawMgr::MoveBy(int dx, int dy)
{
    if (dx || dy)
        KIT(kit_MoveRel(dx, dy));
}
// Lines are not skipped when they end at the pen position, since even then the call may draw.
void mgr_DrawMgr::LineTo(int x, int y) { KIT(kit_LineTo(x, y)); }
void mgr_DrawMgr::LineToPoint(const _opoint* p) { KIT(kit_LineTo(p->x, p->y)); }
void mgr_DrawMgr::LineBy(int dx, int dy) { KIT(kit_LineRel(dx, dy)); }
// The points are passed by a cast, not converted, so shpoint and KitPoint must keep the same
// layout.
void mgr_DrawMgr::PolyLine(int n, const shpoint* pts) { KIT(kit_PolyLine(n, (const KitPoint*)pts)); }
void mgr_DrawMgr::FramePolygon(int n, const shpoint* pts)
{
    // Fewer than three points enclose no area and draw nothing.
    if (n >= 3)
        KIT(kit_FramePolygon(n, (const KitPoint*)pts));
}
// The kit has no regions: its polygon fill, limited to the clip box, gives the same pixels.
void mgr_DrawMgr::FillPolygon(int n, const shpoint* pts)
{
    if (n >= 3)
        KIT(kit_PaintPolygon(n, (const KitPoint*)pts));
}
void mgr_DrawMgr::FillBezier(int n, const shpoint* pts)
{
    // Fewer than four points are ignored, here and in FrameBezier.
    if (n >= 4)
        KIT(kit_PaintBezier(n, (const KitPoint*)pts));
}
void mgr_DrawMgr::FrameBezier(int n, const shpoint* pts)
{
    if (n >= 4)
        KIT(kit_FrameBezier(n, (const KitPoint*)pts));
}
void mgr_DrawMgr::SetPixel(int x, int y) { KIT(kit_SetPixel(x, y)); }

// The kit rectangles of a blit of src (null: all of pm) to (x, y).
static void blit_rects(pmap_struct* pm, const _opbox* src, int x, int y, KitRect* sr, KitRect* dr)
{
    // The destination takes its size from the source box, so the blit is unscaled: a source 20
    // wide put at x 100 ends at 120.
    _opbox s = src ? *src : _opbox{0, (int)pm->width, 0, (int)pm->height};
    *sr = kit_rect(&s);
    *dr = kit_rect(x, y, x + (s.xmax - s.xmin), y + (s.ymax - s.ymin));
}

// Detects an edge that did not fit in 16 bits. A width of 20 at x 32760 should end at 32780, which
// is stored as -32756, so the sizes differ.
static bool same_size(const KitRect& a, const KitRect& b)
{
    return a.Xmax - a.Xmin == b.Xmax - b.Xmin && a.Ymax - a.Ymin == b.Ymax - b.Ymin;
}

void mgr_DrawMgr::BlitPixmap(pmap_struct* pm, const _opbox* src, int x, int y)
{
    if (!pm)
        return;
    KitRect sr, dr;
    blit_rects(pm, src, x, y, &sr, &dr);
    KIT(kit_CopyRect(pm->port, port, &sr, &dr));
}

// One kit call for both blits where each lands unscaled at (x, y).
void mgr_DrawMgr::BlitPixmapMasked(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                   const _opbox* imageSrc, int x, int y)
{
    // The base class takes the cases the single kit call cannot: a missing picture, or a rectangle
    // changed by the 16-bit conversion.
    if (!mask || !image) {
        DrawMgr::BlitPixmapMasked(mask, maskSrc, image, imageSrc, x, y);
        return;
    }
    KitRect ms, md, is, id;
    blit_rects(mask, maskSrc, x, y, &ms, &md);
    blit_rects(image, imageSrc, x, y, &is, &id);
    if (!same_size(ms, md) || !same_size(is, id)) {
        DrawMgr::BlitPixmapMasked(mask, maskSrc, image, imageSrc, x, y);
        return;
    }
    // The raster operation stays at ROP_COPY after the blit; it is not restored.
    mgr_DrawMgr::SetRasterOp(ROP_COPY);
    KIT(kit_CopyRectMasked(mask->port, &ms, image->port, &is, port, md.Xmin, md.Ymin, KIT_OP_OR));
}

// On the screen the zoom draws into the screen's pixel map.
bool mgr_DrawMgr::BlitPixmapZoomed(pmap_struct* pm, const _opbox* src, const _opbox* dst, const _opbox* clip,
                                   int op, const double* zx, const double* zy)
{
    _pmapreq_blit req = {};
    req.src = pm;
    // With no target picture the screen's pixel map is used; if that is missing too, the function
    // returns false before anything is drawn.
    req.dst = target ? target : dig_screen.pmap;
    if (!pm || !req.dst)
        return false;
    req.src_box = src ? *src : _opbox{0, (int)pm->width, 0, (int)pm->height};
    req.dst_box = *dst;
    // An op of -1 is passed on as 32, other values unchanged.
    req.rasop = op == -1 ? 32 : op;
    req.mode = 0;
    KIT(mgr_DrawPixmapZoomed(&req, clip, false, 0, zx, zy));
    return true;
}

enum { PLOT_BUFFER = 4096 };
// One static buffer serves both character widths and is overwritten by the next filled run, so a
// string drawer must not keep a pointer to it.
static union {
    char c[PLOT_BUFFER];
    wchar_t w[PLOT_BUFFER / sizeof(wchar_t)];
} plot_buffer;

// Width in pixels of a run: 0x80000000 stands for count cells.
static int plot_width(ofont_struct* font, int count, int width)
{
    // Ten characters in a font with cells 8 wide give 80; without a font the width is the count
    // itself.
    if (width == (int)0x80000000u)
        width = font ? count * ofont_CellWidth(font) : count;
    return width;
}

int mgr_DrawMgr::PlotText(int x, int y, ofont_struct* f, const char* text, char fill, unsigned bg, unsigned fg,
                          int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                          int transparent)
{
    width = plot_width(f, count, width);
    // An empty run returns before colours or alignment are touched.
    if (width < 1)
        return 0;
    SetBackColor(bg);
    SetColor(fg);
    SetTextAlign(0, 1);
    if (!text) {
        // Null text means a run of the fill character. The count is held between 0 and the buffer
        // size, since a negative one would become a huge size in memset. The width was worked out
        // from the count before this limit.
        if (count > PLOT_BUFFER)
            count = PLOT_BUFFER;
        if (count < 0)
            count = 0;
        memset(plot_buffer.c, fill, (size_t)count);
        text = plot_buffer.c;
    }
    // An index below -1 selects the Unicode drawer; other fonts, and no font, go to the kit
    // drawer.
    mgr_plotstr_fn fn = f && f->index < -1 ? mgr_plotstr.unicode : mgr_plotstr.kit;
    fn(f, x, y, text, bg, fg, count, width, hlstart, hlbg, hlfg, hlcount, just, transparent);
    return 1;
}

int mgr_DrawMgr::PlotTextW(int x, int y, ofont_struct* f, const wchar_t* text, wchar_t fill, unsigned bg,
                           unsigned fg, int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount,
                           int just, int transparent)
{
    width = plot_width(f, count, width);
    if (width < 1)
        return 0;
    // The same steps as PlotText, with the wide buffer and the wide drawers.
    SetBackColor(bg);
    SetColor(fg);
    SetTextAlign(0, 1);
    if (!text) {
        const int most = PLOT_BUFFER / 2;
        if (count > most)
            count = most;
        for (int i = 0; i < count; i++)
            plot_buffer.w[i] = (wchar_t)(unsigned char)fill;
        text = plot_buffer.w;
    }
    mgr_plotstrw_fn fn = f && f->index < -1 ? mgr_plotstr.unicodew : mgr_plotstr.kitw;
    fn(f, x, y, text, bg, fg, count, width, hlstart, hlbg, hlfg, hlcount, just, transparent);
    return 1;
}

void mgr_DrawMgr::SetDashStyle(int n, int length, const unsigned char* pattern)
{
    KitDash d = {(int16_t)length, 0, pattern};
    KIT(kit_DefineLineStyle(n, &d));
}
void mgr_DrawMgr::ClearDashStyle(int n) { KIT(kit_DefineLineStyle(n, nullptr)); }

unsigned mgr_DrawMgr::GetColor() { return port->penColor; }
unsigned mgr_DrawMgr::GetBackColor() { return port->backColor; }
void mgr_DrawMgr::GetPenSize(unsigned* size)
{
    // Same order as SetPenSize, so the result can be passed back to it unchanged.
    size[0] = (unsigned)port->penHeight;
    size[1] = (unsigned)port->penWidth;
}
DrawMgr::rasop mgr_DrawMgr::GetRasterOp() { return port->rasterOp; }
int mgr_DrawMgr::GetFillPattern() { return port->fillPattern; }
bool mgr_DrawMgr::GetDrawFlag() { return (port->flags & KIT_PF_NODRAW) == 0; }
int8_t mgr_DrawMgr::GetPenMode() { return port->penMode; }
int8_t mgr_DrawMgr::GetFillMode() { return port->fillMode; }
int mgr_DrawMgr::GetLineStyle() { return port->lineStyle; }
bool mgr_DrawMgr::GetTextFlag() { return (port->flags & KIT_PF_TEXTOPT) != 0; }
void mgr_DrawMgr::GetClip(_opbox* out)
{
    if (port->flags & KIT_PF_CLIP) {
        const KitRect& r = port->clipRect;
        *out = {r.Xmin, r.Xmax, r.Ymin, r.Ymax};
    } else {
        // Without a clip the whole target is reported, so the caller gets a usable box in both
        // cases.
        GetTargetBox(out);
    }
}
// The size comes from the port's bitmap, whether or not a clip is set.
void mgr_DrawMgr::GetTargetBox(_opbox* out) { *out = {0, port->bitmap->width, 0, port->bitmap->height}; }
uint8_t mgr_DrawMgr::GetTextAlignH() { return port->textAlignH; }
uint8_t mgr_DrawMgr::GetTextAlignV() { return port->textAlignV; }
int mgr_DrawMgr::GetTextRotation() { return port->textRotation; }
int mgr_DrawMgr::GetTextPath() { return port->textPath; }
unsigned mgr_DrawMgr::GetPlaneMask() { return port->planeMask; }
void mgr_DrawMgr::GetPenPos(_opoint* out) { *out = {port->penPos.X, port->penPos.Y}; }
unsigned mgr_DrawMgr::ReadPixel(int x, int y) { return KIT(kit_GetPixel(x, y)); }

static mgr_DrawMgr* mgr_drawmgr;

DrawMgr* mgr_CacheDrawMgr(const int* size)
{
    pmap_struct* scratch = nullptr;
    if (size) {
        // The scratch picture is fetched before the manager is touched: on failure the earlier
        // target remains selected.
        scratch = mgr_GetScratchPmap((unsigned)size[1], (unsigned)size[0]);
        if (!scratch)
            return nullptr;
    }
    if (!mgr_drawmgr) {
        mgr_drawmgr = new (std::nothrow) mgr_DrawMgr;
        if (!mgr_drawmgr)
            return nullptr;
    }
    // The same object is returned each time, so this ends whatever target an earlier caller was
    // drawing on.
    mgr_drawmgr->Begin(scratch);
    // Drawing on the scratch picture is limited to the requested size; for the screen the port's
    // clip is left as it is.
    if (size)
        mgr_drawmgr->SetClipSize((const unsigned*)size);
    // Opens all planes, so a mask left on the port by earlier drawing has no effect.
    mgr_drawmgr->SetPlaneMask(0xFFFFFFFFu);
    return mgr_drawmgr;
}

DrawMgr* mgr_GetDrawMgr() { return mgr_drawmgr; }

void mgr_CloseDrawMgr()
{
    // Deleting runs the destructor, which restores a saved port; the pointer is cleared so that
    // the next mgr_CacheDrawMgr builds a new manager.
    delete mgr_drawmgr;
    mgr_drawmgr = nullptr;
}
