// 3-D frame painting over the vector layer: raised and sunk frames, boxes, corner pieces, arrows.
#pragma once
#include "window/ogl/ogl.h"

// The box moved in by k on every side.
_opbox ogl_Inset(const _opbox& b, int k);
// Where a box lies against the current paint box: -1 wholly outside, 1 wholly inside, 0 across
// (or no paint box).
int ogl_AgainstPaint(const _opbox* b);

typedef void (*ogl_boxpainter)(void* data, _opbox* inner, _colorset* set);

void ogl_Draw3dFrame(_opbox* box, _colorset* set, unsigned width, int raised);
void ogl_Paint3dBox(_opbox* box, _colorset* set, unsigned width, int raised);
void ogl_PaintFramedBox(_opbox* box, ogl_boxpainter painter, void* data, _colorset* set, unsigned width,
                        int raised);
void ogl_PaintTextBox(_opbox* box, const char* text, _colorset* set, unsigned width, int raised);
void ogl_PaintTextBoxW(_opbox* box, const wchar_t* text, _colorset* set, unsigned width, int raised);
void ogl_Paint3dCorner(_opbox* box, int arm, char corner, _colorset* set, int rings, int raised);
void ogl_PaintArrowButton(_opbox* box, char direction, _colorset* set, int raised);
void ogl_PaintArrow(_opbox* box, char direction, unsigned background, unsigned arrow, int unused);
void ogl_OrientPoints(_opoint* pts, int n, char direction);
