// Display start and stop, metrics, attribute colours and the default text slots.
#pragma once
#include "draw/dmgr.h"
#include "display/wmhooks.h"

typedef int (*disp_openfn)(_dig_struct* table);

// Opens the display through the driver's open function and starts the root
// windows; 1 when it opened, 0 when it was already open or failed.
int disp_Init(disp_openfn open, WinMaker* maker);
// Only the table steps of disp_Init; 0 when the open function fails.
int disp_InitTable(disp_openfn open);
// Closes the display; nothing when none is open or a close is running.
void disp_Close();

// Display size in character cells of the default font, of a font (null:
// default), fatal without a display.
int disp_GetHeight();
int disp_GetHeight(const ofont_struct* font);
int disp_GetWidth();
int disp_GetWidth(const ofont_struct* font);
// Pixel size limited by restrictw/restricth when they are positive.
int disp_GetRestrictedPixWidth();
int disp_GetRestrictedPixHeight();
int disp_GetRestrictedWidth();
int disp_GetRestrictedWidth(const ofont_struct* font);
int disp_GetRestrictedHeight();
int disp_GetRestrictedHeight(const ofont_struct* font);

// Pixel values of an attribute byte (display controls 4 and 5).
unsigned disp_GetAttrFgColor(unsigned char attr);
unsigned disp_GetAttrBgColor(unsigned char attr);

// The default text slots disp_Init installs before the driver opens.
int dig_PlotTextWrap(_ptd* ptd, int x, int y, const char* text, char fill, unsigned bg, unsigned fg, int count,
                     int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just, int transparent);
int dig_PlotTextWrapW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg,
                      int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                      int transparent);
int dig_PlotAttrExWrap(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count,
                       int transparent, int width);
int dig_PlotAttrExWrapW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr,
                        int count, int transparent, int width);

// The time-stamp-counter rate measurement the touch filter makes when first
// switched on (ticks per second over ms milliseconds); replaceable, null
// restores the real one.
typedef double (*disp_ratefn)(unsigned ms);
void disp_SetRateMeasure(disp_ratefn fn);
