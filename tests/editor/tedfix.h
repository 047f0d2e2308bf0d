// Text-editor test set-up: a real screen editor over a text on the recording character-cell device.
#pragma once
#include <string>
#include "editor/form/menutb.h"
#include "editor/sed/sed.h"
#include "editor/ted/ted.h"
#include "tests/editor/paintdev.h"

namespace tedfix {

// Attributes as letters: normal, current (the marked block), window, and the two recolours the tests use.
inline const std::map<int, char> legend = {{0x07, 'n'}, {0x70, 'c'}, {0x1F, 'w'}, {0x2E, 'a'}, {0x4F, 'o'}};

// A form whose literal text is `text` (plain cells, attribute 0).
inline menu_struct* text_form(const std::string& text)
{
    menu_struct* m = menu_Open();
    if (!text.empty())
        menu_PutText(m, 0, 0, text.c_str(), (int)text.size());
    tb_SeekLine(m->tb, 0);
    return m;
}

// An editor of cols x rows cells over the form, started as a text editor with the show bit set.
struct Screen {
    sedfix::Env env;
    Sed* s = nullptr;
    Screen(menu_struct* m, int cols, int rows, bool show = true, ofont_struct* font = nullptr)
    {
        paintdev::install(false);
        s = Sed::ReallyOpen(m, &Sed::Factory, font, cols);
        if (!s)
            return;
        sed_SetColors(s, 0x07, 0x1F, 0x70);
        sed_SetHeight(s, rows);
        sed_SetWidth(s, cols);
        if (show)
            m->tb->flags |= TED_SHOW;
        else
            m->tb->flags &= (unsigned char)~TED_SHOW;
        sed_Draw(s, 15);
        ted_Start(s);
    }
    ~Screen() { delete s; }
    tb_struct* tb() const { return s->menu->tb; }
    std::string chars() const { return paintdev::Chars(s, sed_GetHeight(s), sed_GetWidth(s)); }
    std::string attrs() const { return paintdev::Attrs(s, sed_GetHeight(s), sed_GetWidth(s), legend); }
    // The text cursor in window cells.
    void cursor(int* row, int* col) const { s->GetCursorPos(row, col); }
};

// The whole text of a buffer as characters.
inline std::string text_of(tb_struct* tb)
{
    std::string out;
    for (tb_chunk* c = tb_FirstChunk(tb->chunks->current); c; c = c->next)
        out.append((const char*)c->data, (size_t)c->used);
    return out;
}

}  // namespace tedfix
