// Kit state the vector layer's drawing operations and its held-fill batch share.
#pragma once
#include <stdint.h>
#include "kit/kit.h"
#include "window/ogl/ogl.h"

// A coordinate clamped to the kit's 16 bits.
int16_t ogl_C16(int v);
// Makes the layer draw into another port until called with null (the driver's port again).
void ogl_DrawInto(KitPort* port);
// What the layer knows of the kit's state, saved and put back around drawing into another port.
struct ogl_KitMemo {
    uint32_t pen, back;
    uint16_t width, rop, pattern, style;
    int16_t px, py;
    _opbox clip;
    bool clipknown;
};
ogl_KitMemo ogl_KitRemember();
void ogl_KitRecall(const ogl_KitMemo& m);
// The kit clip rectangle (display coordinates): handed to the kit only when it changes.
void ogl_KitClip(const _opbox& b);
const _opbox& ogl_LastClip();
// The kit's clip is no longer known (a new drawing, or clipping switched off for a while).
void ogl_ForgetClip();
void ogl_SetRop(int rop);
int ogl_CurrentRop();
// The paint descriptor's box, and a box of the layer's coordinates, in display coordinates.
_opbox ogl_PtdAbs();
_opbox ogl_DisplayBox(const _opbox* box);

// The batch: whether a fill of these pixels is held back now (solid, replacing, in an open batch);
// holding a box; painting what lies under ext before drawing over it; painting or holding a box.
bool ogl_Holding(bool solid);
bool ogl_BatchOpen();
void ogl_Hold(const _opbox& b);
void ogl_HoldPen(const _opbox& b, uint32_t pv);
// Holds n boxes lying in ext (display coordinates) with their values.
void ogl_HoldAll(const _opbox& ext, const KitRect* boxes, const uint32_t* pens, size_t n);
void ogl_FlushUnder(const _opbox& ext);
void ogl_Paint(const _opbox& b, bool kept);
bool ogl_AnyHeld();
// Sets what the batch holds aside (fills are then drawn at once) and brings it back; whatever was held
// meanwhile is painted first, on the port of the time.
void ogl_BatchAside();
void ogl_BatchBack();
