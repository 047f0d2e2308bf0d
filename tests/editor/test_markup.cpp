// The markup writer and quoting: round trips through menu_Printf and fixed forms.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/form/markup.h"
#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"
#include "menudump.h"

using menudump::Catcher;
using menudump::Fatal;

namespace {

// Exercises the markup writer and the quoting function in both directions. Field records are built
// in one menu, turned into markup text by Markup, parsed by menu_Printf into a second menu and
// compared there by ExpectSameField. The quoting tests send quoted text through Show, which must
// give the text back unchanged, and the raw text through Unquoted, which may fail but must not
// invent fields. Unquoted adds to two counters at file level, and the last test checks them once
// all its texts have run.
field_funcs_struct kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);

// Puts a record into the menu as its next field at (row, col).
int Insert(menu_struct* m, field_struct* f, int row, int col)
{
    // The count is raised last, so the record becomes field n only after the pointer is stored and
    // the row link is made.
    int n = m->nfields;
    if (!ja_Put(m->fields, (unsigned)n, f) || !menu_LinkFieldInRow(m, n, row, col))
        return -1;
    m->nfields++;
    return n;
}

// The ASSERT lines return from this helper alone, so a caller that loops has to ask
// HasFatalFailure afterwards.
void ExpectSameField(const menu_struct* ma, const field_struct* a, const menu_struct* mb, const field_struct* b,
                     const std::string& markup)
{
    SCOPED_TRACE(markup);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->tmpl_len, b->tmpl_len);
    EXPECT_EQ(a->rec_len, b->rec_len);
    ASSERT_EQ(a->merge == nullptr, b->merge == nullptr);
    if (a->merge) {
        EXPECT_EQ(std::wstring(a->merge, (size_t)a->tmpl_len), std::wstring(b->merge, (size_t)b->tmpl_len));
        for (int i = 0; i < a->rec_len; i++)
            EXPECT_EQ(a->merge_map[i], b->merge_map[i]) << i;
    }
    EXPECT_EQ(a->width, b->width);
    // FLD_OWNFUNCS tells how the kind object is held, not what the markup says, so it is masked
    // out on both sides.
    EXPECT_EQ(a->flags & ~(unsigned)FLD_OWNFUNCS, b->flags & ~(unsigned)FLD_OWNFUNCS);
    EXPECT_EQ(a->flags2, b->flags2);
    EXPECT_EQ(a->separator, b->separator);
    EXPECT_EQ(a->vshift, b->vshift);
    EXPECT_EQ(a->ndata, b->ndata);
    EXPECT_EQ(a->row, b->row);
    EXPECT_EQ(a->col, b->col);
    // A name is an index into its own menu's name list. Equal names can have different numbers in
    // the two menus, so the texts are compared, with "" for a field without a name.
    const char* na = a->name >= 0 ? oslist_GetSym(ma->names, a->name) : "";
    const char* nb = b->name >= 0 ? oslist_GetSym(mb->names, b->name) : "";
    EXPECT_STREQ(na, nb);
}

// With row and col left at -1 the writer takes the field's own position; other values replace it,
// as OptionsAndPosition shows with 0,0.
std::string Markup(menu_struct* m, int n, int type, int row = -1, int col = -1)
{
    const field_struct* f = menu_GetField(m, n);
    // The 64 spare bytes take a small overrun, so that it is reported by the length check below
    // instead of damaging the heap.
    std::vector<char> buf(MARKUP_SIZE(f->tmpl_len) + 64, '\x7f');
    EXPECT_EQ(menu_FieldToMarkup(m, n, buf.data(), row, col, type), buf.data());
    std::string s(buf.data());
    // Equivalent to size() + 1 <= MARKUP_SIZE: the text together with its terminator has to fit
    // the bound.
    EXPECT_LT(s.size() + 1, (size_t)MARKUP_SIZE(f->tmpl_len) + 1) << "within the declared bound";
    return s;
}

TEST(Writer, RoundTripOfGeneratedFields)
{
    // The fixed seed gives the same generator sequence on each run, so a failing form can be met
    // again.
    std::mt19937 rng(4114);
    auto rnd = [&](int n) { return (int)(rng() % (unsigned)n); };
    const wchar_t pool[] = {L'%', L'@', L']', L'#', L' ', L'[', L'{', L'a', L'Z', L'\u00e9', L'\u0080', L'\u00ff',
                            L'\u2500', L'\u4e2d', L'\n', L'\x03', L'}', L','};
    menu_struct* src = menu_Open();
    const int count = 200;
    for (int i = 0; i < count; i++) {
        std::wstring t;
        int len = rnd(40);
        while ((int)t.size() < len) {
            // About a quarter of the picks are data positions. The rest come from a pool of markup
            // characters, control codes, Latin-1 and wider codes, which need different written
            // forms.
            wchar_t c = rnd(4) == 0 ? (wchar_t)FLD_DATAPOS : pool[rnd((int)(sizeof pool / sizeof pool[0]))];
            // One pick in five becomes a run of 1 to 12, so that both plain and repeat forms
            // occur. The last run may pass len: 38 characters plus a run of 12 gives 50.
            int run = rnd(5) == 0 ? 1 + rnd(12) : 1;
            t.append((size_t)run, c);
        }
        int width = rnd(3) == 0 ? rnd(60) : -1;
        field_struct* f = menu_NewFieldRecord(t.c_str(), width, 1 + rnd(4) * (rnd(2)));
        ASSERT_NE(f, nullptr);
        if (rnd(3) == 0)
            f->flags |= FLD_PROTECTED;
        f->flags = (f->flags & ~FLD_JUST_MASK) | ((unsigned)rnd(3) << FLD_JUST_SHIFT);
        f->flags = (f->flags & ~FLD_LINE_MASK) | ((unsigned)rnd(3) << FLD_LINE_SHIFT);
        if (rnd(3) == 0)
            f->flags2 |= FLD2_TRANSPARENT;
        if (rnd(3) == 0)
            f->separator = (unsigned char)rnd(256);
        // Gives -127 to 127; -128 is left out.
        if (rnd(3) == 0)
            f->vshift = (signed char)(rnd(255) - 127);
        // The position must lie inside the template and below 32, hence the smaller of the two
        // limits; an empty template has no position to mark.
        if (rnd(2) && f->tmpl_len)
            field_SetHiChar(f, rnd(f->tmpl_len < 32 ? f->tmpl_len : 32));
        int n = Insert(src, f, rnd(40), rnd(70));
        ASSERT_EQ(n, i);
        if (rnd(3) == 0) {
            // At most 1 + 3 + 19 = 23 characters, well under the 30 that HostileNames expects to
            // be refused.
            std::string name = "f" + std::to_string(i) + std::string((size_t)rnd(20), 'x');
            menu_SetFieldName(src, n, name.c_str());
        }
    }
    menu_struct* dst = menu_Open();
    for (int i = 0; i < count; i++) {
        std::string mk = Markup(src, i, 1);
        // The markup itself is the format here, so its percent signs must be doubled. The two
        // arguments are the field's variable and its kind. Each call adds one field, which keeps
        // index i the same in both menus.
        ASSERT_EQ(menu_Printf(dst, mk.c_str(), nullptr, &kind), 1) << mk;
        ExpectSameField(src, menu_GetField(src, i), dst, menu_GetField(dst, i), mk);
        if (HasFatalFailure())
            break;
    }
    menu_Destroy(src);
    menu_Destroy(dst);
}

std::string One(const wchar_t* tmpl, int width = -1, int ndata = 1, int type = 1)
{
    menu_struct* m = menu_Open();
    field_struct* f = menu_NewFieldRecord(tmpl, width, ndata);
    Insert(m, f, 0, 0);
    std::string s = Markup(m, 0, type);
    menu_Destroy(m);
    return s;
}

TEST(Writer, FixedForms)
{
    // In these cases the repeat form appears just where it is shorter. Twenty blanks shrink to the
    // 7 characters of "@[20, ]", while five blanks would grow from 5 to 6 and stay plain.
    EXPECT_EQ(One(std::wstring(20, L' ').c_str()), "@p[0,0]@fD[@[20, ]]");
    EXPECT_EQ(One(L"     "), "@p[0,0]@fD[     ]");
    // Three escapes take 15 characters against 10 for the repeat; the two in the next case take 10
    // either way and stay plain. The literal is split after \x03 because a hex escape would
    // swallow the digits that follow.
    EXPECT_EQ(One(L"\u2500\u2500\u2500"), "@p[0,0]@fD[@[3,\x03" "2500]]");
    EXPECT_EQ(One(L"\u2500\u2500x"), "@p[0,0]@fD[\x03" "2500\x03" "2500x]");
    // A literal # is written @#, since a bare # stands for a data position, as the case with \2
    // shows.
    EXPECT_EQ(One(L"#######"), "@p[0,0]@fD[@[7,@#]]");
    EXPECT_EQ(One(L"a#b"), "@p[0,0]@fD[a@#b]");
    EXPECT_EQ(One(L"a\x03" L"b"), "@p[0,0]@fD[a\x03" "0003b]") << "a literal code 3 would start an escape";
    EXPECT_EQ(One(L"\2\2\2\2\2\2\2"), "@p[0,0]@fD[@[7,#]]");
    EXPECT_EQ(One(L"%@]%%%%%%%"), "@p[0,0]@fD[%%@@@]@[7,%%]]");
    EXPECT_EQ(One(L"@@@@@@@]]]]]]]"), "@p[0,0]@fD[@[7,@@]@[7,@]]]");
    // The width is written because 9 differs from the template's 3 characters. Type 1 writes the
    // slot count with D, type 0 with d.
    EXPECT_EQ(One(L"ab\2", 9, 3, 1), "@p[0,0]@fw9D3[ab#]");
    EXPECT_EQ(One(L"ab\2", 9, 3, 0), "@p[0,0]@fw9d3[ab#]");
    EXPECT_EQ(One(L"ab\2", -1, 1, 2), "@p[0,0]@f[ab#]") << "type 2 writes d only for a set slot 0";
}

TEST(Writer, OptionsAndPosition)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "@p[3,4]@f{nm}pxts7v-9h2>w12[ab#]", nullptr, &kind), 1);
    // The writer has its own fixed option order, so the text differs from the input although it
    // describes the same field.
    EXPECT_EQ(Markup(m, 0, 1), "@p[3,4]@f{nm}w12pDh2>xts7v-9[ab#]");
    EXPECT_EQ(Markup(m, 0, 1, 0, 0), "@p[0,0]@f{nm}w12pDh2>xts7v-9[ab#]");
    char buf[200];
    // The menu has one field, so index 1 is the first that does not exist, and the answer is null.
    EXPECT_EQ(menu_FieldToMarkup(m, 1, buf, -1, -1, 1), nullptr);
    menu_Destroy(m);
}

TEST(Writer, LongestField)
{
    // 1000 characters that form no runs, each written in its longest form.
    std::wstring t;
    // Two alternating codes leave no neighbours equal, so no repeat form can shorten the text and
    // each character costs \x03 plus four hex digits.
    for (int i = 0; i < 1000; i++)
        t += (wchar_t)(i % 2 ? 0x2500 : 0x2501);
    menu_struct* m = menu_Open();
    field_struct* f = menu_NewFieldRecord(t.c_str(), -1, 1);
    Insert(m, f, 2147483, -2147483);
    menu_SetFieldName(m, 0, std::string(29, 'n').c_str());
    f->flags |= FLD_PROTECTED | FLD_HICHAR | (31u << FLD_HI_SHIFT);
    f->separator = 255;
    f->vshift = -127;
    // The smallest int has the longest decimal form: "w-2147483648" is 12 characters.
    f->width = -2147483647 - 1;
    f->ndata = 2147483647;  // only written, never read back here
    std::string mk = Markup(m, 0, 0);
    // "@p[2147483,-2147483]@f" 22, name 31, w 12, p, d 11, h 3, s 4, v 5, "[" and "]".
    EXPECT_EQ(mk.size(), 1000u * 5 + 91);
    // The record really has one slot and 1000 template characters, so the made-up extremes are
    // taken back before the markup is parsed and compared.
    f->ndata = 1;
    f->width = 1000;
    mk = Markup(m, 0, 1);
    menu_struct* back = menu_Open();
    ASSERT_EQ(menu_Printf(back, mk.c_str(), nullptr, &kind), 1);
    ExpectSameField(m, f, back, menu_GetField(back, 0), "longest");
    menu_Destroy(back);
    menu_Destroy(m);
}

// Names with the markup's own characters come back as they were; names the
// markup cannot carry are refused by the setter and the field keeps its name.
TEST(Writer, HostileNames)
{
    const char* kept[] = {"50%", "a%db", "a%sb", "%%", "%", "@f[#]", "{x", "a]b", "#1", "@@", "d9",
                          "%10000000d", "n\xe9%\xff", "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"};
    for (const char* name : kept) {
        SCOPED_TRACE(name);
        Catcher c;
        menu_struct* m = menu_Open();
        field_struct* f = menu_NewFieldRecord(L"ab\2", -1, 1);
        ASSERT_EQ(Insert(m, f, 1, 2), 0);
        menu_SetFieldName(m, 0, name);
        ASSERT_GE(f->name, 0);
        std::string mk = Markup(m, 0, 1);
        menu_struct* back = menu_Open();
        // An error raised by the parser is recorded as a failure here, so both menus are still
        // destroyed and the remaining names still run.
        try {
            ASSERT_EQ(menu_Printf(back, mk.c_str(), nullptr, &kind), 1) << mk;
        } catch (const Fatal& e) {
            ADD_FAILURE() << mk << ": " << e.what();
        }
        if (back->nfields == 1)
            ExpectSameField(m, f, back, menu_GetField(back, 0), mk);
        // The lookup uses the raw name, not its escaped form. If no field was built, -1 is
        // expected, so that one failure is not reported twice.
        EXPECT_EQ(menu_GetNameNo(back, name), back->nfields == 1 ? 0 : -1);
        menu_Destroy(back);
        menu_Destroy(m);
    }
    const std::string long30(30, 'n');
    // The list holds the closing brace, which would end the {name} group early, control
    // characters, and a name of 30 characters; LongestField uses one of 29.
    const char* refused[] = {"a}b", "}", "a\nb", "\x03" "0041", "tab\there", long30.c_str()};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        menu_struct* m = menu_Open();
        Insert(m, menu_NewFieldRecord(L"\2", -1, 1), 0, 0);
        menu_SetFieldName(m, 0, "old");
        menu_SetFieldName(m, 0, name);
        EXPECT_EQ(menu_GetNameNo(m, name), -1);
        EXPECT_EQ(menu_GetNameNo(m, "old"), 0);
        EXPECT_STREQ(oslist_GetSym(m->names, menu_GetField(m, 0)->name), "old");
        menu_Destroy(m);
    }
}

TEST(Ostrquote, Table)
{
    // size counts the terminator, and len is the length of the source, not of the quoted text.
    // Quoted, "a]b" needs 4 characters and a terminator, so size 5 succeeds. With size 4 the
    // result is 0 and the text is left unquoted; "abc" with size 3 is cut to "ab".
    struct Case { const char* text; int size; bool percent; int result; const char* out; int len; };
    const Case cases[] = {
        {"a]b", 5, false, 1, "a@]b", 3},
        {"a]b", 4, false, 0, "a]b", 3},
        {"x#y@z", 16, false, 1, "x@#y@@z", 5},
        {"50%", 16, false, 1, "50%", 3},
        {"50%", 16, true, 1, "50%%", 3},
        {"", 1, false, 1, "", 0},
        {"abc", 3, false, 0, "ab", 3},
        {"[{}]", 16, true, 1, "[{}@]", 4},
    };
    for (const Case& c : cases) {
        char buf[32];
        // The filler makes a missing terminator visible, because the comparison would run on into
        // the Q characters.
        memset(buf, 'Q', sizeof buf);
        int len = -1;
        EXPECT_EQ(ostrquote(buf, c.size, c.text, &len, c.percent), c.result) << c.text << " " << c.size;
        EXPECT_STREQ(buf, c.out) << c.text << " " << c.size;
        EXPECT_EQ(len, c.len) << c.text;
    }
    // Source and target are the same buffer, and the text grows from 3 to 4 characters, so quoting
    // must not overwrite characters it has yet to read.
    char inplace[16] = "a@b";
    EXPECT_EQ(ostrquote(inplace, sizeof inplace, inplace, nullptr, false), 1);
    EXPECT_STREQ(inplace, "a@@b");
    wchar_t wbuf[16];
    int wlen = 0;
    EXPECT_EQ(ostrquote(wbuf, 16, L"\u2500]%", &wlen, true), 1);
    EXPECT_STREQ(wbuf, L"\u2500@]%%");
    EXPECT_EQ(wlen, 3);
    // The quoted text has 5 characters, and its terminator makes 6, one more than the size given.
    EXPECT_EQ(ostrquote(wbuf, 5, L"\u2500]%", &wlen, true), 0);
}

// What the menu shows of a text: template merge, repeat cells, plain cells.
struct Shown {
    std::wstring merge;
    std::string repeat, plain;
};

// The cast gives back the byte of each cell's character, which the callers compare with narrow
// text.
std::string CellsOf(menu_struct* m)
{
    std::string s;
    for (auto c : menudump::Cells(m->tb))
        s += (char)c.first;
    return s.substr(0, s.size() - 1);  // the final newline
}

// A fresh menu serves each of the three uses, so nothing carries over. For the template, the
// variable and kind come first in the argument list and the quoted text after them, as the
// conversion stands inside the brackets.
template <class C>
Shown Show(const char* tmpl_fmt, const char* rep_fmt, const char* plain_fmt, const C* quoted)
{
    Shown out;
    menu_struct* m = menu_Open();
    EXPECT_EQ(menu_Printf(m, tmpl_fmt, nullptr, &kind, quoted), 1);
    field_struct* f = menu_GetField(m, 0);
    if (f && f->merge)
        out.merge.assign(f->merge, (size_t)f->tmpl_len);
    EXPECT_EQ(m->nfields, 1);
    menu_Destroy(m);
    m = menu_Open();
    EXPECT_EQ(menu_Printf(m, rep_fmt, quoted), 1);
    out.repeat = CellsOf(m);
    menu_Destroy(m);
    m = menu_Open();
    EXPECT_EQ(menu_Printf(m, plain_fmt, quoted), 1);
    out.plain = CellsOf(m);
    EXPECT_EQ(m->nfields, 0);
    menu_Destroy(m);
    return out;
}

// Unquoted, a text builds or ends in an error of the language; no field is
// made from an argument the caller did not pass.
int unquoted_errors = 0, unquoted_built = 0;

// own_fields is 1 when the format itself has an @f and so needs a variable and a kind, and 0
// otherwise. It is also the most fields the menu may hold afterwards.
template <class C>
void Unquoted(const char* fmt, const C* text, int own_fields)
{
    static const int allowed[] = {PELL_AT, PELL_OPTION, PELL_EOF, PELL_REPEAT_FORM, PELL_REPEAT_COUNT,
                                  PELL_REPEAT_FULL, PELL_P_BRACKET, PELL_A_BRACKET, PELL_C_BRACKET,
                                  PELL_P_FULL, PELL_A_FULL, PELL_C_FULL, PELL_TOO_LONG, PELL_NAME};
    Catcher c;
    menu_struct* m = menu_Open();
    try {
        if (own_fields)
            menu_Printf(m, fmt, nullptr, &kind, text);
        else
            menu_Printf(m, fmt, text);
        unquoted_built++;
    } catch (const Fatal& e) {
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), e.number), std::end(allowed)) << e.what();
        // Only these two numbers are tallied; the other allowed errors pass without being counted.
        unquoted_errors += e.number == PELL_AT || e.number == PELL_OPTION;
    }
    // Checked after an error as well as after success, since a field built before the error stays
    // in the menu.
    EXPECT_LE(m->nfields, own_fields);
    for (int i = 0; i < m->nfields; i++) {
        EXPECT_EQ(menu_GetField(m, i)->funcs, &kind);
        EXPECT_EQ(menu_GetField(m, i)->var, nullptr);
        for (int k = 0; k < menu_GetField(m, i)->ndata; k++)
            EXPECT_EQ(menu_GetField(m, i)->data[k], nullptr);
    }
    menu_Destroy(m);
}

TEST(Ostrquote, QuotedTextReadsBackExactly)
{
    std::mt19937 rng(20261219);
    auto rnd = [&](int n) { return (int)(rng() % (unsigned)n); };
    const char specials[] = "@#][%{}";
    std::vector<std::string> texts = {"a]b@c#d%s@fd9[x]", "C:\\Program Files\\Halcyra VARN\\[data]#1@home%20",
                                      "\\\\server\\share\\user@domain\\50% done {x}", "@f{a}[#]", "@@@", "]]]"};
    for (int i = 0; i < 10000; i++) {
        std::string t;
        int len = 1 + rnd(36);
        for (int k = 0; k < len; k++) {
            int what = rnd(8);
            // Of eight draws, three give a markup character, two printable ASCII, one a byte from
            // 0x80 up, one the letter f and one of d, b or p. The letters make sequences such as
            // @f and @p frequent.
            t += what < 3 ? specials[rnd(7)] : what < 5 ? (char)(32 + rnd(95)) : what < 6 ? (char)(0x80 + rnd(128))
                 : what < 7 ? 'f' : "dbp"[rnd(3)];
        }
        texts.push_back(t);
    }
    int n = 0;
    for (const std::string& t : texts) {
        // Every fourth text runs wide. Of the 10006 texts 2501 are wide, so Unquoted is called
        // 7505 * 3 + 2501 = 25016 times.
        bool wide = n++ % 4 == 3;
        if (!wide) {
            char q[200];
            // Percent doubling is off because the text goes in as an argument, not as the format.
            // 200 characters are ample: 36 random ones take at most 72 when all are quoted.
            ASSERT_EQ(ostrquote(q, sizeof q, t.c_str(), nullptr, false), 1);
            Shown s = Show("@f[%s]", "@[1,%s]", "%s", q);
            std::wstring w;
            // Going through unsigned char keeps bytes from 0x80 up positive, so they widen to
            // codes 0x80 to 0xFF.
            for (unsigned char c : t)
                w += (wchar_t)c;
            ASSERT_EQ(s.merge, w) << t;
            ASSERT_EQ(s.repeat, t) << t;
            ASSERT_EQ(s.plain, t) << t;
            Unquoted("@f[%s]", t.c_str(), 1);
            Unquoted("@[1,%s]", t.c_str(), 0);
            Unquoted("%s", t.c_str(), 0);
        } else {
            std::wstring w;
            std::string narrow;
            for (unsigned char c : t) {
                // Bytes 0x80 to 0x8F become 0x2580 to 0x258F, codes that do not fit a byte. The
                // template must keep them whole, while the text cells are expected to show a
                // question mark.
                wchar_t ch = c >= 0x80 && c < 0x90 ? (wchar_t)(0x2500 + c) : (wchar_t)c;
                w += ch;
                narrow += ch > 0xFF ? '?' : (char)ch;
            }
            wchar_t q[200];
            ASSERT_EQ(ostrquote(q, 200, w.c_str(), nullptr, false), 1);
            Shown s = Show("@f[%ls]", "@[1,%ls]", "%ls", q);
            ASSERT_EQ(s.merge, w) << t;
            ASSERT_EQ(s.repeat, narrow) << t;
            ASSERT_EQ(s.plain, narrow) << t;
            Unquoted("@f[%ls]", w.c_str(), 1);
        }
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(unquoted_errors, 1000) << "texts that would have made fields from nothing";
    EXPECT_GT(unquoted_built, 1000);
}

}  // namespace
