// Test aid: a menu as text (cells in attribute runs, rows, fields) and the
// fatal-error catcher of the editor tests.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/form/menu.h"
#include "util/err.h"

namespace menudump {

struct Fatal : std::runtime_error {
    int number, call;
    Fatal(const char* text, int n, int c) : std::runtime_error(text), number(n), call(c) {}
};

// Installs a hook that throws Fatal with the PELL number and call number.
struct Catcher {
    Catcher() { err_SetHook(this, &Catcher::OnFatal); }
    ~Catcher() { err_SetHook<Catcher>(nullptr, nullptr); }
    void OnFatal(const char* text)
    {
        int n = 0, c = 0;
        if (sscanf(text, "PELL: Error Number %d in menu_Printf() %d.", &n, &c) < 1)
            n = -1;
        throw Fatal(text, n, c);
    }
};

inline void Esc(std::string& out, unsigned ch)
{
    char b[12];
    if (ch == '\t')
        out += "\\t";
    else if (ch == '[' || ch == ']' || ch == '|' || ch == '\\' || ch == '#')
        out += '\\', out += (char)ch;
    else if (ch >= 32 && ch < 127)
        out += (char)ch;
    else {
        snprintf(b, sizeof b, ch > 0xFF ? "\\u%04X" : "\\x%02X", ch);
        out += b;
    }
}

// "T:<text> H:<head> F:<fields>" of a menu.
std::string Text(const menu_struct* m);
std::string Head(const menu_struct* m);
std::string Fields(const menu_struct* m);
inline std::string All(const menu_struct* m)
{
    return "T:" + Text(m) + " H:" + Head(m) + " F:" + Fields(m);
}

// All cells in order as {byte, attribute}.
inline std::vector<std::pair<unsigned char, unsigned char>> Cells(const tb_struct* tb)
{
    std::vector<std::pair<unsigned char, unsigned char>> v;
    for (tb_chunk* c = tb_FirstChunk(tb->chunks->current); c; c = c->next)
        for (int i = 0; i < c->used; i++)
            v.push_back({c->data[i], c->attr});
    return v;
}

// Chunk layout for failure messages: "{text|attr|row@off}" per chunk.
inline std::string Chunks(const tb_struct* tb)
{
    std::string out;
    for (tb_chunk* c = tb_FirstChunk(tb->chunks->current); c; c = c->next) {
        out += c == tb->chunks->current ? "{*" : "{";
        for (int i = 0; i < c->used; i++)
            Esc(out, c->data[i] == '\n' ? '/' : c->data[i]);
        out += "|" + std::to_string(c->attr) + "|" + std::to_string(c->row) + "@" + std::to_string(c->row_off) + "}";
    }
    return out;
}

// Cells as attribute runs: "[ab|07][NL|1F]"; every newline is a run of its own.
inline std::string Text(const menu_struct* m)
{
    std::string out;
    auto cells = Cells(m->tb);
    char b[8];
    for (size_t i = 0; i < cells.size();) {
        unsigned char a = cells[i].second;
        if (cells[i].first == '\n') {
            snprintf(b, sizeof b, "%02X", a);
            out += std::string("[NL|") + b + "]";
            i++;
            continue;
        }
        out += '[';
        for (; i < cells.size() && cells[i].second == a && cells[i].first != '\n'; i++)
            Esc(out, cells[i].first);
        snprintf(b, sizeof b, "|%02X]", a);
        out += b;
    }
    return out;
}

// Row lengths and widths "len/width ..." of every row of the text.
inline std::string Rows(menu_struct* m)
{
    std::string out;
    char b[24];
    for (int r = 0;; r++) {
        int res = tb_SeekLine(m->tb, r);
        if (res != 1)
            break;
        snprintf(b, sizeof b, "%s%d/%d", r ? " " : "", m->tb->row_len, m->tb->row_width);
        out += b;
    }
    return out;
}

// "rows=R width=W frows=F print=r,c attr=AA/PP"
inline std::string Head(const menu_struct* m)
{
    char b[96];
    snprintf(b, sizeof b, "rows=%d width=%d frows=%d print=%d,%d attr=%02X/%02X", m->rows, m->width,
             m->field_rows, m->print_row, m->print_col, m->attr, m->prev_attr);
    return b;
}

// A field's template: '#' a data position, literal characters escaped.
inline std::string Template(const field_struct* f)
{
    std::string out;
    int k = 0;
    for (int i = 0; i < f->tmpl_len; i++) {
        if (!f->merge || (k < f->rec_len && f->merge_map[k] == i)) {
            out += '#';
            k++;
        } else {
            Esc(out, (unsigned)f->merge[i]);
        }
    }
    return out;
}

// One field: "r,c 'tmpl' rec=N w=W fl=F [t] [sep=S] [v=V] nd=slots:set [{name}] <prev next seq>".
inline std::string Field(const menu_struct* m, int n)
{
    const field_struct* f = menu_GetField(m, n);
    if (!f)
        return "none";
    char b[200];
    std::string out;
    snprintf(b, sizeof b, "%d,%d '%s' rec=%d w=%d fl=%X", f->row, f->col, Template(f).c_str(), f->rec_len,
             f->width, f->flags & ~(unsigned)FLD_OWNFUNCS);
    out = b;
    if (f->flags2 & FLD2_TRANSPARENT)
        out += " t";
    if (f->separator)
        out += " sep=" + std::to_string(f->separator);
    if (f->vshift)
        out += " v=" + std::to_string(f->vshift);
    int set = 0;
    for (int i = 0; i < f->ndata; i++)
        set += f->data[i] != nullptr;
    out += " nd=" + std::to_string(f->ndata) + ":" + std::to_string(set);
    if (f->name >= 0 && m->names)
        out += std::string(" {") + oslist_GetSym(m->names, f->name) + "}";
    snprintf(b, sizeof b, " <%d %d %d>", f->prev, f->next, f->seq);
    out += b;
    return out;
}

inline std::string Fields(const menu_struct* m)
{
    std::string out;
    for (int i = 0; i < m->nfields; i++)
        out += (i ? "; " : "") + Field(m, i);
    return out;
}

}  // namespace menudump
