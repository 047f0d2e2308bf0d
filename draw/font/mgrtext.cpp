// Text runs at the kit pen: chunked kit calls, paged wide text, Unicode text blocks and glyph contexts.
#include "draw/font/mgrtext.h"
#include "draw/pmap/alpha.h"
#include "draw/font/fontpage.h"
#include "draw/font/fontrec.h"
#include "draw/pmap/pmap.h"
#include "kit/kit.h"

#include <stdint.h>

// Draws text at the pen, sending kit fonts through kit calls and Unicode fonts through a glyph
// context aimed at a port's bitmap. mgr_KitString counts the characters and cuts them into runs,
// and mgr_KitRun sends wide runs of paged fonts to their own drawing routine. mgr_TextBlock
// chooses between the two routes and, for Unicode text, copies the moved pen back into the port.
// The context functions can also be used alone by callers that set the colour themselves.
static bool mgr_PortFontPaged()
{
    KitPort* p = kit_GetPort();
    const uint8_t* r = static_cast<const uint8_t*>(p ? p->font : nullptr);
    return r && fontrec_U16(r, FONTREC_PAGED) != 0;
}

static int mgr_Count(const char* text, int start, int n) { return kit_TextCount(text, start, n); }
static int mgr_Count(const wchar_t* text, int start, int n) { return kit_TextCountW(text, start, n); }

// One kit call of k (at most MGR_KIT_RUN) characters, all before the NUL.
static int mgr_KitRun(const char* text, int start, int k) { return kit_DrawText(text, start, k); }

// k must not exceed MGR_KIT_RUN, since the local copy holds that many characters and a NUL. Each
// character is cut to its low 16 bits there.
static int mgr_KitRun(const wchar_t* text, int start, int k)
{
    if (!mgr_PortFontPaged())
        return kit_DrawTextW(text, start, k);
    unsigned short run[MGR_KIT_RUN + 1];
    for (int i = 0; i < k; i++)
        run[i] = static_cast<unsigned short>(text[start + i]);
    run[k] = 0;
    return fontpage_PortDrawStringW(run, k);
}

// n < 0: up to the NUL; nothing when the text ends before start.
template <typename Ch>
static int mgr_KitString(const Ch* text, int start, int n)
{
    if (!text || start < 0)
        return 0;
    int len = mgr_Count(text, start, n);
    // A count of 0 also takes this path and still makes one kit call.
    if (len <= MGR_KIT_RUN)
        return mgr_KitRun(text, start, len);
    int r = 0;
    // A text of 300 characters goes out as runs of 127, 127 and 46, each starting where the pen
    // was left. The value returned is that of the last run.
    for (int done = 0; done < len; done += MGR_KIT_RUN) {
        int k = len - done < MGR_KIT_RUN ? len - done : MGR_KIT_RUN;
        r = mgr_KitRun(text, start + done, k);
    }
    return r;
}

int mgr_KitDrawString(const char* text, int start, int n) { return mgr_KitString(text, start, n); }
int mgr_KitDrawStringW(const wchar_t* text, int start, int n) { return mgr_KitString(text, start, n); }

bool mgr_FillDrawCtx(ufont_drawctx* ctx, KitPort* port, int x, int y)
{
    if (!ctx || !port || !port->bitmap || port->bitmap->bits != 32)
        return false;
    KitRect box;
    kit_PortDrawBox(port, &box);
    KitBitmap* bm = port->bitmap;
    ctx->row_pixels = bm->bytesPerRow / 4;
    ctx->width = box.Xmax - box.Xmin;
    ctx->height = box.Ymax - box.Ymin;
    if (ctx->width < 0)
        ctx->width = 0;
    if (ctx->height < 0)
        ctx->height = 0;
    // An empty box still succeeds, with zero size and a null origin, so the row table is not
    // indexed for it.
    ctx->origin = ctx->width > 0 && ctx->height > 0
                      ? reinterpret_cast<uint32_t*>(bm->rows[box.Ymin]) + box.Xmin
                      : nullptr;
    // Local pen to bitmap pixels, then relative to the box.
    ctx->x = port->portRect.Xmin + x - port->origin.X - box.Xmin;
    // With portRect.Ymin 50, y 30, origin.Y 0 and box.Ymin 60, the pen lies on row 20 of the box.
    // A pen above the box gives a negative row.
    ctx->y = port->portRect.Ymin + y - port->origin.Y - box.Ymin;
    ctx->opacity = 255;
    ctx->rotation = port->textRotation;
    ctx->align_h = 0;
    ctx->align_v = 1;
    ctx->table = alpha_BlendTable();
    return true;
}

bool mgr_PortDrawCtx(ufont_drawctx* ctx, int x, int y) { return mgr_FillDrawCtx(ctx, kit_GetPort(), x, y); }

bool mgr_PmapDrawCtx(ufont_drawctx* ctx, pmap_struct* pm, int x, int y)
{
    return pm && mgr_FillDrawCtx(ctx, pm->port, x, y);
}

// Without a Unicode font the text goes to the kit's current port in its current font, and the port
// argument is not used. The result is then the kit's value instead of 1 or 0.
template <typename Ch>
static int mgr_TextBlock(ofont_struct* font, KitPort* port, const Ch* text, int start, int n)
{
    UnicodeFont* uf = font && font->index < -1 ? ufm_GetFont(font) : nullptr;
    if (!uf)
        return mgr_KitString(text, start, n);
    ufont_drawctx ctx;
    if (!port || !mgr_FillDrawCtx(&ctx, port, port->penPos.X, port->penPos.Y))
        return 0;
    ctx.red = (port->penColor >> 16) & 0xFF;
    ctx.green = (port->penColor >> 8) & 0xFF;
    ctx.blue = port->penColor & 0xFF;
    // These replace the default alignment written by mgr_FillDrawCtx, so they must follow that
    // call.
    ctx.align_h = port->textAlignH;
    ctx.align_v = port->textAlignV;
    // The distance between local and box coordinates is kept to convert the pen back. With the pen
    // at 20 and ctx.x at 5 it is 15, so a final ctx.x of 45 puts the pen at 60. This is done even
    // when drawing reports failure.
    int x0 = port->penPos.X - ctx.x, y0 = port->penPos.Y - ctx.y;
    bool ok;
    if (sizeof(Ch) == 1)
        ok = ufont_DrawString(uf, reinterpret_cast<const char*>(text), start, n, &ctx);
    else
        ok = ufont_DrawStringW(uf, reinterpret_cast<const wchar_t*>(text), start, n, &ctx);
    int ex = x0 + ctx.x, ey = y0 + ctx.y;
    if (ex != port->penPos.X || ey != port->penPos.Y) {
        port->penPos.X = static_cast<int16_t>(ex);
        port->penPos.Y = static_cast<int16_t>(ey);
    }
    return ok ? 1 : 0;
}

int mgr_DrawTextBlock(ofont_struct* font, KitPort* port, const char* text, int start, int n)
{ return mgr_TextBlock(font, port, text, start, n); }
int mgr_DrawTextBlockW(ofont_struct* font, KitPort* port, const wchar_t* text, int start, int n)
{ return mgr_TextBlock(font, port, text, start, n); }
