// Unicode font manager: GDI fonts rasterised once per character into 8-bit coverage glyphs, shared by use.
#pragma once
#include <stdint.h>
#include <wchar.h>
#include "draw/font/ofont.h"
#include "util/jarray.h"

struct UnicodeFont;

// Glyph drawing context over 32-bit pixels (made by mgr_FillDrawCtx).
struct ufont_drawctx {
    uint32_t* origin;       // pixel at the clip rectangle's top-left
    int32_t width, height;  // clip size
    int32_t row_pixels;     // pixels per row
    int32_t x, y;           // pen relative to origin; the end position is left here
    int32_t red, green, blue;
    int32_t opacity;        // 255
    int32_t rotation;       // tenths of a degree
    uint8_t align_h;        // 0 left, 1 centred, 2 right (drawn from the last character)
    uint8_t align_v;        // 0 baseline, 1 bottom of the descent, 2 middle, 3 top of the ascent
    const unsigned char* table;  // blend table
};

// Glyph: black box, origin and advance, then width * height coverage bytes.
struct UnicodeGlyph {
    uint16_t width, height;
    int16_t originX, originY;
    int16_t advanceX, advanceY;
    uint8_t cover[1];
};

class Subsystem {
public:
    virtual ~Subsystem() {}
};

class UnicodeFontMgr : public Subsystem {
public:
    UnicodeFontMgr();
    ~UnicodeFontMgr() override;

    uint8_t* scratch = nullptr;
    uint32_t scratchSize = 0;
    int32_t charset = 0;
    wchar_t defaultFace[32];
    jarray_struct* fonts = nullptr;  // UnicodeFont*; null entries are free slots
    unsigned listLen = 0;            // places in use (free slots included)
    int32_t skipChar = 0;
    int32_t codePage = 0;
    uint8_t sharing = 1;
    uint8_t noArabicFallback = 0;
};

struct ufont_gdi;

enum {
    UFONT_PERMANENT = 0x7FFFFFFF,
    UFONT_RECORD_BYTES = 262863,   // record and GDI part, the base of bytes used
    UFONT_GLYPH_LIMIT = 1000000,   // largest coverage bitmap rasterised
    UFONT_NO_BASELINE_FACE = 759,  // font number drawn without the baseline offset
};

enum { UFONT_PRELOAD_ALL = 0, UFONT_PRELOAD_ASCII = 1, UFONT_PRELOAD_LAZY = 2, UFONT_PRELOAD_NONE = 3 };

// Value of a double parameter of ufont_Recreate that keeps the current one.
extern const double UFONT_KEEP;

struct UnicodeFont {
    ufont_gdi* gdi;
    int32_t useCount;
    UnicodeFontMgr* mgr;
    int32_t glyphCount;
    int32_t bytesUsed;
    UnicodeGlyph* defaultGlyph;    // UFONT_NOGLYPH before creation
    UnicodeGlyph* glyphs[65536];
    uint16_t charMap[256];
    int32_t tmHeight, tmAscent, tmDescent, tmExtLeading, tmAveWidth;
    uint16_t lastIndex, missingIndex, arabicMissingIndex;
    wchar_t face[32];
    double angle;
    double xscale, yscale;
    int32_t height, width;
    int32_t charset;
    int32_t skipChar;
    uint8_t bold, italic;
    int32_t codePage;
    uint8_t preload;
    uint8_t valid;
    uint8_t noArabicFallback;
    int32_t baselineOffset;
};
#define UFONT_NOGLYPH (reinterpret_cast<UnicodeGlyph*>(static_cast<intptr_t>(-1)))

// Parameters of a font (what ufont_Matches compares).
struct ufont_params {
    const wchar_t* face;
    int height;
    bool bold, italic;
    double angle, xscale, yscale;
    int width, charset, codePage, preload, skipChar, baselineOffset;
};

// Manager.
UnicodeFontMgr* ufm_Instance();
bool ufm_OpenFont(const _fontdesc* desc, ofont_struct* out);
void ufm_CloseFont(ofont_struct* f);
UnicodeFont* ufm_GetFont(const ofont_struct* f);
bool ufm_AddFontFile(const char* path);
UnicodeFont* ufm_FindOrCreate(UnicodeFontMgr* m, const ufont_params* p, bool share);
UnicodeFont* ufm_CreateFont(UnicodeFontMgr* m, const ufont_params* p);
UnicodeFont* ufm_FindFont(UnicodeFontMgr* m, const ufont_params* p);
int ufm_IndexOf(UnicodeFontMgr* m, const UnicodeFont* f);
UnicodeFont* ufm_FontAt(UnicodeFontMgr* m, int i);
int ufm_FreeSlot(UnicodeFontMgr* m);
void ufm_DeleteFont(UnicodeFontMgr* m, int i);
void ufm_ReleaseFont(UnicodeFontMgr* m, UnicodeFont* f);
void ufm_CloseAll(UnicodeFontMgr* m);
bool ufm_ScaleFont(ofont_struct* f, double xs, double ys);
const wchar_t* ufm_FaceFor(UnicodeFontMgr* m, int number, int charset);
bool ufm_Ready(UnicodeFontMgr* m);
uint8_t* ufm_GetScratch(UnicodeFontMgr* m, unsigned n);
// Destroys the manager (display close); the next request makes a new one.
void ufm_Destroy();

void ufm_SetSharing(UnicodeFontMgr* m, bool on);
void ufm_SetCharset(UnicodeFontMgr* m, int charset);
int ufm_GetCharset(const UnicodeFontMgr* m);
void ufm_SetCodePage(UnicodeFontMgr* m, int cp);
int ufm_GetCodePage(const UnicodeFontMgr* m);
void ufm_SetSkipChar(UnicodeFontMgr* m, int c);
int ufm_GetSkipChar(const UnicodeFontMgr* m);
void ufm_SetDefaultFace(UnicodeFontMgr* m, const wchar_t* face);
const wchar_t* ufm_GetDefaultFace(const UnicodeFontMgr* m);
void ufm_SetNoArabicFallback(UnicodeFontMgr* m, bool on);
bool ufm_GetNoArabicFallback(const UnicodeFontMgr* m);

// Fonts.
UnicodeFont* ufont_New(UnicodeFontMgr* m);   // constructed, not created
void ufont_Free(UnicodeFont* f);             // destroyed and freed
bool ufont_Create(UnicodeFont* f, const ufont_params* p);
void ufont_Destroy(UnicodeFont* f);
bool ufont_Recreate(UnicodeFont* f, int height, int bold, int italic, double angle, double xscale, double yscale,
                    int width);
bool ufont_SetScale(UnicodeFont* f, double s);
bool ufont_SetScaleXY(UnicodeFont* f, double xs, double ys);
void ufont_Params(const UnicodeFont* f, ufont_params* p);
bool ufont_GetGlyph(UnicodeFont* f, unsigned code, bool arabic);
bool ufont_DrawGlyph(UnicodeFont* f, unsigned code, ufont_drawctx* c, int quadrant, bool first);
void ufont_AddAdvance(UnicodeFont* f, unsigned code, int size[2]);
void ufont_DropGlyph(UnicodeFont* f, unsigned code);
void ufont_FlushGlyphs(UnicodeFont* f);
bool ufont_SelectArabic(UnicodeFont* f);
bool ufont_Matches(const UnicodeFont* f, const ufont_params* p);
void ufont_AddUse(UnicodeFont* f);
int ufont_ReleaseUse(UnicodeFont* f);
bool ufont_IsShared(const UnicodeFont* f);
void ufont_ResetCharMap(UnicodeFont* f);
void ufont_ResetMatrix(UnicodeFont* f);
bool ufont_InitGdi(UnicodeFont* f);
int ufont_DCCodePage(UnicodeFont* f);
void ufont_FillCharMap(UnicodeFont* f, int codePage);

bool ufont_DrawString(UnicodeFont* f, const char* text, int from, int count, ufont_drawctx* c);
bool ufont_DrawStringW(UnicodeFont* f, const wchar_t* text, int from, int count, ufont_drawctx* c);
bool ufont_Measure(UnicodeFont* f, const char* text, int from, int count, int size[2]);
bool ufont_MeasureW(UnicodeFont* f, const wchar_t* text, int from, int count, int size[2]);
inline bool ufont_Measure(UnicodeFont* f, const wchar_t* text, int from, int count, int size[2])
{ return ufont_MeasureW(f, text, from, count, size); }
