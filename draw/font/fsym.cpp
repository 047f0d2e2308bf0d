// Named-font table operations: lookup, cached loading, row setters, country faces, rescaling, closing.
#include "draw/font/fsym.h"
#include "draw/font/fsym_rows.h"
#include "draw/font/dispfont.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/ufont/ufont.h"

#include <string.h>
#include <vector>

// Keeps a table of named fonts, opening a row's font on its first load and returning that same
// font until it is closed or replaced. A row with an open font refuses copies and spacing changes;
// only a switch with reopen changes its sizes. When the hook asks for a replaced font to stay, it
// waits in g_kept until fsym_CloseKept, a later switch or fsym_CloseAll closes it. Lookups install
// the table, so fsym_SetCountry has to run before the first one.
static fsym_switch_fn g_switchHook = nullptr;

void fsym_SetSwitchHook(fsym_switch_fn hook) { g_switchHook = hook; }

// The display's default font is never replaced by a switch.
static bool fsym_IsDefaultFont(const ofont_struct* f)
{
    return f == dig_screen.font || (curr_dmgrstruc.dispinfo && f == &curr_dmgrstruc.dispinfo->font);
}

// Old fonts a window still held at their switch, with their rows: closed when
// the last window holding one lets it go (fsym_CloseKept), else once the hook
// no longer keeps it (asked at each later switch), at the latest by
// fsym_CloseAll.
struct fsym_kept {
    fsym_font_spec* row;
    ofont_struct* font;
};
static std::vector<fsym_kept> g_kept;

// Closes the kept fonts that no window holds any more; true when one closed.
static bool fsym_ReleaseKept()
{
    bool closed = false;
    for (size_t i = 0; i < g_kept.size();) {
        // Taken as a copy because the erase below moves the next entry into this place; i then
        // stays put so that entry is visited too.
        fsym_kept k = g_kept[i];
        if (g_switchHook && (g_switchHook(k.row, k.font) & FSYM_SWITCH_KEEP)) {
            i++;
            continue;
        }
        g_kept.erase(g_kept.begin() + static_cast<long>(i));
        disp_CloseFont(k.font);
        closed = true;
    }
    return closed;
}

bool fsym_IsKept(const ofont_struct* f)
{
    for (const fsym_kept& k : g_kept)
        if (f && k.font == f)
            return true;
    return false;
}

bool fsym_CloseKept(ofont_struct* f)
{
    for (size_t i = 0; i < g_kept.size(); i++)
        if (f && g_kept[i].font == f) {
            // Removed from the list so that a later switch or fsym_CloseAll does not close the
            // font a second time.
            g_kept.erase(g_kept.begin() + static_cast<long>(i));
            disp_CloseFont(f);
            return true;
        }
    return false;
}

static bool fsym_Installed() { return curr_dmgrstruc.fonttable != nullptr; }

static fsym_font_spec* fsym_Table()
{
    // The first use installs the built-in rows, and from then on fsym_SetCountry refuses.
    if (!curr_dmgrstruc.fonttable)
        curr_dmgrstruc.fonttable = fsym_rows;
    return static_cast<fsym_font_spec*>(curr_dmgrstruc.fonttable);
}

fsym_font_spec* fsym_Find(const char* name)
{
    // Fetched before the null check, so even a null name installs the table.
    fsym_font_spec* t = fsym_Table();
    if (!name)
        return nullptr;
    for (; t->name; t++)
        if (strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// Opens a row's description and applies its cell width; null when the open fails.
static ofont_struct* fsym_Open(const fsym_font_spec* row)
{
    ofont_struct* f = disp_OpenFont(&row->desc);
    if (f && row->cellWidth > 0)
        f->desc.width = row->cellWidth;
    return f;
}

ofont_struct* fsym_LoadFont(const char* name)
{
    fsym_font_spec* row = fsym_Find(name);
    if (!row)
        return nullptr;
    // A failed open leaves the row's font null, so the next call tries again.
    if (!row->font)
        row->font = fsym_Open(row);
    return row->font;
}

const fsym_font_spec* fsym_GetFontSpec(const ofont_struct* font)
{
    fsym_font_spec* t = fsym_Table();
    if (!font)
        return nullptr;
    for (; t->name; t++)
        if (t->font == font)
            return t;
    return nullptr;
}

fsym_font_spec* fsym_GetByIndex(int i)
{
    fsym_font_spec* t = fsym_Table();
    if (i < 0 || i >= FSYM_ROWS)
        return nullptr;
    return &t[i];
}

// Copies everything but the name and the font over a closed row.
static fsym_font_spec* fsym_CopyOver(fsym_font_spec* to, const fsym_font_spec* from)
{
    // An open row is refused, since its description would no longer match the font it caches.
    if (!to || !from || to->font)
        return nullptr;
    const char* name = to->name;
    ofont_struct* font = to->font;
    *to = *from;
    // The name is the lookup key and must stay. Taking over the source's font would put one font
    // in two rows, and fsym_CloseAll would close it twice.
    to->name = name;
    to->font = font;
    return to;
}

fsym_font_spec* fsym_CopySpec(const char* to, const char* from)
{
    fsym_font_spec* src = fsym_Find(from);
    if (!src)
        return nullptr;
    return fsym_CopyOver(fsym_Find(to), src);
}

fsym_font_spec* fsym_SetSpec(const char* name, const fsym_font_spec* from)
{
    if (!from)
        return nullptr;
    fsym_font_spec copy = *from;  // from may be a row of the table itself
    return fsym_CopyOver(fsym_Find(name), &copy);
}

fsym_font_spec* fsym_SetSpacings(const char* name, int s1, int s2, int s3, int s4, int s5, int s6)
{
    fsym_font_spec* row = fsym_Find(name);
    if (!row || row->font)
        return nullptr;
    const int v[6] = {s1, s2, s3, s4, s5, s6};
    // A negative value leaves that distance alone; 0 is stored.
    for (int i = 0; i < 6; i++)
        if (v[i] >= 0)
            row->spacing[i] = v[i];
    return row;
}

bool fsym_SetCountry(int country)
{
    if (fsym_Installed())
        return false;
    int charset = 0;
    switch (country) {
    case 7:
        // Walks the built-in rows directly, because going through fsym_Table would install them.
        // Only the face bits of the style change.
        for (fsym_font_spec* t = fsym_rows; t->name; t++)
            if (!(t->desc.flags & OFONT_UNICODE) &&
                (!strcmp(t->name, "BdFont") || !strcmp(t->name, "BdFontB") || !strcmp(t->name, "BdFont5") ||
                 !strcmp(t->name, "BdFont7")))
                t->desc.style = (t->desc.style & ~static_cast<uint32_t>(OFONT_FACE_MASK)) | 851;
        charset = 204;
        break;
    case 30: charset = 161; break;
    case 81: charset = 128; break;
    case 82: charset = 129; break;
    case 86: charset = 134; break;
    case 971: charset = 178; break;
    default: break;
    }
    // A country without a charset here changes nothing and still answers true.
    if (charset)
        ufm_SetCharset(ufm_Instance(), charset);
    return true;
}

// Rounds by adding a half and truncating: 9 at 1.25 gives 11, 10 at 1.25 gives 13.
static int32_t fsym_Scale(int32_t v, double s) { return static_cast<int32_t>(v * s + 0.5); }

bool fsym_SwitchFontSet(const char* which, double xscale, double yscale, const fsym_font_spec* base, bool reopen)
{
    // Read without fsym_Table, so a switch before the first lookup edits the built-in rows but
    // does not install them.
    fsym_font_spec* t = static_cast<fsym_font_spec*>(curr_dmgrstruc.fonttable);
    if (!t)
        t = fsym_rows;
    // Null picks every row and ignores base, "win32" picks the rows flagged OFONT_UNICODE, and
    // other text picks the one row of that name.
    bool all = which == nullptr, wide = which && strcmp(which, "win32") == 0;
    if (all)
        base = nullptr;
    bool ok = true, closedAny = fsym_ReleaseKept();
    for (; t->name; t++) {
        if (!all && (wide ? !(t->desc.flags & OFONT_UNICODE) : strcmp(t->name, which) != 0))
            continue;
        bool named = !all && !wide;
        ofont_struct* old = t->font;
        // Without reopen an open row stays unchanged and makes the result false, but other
        // matching rows are still handled.
        if (old && !reopen) {
            ok = false;
            if (named)
                break;
            continue;
        }
        // Put back if the new font cannot be opened, so the row's sizes go on describing the font
        // it holds.
        fsym_font_spec saved = *t;
        const fsym_font_spec src = base ? *base : *t;
        // Without base the row's present sizes are scaled, so repeated calls add up: a width of 10
        // at 1.5 becomes 15, then 23.
        t->desc.width = fsym_Scale(src.desc.width, xscale);
        t->cellWidth = fsym_Scale(src.cellWidth, xscale);
        t->desc.height = fsym_Scale(src.desc.height, yscale);
        for (int i = 0; i < 6; i++)
            t->spacing[i] = fsym_Scale(src.spacing[i], i < 4 ? yscale : xscale);
        if (old) {
            ofont_struct* nf = fsym_Open(t);
            if (!nf) {
                *t = saved;
                ok = false;
            } else {
                // Set before the hook runs, because the hook hands the row's font to the windows.
                t->font = nf;
                int r = 0;
                if (!fsym_IsDefaultFont(old) && g_switchHook)
                    r = g_switchHook(t, old);
                // A refusal only makes the result false; the row keeps its new font.
                if (r & FSYM_SWITCH_REFUSED)
                    ok = false;
                if (!fsym_IsDefaultFont(old) && !(r & FSYM_SWITCH_KEEP)) {
                    disp_CloseFont(old);
                    closedAny = true;
                } else if (!fsym_IsDefaultFont(old)) {
                    // No row points at the old font any more, so this entry is what lets it be
                    // closed later.
                    g_kept.push_back({t, old});
                }
            }
        }
        if (named)
            break;
    }
    // Called once after all rows, also when the only font closed was one kept from an earlier
    // switch.
    if (closedAny && g_switchHook)
        g_switchHook(nullptr, nullptr);
    return ok;
}

void fsym_CloseAll()
{
    // Kept fonts are in no row, so the loop over the table would miss them.
    for (const fsym_kept& k : g_kept)
        disp_CloseFont(k.font);
    g_kept.clear();
    fsym_font_spec* t = static_cast<fsym_font_spec*>(curr_dmgrstruc.fonttable);
    if (!t)
        return;
    for (; t->name; t++)
        if (t->font) {
            disp_CloseFont(t->font);
            // Cleared so the next fsym_LoadFont opens the font anew instead of returning a freed
            // record.
            t->font = nullptr;
        }
}
