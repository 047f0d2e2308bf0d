// Validation lists and format commands of text fields.
#include <ctype.h>
#include <string.h>
#include <string>
#include "editor/form/menu.h"
#include "editor/sed/sed.h"
#include "editor/fields/valid.h"
#include "util/ocountry.h"
#include "util/omalloc.h"
#include "util/strnum.h"
#include "util/strtext.h"

// Checks field text against a list of allowed words and rewrites it by format commands.
// valid_String tries the list's items in turn, valid_FormatText works in place on its caller's
// buffer, and valid_Format applies it to a field by way of the menu's work buffer. That buffer is
// shared within the menu and may move when it grows, so a pointer into it must not be kept across
// another menu_WorkBuffer call.
enum { TAG_LINEBUF = 1002 };

// The C function takes only unsigned char values, so larger codes are kept from it and count as
// not printable; the two case functions below return them unchanged.
int valid_isprint(int ch) { return ch >= 0 && ch <= 255 ? isprint((unsigned char)ch) : 0; }
int valid_toupper(int ch) { return ch >= 0 && ch <= 255 ? toupper((unsigned char)ch) : ch; }
int valid_tolower(int ch) { return ch >= 0 && ch <= 255 ? tolower((unsigned char)ch) : ch; }

wchar_t* menu_WorkBuffer(menu_struct* m, int n)
{
    if (!m || n < 0)
        return nullptr;
    if (n + 1 <= m->linebuf_cap)
        return m->linebuf;
    // n leaves out the terminator: for n = 20 this asks for 24 cells and records 21. The menu's
    // pointer and capacity change only after success.
    wchar_t* p = (wchar_t*)orealloc(TAG_LINEBUF, m->linebuf, (unsigned)(n + 1 + 3) * sizeof(wchar_t));
    if (!p)
        return nullptr;
    m->linebuf = p;
    m->linebuf_cap = n + 1;
    return p;
}

template <class C>
static int valid(const C* text, const char* list)
{
    if (!list || !*list)
        return 1;
    bool nocase = false, skip = false;
    int need = -1;  // unset: only a whole match counts
    const char* p = list;
    // Options in braces stand before the first item: "{i3}January,June" ignores case and accepts
    // "jan", since three matching characters are enough. An unclosed brace, or nothing after it,
    // accepts any text.
    if (*p == '{') {
        const char* end = strchr(p, '}');
        if (!end || !end[1])
            return 1;
        for (p++; p < end; p++) {
            if (*p == 'i')
                nocase = true;
            else if (*p == 's')
                skip = true;
            else if (*p >= '0' && *p <= '9')
                need = *p - '0';
        }
        p = end + 1;
    }
    for (;;) {
        const char* item = p;
        const C* t = text;
        int matched = 0;
        bool ok = false;
        for (;;) {
            // Blanks are passed over on both sides before each character, so "a b" matches "ab".
            if (skip) {
                while (*t == ' ')
                    t++;
                while (*item == ' ')
                    item++;
            }
            if (need >= 0 && matched == need) {
                ok = true;
                break;
            }
            int a = (int)(sizeof(C) == 1 ? (unsigned char)*t : *t);
            // A comma ends an item just as the list's end does, so it equals the text's
            // terminator. An empty item therefore accepts empty text.
            int b = *item == ',' ? 0 : (unsigned char)*item;
            if (nocase) {
                a = valid_toupper(a);
                b = valid_toupper(b);
            }
            if (a != b)
                break;
            if (a == 0) {
                ok = true;
                break;
            }
            t++;
            item++;
            matched++;
        }
        if (ok)
            return 1;
        while (*p && *p != ',')
            p++;
        if (!*p)
            return 0;
        p++;
    }
}

int valid_String(const char* text, const char* list) { return valid(text ? text : "", list); }
int valid_String(const wchar_t* text, const char* list) { return valid(text ? text : L"", list); }

// Runs of blanks collapse to one.
static void collapse(wchar_t* s)
{
    // d never runs ahead of p, so the copy can be made in place. Leading blanks also shrink to one
    // rather than vanish.
    wchar_t* d = s;
    for (const wchar_t* p = s; *p; p++)
        if (!(*p == L' ' && d > s && d[-1] == L' '))
            *d++ = *p;
    *d = 0;
}

static void trim(wchar_t* s)
{
    strclip(s);
    strpreclip(s);
}

// Whether the text's integer part has room in front for the separators strcomma puts in it: leading blanks
// plus the separators it has already.
static bool comma_fits(const wchar_t* w)
{
    const wchar_t dp = (wchar_t)(unsigned char)ocountry.decimal, sep = (wchar_t)(unsigned char)ocountry.thousands;
    int blanks = 0, digits = 0, seps = 0;
    while (w[blanks] == L' ')
        blanks++;
    for (const wchar_t* p = w; *p && *p != dp; p++) {
        digits += *p >= L'0' && *p <= L'9';
        seps += *p == sep;
    }
    // One separator for every three digits after the first: 1234567 needs (7 - 1) / 3 = 2, and 999
    // needs none.
    int need = digits > 0 ? (digits - 1) / 3 : 0;
    return blanks + seps >= need;
}

int valid_FormatText(wchar_t* w, int L, const char* format)
{
    if (!format || !*format)
        return 0;
    bool compact = false, comma = false, nocomma = false;
    int decimals = -1;
    char cas = 0, just = 0, pad = 0;  // 'U' 'l' 'P' 'p'; '<' '>' '^'; '_' 'c'
    // Commands are only gathered here; the steps below run in a fixed order whatever their order
    // in the format. Among case, justification and padding commands the last one wins, and !
    // reverses the next one, so !< means >.
    for (const char* p = format; *p; p++) {
        bool neg = false;
        if (*p == '!') {
            neg = true;
            if (!*++p)
                break;
        }
        switch (*p) {
        case 'c':
            compact = true;
            break;
        case ',':
            (neg ? nocomma : comma) = true;
            break;
        case 'U':
            cas = neg ? 'l' : 'U';
            break;
        case 'l':
            cas = neg ? 'U' : 'l';
            break;
        case 'P':
            cas = neg ? 'p' : 'P';
            break;
        case '<':
            just = neg ? '>' : '<';
            break;
        case '>':
            just = neg ? '<' : '>';
            break;
        case '^':
            just = '^';
            break;
        case '_':
            pad = neg ? 'c' : '_';
            break;
        default:
            if (*p >= '0' && *p <= '9')
                decimals = *p - '0';
        }
    }
    if (compact)
        collapse(w);
    if (decimals >= 0) {
        // Rounding gets the bare number, and right-justifying it afterwards leaves any spare room
        // in front, where separators can go.
        collapse(w);
        trim(w);
        strroundsigned(w, decimals, L);
        strright(w, L);
    }
    if (comma) {
        // Without room for the separators strcomma would push digits out of the field: the text stays.
        std::wstring before(w);
        strright(w, L);
        if (comma_fits(w))
            strcomma(w);
        else
            wcscpy(w, before.c_str());
    } else if (nocomma) {
        strnocomma(w);
    }
    if (cas) {
        bool start = true;
        for (wchar_t* q = w; *q; q++) {
            int c = *q;
            if (cas == 'U')
                c = valid_toupper(c);
            else if (cas == 'l')
                c = valid_tolower(c);
            else if (cas == 'P')
                c = start ? valid_toupper(c) : valid_tolower(c);
            else
                c = start ? valid_tolower(c) : valid_toupper(c);
            *q = (wchar_t)c;
            // A blank makes the next character a word start: P turns "new york" into "New York",
            // and p into "nEW yORK".
            start = *q == L' ';
        }
    }
    if (just == '<')
        strleft(w, L);
    else if (just == '>')
        strright(w, L);
    else if (just == '^')
        strcenter(w, L);
    if (pad == '_')
        strpad(w, L);
    else if (pad == 'c')
        strclip(w);
    return 1;
}

int valid_Format(Sed* s, int n, const char* format)
{
    if (!format || !*format)
        return 0;
    field_struct* f = s->GetField(n);
    if (!f)
        return 0;
    int L = f->rec_len;
    wchar_t* w = menu_WorkBuffer(s->GetMenu(), L);
    if (!w)
        return 0;
    const wchar_t* rec = f->record ? f->record : L"";
    wcsncpy(w, rec, (size_t)L);
    // wcsncpy writes no terminator when the record fills all L characters.
    w[L] = 0;
    valid_FormatText(w, L, format);
    // Equal text returns 0 without touching the field, which spares std_format a redraw.
    if (wcscmp(w, rec) == 0)
        return 0;
    field_SetString(f, w);
    return 1;
}
