// The vector layer's one record _ogl: saved device slots, 21 operations, drawing state; and its null driver.
#pragma once
#include <stdint.h>
#include <wchar.h>
#include "draw/dig.h"

struct ofont_struct;

#pragma pack(push, 1)
struct _ogl {
    void (*savedClose)(_dig_struct*);             // non-null: a driver is active
    int (*savedControl)(_dig_dcmsg, void*, void*);
    // operations, slots 0..20
    void (*CloseOGL)();
    int (*Control)(_dig_dcmsg code, void* in, void* out);
    void (*PrivStart)(_ptd* ptd);
    void (*Stop)();
    void (*DrawText)(int x, int y, unsigned n, char* text);
    unsigned (*GetTextWidth)(unsigned n, char* text);
    void (*DrawBoxText)(_opbox* box, const char* text);
    void (*DrawBoxTextW)(_opbox* box, const wchar_t* text);
    void (*DrawLine)(_opoint* two);
    void (*Poly)(_opoint* pts, unsigned n);
    void (*PolyLine)(_opoint* pts, unsigned n);
    void (*PolyFill)(_opoint* pts, unsigned n);
    void (*Rect)(_opbox* box);
    void (*FillRect)(_opbox* box);
    void (*FrameRect)(_opbox* outer, _opbox* inner);
    void (*Arc)(_opbox* box, unsigned short a0, unsigned short a1);
    void (*FillArc)(_opbox* box, unsigned short a0, unsigned short a1);
    void (*DrawPixelRow)(int x, int y, unsigned n, unsigned* pixels);
    void (*DrawPixel)(int x, int y, unsigned pixel);
    void (*ReadPixelRow)(Win* w, int x, int y, unsigned n, unsigned* out);
    unsigned (*ReadPixel)(Win* w, int x, int y);
    // drawing state
    uint32_t penColor;
    uint32_t backColor;
    uint8_t fillStyle;       // 0..13, 0 solid
    uint16_t penWidth;
    uint8_t lineStyle;       // 0..6, 0 solid
    uint8_t reserved0, reserved1;
    uint8_t penMode;         // 0 replace, 1 exclusive-or
    ofont_struct* font;
    uint8_t alignH;          // 0 left, 1 right, 2 centred
    uint8_t alignV;          // 0 top, 1 bottom, 2 centred
    uint16_t reserved2;
    _ptd* ptd;
    uint8_t flags;           // bit 0 clip to the descriptor's box, bit 2 frame coordinates
    _opbox frame;
    void* link;
    uint32_t linksize;
};
#pragma pack(pop)

// The one vector-layer record; starts with the null driver installed.
extern _ogl ogl_state;

int ogl_NullOGL(_ogl* ogl, const char* font);
void ogl_NullCloseOGL();
int ogl_NullControl(_dig_dcmsg code, void* in, void* out);
void ogl_NullPrivStart(_ptd* ptd);
void ogl_NullStop();
void ogl_NullDrawText(int x, int y, unsigned n, char* text);
unsigned ogl_NullGetTextWidth(unsigned n, char* text);
void ogl_NullDrawBoxText(_opbox* box, const char* text);
void ogl_NullDrawBoxTextW(_opbox* box, const wchar_t* text);
void ogl_NullDrawLine(_opoint* two);
void ogl_NullPoly(_opoint* pts, unsigned n);
void ogl_NullRect(_opbox* box);
void ogl_NullFrameRect(_opbox* outer, _opbox* inner);
void ogl_NullArc(_opbox* box, unsigned short a0, unsigned short a1);
void ogl_NullDrawPixelRow(int x, int y, unsigned n, unsigned* pixels);
void ogl_NullDrawPixel(int x, int y, unsigned pixel);
void ogl_NullReadPixelRow(Win* w, int x, int y, unsigned n, unsigned* out);
unsigned ogl_NullReadPixel(Win* w, int x, int y);

// Puts the null operations into all 21 slots.
void ogl_SetNullDriver(_ogl* ogl);
