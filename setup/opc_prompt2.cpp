// Prompt boxes of the installer: the plain and skinned builders, the modal prompt and the message box.
#include "setup/opc_prompt2.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <string>
#include <vector>
#include "display/disp.h"
#include "draw/font/fsym.h"
#include "draw/font/ofontmeas.h"
#include "editor/form/markup.h"
#include "editor/fields/menukinds.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/form/mprintf.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "util/ocountry.h"
#include "window/border/bdcua.h"
#include "window/border/bdtsh.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"
#include "window/wm/wmstate.h"

namespace {

// Builds the installer's boxes: build measures the text, prints its lines and an optional OK
// button into a menu, opens a Sed on it and gives it a plain or skinned border. prompt runs such a
// box and deletes it before returning. message leaves it on screen in current_message, where it
// stays until the next opc_Message2 call deletes it. Narrow and wide texts share the same
// templates, with overloaded helpers for what differs between them.
bool skinned_look = false;
// Owned here: opc_Message2 deletes it, so callers of opc_CurrentMessage must not.
Sed* current_message = nullptr;

size_t text_len(const char* s) { return strlen(s); }
// Goes through unsigned char so that a soft hyphen compares equal to 0xAD even where char is
// signed and would give -83.
unsigned code(char c) { return (unsigned char)c; }
unsigned code(wchar_t c) { return (unsigned)c; }
size_t text_len(const wchar_t* s) { return wcslen(s); }

// The text quoted for the markup (percent off): it shows literally.
template <class Ch>
std::basic_string<Ch> quoted(const Ch* text, size_t n)
{
    // The copy gives the first n characters a terminator of their own, which the first half of a
    // split text lacks.
    std::basic_string<Ch> raw(text, n);
    // Room for every character doubled plus the terminator: 5 characters get 11 places.
    std::vector<Ch> buf(raw.size() * 2 + 1);
    ostrquote(buf.data(), (int)buf.size(), raw.c_str(), nullptr, false);
    return std::basic_string<Ch>(buf.data());
}

int pixel_width(ofont_struct* f, const char* s) { return ofont_GetStringSize(f, s, -1, nullptr, nullptr); }
int pixel_width(ofont_struct* f, const wchar_t* s) { return ofont_GetStringSize(f, s, -1, nullptr, nullptr); }
int fit(ofont_struct* f, const char* s, int px) { return ofont_FitString(f, s, -1, px, -1, 0xAD, nullptr); }
int fit(ofont_struct* f, const wchar_t* s, int px) { return ofont_FitStringW(f, s, -1, px, -1, 0xAD, nullptr); }

// The pointer is unused; its type alone picks between this format and the wide one, so build can
// ask for either with the same call.
const char* line_format(const char*, bool skinned) { return skinned ? "@fpctnw%d[ %s ]\n" : "@fpcnw%d[ %s ]\n"; }
const char* line_format(const wchar_t*, bool skinned)
{
    return skinned ? "@fpctnw%d[ %ws ]\n" : "@fpcnw%d[ %ws ]\n";
}

ofont_struct* box_font(const char* name, const char* deflt)
{
    ofont_struct* f = fsym_LoadFont(name ? name : deflt);
    // A font that won't load is replaced by the window manager's default.
    return f ? f : wmgr_DefaultFont();
}

void centre(Sed* s, int x, int y)
{
    if (x <= -10000)
        x = disp_GetRestrictedPixWidth() / 2;
    if (y <= -10000)
        y = disp_GetRestrictedPixHeight() / 2;
    // Turns the centre into a top left corner: a box 300 pixels wide centred at 512 starts at 362.
    // The border's size counts, so the border must be set before this runs.
    int w = (int)s->BordGetPixWidth(), h = (int)s->BordGetPixHeight();
    s->BordSetPixPosition(x - w / 2, y - h / 2);
}

// The last step of build: border, title and spacings must be in place, since the box is measured,
// positioned and then drawn here.
void finish(Sed* s, unsigned long features, int x, int y)
{
    s->BordSetFeature(features);
    s->specialHook = spc_Move;
    win_SetMouse(s, winmou_All);
    s->SetMouseOptions(3);
    centre(s, x, y);
    sed_Draw(s, 15);
}

// The OK button row: a centred picture button labelled with the OK word (plain), or the skinned look's
// button of the faces 10079 to 10086, centred both ways.
void ok_button(menu_struct* m, int n, bool skinned)
{
    if (skinned) {
        menu_Printf(m, "@p[%d]@fd9ctw14[]", n - 17, nullptr, &picbutton_funcs, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, "-10079", "1,2");
        return;
    }
    const wchar_t* ok = ocountry.wok ? ocountry.wok : L"Ok";
    // Centres the 10-wide button in the line: n = 30 puts it at column 10.
    menu_Printf(m, "@p[%d]@fcw10[%ls]", (n - 10) / 2, nullptr, &picbutton_funcs, ok);
}

// The skinned border's maker, which only a border of its kind hands out.
Border::Maker* skinned_border()
{
    // Looked up through a short-lived BdTsh on first use and kept for later boxes.
    static Border::Maker* maker = nullptr;
    if (!maker) {
        BdTsh probe;
        maker = static_cast<Border::Maker*>(const_cast<void*>(probe.GetFactory()));
    }
    return maker;
}

template <class Ch>
Sed* build(const char* title, const Ch* text, const Ch* text2, bool ok, int x, int y, const char* fontName,
           bool skinned, int icon)
{
    ofont_struct* font = box_font(fontName, skinned ? "Arial13B" : "BdFont");
    // The cell width in pixels. It is a divisor below, so a missing font or a width of zero or
    // less becomes 8.
    int c = font ? font->desc.width : 8;
    if (c <= 0)
        c = 8;
    menu_struct* m = menu_Open();
    if (!m)
        return nullptr;
    const Ch empty[1] = {0};
    if (!text)
        text = empty;
    // Rounds up to whole cells and adds two for the blanks inside the brackets of the line format:
    // 100 pixels at 8 a cell give 13 + 2 = 15.
    int n = (pixel_width(font, text) + c - 1) / c + 2;
    if (text2) {
        int n2 = (pixel_width(font, text2) + c - 1) / c + 2;
        if (n2 > n)
            n = n2;
    }
    int least = skinned ? 50 : 30;
    if (n < least)
        n = least;
    size_t len = text_len(text);
    size_t cut = len;  // length of the first line
    bool split = false;
    int dispW = (int)wmgr_Width();
    if (n * c > dispW) {
        // The line is held to the display's width: 800 pixels at 8 a cell give n = 100, leaving 98
        // cells or 784 pixels for text. Only a plain box with a single text is then split in two.
        n = dispW / c;
        if (!text2 && !skinned) {
            int k = fit(font, text, (n - 2) * c);
            // Splits only if the first character that doesn't fit is a blank or soft hyphen;
            // otherwise the text stays on one line. The length test comes first to keep text[k]
            // inside the text.
            if (k > 0 && (size_t)k < len && (text[k] == ' ' || code(text[k]) == 0xAD)) {
                cut = (size_t)k;
                split = true;
            }
        }
    }
    const char* fmt = line_format(text, skinned);
    if (skinned && !text2)
        menu_Printf(m, "\n");
    menu_Printf(m, fmt, nullptr, &menu_funcs, n, quoted(text, cut).c_str());
    // The character at the break is dropped: "install now" cut at 7 prints "install" and then the
    // 3 characters of "now".
    if (split)
        menu_Printf(m, fmt, nullptr, &menu_funcs, n, quoted(text + cut + 1, len - cut - 1).c_str());
    if (text2)
        menu_Printf(m, fmt, nullptr, &menu_funcs, n, quoted(text2, text_len(text2)).c_str());
    if (ok)
        ok_button(m, n, skinned);
    menu_Flush(m);
    Sed* s = sed_ReallyOpen(m, &Sed::Factory, font);
    if (!s) {
        // No Sed has come to hold the menu, so it must be destroyed here.
        menu_Destroy(m);
        return nullptr;
    }
    if (skinned) {
        if (text2)
            s->ChangeSpacings(3, 6, 2, 13, 4, 4, false);
        else
            s->ChangeSpacings(0, 0, 8, 16, 4, 4, false);
        sed_SetColors(s, 170, 170, 170);
        if (ok)
            s->SetBkgPmapId(20032);  // a negative id names no icon
        s->SetBorder(skinned_border());
        s->BordSetTitle(title);
        Border* b = s->GetBorder();
        // The cast to BdTsh is valid only after Who confirms the kind of border. Icon 0 selects
        // 253.
        if (b && b->Who(OBJID_BDTSH))
            static_cast<BdTsh*>(b)->SetIcon(icon ? icon : 253);
        // Without a button the skinned box lacks feature bit 0x80000; the plain box has it either
        // way.
        finish(s, ok ? 0x80101 : 0x101, x, y);
    } else {
        s->SetDefaultSpacings(false);
        sed_SetColors(s, 112, 112, 112);
        s->SetBorder(&Bdcua::Factory);
        s->BordSetTitle(title);
        finish(s, 0x80101, x, y);
    }
    return s;
}

// True means that the box was shown and closed; what the user did in it is not reported.
template <class Ch>
bool prompt(const char* title, const Ch* text, const Ch* text2, int x, int y, int icon, const char* font)
{
    Sed* s = skinned_look ? opc_BuildSkinned(title, text, text2, true, x, y, icon, font)
                          : opc_BuildPlain(title, text, text2, true, x, y, font);
    if (!s)
        return false;
    // A skinned box is run again for as long as win_Go returns 0, while a plain one closes after a
    // single run.
    if (skinned_look)
        while (win_Go(s) == 0) {
        }
    else
        win_Go(s);
    delete s;
    return true;
}

template <class Ch>
bool message(const char* title, const Ch* text, const Ch* text2, int x, int y, int icon, const char* font)
{
    // The old box goes first, so even a null text or a failed build leaves it removed.
    opc_Message2();
    if (!text)
        return true;
    // Built without a button and never run with win_Go, so the caller carries on while it shows.
    current_message = skinned_look ? opc_BuildSkinned(title, text, text2, false, x, y, icon, font)
                                   : opc_BuildPlain(title, text, text2, false, x, y, font);
    return current_message != nullptr;
}

}  // namespace

Sed* opc_BuildPlain(const char* title, const char* text, const char* text2, bool ok, int x, int y, const char* font)
{
    // A plain box has no icon; the 0 only fills build's parameter.
    return build(title, text, text2, ok, x, y, font, false, 0);
}
Sed* opc_BuildPlain(const char* title, const wchar_t* text, const wchar_t* text2, bool ok, int x, int y,
                    const char* font)
{
    return build(title, text, text2, ok, x, y, font, false, 0);
}
Sed* opc_BuildSkinned(const char* title, const char* text, const char* text2, bool ok, int x, int y, int icon,
                      const char* font)
{
    // Mind the order: build takes the font before the icon, this function the icon before the
    // font.
    return build(title, text, text2, ok, x, y, font, true, icon);
}
Sed* opc_BuildSkinned(const char* title, const wchar_t* text, const wchar_t* text2, bool ok, int x, int y,
                      int icon, const char* font)
{
    return build(title, text, text2, ok, x, y, font, true, icon);
}

bool opc_Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon, const char* font)
{
    return prompt(title, text, text2, x, y, icon, font);
}
bool opc_Prompt2(const char* title, const wchar_t* text, const wchar_t* text2, int x, int y, int icon,
                 const char* font)
{
    return prompt(title, text, text2, x, y, icon, font);
}
bool opc_Message2(const char* title, const char* text, const char* text2, int x, int y, int icon, const char* font)
{
    return message(title, text, text2, x, y, icon, font);
}
bool opc_Message2(const char* title, const wchar_t* text, const wchar_t* text2, int x, int y, int icon,
                  const char* font)
{
    return message(title, text, text2, x, y, icon, font);
}

void opc_Message2()
{
    delete current_message;
    // Reset so that a second call deletes null, which does nothing.
    current_message = nullptr;
}

// Read when a box is built, so a message already on screen keeps its look.
void opc_SetSkinnedStyle(bool skinned) { skinned_look = skinned; }

// The pointer is good only until the next opc_Message2 call of any form.
Sed* opc_CurrentMessage() { return current_message; }
