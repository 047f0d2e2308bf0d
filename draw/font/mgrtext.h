// Text runs at the kit pen: kit fonts in runs the kit accepts, Unicode fonts through glyph contexts.
#pragma once
#include <wchar.h>
#include "draw/font/ofont.h"
#include "draw/ufont/ufont.h"

struct KitPort;
struct pmap_struct;

enum { MGR_KIT_RUN = 127 };  // characters per kit text call

int mgr_KitDrawString(const char* text, int start, int n);
int mgr_KitDrawStringW(const wchar_t* text, int start, int n);
int mgr_DrawTextBlock(ofont_struct* font, KitPort* port, const char* text, int start, int n);
int mgr_DrawTextBlockW(ofont_struct* font, KitPort* port, const wchar_t* text, int start, int n);

// Glyph context for a port's 32-bit bitmap with the pen at (x, y) (local
// coordinates); false unless the bitmap has 32 bits per pixel. The colour is
// left for the caller; alignment 0, 1.
bool mgr_FillDrawCtx(ufont_drawctx* ctx, KitPort* port, int x, int y);
bool mgr_PortDrawCtx(ufont_drawctx* ctx, int x, int y);
bool mgr_PmapDrawCtx(ufont_drawctx* ctx, pmap_struct* pm, int x, int y);
inline bool mgr_GlyphContext(ufont_drawctx* ctx, int x, int y) { return mgr_PortDrawCtx(ctx, x, y); }
