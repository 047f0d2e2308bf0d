// The inverse markup writer: one field record back into menu_Printf markup.
#include <stdio.h>
#include <string.h>

#include "editor/form/markup.h"
#include "editor/form/mprintf.h"

// Shown character at template index i, '#'-coded: -1 for a data position.
static int mk_char(const field_struct* f, int i, int* rec)
{
    if (!f->merge) {
        return -1;  // only data positions
    }
    // rec is a cursor kept between calls: it skips record positions mapped before i, so i must not
    // fall from call to call and merge_map must be ascending.
    for (; *rec < f->rec_len && f->merge_map[*rec] < i; (*rec)++) {
    }
    if (*rec < f->rec_len && f->merge_map[*rec] == i)
        return -1;
    return f->merge[i];
}

// '%' is doubled and '@', ']' and '#' get an '@' so that they read back as text. Codes above 255
// become byte 3 and hex digits, 0x263A giving 3 and then 263A; a literal 3 is coded the same way,
// or it would look like that lead byte.
static char* mk_one(char* p, int ch)
{
    if (ch < 0)
        *p++ = '#';
    else if (ch == '%')
        p += sprintf(p, "%%%%");
    else if (ch == '@' || ch == ']' || ch == '#')
        p += sprintf(p, "@%c", ch);
    else if (ch > 0xFF || ch == 3)
        p += sprintf(p, "%c%.4X", 3, (unsigned)ch);
    else
        *p++ = (char)ch;
    return p;
}

// The count comes first, then the character escaped as in mk_one, with a bare '#' for data
// positions.
static char* mk_run(char* p, int ch, int n)
{
    if (ch < 0)
        return p + sprintf(p, "@[%d,#]", n);
    if (ch == '%')
        return p + sprintf(p, "@[%d,%%%c]", n, ch);
    if (ch == '@' || ch == ']' || ch == '#')
        return p + sprintf(p, "@[%d,@%c]", n, ch);
    if (ch > 0xFF || ch == 3)
        return p + sprintf(p, "@[%d,%c%.4X]", n, 3, (unsigned)ch);
    return p + sprintf(p, "@[%d,%c]", n, ch);
}

char* menu_FieldToMarkup(menu_struct* menu, int n, char* buffer, int row, int col, int type)
{
    field_struct* f = menu_GetField(menu, n);
    if (!f || !buffer)
        return nullptr;
    // A name of MP_NAMEMAX '%' signs doubles in length; the 3 more are the braces and the
    // terminator.
    char name[2 * MP_NAMEMAX + 3] = "", w[16] = "", d[16] = "", h[8] = "", s[8] = "", v[8] = "";
    const char* sym = f->name >= 0 && menu->names ? oslist_GetSym(menu->names, f->name) : nullptr;
    if (sym) {
        // '%' is doubled: read back, a single one would start a conversion.
        char* q = name;
        *q++ = '{';
        for (int i = 0; sym[i] && i < MP_NAMEMAX; i++) {
            if (sym[i] == '%')
                *q++ = '%';
            *q++ = sym[i];
        }
        *q++ = '}';
        *q = 0;
    }
    if (f->width != f->tmpl_len)
        snprintf(w, sizeof w, "w%d", f->width);
    const char* dch = type == 1 ? "D" : "d";
    if (f->ndata > 1)
        snprintf(d, sizeof d, "%s%d", dch, f->ndata);
    else if (type != 2 || (f->ndata > 0 && f->data[0]))
        snprintf(d, sizeof d, "%s", dch);
    if (f->flags & FLD_HICHAR)
        snprintf(h, sizeof h, "h%d", f->HiChar());
    if (f->separator)
        snprintf(s, sizeof s, "s%d", f->separator);
    if (f->vshift)
        snprintf(v, sizeof v, "v%d", f->vshift);
    // Left justification and line mode 1 write no letter.
    int just = f->Justify(), line = f->LineMode();
    char* p = buffer;
    p += sprintf(p, "@p[%d,%d]@f%s%s%s%s%s%s%s%s%s%s%s[", row == -1 ? f->row : row,
                 col == -1 ? f->col : col, name, w, (f->flags & FLD_PROTECTED) ? "p" : "", d,
                 type == 2 && f->bob ? "b" : "", h, just == 1 ? "c" : just == 2 ? ">" : "",
                 line == 2 ? "x" : line == 0 ? "n" : "", (f->flags2 & FLD2_TRANSPARENT) ? "t" : "", s, v);
    int rec = 0;
    for (int i = 0; i < f->tmpl_len;) {
        int ch = mk_char(f, i, &rec);
        int k = 1;
        // The lookahead moves its own cursor; rec catches up when the outer loop reaches the next
        // run.
        int r2 = rec;
        while (i + k < f->tmpl_len && mk_char(f, i + k, &r2) == ch)
            k++;
        // The run form is used once it is shorter: seven plain characters take 7 bytes singly but
        // 6 as a run, and three four-digit codes take 15 against 10.
        if (k > (ch > 0xFF ? 2 : 6)) {
            p = mk_run(p, ch, k);
        } else {
            for (int j = 0; j < k; j++)
                p = mk_one(p, ch);
        }
        i += k;
    }
    strcpy(p, "]");
    return buffer;
}
