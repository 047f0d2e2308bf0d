// Unicode font manager: the singleton, its font list, the face table, sharing, opening and closing fonts.
#include "draw/ufont/ufont.h"
#include "draw/dmgr.h"
#include "draw/ufont/ufont_gdi.h"
#include "util/err.h"
#include "util/omalloc.h"

#include <new>
#include <string.h>
#include <wchar.h>

// Keeps the fonts of one manager, held in curr_dmgrstruc.ufontmgr, in a list whose slots never
// move, and ties each opened ofont_struct to its slot through a negative index. Opening resolves
// charset, code page and face, then reuses a matching font or creates one, counts the use and
// writes the cell size into the record. Closing gives the use back and frees the font at zero,
// leaving a null slot for the next font. Scaling changes an unshared font in place but moves the
// record to a new font when others still use the old one.
UnicodeFontMgr::UnicodeFontMgr()
{
    wcscpy(defaultFace, L"Noto Sans CJK Regular");
}

UnicodeFontMgr::~UnicodeFontMgr()
{
    ufm_CloseAll(this);
    // Only the registered manager clears the global pointer; destroying another instance leaves
    // the current one in place.
    if (curr_dmgrstruc.ufontmgr == this)
        curr_dmgrstruc.ufontmgr = nullptr;
}

UnicodeFontMgr* ufm_Instance()
{
    if (!curr_dmgrstruc.ufontmgr) {
        UnicodeFontMgr* m = new (std::nothrow) UnicodeFontMgr();
        if (!m)
            err_Fatal(0, ERR_UFONTMGR_ALLOC, 0);
        curr_dmgrstruc.ufontmgr = m;
    }
    return static_cast<UnicodeFontMgr*>(curr_dmgrstruc.ufontmgr);
}

void ufm_Destroy()
{
    delete static_cast<UnicodeFontMgr*>(curr_dmgrstruc.ufontmgr);
    curr_dmgrstruc.ufontmgr = nullptr;
}

bool ufm_Ready(UnicodeFontMgr* m)
{
    if (!ufontgdi_Bind())
        return false;
    // The list is made on first need, so a manager emptied by ufm_CloseAll works again at the next
    // request.
    if (!m->fonts)
        m->fonts = ja_Open(32, 0);
    return m->fonts != nullptr;
}

// Returns the shared work buffer with at least n bytes. Old contents are not carried over when it
// grows, and an earlier pointer dies with the next larger request.
uint8_t* ufm_GetScratch(UnicodeFontMgr* m, unsigned n)
{
    if (m->scratchSize < n) {
        // The first buffer gets the exact size, later ones double the request to avoid regrowing:
        // 1024 gives 1024 bytes, a following 1500 gives 3000.
        unsigned size = m->scratch ? n * 2 : n;
        uint8_t* b = static_cast<uint8_t*>(omalloc(OFONT_TAG_RECORD, size));
        if (!b)
            return nullptr;
        // The old buffer goes only after the new one exists, so a failed allocation leaves the
        // manager unchanged.
        ofree(OFONT_TAG_RECORD, m->scratch);
        m->scratch = b;
        m->scratchSize = size;
    }
    return m->scratch;
}

// Null means a bad index or a free slot alike; the loops over the list rely on this to step over
// holes.
UnicodeFont* ufm_FontAt(UnicodeFontMgr* m, int i)
{
    if (!m || !m->fonts || i < 0 || static_cast<unsigned>(i) >= m->listLen)
        return nullptr;
    return static_cast<UnicodeFont**>(m->fonts->items)[i];
}

int ufm_IndexOf(UnicodeFontMgr* m, const UnicodeFont* f)
{
    for (unsigned i = 0; f && m && m->fonts && i < m->listLen; i++)
        if (ufm_FontAt(m, static_cast<int>(i)) == f)
            return static_cast<int>(i);
    return -1;
}

int ufm_FreeSlot(UnicodeFontMgr* m)
{
    for (unsigned i = 0; m->fonts && i < m->listLen; i++)
        if (!ufm_FontAt(m, static_cast<int>(i)))
            return static_cast<int>(i);
    // With no hole, the result is one past the last place, which ufm_Place takes as an append.
    return static_cast<int>(m->listLen);
}

// Puts f into the first free slot or appends it; false when the list cannot grow.
static bool ufm_Place(UnicodeFontMgr* m, UnicodeFont* f)
{
    int slot = ufm_FreeSlot(m);
    if (!ja_Put(m->fonts, static_cast<unsigned>(slot), f))
        return false;
    // Reusing a hole keeps the length. With length 3 and slot 1 free, the font goes to 1 and the
    // length stays 3; with no hole it goes to 3 and the length becomes 4.
    if (static_cast<unsigned>(slot) >= m->listLen)
        m->listLen = static_cast<unsigned>(slot) + 1;
    return true;
}

UnicodeFont* ufm_FindFont(UnicodeFontMgr* m, const ufont_params* p)
{
    for (unsigned i = 0; m->fonts && i < m->listLen; i++) {
        UnicodeFont* f = ufm_FontAt(m, static_cast<int>(i));
        if (f && f->valid && ufont_Matches(f, p))
            return f;
    }
    return nullptr;
}

// Returns a font that is in the list but has no use counted yet; the caller sets the count. If
// creation or placing fails, the font is freed here.
UnicodeFont* ufm_CreateFont(UnicodeFontMgr* m, const ufont_params* p)
{
    if (!ufm_Ready(m))
        return nullptr;
    UnicodeFont* f = ufont_New(m);
    if (!f)
        return nullptr;
    if (!ufont_Create(f, p) || !ufm_Place(m, f)) {
        ufont_Free(f);
        return nullptr;
    }
    return f;
}

UnicodeFont* ufm_FindOrCreate(UnicodeFontMgr* m, const ufont_params* p, bool share)
{
    if (!ufm_Ready(m))
        return nullptr;
    // Reuse needs both the manager's switch and the caller's consent; otherwise a new font is made
    // even if an equal one exists.
    UnicodeFont* f = (m->sharing && share) ? ufm_FindFont(m, p) : nullptr;
    if (!f)
        f = ufm_CreateFont(m, p);
    if (!f)
        return nullptr;
    // Without sharing, the font has a single holder and gets the permanent mark, which
    // ufont_ReleaseUse takes straight to zero, so one close frees it.
    if (m->sharing)
        ufont_AddUse(f);
    else
        f->useCount = UFONT_PERMANENT;
    return f;
}

void ufm_DeleteFont(UnicodeFontMgr* m, int i)
{
    UnicodeFont* f = ufm_FontAt(m, i);
    if (!f)
        return;
    ufont_Free(f);
    // The slot is emptied, not closed up: records store slot numbers, and shifting later fonts
    // would make them point at the wrong one.
    ja_Put(m->fonts, static_cast<unsigned>(i), nullptr);
}

void ufm_ReleaseFont(UnicodeFontMgr* m, UnicodeFont* f)
{
    int i = ufm_IndexOf(m, f);
    // A font that is not in this manager's list is left alone, its count included.
    if (i >= 0 && ufont_ReleaseUse(f) == 0)
        ufm_DeleteFont(m, i);
}

void ufm_CloseAll(UnicodeFontMgr* m)
{
    // Fonts are freed whatever their use count.
    for (unsigned i = 0; m->fonts && i < m->listLen; i++)
        ufm_DeleteFont(m, static_cast<int>(i));
    ja_Close(m->fonts);
    m->fonts = nullptr;
    m->listLen = 0;
    ofree(OFONT_TAG_RECORD, m->scratch);
    m->scratch = nullptr;
    m->scratchSize = 0;
}

struct ufm_face {
    uint16_t number;
    int32_t charset;  // 0: any
    const wchar_t* face;
};

// The first fitting row wins, so rows for one charset must stand before the any-charset row of the
// same number. Number 750 with charset 136 gives the T Chinese face, while 750 with charset 0
// falls through to Arial. The null face ends the scan.
static const ufm_face kFaces[] = {
    {700, 0, L"Lucida Console"},
    {750, 134, L"Noto Sans CJK Regular"},
    {750, 136, L"Noto Sans T Chinese Regular"},
    {750, 128, L"Noto Sans CJK Regular"},
    {750, 129, L"Noto Sans CJK Regular"},
    {750, 130, L"Noto Sans CJK Regular"},
    {750, 0, L"Arial"},
    {760, 136, L"Noto Sans T Chinese Regular"},
    {760, 0, L"Noto Sans CJK Regular"},
    {761, 136, L"Noto Sans T Chinese Medium"},
    {761, 0, L"Noto Sans CJK Medium"},
    {762, 136, L"Noto Sans T Chinese DemiLight"},
    {762, 0, L"Noto Sans CJK DemiLight"},
    {763, 136, L"Noto Sans T Chinese Light"},
    {763, 0, L"Noto Sans CJK Light"},
    {764, 136, L"Noto Sans T Chinese Bold"},
    {764, 0, L"Noto Sans CJK Bold"},
    {765, 136, L"Noto Sans T Chinese Black"},
    {765, 0, L"Noto Sans CJK Black"},
    {766, 136, L"Noto Sans T Chinese Thin"},
    {766, 0, L"Noto Sans CJK Thin"},
    {850, 136, L"Noto Sans T Chinese Regular"},
    {850, 0, L"Noto Sans CJK Regular"},
    {770, 0, L"Segoe UI"},
    {780, 0, L"Tahoma"},
    {790, 0, L"Microsoft YaHei UI"},
    {0, 0, nullptr},
};

const wchar_t* ufm_FaceFor(UnicodeFontMgr* m, int number, int charset)
{
    if (number != 0)
        for (const ufm_face* r = kFaces; r->face; r++)
            if (r->number == number && (r->charset == 0 || r->charset == charset))
                return r->face;
    // Number 0 and numbers without a fitting row end here. The pointer is to the manager's own
    // buffer, so a later ufm_SetDefaultFace changes the text behind it.
    return m->defaultFace;
}

// Cell size of a record from its font's metrics and scales.
static void ufm_FillCell(ofont_struct* out, const UnicodeFont* f)
{
    // The metrics are those of the unscaled GDI font, so the scale is applied here and the
    // fraction cut off: an average width of 7 at scale 1.5 gives 10.
    out->desc.width = static_cast<int32_t>(f->tmAveWidth * f->xscale);
    out->desc.height = static_cast<int32_t>((f->tmHeight + f->tmExtLeading) * f->yscale);
}

bool ufm_OpenFont(const _fontdesc* desc, ofont_struct* out)
{
    if (!desc || !out)
        return false;
    UnicodeFontMgr* m = ufm_Instance();
    int charset = static_cast<int>(ofont_FlagCharset(desc->flags));
    int codePage = static_cast<int>(ofont_FlagCodePage(desc->flags));
    // Zero in the flags means not specified, and the manager's setting steps in. This must precede
    // the face lookup, which depends on the charset.
    if (!charset)
        charset = m->charset;
    if (!codePage)
        codePage = m->codePage;
    int number = static_cast<int>(desc->style & OFONT_FACE_MASK);
    ufont_params p;
    p.face = ufm_FaceFor(m, number, charset);
    p.height = desc->height;
    p.bold = (desc->style & OFONT_BOLD) != 0;
    p.italic = desc->slant != 0;
    p.angle = 0.0;
    p.xscale = p.yscale = 1.0;
    p.width = 0;
    p.charset = charset;
    p.codePage = codePage;
    // Only codes 0 to 127 are rasterised at opening; other characters follow when first requested.
    p.preload = UFONT_PRELOAD_ASCII;
    p.skipChar = m->skipChar;
    p.baselineOffset = number == UFONT_NO_BASELINE_FACE ? 0 : 1;
    UnicodeFont* f = ufm_FindOrCreate(m, &p, true);
    if (!f)
        return false;
    // Slots are coded as -2 minus the slot, so slot 0 becomes -2 and slot 3 becomes -5. This
    // leaves -1 free to mark a closed record.
    out->index = static_cast<int16_t>(-2 - ufm_IndexOf(m, f));
    out->desc = *desc;
    // The request keeps the descriptor as asked for, while desc is overwritten below with the real
    // cell size and extra flags.
    out->request = *desc;
    ufm_FillCell(out, f);
    out->desc.style |= OFONT_PROPORTIONAL;
    out->desc.flags |= OFONT_UNICODE;
    return true;
}

UnicodeFont* ufm_GetFont(const ofont_struct* f)
{
    if (!f || f->index >= -1)
        return nullptr;
    // Reverses the coding of ufm_OpenFont: -5 gives slot 3.
    return ufm_FontAt(ufm_Instance(), -f->index - 2);
}

void ufm_CloseFont(ofont_struct* f)
{
    if (!f || f->index >= -1)
        return;
    UnicodeFontMgr* m = ufm_Instance();
    int i = -f->index - 2;
    UnicodeFont* uf = ufm_FontAt(m, i);
    if (!uf)
        return;
    if (ufont_ReleaseUse(uf) == 0)
        ufm_DeleteFont(m, i);
    // At -1 a second close returns early and cannot release another holder's use. The cell falls
    // back to 1 by 1.
    f->index = -1;
    f->desc.width = 1;
    f->desc.height = 1;
}

bool ufm_AddFontFile(const char* path)
{
    return path && ufontgdi_Bind() && ufontgdi_AddFontResourceEx(path) >= 1;
}

// False also when the scale is already the current one, so it does not by itself mean an error.
bool ufm_ScaleFont(ofont_struct* of, double xs, double ys)
{
    UnicodeFont* f = ufm_GetFont(of);
    if (!f || !f->valid)
        return false;
    if (xs <= 0.0 || ys <= 0.0 || (xs == f->xscale && ys == f->yscale))
        return false;
    UnicodeFontMgr* m = f->mgr;
    if (!ufont_IsShared(f)) {
        if (!ufont_SetScaleXY(f, xs, ys))
            return false;
    } else {
        ufont_params p;
        // The face in p points into the old font, which must therefore stay alive until the new
        // one is created. A failure up to that point leaves the record on its old font.
        ufont_Params(f, &p);
        p.xscale = xs;
        p.yscale = ys;
        UnicodeFont* nf = ufm_CreateFont(m, &p);
        if (!nf)
            return false;
        nf->useCount = 1;
        // A shared font has at least two uses, so this gives up one and never frees it.
        ufm_ReleaseFont(m, f);
        f = nf;
        of->index = static_cast<int16_t>(-2 - ufm_IndexOf(m, f));
    }
    ufm_FillCell(of, f);
    return true;
}

// The setters act on later openings; existing fonts keep the values they were made with and their
// use counts.
void ufm_SetSharing(UnicodeFontMgr* m, bool on) { m->sharing = on ? 1 : 0; }
void ufm_SetCharset(UnicodeFontMgr* m, int charset) { m->charset = charset; }
int ufm_GetCharset(const UnicodeFontMgr* m) { return m->charset; }
void ufm_SetCodePage(UnicodeFontMgr* m, int cp) { m->codePage = cp; }
int ufm_GetCodePage(const UnicodeFontMgr* m) { return m->codePage; }
void ufm_SetSkipChar(UnicodeFontMgr* m, int c) { m->skipChar = c; }
int ufm_GetSkipChar(const UnicodeFontMgr* m) { return m->skipChar; }
void ufm_SetDefaultFace(UnicodeFontMgr* m, const wchar_t* face)
{
    if (face) {
        // Holds 31 characters plus the terminator; longer names are cut, and null keeps the
        // current face.
        wcsncpy(m->defaultFace, face, 31);
        m->defaultFace[31] = 0;
    }
}
const wchar_t* ufm_GetDefaultFace(const UnicodeFontMgr* m) { return m->defaultFace; }
void ufm_SetNoArabicFallback(UnicodeFontMgr* m, bool on) { m->noArabicFallback = on ? 1 : 0; }
bool ufm_GetNoArabicFallback(const UnicodeFontMgr* m) { return m->noArabicFallback != 0; }
