// The vector layer's null driver: drawing does nothing, queries answer neutral values.
#include "draw/ogl.h"

int ogl_NullOGL(_ogl*, const char*) { return 0; }
void ogl_NullCloseOGL() {}
// Answers 1 for every code but leaves out unwritten.
int ogl_NullControl(_dig_dcmsg, void*, void*) { return 1; }
void ogl_NullPrivStart(_ptd*) {}
void ogl_NullStop() {}
void ogl_NullDrawText(int, int, unsigned, char*) {}
unsigned ogl_NullGetTextWidth(unsigned, char*) { return 0; }
void ogl_NullDrawBoxText(_opbox*, const char*) {}
void ogl_NullDrawBoxTextW(_opbox*, const wchar_t*) {}
void ogl_NullDrawLine(_opoint*) {}
void ogl_NullPoly(_opoint*, unsigned) {}
void ogl_NullRect(_opbox*) {}
void ogl_NullFrameRect(_opbox*, _opbox*) {}
void ogl_NullArc(_opbox*, unsigned short, unsigned short) {}
void ogl_NullDrawPixelRow(int, int, unsigned, unsigned*) {}
void ogl_NullDrawPixel(int, int, unsigned) {}
// The caller's buffer keeps its previous contents, as nothing is stored in out.
void ogl_NullReadPixelRow(Win*, int, int, unsigned, unsigned*) {}
unsigned ogl_NullReadPixel(Win*, int, int) { return 0; }

// Replaces the operations only; savedClose, savedControl and the drawing state keep their values.
void ogl_SetNullDriver(_ogl* o)
{
    o->CloseOGL = ogl_NullCloseOGL;
    o->Control = ogl_NullControl;
    o->PrivStart = ogl_NullPrivStart;
    o->Stop = ogl_NullStop;
    o->DrawText = ogl_NullDrawText;
    o->GetTextWidth = ogl_NullGetTextWidth;
    o->DrawBoxText = ogl_NullDrawBoxText;
    o->DrawBoxTextW = ogl_NullDrawBoxTextW;
    o->DrawLine = ogl_NullDrawLine;
    o->Poly = ogl_NullPoly;
    o->PolyLine = ogl_NullPoly;
    o->PolyFill = ogl_NullPoly;
    o->Rect = ogl_NullRect;
    o->FillRect = ogl_NullRect;
    o->FrameRect = ogl_NullFrameRect;
    o->Arc = ogl_NullArc;
    o->FillArc = ogl_NullArc;
    o->DrawPixelRow = ogl_NullDrawPixelRow;
    o->DrawPixel = ogl_NullDrawPixel;
    o->ReadPixelRow = ogl_NullReadPixelRow;
    o->ReadPixel = ogl_NullReadPixel;
}

// The values are positional and must follow the member order of _ogl. The two leading nulls mean
// no driver is active, and frame runs from 0 to 1000 on both axes. Since all values are constants,
// the slots are filled before any dynamic initialisation runs.
_ogl ogl_state = {
    nullptr, nullptr,
    ogl_NullCloseOGL, ogl_NullControl, ogl_NullPrivStart, ogl_NullStop, ogl_NullDrawText,
    ogl_NullGetTextWidth, ogl_NullDrawBoxText, ogl_NullDrawBoxTextW, ogl_NullDrawLine,
    ogl_NullPoly, ogl_NullPoly, ogl_NullPoly, ogl_NullRect, ogl_NullRect, ogl_NullFrameRect,
    ogl_NullArc, ogl_NullArc, ogl_NullDrawPixelRow, ogl_NullDrawPixel, ogl_NullReadPixelRow,
    ogl_NullReadPixel,
    0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, nullptr, 0, {0, 1000, 0, 1000}, nullptr, 0,
};
