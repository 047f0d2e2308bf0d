// Selecting an opened catalogue font into the kit's current port: record, size, slant, face bits.
#include "draw/font/ofontcat.h"
#include "kit/kit.h"

// Brings the current port in line with an opened font, calling the kit just for settings that
// differ. Returns the cell height minus the glyph height in pixels, or 0 when the entry, port or
// font is missing.
int mgr_SetFont(const ofont_struct* font)
{
    _fontentry* e = fontcat_Entry(font ? font->index : 0);
    KitPort* port = kit_GetPort();
    if (!e || !port || !font)
        return 0;
    if (port->font != e->image)
        kit_SetFont(e->image);
    int w = font->desc.width, h = font->desc.height;
    // Read after the switch above, so the field at 106 comes from the port's present record.
    const uint8_t* rec = static_cast<const uint8_t*>(port->font);
    int u = rec ? (rec[106] | (rec[107] << 8)) : 1;
    int gap;
    if ((e->desc.flags & OFONT_SCALABLE) && e->desc.height > 0) {
        // Splits the requested cell in the entry's proportions: glyph height 16 in a cell of 20,
        // asked for 40, gives 32 and a gap of 8.
        int g = e->glyphHeight * h / e->desc.height;
        gap = h - g;
        if (port->textWidth != w || port->textHeight != g)
            kit_SetTextSize(w, g);
        u = u * h / e->desc.height;
    } else {
        gap = h - e->glyphHeight;
    }
    uint32_t s = (font->desc.slant >> 16) & 0xFFFF;
    // Turns 1/65536 of a turn into tenths of a degree with the sign reversed: 0x4000 gives -900.
    int t = -static_cast<int>((s * 3600u) >> 16);
    if (port->textSlant != t)
        kit_SetTextSlant(t);
    int face = 0;
    if (t != 0)
        face |= KIT_FACE_ITALIC;
    if (font->desc.style & OFONT_BOLD)
        face |= KIT_FACE_BOLD;
    if (font->desc.style & OFONT_PROPORTIONAL)
        face |= KIT_FACE_PROPORTIONAL;
    if (font->desc.style & OFONT_UNDERLINE) {
        face |= KIT_FACE_UNDERLINE;
        if (port->underline != u || port->underline2 != 0)
            kit_SetUnderline(u, 0);
    }
    if (port->textFace != face)
        kit_SetTextFace(face);
    return gap;
}
