// Kit ports: the current port, its state stack, setters and the effective clip.
#include "kit/kit_int.h"

#include <string.h>

// Holds the current port and the operations that change it, save it and turn it into painting
// state. Setters write straight into the port that g_port points to and do nothing when there is
// none. Drawing code calls kit_PaintBegin, which combines the port's rectangle, origin, clip,
// colours and pattern into a KitPaint snapshot, so a setter called afterwards doesn't alter that
// snapshot. Ports belong to the caller; just the pointer is kept here, so a port has to stay alive
// while it is current or on the state stack.
static KitPort* g_port = nullptr;
static int g_initCount = 0;
static KitRect g_protect;
static bool g_protectOn = false;

// One stack entry: which port was current, and a copy of its fields at that moment. The bitmap is
// saved as a pointer, so its pixels are not restored.
struct KitSaved {
    KitPort* port;
    KitPort state;
};
static const int kStackDepth = 32;
static KitSaved g_stack[kStackDepth];
static int g_stackTop = 0;

KitPort* kit_GetPort() { return g_port; }
void kit_SetPort(KitPort* port) { g_port = port; }

int kit_Init(int /*device*/)
{
    g_initCount++;
    return 1;
}

void kit_Shutdown()
{
    if (g_initCount > 0)
        g_initCount--;
}

// Leaves bitmap, portRect and clipRect alone; kit_ResetPen relies on that to keep the port's place
// and size.
static void port_Defaults(KitPort* p)
{
    p->origin.X = p->origin.Y = 0;
    p->flags = 0;
    p->rasterOp = KIT_OP_REPLACE;
    p->penMode = 0;
    p->fillMode = 0;
    // All ones suits any depth, since kit_PaintBegin cuts colours and plane mask down: on an 8-bit
    // bitmap this becomes 0xFF.
    p->penColor = 0xFFFFFFFFu;
    p->backColor = 0;
    p->planeMask = 0xFFFFFFFFu;
    p->penPos.X = p->penPos.Y = 0;
    p->penWidth = p->penHeight = 1;
    p->fillPattern = KIT_PATTERN_SOLID;
    p->lineStyle = 0;
    p->patOriginX = p->patOriginY = p->patOriginFlag = 0;
    p->font = nullptr;
    p->textWidth = p->textHeight = 0;
    p->textSlant = 0;
    p->textFace = 0;
    p->textAlignH = KIT_ALIGN_LEFT;
    p->textAlignV = KIT_ALIGN_BASELINE;
    p->reserved0 = 0;
    p->underline = 1;
    p->underline2 = 0;
    p->textRotation = 0;
    p->textPath = 0;
    p->lineDashPos = 0;
}

void kit_InitPort(KitPort* port, KitBitmap* bm)
{
    if (!port)
        return;
    // Has to come before the memset: port may itself be the current port, and its bitmap pointer
    // would be wiped before it was read.
    if (!bm && g_port)
        bm = g_port->bitmap;
    memset(port, 0, sizeof *port);
    port_Defaults(port);
    port->bitmap = bm;
    if (bm) {
        port->portRect.Xmax = static_cast<int16_t>(bm->width);
        port->portRect.Ymax = static_cast<int16_t>(bm->height);
    }
    // The clip rectangle starts as the whole port but isn't in force, as the defaults leave the
    // clip flag off.
    port->clipRect = port->portRect;
    g_port = port;
}

int kit_PushState()
{
    // With 32 entries in use the push fails and stores nothing. The caller must then leave out the
    // matching pop, or it would take an earlier caller's entry.
    if (g_stackTop >= kStackDepth)
        return 0;
    KitSaved& s = g_stack[g_stackTop++];
    s.port = g_port;
    if (g_port)
        s.state = *g_port;
    return 1;
}

int kit_PopState()
{
    if (g_stackTop <= 0)
        return 0;
    // Restores the port that was current at the push, even if another has been set since, and
    // overwrites its fields with the saved copy. If there was no port at the push, there is none
    // again afterwards and the state copy is not used.
    KitSaved& s = g_stack[--g_stackTop];
    g_port = s.port;
    if (g_port)
        *g_port = s.state;
    return 1;
}

void kit_PortBitmap(KitBitmap* bm)
{
    if (g_port)
        g_port->bitmap = bm;
}

void kit_PortSize(int width, int height)
{
    if (!g_port)
        return;
    // The top-left corner stays put and the far edges are exclusive: Xmin 10 with width 100 gives
    // Xmax 110.
    g_port->portRect.Xmax = static_cast<int16_t>(g_port->portRect.Xmin + width);
    g_port->portRect.Ymax = static_cast<int16_t>(g_port->portRect.Ymin + height);
}

void kit_MovePortTo(int left, int top)
{
    if (!g_port)
        return;
    // The size has to be taken before the corner changes. The clip rectangle needs no update
    // because it is in local coordinates and moves with the port.
    int w = g_port->portRect.Xmax - g_port->portRect.Xmin;
    int h = g_port->portRect.Ymax - g_port->portRect.Ymin;
    g_port->portRect.Xmin = static_cast<int16_t>(left);
    g_port->portRect.Ymin = static_cast<int16_t>(top);
    g_port->portRect.Xmax = static_cast<int16_t>(left + w);
    g_port->portRect.Ymax = static_cast<int16_t>(top + h);
}

void kit_SetOrigin(int x, int y)
{
    if (!g_port)
        return;
    // The origin is the local coordinate that falls on the port's top-left corner. With
    // portRect.Xmin 50 and origin 10, local x 15 lands on bitmap x 55.
    g_port->origin.X = static_cast<int16_t>(x);
    g_port->origin.Y = static_cast<int16_t>(y);
}

void kit_ClipRect(const KitRect* r)
{
    if (!g_port || !r)
        return;
    g_port->clipRect = *r;
    g_port->flags |= KIT_PF_CLIP;
}

void kit_Clip(int on)
{
    if (!g_port)
        return;
    if (on)
        g_port->flags |= KIT_PF_CLIP;
    else
        g_port->flags &= ~KIT_PF_CLIP;
}

int kit_GetClip(KitRect* r)
{
    if (!g_port)
        return 0;
    // The rectangle is handed out even while clipping is off; the return value tells whether it is
    // in force.
    if (r)
        *r = g_port->clipRect;
    return (g_port->flags & KIT_PF_CLIP) ? 1 : 0;
}

void kit_SetPenColor(uint32_t pv) { if (g_port) g_port->penColor = pv; }
void kit_SetBackColor(uint32_t pv) { if (g_port) g_port->backColor = pv; }
// Keeps the low five bits; kit_PaintBegin later takes the op from the low four and tests the
// transparent flag apart.
void kit_SetRasterOp(int op) { if (g_port) g_port->rasterOp = static_cast<int8_t>(op & 31); }
void kit_SetPlaneMask(uint32_t mask) { if (g_port) g_port->planeMask = mask; }
void kit_SetPenMode(int mode) { if (g_port) g_port->penMode = static_cast<int8_t>(mode); }
void kit_SetFillMode(int mode) { if (g_port) g_port->fillMode = static_cast<int8_t>(mode); }

void kit_SetPenSize(int width, int height)
{
    if (!g_port)
        return;
    g_port->penWidth = static_cast<int16_t>(width < 0 ? 0 : width);
    g_port->penHeight = static_cast<int16_t>(height < 0 ? 0 : height);
}

void kit_SetFillPattern(int n)
{
    // An unknown number falls back to pattern 1, so kit_PatternRows gets an index within the
    // pattern count.
    if (g_port)
        g_port->fillPattern = static_cast<int16_t>((n < 0 || n >= KIT_PATTERN_COUNT) ? 1 : n);
}

void kit_SetPatternOrigin(int x, int y, int flag)
{
    if (!g_port)
        return;
    g_port->patOriginX = static_cast<int16_t>(x);
    g_port->patOriginY = static_cast<int16_t>(y);
    g_port->patOriginFlag = static_cast<int16_t>(flag);
}

void kit_SetLineStyle(int n)
{
    if (!g_port)
        return;
    g_port->lineStyle = static_cast<int16_t>((n < 0 || n >= KIT_LINESTYLE_COUNT) ? 0 : n);
    // Setting a style, even the same one, restarts the dashes, so the next line begins at the
    // start of the first run.
    g_port->lineDashPos = 0;
}

void kit_SetPortFlag(uint8_t bit, int on)
{
    if (!g_port)
        return;
    // Other bits are dropped, so the clip flag can't be changed from here; kit_Clip and
    // kit_ClipRect do that.
    bit &= static_cast<uint8_t>(KIT_PF_NODRAW | KIT_PF_TEXTOPT);
    if (on)
        g_port->flags |= bit;
    else
        g_port->flags &= static_cast<uint8_t>(~bit);
}

void kit_ResetPen()
{
    if (!g_port)
        return;
    // port_Defaults also clears origin and flags, so both are put back from this copy. The pen
    // position, font and dash phase do go back to their defaults.
    KitPort keep = *g_port;
    port_Defaults(g_port);
    g_port->origin = keep.origin;
    g_port->flags = keep.flags;
}

void kit_SetProtectRect(const KitRect* r)
{
    g_protectOn = r != nullptr;
    if (r)
        g_protect = *r;
}

void kit_LocalToBitmap(int* x, int* y)
{
    if (!g_port)
        return;
    *x += g_port->portRect.Xmin - g_port->origin.X;
    *y += g_port->portRect.Ymin - g_port->origin.Y;
}

// Exact inverse of kit_LocalToBitmap: it subtracts the same offset. Without a port both leave the
// values as they are.
void kit_BitmapToLocal(int* x, int* y)
{
    if (!g_port)
        return;
    *x -= g_port->portRect.Xmin - g_port->origin.X;
    *y -= g_port->portRect.Ymin - g_port->origin.Y;
}

int kit_PortDrawBox(const KitPort* port, KitRect* out)
{
    KitBox c = kit_PortClip(port);
    bool empty = kitbox_Empty(c);
    if (out) {
        // An empty intersection can have crossed edges: a port from x 200 to 300 on a bitmap 100
        // wide gives x0 200 and x1 100. Callers get a plain zero box instead.
        if (empty)
            c.x0 = c.y0 = c.x1 = c.y1 = 0;
        out->Xmin = static_cast<int16_t>(c.x0);
        out->Ymin = static_cast<int16_t>(c.y0);
        out->Xmax = static_cast<int16_t>(c.x1);
        out->Ymax = static_cast<int16_t>(c.y1);
    }
    return empty ? 0 : 1;
}

bool kit_PaintBegin(KitPaint* p)
{
    KitPort* port = g_port;
    if (!port || !port->bitmap)
        return false;
    p->port = port;
    p->bm = port->bitmap;
    // A bitmap without rows or not open also yields an empty box, so this one test covers those
    // cases. On false the remaining fields are left unset and the caller must not paint with p.
    p->clip = kit_PortClip(port);
    if (kitbox_Empty(p->clip))
        return false;
    p->offx = port->portRect.Xmin - port->origin.X;
    p->offy = port->portRect.Ymin - port->origin.Y;
    uint32_t dm = kit_DepthMask(p->bm->bits);
    p->pen = port->penColor & dm;
    p->back = port->backColor & dm;
    p->mask = port->planeMask & dm;
    p->op = port->rasterOp & 15;
    p->transparent = (port->rasterOp & KIT_OP_TRANSPARENT) != 0;
    p->pat = kit_PatternRows(port->fillPattern);
    int n = port->fillPattern;
    p->patMode = n == KIT_PATTERN_HOLLOW ? 0 : n == KIT_PATTERN_SOLID ? 1 : 2;
    // Adding the local offset ties the pattern to the port, so it moves along when the port or its
    // origin moves.
    p->patX = port->patOriginX + p->offx;
    p->patY = port->patOriginY + p->offy;
    return true;
}
