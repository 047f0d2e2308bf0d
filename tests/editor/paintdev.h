// Painting test aids over the recording character-cell device: the wide, transparent and explicit-colour
// text slots recorded too, a screen read back as characters and attributes, and a log of dPlotW calls.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "editor/sed/sed.h"
#include "tests/editor/celldev.h"
#include "tests/editor/sedfix.h"

namespace paintdev {

// One dPlotW call: its arguments after the text.
struct PlotW {
    int x, y;
    std::wstring text;
    unsigned bg, fg;
    int count, width, hlstart;
    unsigned hlbg, hlfg;
    int hlcount, just, drawn;
};
inline std::vector<PlotW> plots;
inline int text_calls;  // calls of the attribute text slots

inline int plot_attr(_ptd* p, int x, int y, const char* text, char fill, unsigned char attr, int count, int width)
{
    text_calls++;
    return celldev::plot_attr(p, x, y, text, fill, attr, count, width);
}

inline int plot_attr_w(_ptd* p, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr, int count,
                       int width)
{
    std::string narrow;
    for (int i = 0; i < count; i++)
        narrow += (char)(text && text[i] ? text[i] : fill);
    return plot_attr(p, x, y, narrow.c_str(), ' ', attr, count, width);
}

inline int plot_attr_ex(_ptd* p, int x, int y, const char* text, char fill, unsigned char attr, int count, int,
                        int width)
{
    return plot_attr(p, x, y, text, fill, attr, count, width);
}

inline int plot_w(_ptd*, int x, int y, const wchar_t* text, wchar_t, unsigned bg, unsigned fg, int count, int width,
                  int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just, int drawn)
{
    plots.push_back({x, y, text ? std::wstring(text, text + count) : std::wstring(), bg, fg, count, width, hlstart,
                     hlbg, hlfg, hlcount, just, drawn});
    return 1;
}

// Installs the recorder (after sedfix::Env made the display); with_plotw also puts in a dPlotW.
inline void install(bool with_plotw)
{
    plots.clear();
    text_calls = 0;
    dig_table.dPlotAttr = plot_attr;
    dig_table.dPlotAttrW = plot_attr_w;
    dig_table.dPlotAttrEx = plot_attr_ex;
    dig_table.dPlotW = with_plotw ? plot_w : nullptr;
}

// The attribute whose background colour is `pv` on the test display, -1 for none.
inline int attr_of_bg(uint32_t pv)
{
    for (int a = 0; a < 256; a++)
        if ((winfix::disp.attrbg[a] & 0xFFFFFF) == (pv & 0xFFFFFF))
            return a;
    return -1;
}

inline uint32_t screen_at(int x, int y) { return ((uint32_t*)pmap_Row(winfix::disp.screen, y))[x]; }

// Rows of the window's grid (rows x cols cells): text characters, '.' where the cell was cleared; and the
// attribute of each cell through `legend` ('?' for one not listed), read from the text plane or, for a
// cleared cell, from the colour at its centre.
inline std::string Chars(const Sed* s, int rows, int cols)
{
    std::string out;
    int cw = s->GetFontWidth(), ch = s->GetFontHeight();
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            uint32_t v = celldev::at(s->GetXmin() + c * cw + cw / 2, s->GetYmin() + s->GetRowYTopChar(r) + ch / 2);
            out += v & celldev::TEXT ? (char)(v & 255) : '.';
        }
        out += '|';
    }
    return out;
}

inline std::string Attrs(const Sed* s, int rows, int cols, const std::map<int, char>& legend)
{
    std::string out;
    int cw = s->GetFontWidth(), ch = s->GetFontHeight();
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            int x = s->GetXmin() + c * cw + cw / 2, y = s->GetYmin() + s->GetRowYTopChar(r) + ch / 2;
            uint32_t v = celldev::at(x, y);
            int a = v & celldev::TEXT ? (int)((v >> 8) & 255) : attr_of_bg(screen_at(x, y));
            auto it = legend.find(a);
            out += it == legend.end() ? '?' : it->second;
        }
        out += '|';
    }
    return out;
}

// Clears the text plane so that a later read shows only what was put since.
inline void wipe()
{
    for (unsigned y = 0; y < winfix::disp.h; y++)
        for (unsigned x = 0; x < winfix::disp.w; x++)
            ((uint32_t*)pmap_Row(celldev::plane, y))[x] = 0;
}

}  // namespace paintdev
