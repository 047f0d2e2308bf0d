// Default text slots: the explicit-colour and transparent forms drawn through the attribute slots.
#include "display/disp.h"

// Adapts the long text-call signatures to the driver's shorter attribute call, dropping what that
// call cannot carry: colours, highlight range, justification, transparency and width. Every
// wrapper looks its target up in dig_table at call time, so a slot the driver fills after these
// were installed is still found, and answers 0 when it is null.
enum { WRAP_ATTR = 0xF0 };
static const int WRAP_WIDTH = (int)0x80000000u;  // count times the font's cell width

int dig_PlotTextWrap(_ptd* ptd, int x, int y, const char* text, char fill, unsigned, unsigned, int count, int,
                     int, unsigned, unsigned, int, int, int)
{
    return dig_table.dPlotAttr ? dig_table.dPlotAttr(ptd, x, y, text, fill, WRAP_ATTR, count, WRAP_WIDTH) : 0;
}

int dig_PlotTextWrapW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned, unsigned, int count,
                      int, int, unsigned, unsigned, int, int, int)
{
    return dig_table.dPlotAttrW ? dig_table.dPlotAttrW(ptd, x, y, text, fill, WRAP_ATTR, count, WRAP_WIDTH) : 0;
}

int dig_PlotAttrExWrap(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count, int,
                       int)
{
    // Here the caller's own attribute survives, unlike in dig_PlotTextWrap.
    return dig_table.dPlotAttr ? dig_table.dPlotAttr(ptd, x, y, text, fill, attr, count, WRAP_WIDTH) : 0;
}

int dig_PlotAttrExWrapW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr, int count,
                        int, int)
{
    return dig_table.dPlotAttrW ? dig_table.dPlotAttrW(ptd, x, y, text, fill, attr, count, WRAP_WIDTH) : 0;
}
