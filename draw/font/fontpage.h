// Paged fonts: code ranges to glyph slots and pages, page selection, drawing and widths at the kit pen.
#pragma once
#include <stdint.h>

struct KitPort;
struct _fontRcd;

constexpr int FONTPAGE_NONE = -1;       // no glyph for the code
constexpr int FONTPAGE_MAXRUN = 256;    // characters of one string draw

enum {
    FONTPAGE_ERR_NOFONT = 0x80300000,   // null font
    FONTPAGE_ERR_PORTFONT = 0x80300001, // the port has no font
    FONTPAGE_ERR_NOPORT = 0x80600000,   // no port
};

// Glyph slot of a code, FONTPAGE_NONE when the font has none (also for a
// null font). The matching range and its page are kept in the record.
int fontpage_FindGlyph(_fontRcd* font, unsigned code);
// Page of the range fontpage_FindGlyph matched last (0 without ranges).
int fontpage_LastPage(const _fontRcd* font);
int fontpage_Select(_fontRcd* font, int page);
int fontpage_DrawCharW(KitPort* port, unsigned short code);
int fontpage_DrawStringW(KitPort* port, const unsigned short* text, int n);
int fontpage_CharWidthW(KitPort* port, unsigned short code);
int fontpage_StringWidthW(KitPort* port, const unsigned short* text);
bool fontpage_HasGlyph(_fontRcd* font, unsigned short code);
bool fontpage_MissingGlyph(_fontRcd* font, unsigned short code);
int fontpage_AdvanceOf(_fontRcd* font, unsigned short code);
// Source rectangle in the strike and destination rectangle at the pen of a
// code's glyph (x1, y1, x2, y2); the pen's x advances; returns the advance.
int fontpage_GlyphBoxes(_fontRcd* font, unsigned short code, int* pen, int* src, int* dst);
// The same for records whose table offsets at +110 and +114 count 256-byte units.
int fontpage_GlyphBoxes16(_fontRcd* font, unsigned short code, int16_t* pen, int16_t* src, int16_t* dst);

// The same on the kit's current port.
int fontpage_PortDrawCharW(unsigned short code);
int fontpage_PortDrawStringW(const unsigned short* text, int n);
int fontpage_PortCharWidthW(unsigned short code);
int fontpage_PortStringWidthW(const unsigned short* text);
bool fontpage_PortHasGlyph(unsigned short code);
bool fontpage_PortMissingGlyph(unsigned short code);
int fontpage_PortFindGlyph(unsigned short code);
