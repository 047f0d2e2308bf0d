// The markup machine of menu_Printf: text runs, directives, repeats and fields.
#include "editor/form/mprintf.h"

#include <string.h>

#include "editor/form/menubob.h"
#include "editor/form/menutb.h"
#include "editor/sed/pell.h"
#include "editor/sed/sed.h"
#include "util/omalloc.h"

// Runs the format of menu_Printf as a small markup language, writing text into the menu's buffer
// and making fields. Characters come from the format or from the expansion of a % conversion
// through one reader, and the main loop gathers them into runs and hands each '@' to a directive.
// Runs and directive arguments share the menu's line buffer, so a run is written out before a
// directive reads on. Position and attributes live in the menu and carry over to the next call.
// Errors in the markup go to pell_Fatal, while failed allocations and writes unwind to the entry
// point, which answers 0.
enum {
    TAG_STATE = 1003,
    TAG_LINEBUF = 1002,
    MP_TMPLMAX = 1000,    // longest template, and widest field
    // Bounds the result of a repeat, count times text length, not the count alone.
    MP_REPEATMAX = 1000,
    MP_COLMAX = TB_NOWRAP,  // text and positions stay left of the buffer's width
    MP_ROWMAX = 32000,
    MP_SLOTMAX = 256,     // most data slots of one field
    MP_BYTEMAX = 255,     // separator kinds
};

namespace {

// Thrown from any depth and caught in menu_VPrintf.
struct Failed {};  // an allocation or a write failed: the call answers 0

// State of a single call; menu_VPrintf sets the first four members before Text runs. What must
// outlast the call is kept in the menu and in printf_state.
struct Machine {
    menu_struct* m;
    printf_state* st;
    const unsigned char* fmt;
    va_list* ap;
    bool from_exp = false;  // the last character came from the expansion buffer
    // One character can be put back, together with where it came from.
    bool pushed = false;
    int pushed_ch = 0;
    bool pushed_exp = false;
    int run = 0;  // characters of the text run in linebuf
    bool at_exp = false;  // the directive's '@' came from the expansion buffer

    [[noreturn]] void Error(int n) { pell_Fatal(n, m->printf_calls); }

    // The next character, or 0 at the end. A character put back comes first, then the rest of an
    // expansion, then the format. Expanded text takes the same way as the format, so an '@' in an
    // argument starts a directive too.
    int Get()
    {
        if (pushed) {
            pushed = false;
            from_exp = pushed_exp;
            return pushed_ch;
        }
        for (;;) {
            if (st->exp_pos < st->exp_len) {
                from_exp = true;
                return st->exp[st->exp_pos++];
            }
            from_exp = false;
            unsigned char b = *fmt;
            // fmt stays on the closing zero, so a further call answers 0 again.
            if (!b)
                return 0;
            fmt++;
            // Byte 3 brings a character as up to four hex digits: followed by 0041 it gives 4 * 16
            // + 1 = 65, 'A'. The first other character ends the number and stays unread.
            if (b == 3) {
                int v = 0;
                for (int i = 0; i < 4; i++) {
                    int c = *fmt, d;
                    if (c >= '0' && c <= '9')
                        d = c - '0';
                    else if (c >= 'a' && c <= 'f')
                        d = c - 'a' + 10;
                    else if (c >= 'A' && c <= 'F')
                        d = c - 'A' + 10;
                    else
                        break;
                    v = v * 16 + d;
                    fmt++;
                }
                return v;
            }
            if (b != '%')
                return b;
            int n = mprintf_Convert(&fmt, ap, st->exp);
            if (n < 0)
                Error(-n);
            // The loop then reads from the expansion; an empty one falls through to the next
            // format character. A '%' inside it is plain text, as only format bytes start
            // conversions.
            st->exp[n] = 0;
            st->exp_pos = 0;
            st->exp_len = n;
        }
    }

    // There is one place, so a Get must come between two calls.
    void Unget(int ch)
    {
        pushed = true;
        pushed_ch = ch;
        pushed_exp = from_exp;
    }

    // A character inside a directive: the end of the format there is PELL 58.
    int GetIn()
    {
        int ch = Get();
        if (!ch)
            Error(PELL_EOF);
        return ch;
    }

    wchar_t* Buf() { return m->linebuf; }

    // Makes room for n characters: the buffer grows to n + 20 (at most
    // MP_LINEMAX); a need beyond that is the error given.
    void Grow(int n, int pell)
    {
        if (n < m->linebuf_cap)
            return;
        if (n > MP_LINEMAX)
            Error(pell);
        int cap = n + 20 < MP_LINEMAX ? n + 20 : MP_LINEMAX;
        // The block has 3 characters more than cap counts, so a closing zero at index cap still
        // fits. On failure the old buffer stays in the menu.
        wchar_t* p = (wchar_t*)orealloc(TAG_LINEBUF, m->linebuf, (unsigned)(cap + 3) * sizeof(wchar_t));
        if (!p)
            throw Failed();
        // The buffer may have moved: pointers from an earlier Buf() no longer hold.
        m->linebuf = p;
        m->linebuf_cap = cap;
    }

    // Writes the run at the print position and then takes the new position from the buffer's
    // cursor. Padding before the text gets prev_attr, the attribute in force before the last
    // change.
    void Flush()
    {
        tb_struct* tb = m->tb;
        if (run > 0) {
            // Text past the buffer's width, or rows past the limit, are refused
            // before the buffer grows for them.
            if ((long long)m->print_col + run > MP_COLMAX || m->print_row > MP_ROWMAX)
                Error(PELL_P_BRACKET);
            if (!menu_PutTextAttrW(m, m->print_row, m->print_col, Buf(), run, m->attr, m->prev_attr))
                throw Failed();
            run = 0;
            m->prev_attr = m->attr;
            m->print_row = tb_GetRow(tb);
            m->print_col = tb->cursor_col;
            return;
        }
        // prev_attr is not updated on this path, so the next run still pads with the earlier
        // attribute.
        if (m->attr == m->prev_attr)
            return;
        // An empty run colours the end cell of the buffer's current row.
        tb_SeekLine(tb, tb_GetRow(tb));
        char last = 0;
        if (tb->row_len > 0)
            tb_WriteText(tb->chunks, tb->row_len - 1, &last, 0, 1, 2);
        if (last == '\n' && !tb_SetAttr(tb->chunks, tb->row_len - 1, m->attr, 1))
            throw Failed();
    }

    // The main loop, up to the end of the format.
    void Text()
    {
        for (;;) {
            int ch = Get();
            if (!ch) {
                Flush();
                return;
            }
            if (ch == '\n') {
                Flush();
                // A newline only moves the print position. The row itself is made when later text
                // is written there, so a newline at the end of the format adds no row.
                m->print_row++;
                m->print_col = 0;
                m->prev_attr = m->attr;
            } else if (ch == '@') {
                // Noted now, because reading the directive changes from_exp.
                at_exp = from_exp;
                // Directives write their arguments from index 0 of the line buffer and would
                // overwrite a waiting run.
                Flush();
                Directive();
            } else {
                Buf()[run++] = (wchar_t)ch;
                // A full buffer is written in parts; the next part goes on where the cursor
                // stands.
                if (run >= m->linebuf_cap)
                    Flush();
            }
        }
    }

    // Needs no room check, since Text has just flushed and the run starts again at 0.
    void Literal(wchar_t ch)
    {
        Buf()[run++] = ch;
    }

    // Reads the letter after '@' and runs its directive; an unknown letter is an error.
    void Directive()
    {
        int ch = GetIn();
        switch (ch) {
        case '@':
        case ']':
        case '#':
            Literal((wchar_t)ch);
            return;
        case '[':
            Repeat();
            return;
        case 'p':
            Place();
            return;
        case 'a':
            Attr();
            return;
        case 'c': {
            Open(PELL_C_BRACKET);
            int n = Bracket(PELL_C_FULL);
            // The code of the first character is the attribute, so "@c[A]" sets 65; empty brackets
            // set 0.
            m->attr = n ? (unsigned char)Buf()[0] : 0;
            return;
        }
        case 'f':
            if (from_exp || at_exp)
                Error(PELL_AT);  // text from an argument never takes arguments
            Field();
            return;
        default:
            Error(PELL_AT);
        }
    }

    void Open(int pell)
    {
        if (GetIn() != '[')
            Error(pell);
    }

    // The text up to ']' into the work buffer, '@' taking the next character
    // literally; answers its length.
    int Bracket(int full)
    {
        int n = 0;
        for (;;) {
            int ch = GetIn();
            if (ch == ']')
                break;
            if (ch == '@')
                ch = GetIn();
            // The buffer does not grow here: a text that fills it, with one place kept for the
            // closing zero, raises the caller's error.
            if (n + 1 >= m->linebuf_cap)
                Error(full);
            Buf()[n++] = (wchar_t)ch;
        }
        Buf()[n] = 0;
        return n;
    }

    // The one reader of decimal numbers: blanks, an optional sign (when
    // allowed), digits. False when the value lies outside the int range.
    static bool Decimal(const wchar_t* p, int* out, const wchar_t** end = nullptr, bool sign = true)
    {
        while (*p == ' ')
            p++;
        bool neg = false;
        if (sign && (*p == '-' || *p == '+'))
            neg = *p++ == '-';
        long long v = 0;
        bool ok = true;
        for (; *p >= '0' && *p <= '9'; p++) {
            v = v * 10 + (*p - '0');
            // Stops at 2147483648, so a long row of digits cannot overflow v. That value itself
            // passes here, because with a minus sign it is the smallest int; without one it is
            // refused below.
            if (v > 0x80000000LL) {
                ok = false;
                v = 0x80000000LL;
            }
        }
        // Text without digits answers true with 0, so callers that care what follows the number
        // look at end.
        if (end)
            *end = p;
        if (!neg && v > 0x7FFFFFFFLL)
            ok = false;
        *out = ok ? (int)(neg ? -v : v) : 0;
        return ok;
    }

    // Expands "n,text" at buf[at..at+len) in place; answers the new length.
    int Expand(int at, int len, int cap_pell)
    {
        wchar_t* b = Buf() + at;
        int comma = -1;
        // The first comma ends the count; later ones belong to the text.
        for (int i = 0; i < len && comma < 0; i++)
            if (b[i] == ',')
                comma = i;
        if (comma < 0 || comma + 1 >= len)
            Error(PELL_REPEAT_FORM);
        b[comma] = 0;
        int n;
        bool fits = Decimal(b, &n);
        int tlen = len - comma - 1;
        // The product is taken in 64 bits, as n alone may be as large as an int allows.
        if (!fits || n < 0 || (long long)n * tlen > MP_REPEATMAX)
            Error(PELL_REPEAT_COUNT);
        // For "3,ab", tlen is 2 and need is 6: "ab" moves to the front and is copied twice more
        // behind it. A count of 0 gives length 0.
        int need = (int)n * tlen;
        Grow(at + (need > len ? need : len), cap_pell);
        // Grow may have moved the buffer, so b is worked out again.
        b = Buf() + at;
        // Source and target can overlap, which memcpy does not allow.
        memmove(b, b + comma + 1, (size_t)tlen * sizeof(wchar_t));
        for (int i = 1; i < n; i++)
            memcpy(b + i * tlen, b, (size_t)tlen * sizeof(wchar_t));
        return need;
    }

    // The expanded text sits at index 0, where a run starts, so it becomes the run and is written
    // at once.
    void Repeat()
    {
        int len = Bracket(PELL_REPEAT_FULL);
        run = Expand(0, len, PELL_TOO_LONG);
        Flush();
    }

    // "@p[4,10]" sets row 4 and column 10, while "@p[10]" keeps the row and sets the column.
    void Place()
    {
        Open(PELL_P_BRACKET);
        Bracket(PELL_P_FULL);
        int a, col;
        const wchar_t* comma = wcschr(Buf(), L',');
        if (!Decimal(Buf(), &a) || (comma && !Decimal(comma + 1, &col)))
            Error(PELL_P_BRACKET);
        int row = comma ? a : m->print_row;
        if (!comma)
            col = a;
        // Past the buffer's width no text could be written (rows are checked
        // when text comes: a field may stand on any row).
        if (col >= MP_COLMAX)
            Error(PELL_P_BRACKET);
        m->print_row = row;
        m->print_col = col;
        // Padding up to the new position then takes the current attribute.
        m->prev_attr = m->attr;
    }

    // An 'x' anywhere makes the number hexadecimal, read from behind the last one: "@a[0x1F]"
    // gives 1 * 16 + 15 = 31. Otherwise it is decimal. The low 8 bits are kept, so 300 becomes 44.
    void Attr()
    {
        Open(PELL_A_BRACKET);
        int n = Bracket(PELL_A_FULL);
        const wchar_t* b = Buf();
        int x = -1;
        for (int i = 0; i < n; i++)
            if (b[i] == 'x' || b[i] == 'X')
                x = i;
        unsigned v = 0;
        if (x >= 0) {
            for (int i = x + 1; i < n; i++) {
                wchar_t c = b[i];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0)
                    break;
                v = v * 16 + (unsigned)d;
            }
        } else {
            int d;
            if (!Decimal(b, &d))
                Error(PELL_A_BRACKET);
            v = (unsigned)d;
        }
        m->attr = (unsigned char)v;
    }

    // The number of an option: digits (and '-' where allowed) up to the next
    // option letter, which is read again.
    int Number(bool minus)
    {
        int n = 0;
        for (;;) {
            int ch = GetIn();
            if ((ch >= '0' && ch <= '9') || (minus && ch == '-')) {
                if (n + 1 >= m->linebuf_cap)
                    Error(PELL_OPTION);
                Buf()[n++] = (wchar_t)ch;
                continue;
            }
            // GetIn has ruled out 0, which wcschr would find as the end of the string.
            if (!wcschr(L"[pdob{whDnxt<c>sv", (wchar_t)ch))
                Error(PELL_OPTION);
            Unget(ch);
            break;
        }
        Buf()[n] = 0;
        int v;
        const wchar_t* end;
        // Input such as "1-2" stops Decimal at the '-', and the rest left at end makes it an
        // error. No digits at all count as 0.
        if (!Decimal(Buf(), &v, &end, minus) || *end)
            Error(PELL_OPTION);
        return v;
    }

    // The slot count of option d or D: at least 1, at most MP_SLOTMAX.
    int Slots()
    {
        int d = Number(false);
        if (d > MP_SLOTMAX)
            Error(PELL_OPTION);
        return d < 1 ? 1 : d;
    }

    // The template up to ']' into the work buffer: '#' a data position,
    // '@' plus a character that character, @[n,text] a repeat.
    int Template()
    {
        int len = 0;
        auto put = [&](wchar_t c, int pell) {
            // Room comes before the store; a Buf() taken before Grow might be out of date.
            Grow(len + 1, pell);
            Buf()[len++] = c;
        };
        for (;;) {
            int ch = GetIn();
            if (ch == ']')
                break;
            if (ch == '#') {
                put(FLD_DATAPOS, PELL_TOO_LONG);
            } else if (ch == '@') {
                ch = GetIn();
                if (ch != '[') {
                    // This is how a template shows a '#' or ']' as plain text.
                    put((wchar_t)ch, PELL_TOO_LONG);
                    continue;
                }
                // The repeat is gathered in place behind the template so far and expanded there:
                // "@[5,#]" stores "5,#" from at on and leaves five data positions.
                int at = len;
                for (;;) {
                    int c = GetIn();
                    if (c == ']')
                        break;
                    if (c == '#')
                        c = FLD_DATAPOS;
                    else if (c == '@')
                        c = GetIn();
                    put((wchar_t)c, PELL_TOO_LONG);
                }
                len = at + Expand(at, len - at, PELL_TOO_LONG);
            } else {
                put((wchar_t)ch, PELL_TOO_LONG);
            }
            if (len > MP_TMPLMAX)
                Error(PELL_TOO_LONG);
        }
        // The continue for '@' plus a character passes by the check in the loop, so the final
        // length is tested again.
        if (len > MP_TMPLMAX)
            Error(PELL_TOO_LONG);
        Buf()[len] = 0;
        return len;
    }

    // Reads options up to '[', then the template, and makes the field at the print position. The
    // options are gathered in locals first, so an error among them leaves no half-made field in
    // the menu.
    void Field()
    {
        // var and funcs are taken before the options are read, so in the call they stand ahead of
        // the arguments for d and b, which follow in the order of their options.
        void* var = va_arg(*ap, void*);
        field_funcs_struct* funcs = va_arg(*ap, field_funcs_struct*);
        unsigned flags = 1u << FLD_LINE_SHIFT, flags2 = 0;
        int width = -1, hot = -1, sep = 0, vshift = 0, ndata = 0;
        bool named = false;
        char name[MP_NAMEMAX + 1];
        Bob* bob = nullptr;
        for (;;) {
            int ch = GetIn();
            // Kept per option letter, since Number reads on and changes from_exp.
            bool exp = from_exp;
            switch (ch) {
            case 'p':
                flags |= FLD_PROTECTED;
                continue;
            case '<':
            case 'c':
            case '>':
                flags = (flags & ~FLD_JUST_MASK) | ((ch == '<' ? 0u : ch == 'c' ? 1u : 2u) << FLD_JUST_SHIFT);
                continue;
            case 'n':
            case 'x':
                flags = (flags & ~FLD_LINE_MASK) | ((ch == 'n' ? 0u : 2u) << FLD_LINE_SHIFT);
                continue;
            case 'm':
                continue;
            case 't':
                flags2 |= FLD2_TRANSPARENT;
                continue;
            case 'w': {
                int w = Number(true);
                if (w > MP_TMPLMAX)
                    Error(PELL_OPTION);
                // A negative width becomes -1, which menu_NewFieldRecord replaces with the
                // template's length.
                width = w < 0 ? -1 : w;
                continue;
            }
            case 'h': {
                int h = Number(true);
                hot = h < 0 ? -1 : h;
                continue;
            }
            case 's': {
                int s = Number(true);
                if (s > MP_BYTEMAX)
                    Error(PELL_OPTION);
                sep = s < 0 ? 0 : s;
                continue;
            }
            case 'v': {
                int v = Number(true);
                // The shift is stored in a signed char, so it is cut to that range.
                vshift = v < -127 ? -127 : v > 127 ? 127 : v;
                continue;
            }
            case 'D': {
                ndata = Slots();
                // The pointer list is kept between fields and calls; without clearing it, D would
                // hand this field the pointers of an earlier one.
                for (unsigned i = 0; i < st->data->count; i++)
                    ((void**)st->data->items)[i] = nullptr;
                continue;
            }
            case 'd': {
                if (exp)
                    Error(PELL_OPTION);  // no pointers for text from an argument
                ndata = Slots();
                for (int i = 0; i < ndata; i++)
                    if (!ja_Put(st->data, (unsigned)i, va_arg(*ap, void*)))
                        throw Failed();
                // Clears what a longer list of an earlier field left behind the new pointers.
                for (unsigned i = (unsigned)ndata; i < st->data->count; i++)
                    ((void**)st->data->items)[i] = nullptr;
                continue;
            }
            case 'b':
                if (exp)
                    Error(PELL_OPTION);
                bob = va_arg(*ap, Bob*);
                continue;
            case '{': {
                int n = 0;
                for (;;) {
                    int c = GetIn();
                    if (c == '}')
                        break;
                    if (n >= MP_NAMEMAX)
                        Error(PELL_NAME);
                    // Names are narrow, so a wider character is stored as '?'.
                    name[n++] = c > 0xFF ? '?' : (char)c;
                }
                name[n] = 0;
                named = n > 0;
                continue;
            }
            case '[':
                // Leaves the switch and then, by the break below it, the loop; the other options
                // go on with continue.
                break;
            default:
                Error(PELL_OPTION);
            }
            break;
        }
        Template();
        if (!menu_IsValid(m))
            pell_Fatal(PELL_FIELD_MENU, m->printf_calls);
        // The template is still in the line buffer, so nothing may write there between Template
        // and this call. A field has at least one data slot.
        field_struct* f = menu_NewFieldRecord(Buf(), width, ndata > 1 ? ndata : 1);
        if (!f)
            throw Failed();
        int no = m->nfields;
        // The record goes into the array first, because linking looks it up by number. nfields
        // rises only after the link has worked, so the failures here can drop the record without
        // renumbering.
        if (!ja_Put(m->fields, (unsigned)no, f)) {
            menu_FreeField(f);
            throw Failed();
        }
        if (!menu_LinkFieldInRow(m, no, m->print_row, m->print_col)) {
            ((field_struct**)m->fields->items)[no] = nullptr;
            menu_FreeField(f);
            throw Failed();
        }
        m->nfields++;
        // An owner without a current field starts on the menu's first one.
        if (m->owner && !m->owner->currField) {
            m->owner->currField = menu_GetField(m, 0);
            m->owner->fieldNo = 0;
            m->owner->charNo = field_FirstChar(m->owner->currField);
        }
        f->var = var;
        f->SetFuncs(funcs);
        m->flags &= (unsigned char)~MENU_CONSTRUCTED;
        // The ownership bit is carried over, as menu_FreeField goes by it when it decides whether
        // to destroy funcs. That is why the flags are set after SetFuncs.
        f->flags = flags | (f->flags & FLD_OWNFUNCS);
        f->flags2 = flags2;
        f->separator = (unsigned char)sep;
        f->vshift = (signed char)vshift;
        if (hot >= 0)
            field_SetHiChar(f, hot);
        if (named)
            f->name = menu_AddName(m, name, no);
        int fw = f->width, fh = 1;
        if (bob) {
            // The field already counts as part of the menu, so a failure here ends the call but
            // leaves the field in place.
            if (!menu_SetFieldBob(m, no, bob))
                throw Failed();
            // For such a bob its own cell size replaces the field's width and single row in the
            // sums below.
            if (menubob_IsDepend(bob)) {
                menubob_Place(bob, m->owner, m->print_row, m->print_col);
                menubob_CellSize(bob, m->owner, &fw, &fh);
            }
        }
        // At column 10 with fw 5 the menu becomes at least 15 wide, and printing goes on at column
        // 15.
        if (m->print_col + fw > m->width)
            m->width = m->print_col + fw;
        if (m->print_row + fh > m->field_rows)
            m->field_rows = m->print_row + fh;
        m->print_col += fw;
        // Option d's pointers (D left the places empty).
        for (int i = 0; i < ndata && (unsigned)i < st->data->count; i++)
            f->data[i] = ((void**)st->data->items)[i];
    }
};

}  // namespace

// Clearing the pointer makes a second call harmless and lets a later print build a new state.
void mprintf_FreeState(menu_struct* m)
{
    if (!m->printf_state)
        return;
    ja_Close(m->printf_state->data);
    ofree(TAG_STATE, m->printf_state);
    m->printf_state = nullptr;
}

// Runs one format over the menu and answers 1, or 0 when memory or a write failed; text and fields
// made before the failure stay.
int menu_VPrintf(menu_struct* m, const char* format, va_list ap)
{
    // A null menu has no call counter to read, so 1 is passed.
    if (!m)
        pell_Fatal(PELL_MENU, 1);
    if (!menu_IsValid(m))
        pell_Fatal(PELL_MENU);
    // Counted before the work, so an error carries the number of the present call, starting at 1.
    m->printf_calls++;
    // Built on the first print and kept for later ones. It is attached to the menu only when
    // complete, so a failure leaves nothing half-built.
    if (!m->printf_state) {
        printf_state* st = (printf_state*)ocalloc(TAG_STATE, 1, sizeof(printf_state));
        if (!st)
            return 0;
        st->data = ja_Open(10, 0);
        if (!st->data) {
            ofree(TAG_STATE, st);
            return 0;
        }
        m->printf_state = st;
    }
    printf_state* st = m->printf_state;
    va_list args;
    // The machine needs the address of a real va_list. Where that type is an array, a parameter of
    // it is a pointer and its address has the wrong type.
    va_copy(args, ap);
    // Drops what an earlier call may have left unread in the expansion.
    st->exp_pos = st->exp_len = 0;
    st->exp[MP_EXPSIZE - 1] = 0;
    // Points at a local variable, so each way out below resets it.
    st->args = &args;
    Machine mc;
    mc.m = m;
    mc.st = st;
    mc.fmt = (const unsigned char*)(format ? format : "");
    mc.ap = &args;
    int result = 1;
    try {
        mc.Text();
    } catch (const Failed&) {
        result = 0;
    } catch (...) {
        // Other exceptions pass through, but the argument list still has to be closed first.
        st->args = nullptr;
        va_end(args);
        throw;
    }
    st->args = nullptr;
    st->exp_pos = st->exp_len = 0;
    va_end(args);
    return result;
}

int menu_Printf(menu_struct* m, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = menu_VPrintf(m, format, ap);
    va_end(ap);
    return r;
}
