// Opening and closing display fonts through the device table's font controls.
#pragma once
#include "draw/font/ofont.h"

// A font by its name in the named-font table; width > 0 sets the cell width,
// 0 takes the row's cell width when that is above 0, < 0 keeps the font's.
// Null for a null or unknown name or a failed open. Fatal 1001 without a display.
ofont_struct* disp_OpenFont(const char* name, int width);
// A font from a description; null for null or a failed open. Fatal 1001 without a display.
ofont_struct* disp_OpenFont(const _fontdesc* desc);
// Closes and frees a record from disp_OpenFont; null does nothing.
void disp_CloseFont(ofont_struct* font);
