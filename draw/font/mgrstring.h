// Strings of the display's text slots: a kit font or a Unicode font in a box, with a highlighted run and justification.
#pragma once
#include <wchar.h>
#include "draw/font/ofont.h"

// y is the bottom edge of the text cell; justify 0 left, 1 centred, 2 right;
// hstart -1: no highlighted run. Current port.
void mgr_DrawStringM(ofont_struct* font, int x, int y, const char* text, unsigned bg, unsigned fg, int count,
                     int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
void mgr_DrawStringMW(ofont_struct* font, int x, int y, const wchar_t* text, unsigned bg, unsigned fg, int count,
                      int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
void mgr_DrawStringU(ofont_struct* font, int x, int y, const char* text, unsigned bg, unsigned fg, int count,
                     int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
void mgr_DrawStringUW(ofont_struct* font, int x, int y, const wchar_t* text, unsigned bg, unsigned fg, int count,
                      int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
