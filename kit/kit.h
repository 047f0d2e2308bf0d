// Graphics kit: software rasteriser over memory bitmaps (bitmaps, ports, primitives, copies, bitmap text).
#pragma once

#include <stdint.h>
#include <stddef.h>
#include <wchar.h>

// ---------------------------------------------------------------------------
// Records shared with the drawing layer
// ---------------------------------------------------------------------------

// Rectangle, half-open: pixels Xmin <= x < Xmax, Ymin <= y < Ymax.
// Same layout as the drawing layer's _rect.
struct KitRect {
    int16_t Xmin, Ymin, Xmax, Ymax;
};

// Point; same layout as the drawing layer's _point.
struct KitPoint {
    int16_t X, Y;
};

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------
//
// A bitmap is a header with a row table. The rows either belong to the kit
// (kit_BitmapOpen with KIT_OPEN_KIT: allocated row by row block) or to the
// caller (KIT_OPEN_CALLER: the caller fills in the header and the row table,
// and may re-point the rows at new memory any time between drawing calls).
// Pixel formats: 8 bits = palette index; 16 bits = 5-6-5 (KIT_BMF_565) or
// 5-5-5 (top bit 0); 32 bits = 0xAARRGGBB little-endian (bytes B, G, R, A).
// 24 bits is not supported (opens fail). The record is at most 256 bytes.

enum {
    KIT_BMKIND = 72,            // record kind of a filled-in bitmap header
    KIT_DRIVER_8 = 8,           // driver numbers by depth
    KIT_DRIVER_16 = 9,
    KIT_DRIVER_24 = 10,
    KIT_DRIVER_32 = 11,
};

enum {
    KIT_BMF_ADDRESSABLE = 0x10, // rows are plain memory the program may address
    KIT_BMF_565 = 0x200,        // 16-bit pixels are 5-6-5 (else 5-5-5)
    KIT_BMF_OWNED = 0x4000,     // rows were allocated by the kit (set by the kit)
};

enum {
    KIT_OPEN_KIT = 1,           // kit allocates the rows
    KIT_OPEN_CALLER = 3,        // caller memory and caller row table
};

struct KitBitmap {
    int32_t  kind;          // KIT_BMKIND
    int32_t  driver;        // KIT_DRIVER_*
    uint32_t flags;         // KIT_BMF_*
    int32_t  bytesPerRow;
    int32_t  width;         // pixels, at most 32767
    int32_t  height;        // rows, at most 32767
    int32_t  resX, resY;    // resolution (dots per inch), informative
    int32_t  bits;          // 8, 16 or 32
    int32_t  planes;        // 1 or more; drawing touches plane 0 only
    uint8_t** rows;         // planes * height row starts, plane after plane
    int32_t  openKind;      // 0 closed, KIT_OPEN_KIT or KIT_OPEN_CALLER
    void*    mem;           // kit-owned block (rows and row table), or null
};

// Opens a bitmap whose header fields bits, planes and width, height are set.
// KIT_OPEN_KIT: the kit fills kind, driver, bytesPerRow ((width*bits+7)/8),
// allocates zeroed contiguous rows and the row table, sets KIT_BMF_ADDRESSABLE
// and KIT_BMF_OWNED (KIT_BMF_565 is kept as given). KIT_OPEN_CALLER: kind and
// driver are filled in when 0, bytesPerRow 0 becomes (width*bits+7)/8, and the
// caller's row table may be filled in after the open, before the first
// drawing. Returns 1, or 0 when the depth, planes or size are not supported
// (24 bits, over 32767 pixels), the rows are too short, the bytes of all rows
// and planes do not fit the address space (sizes are computed in 64 bits), or
// memory runs out (the header is then left closed).
int kit_BitmapOpen(KitBitmap* bm, int openKind);

// Frees kit-owned rows; caller memory stays the caller's. Null is ignored.
void kit_BitmapClose(KitBitmap* bm);

// Fills a caller-memory header over `pixels` (pitch bytes per row, rows one
// after the other, planes one after the other) with `rowTable` of planes*height
// entries, and opens it (KIT_OPEN_CALLER). pitch 0 = (width*bits+7)/8.
// Returns 1 or 0 as kit_BitmapOpen.
int kit_BitmapAdopt(KitBitmap* bm, int width, int height, int bits, int planes,
                    int is565, int pitch, void* pixels, uint8_t** rowTable);

// Re-points a caller-memory bitmap at new memory (same size and format),
// rebuilding its row table. Returns 1, or 0 for a kit-owned or closed bitmap.
int kit_BitmapRepoint(KitBitmap* bm, void* pixels, int pitch);

// Row start of row y of plane 0 (no check).
inline uint8_t* kit_Row(const KitBitmap* bm, int y) { return bm->rows[y]; }

// Driver number for a depth (8, 9, 10, 11).
int kit_DriverForBits(int bits);

// ---------------------------------------------------------------------------
// Pixel formats (the one place that knows them)
// ---------------------------------------------------------------------------

inline uint32_t kit_Pack565(unsigned r, unsigned g, unsigned b)
{ return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); }
inline uint32_t kit_Pack555(unsigned r, unsigned g, unsigned b)
{ return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); }
// Unpacking widens each channel by repeating its top bits (0x1F -> 0xFF).
void kit_Unpack565(uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b);
void kit_Unpack555(uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b);
// RGB to a pixel value of the bitmap's format and back (16 and 32 bits;
// 8 bits has no fixed palette: RGB -> 0 and pixel -> grey of the index).
uint32_t kit_RGBToPixel(const KitBitmap* bm, unsigned r, unsigned g, unsigned b);
void kit_PixelToRGB(const KitBitmap* bm, uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b);
// Converts one pixel value between formats (16-bit 565/555 and 32-bit);
// same format returns it unchanged; 8 bits to or from another depth gives 0.
uint32_t kit_ConvertPixel(uint32_t pv, int fromBits, int from565, int toBits, int to565);

// ---------------------------------------------------------------------------
// Raster operations
// ---------------------------------------------------------------------------
// d = destination, s = source (pen colour for primitives, source pixel for
// copies), ones = all bits set. Codes 16..31 are the same operations in
// transparent mode: pixels that would be drawn in the background colour are
// skipped (text: the cell background; pattern fills: the 0 bits; copies:
// source pixels equal to the port's background colour).
// The plane mask limits every write: d = (d & ~mask) | (op(d, s) & mask).
enum {
    KIT_OP_REPLACE = 0,   // s
    KIT_OP_OR = 1,        // d | s
    KIT_OP_XOR = 2,       // d ^ s
    KIT_OP_NAND = 3,      // d & ~s
    KIT_OP_NREPLACE = 4,  // ~s
    KIT_OP_NOR = 5,       // d | ~s
    KIT_OP_NXOR = 6,      // d ^ ~s
    KIT_OP_AND = 7,       // d & s
    KIT_OP_CLEAR = 8,     // 0
    KIT_OP_ORNDST = 9,    // ~d | s
    KIT_OP_NOP = 10,      // d
    KIT_OP_ANDNDST = 11,  // ~d & s
    KIT_OP_SET = 12,      // ones
    KIT_OP_ORNBOTH = 13,  // ~d | ~s
    KIT_OP_INVERT = 14,   // ~d
    KIT_OP_ANDNBOTH = 15, // ~d & ~s
    KIT_OP_TRANSPARENT = 16, // flag: transparent mode (16 = transparent replace)
};

// ---------------------------------------------------------------------------
// Ports
// ---------------------------------------------------------------------------
//
// A port draws into a bitmap. Coordinates are local: the port rectangle
// (portRect, in bitmap pixels) is the drawable part of the bitmap, and the
// local point `origin` names its top-left pixel, so local (x, y) lies at bitmap
// (portRect.Xmin + x - origin.X, portRect.Ymin + y - origin.Y). The clip
// rectangle is in local coordinates; drawing is always limited to the port
// rectangle and the bitmap, and to the clip rectangle while clipping is on.
// The pen position is the point lines and text start from; line end points
// are inclusive pixels, rectangles and ovals are half-open boxes.

// Fill patterns 0..31: 8x8 bit patterns, a 1 bit paints the pen colour, a 0
// bit the background colour (or nothing in transparent mode). Lines, frames
// and fills all paint through the pattern; text does not. The rows are
// aligned to the pattern origin (local coordinates).
//   0 hollow (all background)   1 solid (all pen)       2 50% checker
//   3 sparse grid of dots       4 sparser dots           5 inverse of 3
//   6 horizontal lines          7 vertical lines         8 diagonal /
//   9 diagonal \                10 cross hatch           11 diagonal cross
//  12 thick horizontal          13 thick vertical        14 thick diagonal /
//  15 thick diagonal \          16 bricks                17 weave
//  18 one dot per 8x8           19 four dots per 8x8     20 dense (5 shifted a row)
//  21 fine diagonal             22 wide checker (4x4)    23 small checker (2x2)
//  24 horizontal dashes         25 vertical dashes       26 dotted grid
//  27 small diamonds            28 scales                29 zigzag
//  30 thin cross                31 nearly solid
enum { KIT_PATTERN_HOLLOW = 0, KIT_PATTERN_SOLID = 1, KIT_PATTERN_COUNT = 32 };

// Line styles 0..15: 0 solid; the others are dash patterns (runs on, off,
// on, off ... in pixels, repeating along the line). Built-in: 1 dotted
// (1,1), 2 dashed (4,4), 3 dash-dot (6,2,1,2), 4 long dashes (8,4), 5 (2,5),
// 6 (2,2), 7 (1,10), 8..15 solid until defined. kit_DefineLineStyle replaces
// a style; kit_DefineLineStyle(n, null) restores the built-in one.
struct KitDash {
    int16_t len;            // number of run lengths in bits
    int16_t reserved;       // 0
    const uint8_t* bits;    // run lengths, alternating on and off
};
enum { KIT_LINESTYLE_COUNT = 16 };

// Port flags byte.
enum {
    KIT_PF_CLIP = 0x01,       // clipping to clipRect is on
    KIT_PF_NODRAW = 0x04,     // drawing option switched off (option true = bit clear)
    KIT_PF_TEXTOPT = 0x10,    // text option on
};

// Face bits of the text state.
enum {
    KIT_FACE_BOLD = 0x01,        // one extra pixel per character: glyph ORed one pixel right
    KIT_FACE_ITALIC = 0x02,      // slanted by the text slant
    KIT_FACE_UNDERLINE = 0x04,   // underline below the baseline
    KIT_FACE_PROPORTIONAL = 0x80 // advance by the width table (else cell width)
};

// Text alignment. Horizontal: 0 left, 1 centre, 2 right of the pen.
// Vertical: 0 pen on the baseline, 1 pen on the last row of the descent,
// 2 pen at the middle of the cell, 3 pen on the top row of the ascent.
enum { KIT_ALIGN_LEFT = 0, KIT_ALIGN_CENTER = 1, KIT_ALIGN_RIGHT = 2 };
enum { KIT_ALIGN_BASELINE = 0, KIT_ALIGN_BOTTOM = 1, KIT_ALIGN_MIDDLE = 2, KIT_ALIGN_TOP = 3 };

struct KitPort {
    KitBitmap* bitmap;      // first word: the bitmap drawn into
    KitRect  portRect;      // drawable part of the bitmap, bitmap pixels
    KitPoint origin;        // local coordinates of portRect's top-left
    KitRect  clipRect;      // local coordinates
    uint8_t  flags;         // KIT_PF_*
    int8_t   rasterOp;      // KIT_OP_*, used by every primitive, copy and text
    int8_t   penMode;       // stored for the drawing layer
    int8_t   fillMode;      // stored for the drawing layer
    uint32_t penColor;      // pixel value
    uint32_t backColor;     // pixel value
    uint32_t planeMask;     // bits written (all ones by default)
    KitPoint penPos;        // local
    int16_t  penWidth;      // pen size; 0 and 1 both draw one pixel
    int16_t  penHeight;
    int16_t  fillPattern;   // 0..31
    int16_t  lineStyle;     // 0..15
    int16_t  patOriginX, patOriginY, patOriginFlag;
    // text state
    void*    font;          // font record; null = the built-in 8x9 font
    int16_t  textWidth;     // text size: cell width and glyph height the text
    int16_t  textHeight;    //   is scaled to; 0 = the font's own
    int16_t  textSlant;     // tenths of a degree (italic face)
    uint8_t  textFace;      // KIT_FACE_*
    uint8_t  textAlignH;    // KIT_ALIGN_LEFT..RIGHT
    uint8_t  textAlignV;    // KIT_ALIGN_BASELINE..TOP
    uint8_t  reserved0;
    int16_t  underline;     // rows below the baseline of the underline (1 = first row under it)
    int16_t  underline2;    // extra underline thickness in rows (0 = one row)
    int16_t  textRotation;  // tenths of a degree; stored (text is drawn unrotated)
    int16_t  textPath;      // stored
    uint32_t lineDashPos;   // running dash phase of the current line style
};

// The current port (null before the first kit_InitPort).
KitPort* kit_GetPort();
void kit_SetPort(KitPort* port);

// Kit start and shut-down for a device code (0 = no display device: memory
// bitmaps only); counted, so nested inits need as many shut-downs. Returns 1.
int kit_Init(int device);
void kit_Shutdown();

// Initialises `port` with the defaults on `bm` (null: on the current port's
// bitmap) and makes it the current port: port rectangle = the whole bitmap,
// origin (0, 0), clipping off with clipRect = port rectangle, raster op 0,
// pen colour 0xFFFFFFFF (all ones of the depth), background 0, plane mask all
// ones, pen (0, 0), pen size 1x1, pattern 1, line style 0, built-in font,
// text alignment left/baseline, face 0, underline 1.
void kit_InitPort(KitPort* port, KitBitmap* bm);

// State stack: saves the current port pointer and a copy of its state; pop
// makes that port current again with the saved state. Depth 32; a push beyond
// it or a pop of an empty stack returns 0 and does nothing.
int kit_PushState();
int kit_PopState();

// Setters and getters of the current port (nothing without one).
void kit_PortBitmap(KitBitmap* bm);                  // attach a bitmap
void kit_PortSize(int width, int height);            // portRect = (Xmin, Ymin, Xmin+w, Ymin+h)
void kit_MovePortTo(int left, int top);              // portRect's top-left in the bitmap, size kept
void kit_SetOrigin(int x, int y);                    // local coordinates of portRect's top-left
void kit_ClipRect(const KitRect* r);                 // set clipRect and switch clipping on
void kit_Clip(int on);                               // switch clipping on or off
int  kit_GetClip(KitRect* r);                        // clipRect into r; returns 1 when clipping is on
void kit_SetPenColor(uint32_t pv);
void kit_SetBackColor(uint32_t pv);
void kit_SetRasterOp(int op);
void kit_SetPlaneMask(uint32_t mask);
void kit_SetPenSize(int width, int height);
void kit_SetFillPattern(int n);                      // out of range -> 1
void kit_SetPatternOrigin(int x, int y, int flag);
void kit_SetLineStyle(int n);                        // out of range -> 0
void kit_DefineLineStyle(int n, const KitDash* dash);
void kit_SetPenMode(int mode);
void kit_SetFillMode(int mode);
void kit_SetPortFlag(uint8_t bit, int on);           // KIT_PF_NODRAW, KIT_PF_TEXTOPT
void kit_ResetPen();                                 // pen and text state to the defaults above
void kit_SetProtectRect(const KitRect* r);           // mouse-cursor protect rectangle (null: none); stored only

// The box a port draws into, in bitmap pixels: its port rectangle within the
// bitmap and, while clipping is on, within the clip rectangle. Returns 0 (and
// an empty box) when nothing can be drawn.
int kit_PortDrawBox(const KitPort* port, KitRect* out);

// Converts a local point of the current port to bitmap pixels and back.
void kit_LocalToBitmap(int* x, int* y);
void kit_BitmapToLocal(int* x, int* y);

// ---------------------------------------------------------------------------
// Primitives on the current port
// ---------------------------------------------------------------------------
// All drawing uses the current raster operation, plane mask and clip; fills
// use the fill pattern (pen colour on background colour); lines use the pen
// colour, pen size and line style.

void kit_MoveTo(int x, int y);
void kit_MoveRel(int dx, int dy);
void kit_LineTo(int x, int y);                       // inclusive end points; pen moves to (x, y)
void kit_LineRel(int dx, int dy);
void kit_PolyLine(int n, const KitPoint* pts);       // connected lines; pen ends at the last point
void kit_SetPixel(int x, int y);                     // pen colour with the raster operation
void kit_SetPixelValue(int x, int y, uint32_t pv);   // writes pv with the raster operation
uint32_t kit_GetPixel(int x, int y);                 // pixel value; 0 outside the port or bitmap
void kit_PaintRect(const KitRect* r);                // fill the half-open box with the pattern
void kit_EraseRect(const KitRect* r);                // fill with the background colour
// Solid boxes in list order, box i in value pens[i], with the raster operation and plane mask
// (neither pattern nor pen colour used); what painting them one by one would leave.
void kit_PaintRectList(int n, const KitRect* r, const uint32_t* pens);
void kit_FrameRect(const KitRect* r);                // outline inside the box, pen width/height thick
void kit_PaintOval(const KitRect* r);                // filled ellipse inscribed in the box
void kit_FrameOval(const KitRect* r);                // its one-pixel outline (pen size thick)
// Arcs: angles in tenths of a degree, 0 = 3 o'clock, counter-clockwise, from
// a0 sweeping to a1 (a1 < a0 wraps through 3600).
void kit_FrameArc(const KitRect* r, int a0, int a1);
void kit_PaintArc(const KitRect* r, int a0, int a1); // filled pie
// Polygons (points in local coordinates). The fill covers the pixels whose
// centres lie inside by the even-odd rule; the outline joins the points and
// closes back to the first. Polygons and curves need memory for their points;
// when it runs out nothing is drawn.
void kit_FramePolygon(int n, const KitPoint* pts);
void kit_PaintPolygon(int n, const KitPoint* pts);
// Cubic Bezier curves through points 0,1,2,3 then 3,4,5,6 ... (n = 3k + 1).
void kit_FrameBezier(int n, const KitPoint* pts);
void kit_PaintBezier(int n, const KitPoint* pts);   // the closed curve filled

// Pixel rows: n pixel values from (x, y) to the right.
void kit_WriteRow(int x, int y, int n, const uint32_t* pv);
void kit_ReadRow(int x, int y, int n, uint32_t* out);

// Rectangle copies. Source rectangle in the source port's local coordinates,
// destination in the destination port's; drawn with the destination port's
// raster operation, plane mask and clip. Overlapping copies within one bitmap
// are correct in every direction. Depths may differ between 16 (565/555) and
// 32 bits (pixels are converted); 8 bits copies only to 8 bits. A source
// rectangle reaching outside its port rectangle copies only the part inside.
// Unscaled copies copy every plane both bitmaps have; a destination of
// another size than the source makes a scaled copy. Transparent modes skip
// source pixels equal to the destination port's background colour.
// Returns 1, or 0 when the formats cannot be converted or memory for the
// copy's row buffers runs out (nothing is then copied).
int kit_CopyRect(const KitPort* src, const KitPort* dst, const KitRect* srcRect, const KitRect* dstRect);
// Scaled copy: srcRect is stretched to dstRect (nearest pixel centre).
int kit_CopyRectScaled(const KitPort* src, const KitPort* dst, const KitRect* srcRect, const KitRect* dstRect);
// Bitmap-level copy (no port): src rectangle to dst point, raster op and mask
// given; rectangles in bitmap pixels, clipped to both bitmaps.
int kit_BlitBitmap(const KitBitmap* src, const KitRect* srcRect, KitBitmap* dst, int dx, int dy,
                   int rasterOp, uint32_t planeMask, uint32_t backColor);
// A picture over its mask at the local point (dx, dy) of dst: the pixels of
// kit_CopyRect of maskRect there with KIT_OP_AND, then of imageRect there with
// imageOp (the destination port's own raster op is not used; its plane mask
// and clip are). One pass reading mask and image and writing the destination
// once when imageOp is KIT_OP_OR or KIT_OP_XOR, the three bitmaps share one
// format, both copies cover the same pixels and the destination shares no
// memory with the sources; two copies otherwise. Returns 1, or 0 when either
// copy answers 0.
int kit_CopyRectMasked(const KitPort* mask, const KitRect* maskRect, const KitPort* image, const KitRect* imageRect,
                       const KitPort* dst, int dx, int dy, int imageOp);

// ---------------------------------------------------------------------------
// Bitmap fonts
// ---------------------------------------------------------------------------
//
// A font record is the image of a METAFONT file (little-endian):
//   +50  8 bytes "METAFONT"            +58 u16 format version (1)
//   +64  u16 last code                 +66 u16 first code
//   +68  u16 font type (1 = bitmap strike; 0 marks a scalable font, drawn
//        from its strike scaled to the text size)
//   +70  u16 face number               +72 u8 bit 7: proportional
//   +74  u8 bit 1: 8-bit range mode    bit 3: proportional
//   +84  u8 first, +85 u8 last code in 8-bit range mode
//   +86  s16 cell width                +88 s16 cell height (strike rows per page)
//   +92  s16 ascent                    +94 s16 descent
//   +96  s16 line height               +98 u16 default character
//   +104 s16 slant (tenths of a degree)+106 u16 underline value
//   +110 u32 offset of the location table (u16 per slot + 1: first strike column)
//   +114 u32 offset of the width table (u16 per slot: low byte advance, high
//        byte signed left bearing; 0xFFFF = no glyph)
//   +126 u32 offset of the strike header (+8 u16 bytes per strike row,
//        +200 u32 extra offset added to the strike data)
//   +130 u32 offset of the strike row table (cell height pointers, filled by
//        kit_FontPrepare; the paging code re-points them)
//   +134 u32 offset of the strike data (1 bit per pixel, most significant bit
//        first, rows one under another; pages of cell-height rows)
//   +190 u16 paging marker             +194 u16 range count, +196 u32 range table
//   +200..+211 paging state (see the paging code)
//   +212 u32 record size in bytes      +216 u32 prepared mark (set by kit_FontPrepare,
//        tied to the record's address and a key of the process: a file cannot
//        carry one, and a moved or copied record must be prepared again)
// Slots: 8-bit range mode: slot = code - first8, slots first8..last8 and a
// default slot last8 + 1 - first8; otherwise slot = code - first, slots
// first..last, a missing code draws the default character.
enum {
    KIT_FONT_MAGIC_OFS = 50,
    KIT_FONT_HEADER_SIZE = 224,
    KIT_FONT_STRIKEHDR_SIZE = 204,
};

// Checks a font record of `size` bytes (all tables inside it, after the
// header and apart from each other, a sane header) and fills its strike row table for page 0. Returns 1, or 0 for a record the
// kit cannot draw from (it is then not touched).
int kit_FontPrepare(void* record, uint32_t size);

// Builds a font record in `out` (size of the record returned; call with null
// out for the size) from a simple description, for tests and tools: `count`
// glyphs from code `first`, each `glyphW[i]` columns (0 = no glyph) and `rows`
// rows, bits given as one byte row-major per pixel (non-zero = set) in
// `pixels` (glyph after glyph, each glyphW[i] * rows bytes). Advance = glyphW
// + `spacing`; cell width, ascent and descent as given; default character =
// `defaultChar`. The record is prepared.
uint32_t kit_FontBuild(void* out, int first, int count, const uint8_t* glyphW, int rows,
                       const uint8_t* pixels, int cellWidth, int ascent, int descent,
                       int spacing, int defaultChar, int proportional);

// The built-in 8x9 font record (cell 8 x 9, ascent 8, descent 1, codes 0..255
// of code page 437; the box-drawing and block characters 0xB0..0xDF fill the
// top row too, so frames join from line to line).
void* kit_BuiltinFont();

// Text state of the current port.
// Selects a font record (null = the built-in font). Loaders call
// kit_FontPrepare with the number of bytes they hold first; a record it has
// not accepted (or one moved or copied since) selects the built-in font.
void  kit_SetFont(void* record);
void* kit_GetFont();                                 // the record in use (never null)
void  kit_SetTextSize(int width, int height);
void  kit_SetTextSlant(int tenths);
void  kit_SetTextFace(int face);
void  kit_SetTextAlign(int h, int v);
void  kit_SetUnderline(int rows, int second);
void  kit_SetTextRotation(int tenths);
void  kit_SetTextPath(int path);

// Draws n characters of text from index start at the pen with the current
// font, pen colour, background colour (cell background, unless transparent
// mode) and alignment; the pen moves to the end of the text (left edge of the
// drawn text + its width). n < 0 draws up to the NUL, and no count reads past
// it (a start beyond the NUL draws nothing). Returns the width drawn.
int kit_DrawText(const char* text, int start, int n);
// The characters such a run covers: n (n < 0: all) before the NUL, 0 for a
// null text, a negative start or a start beyond the NUL.
int kit_TextCount(const char* text, int start, int n);
int kit_TextCountW(const wchar_t* text, int start, int n);
int kit_DrawTextW(const wchar_t* text, int start, int n);
// Widths in pixels (bold adds one pixel per character).
int kit_CharWidth(unsigned code);
int kit_TextWidth(const char* text, int n);
int kit_TextWidthW(const wchar_t* text, int n);
