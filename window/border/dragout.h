// The drag outline of window moves and resizes: its snapped box, drawing and erasing, character frames.
#pragma once
#include "draw/geom.h"

struct ofont_struct;
class Win;

typedef int (*dragoutline_fn)(_ptd* display, Win* w, _opbox* outline);
// Replaces the whole drawing and erasing of the outline when it answers non-zero.
extern dragoutline_fn dragoutline_hook;
// Replaces only the character frame when drawing.
extern dragoutline_fn dragoutline_framehook;

void win_DragOutlineBox(const _opbox* requested, Win* w, _opbox* out);
void win_DrawDragOutline(Win* w, _opbox* requested);
void win_EraseDragOutline(Win* w, _opbox* requested);
void box_DrawCharFrame(_ptd* ptd, _opbox* box, const char chars[8], ofont_struct* font, unsigned char attr);
void box_DrawCharLine(_ptd* ptd, int x, int y, int vertical, const char chars[3], ofont_struct* font,
                      unsigned char attr, unsigned n);
