// Pixel-value requests through the display-control slot: find, allocate, fix, release, colour.
#pragma once
#include "draw/ocolmap.h"

// {rgb, tolerance}: the input of display control 9.
struct disp_findreq {
    const _orgb* rgb;
    uint32_t tolerance;
};

int disp_FindPixval(const _orgb* rgb, unsigned* pv, int tolerance);
int disp_AllocPixvals(unsigned* out, int n);
void disp_FixPixval(unsigned pv);
void disp_ReleasePixval(unsigned pv);
void disp_SetPixvalRGB(unsigned pv, unsigned r, unsigned g, unsigned b);
void disp_ReadPixvalRGB(unsigned pv, _orgb* out);
int disp_AllocPixval(const _orgb* rgb, unsigned* pv, int tolerance);
int disp_AllocAttrColors(unsigned char attr, const _orgb* bg, const _orgb* fg);

// Gives an attribute byte its two pixel values (display control 3); the
// display back end provides it.
void disp_SetAttrColors(unsigned char attr, unsigned bg, unsigned fg);
