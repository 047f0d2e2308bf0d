// Pointer shapes: the record the input layer selects a system cursor by, and the nine built-in shapes.
#pragma once
#include <stdint.h>

// 16-pixel rows, two bytes per row, high byte first.
struct moushape_bitmap {
    int32_t width;
    int32_t height;
    uint8_t rows[32];
};

struct _mouseshape {
    const moushape_bitmap* image;  // cursor pixels, drawn by XOR
    const moushape_bitmap* mask;   // screen pixels kept, AND
    int32_t hotx;
    int32_t hoty;
    uint16_t textmask;    // text-mode screen mask
    uint16_t textcursor;  // text-mode cursor mask
};

extern const _mouseshape moushape_Arrow;
extern const _mouseshape moushape_IBeam;
extern const _mouseshape moushape_Wait;
extern const _mouseshape moushape_Cross;
extern const _mouseshape moushape_FourArrow;
extern const _mouseshape moushape_DblArrowHz;
extern const _mouseshape moushape_DblArrowVt;
extern const _mouseshape moushape_DblArrowULLR;
extern const _mouseshape moushape_DblArrowLLUR;
