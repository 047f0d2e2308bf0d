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
// A picture at natural size ends where the form shows its clear colour, but a drawing manager copies on past
// the picture's edge (an icon's neighbours in its sheet). For a box that reaches past the edge: a map of the
// box's size holding what the form shows there (colour beyond, the picture's part within), to be closed by
// the caller; null when the box lies within the picture, in other modes and on failure.
struct pmap_struct;
pmap_struct* sedbkg_ClippedForDrawMgr(const Sed* s, const _opbox* box, unsigned colour);

#endif
