// Glyph data of the kit's built-in 8x9 font.
#pragma once

// 256 codes x 8 rows (cell rows 1..8 of the 9-row cell), bit 7 = left column.
extern const unsigned char kit_font8x9_glyphs[256 * 8];
