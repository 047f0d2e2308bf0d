// Background picture of a screen editor: how the picture reaches a drawing manager.
#ifndef VARN_EDITOR_SEDBKG_H
#define VARN_EDITOR_SEDBKG_H
#include "draw/geom.h"

class Sed;

// The drawing mode of a background id (0 for icons and none).
int sedbkg_Mode(int id);
// The source box and stretch mode that show, in a drawing manager drawing the window box `box`, what the
// editor's clears show there; false without a picture.
bool sedbkg_ForDrawMgr(const Sed* s, const _opbox* box, _opbox* src, int* stretch);

#endif
