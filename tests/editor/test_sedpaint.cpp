// Screen-editor painting on the recording character-cell device: literal text, fields, marks, shadow, hover.
#include <gtest/gtest.h>
#include <random>
#include "display/disp.h"
#include "editor/fields/ffuncs.h"
#include "editor/form/tb.h"
#include "tests/editor/paintdev.h"

// Opens small forms in an editor on a recording display, paints them, and compares the cells with
// strings such as "ab xyz q ...|", one letter per cell and a bar after each row. Screen installs
// the device, opens the editor, sets its colours and reads back characters or attribute letters.
// The table tests change editor, field or text buffer state directly between opening and drawing,
// so a fresh form is built per case. Later tests look at recorded plot calls, single pixels, hover
// hook entries or the size of device calls instead. Recorder state outlives a draw, so it is
// cleared just before the step being measured.
static uint32_t facesheet_px(int x, int y) { return winfix::disp.px(x, y) & 0xFFFFFFu; }

using namespace sedfix;

namespace {

// Letters for the attribute strings. With the colours Screen sets, n (0x07) is an ordinary field,
// w (0x1F) is literal text and the unused rest of a row, and c (0x70) is the active current field
// or a mark. The decimal codes in the form texts map here too: @a[46] is 0x2E, so a, and @a[79] is
// 0x4F, so o.
const std::map<int, char> legend = {{0x07, 'n'}, {0x70, 'c'}, {0x0F, 'h'}, {0x1F, 'w'}, {0x2E, 'a'},
                                    {0x4F, 'o'}, {0x5A, 'O'}, {0x08, 's'}, {0x3C, 'x'}};

// Owns the editor for one case. env is declared first and members are destroyed after the
// destructor body, so it is still alive while s is deleted. s stays null if opening fails, which
// is why the tests assert on it before drawing.
struct Screen {
    Env env;
    Sed* s = nullptr;
    explicit Screen(menu_struct* m, int width = 12)
    {
        // The constructor installs the device without dPlotW. A test that needs dPlotW has to
        // install again after its Screen exists, or this call would undo it.
        paintdev::install(false);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, width);
        if (s)
            sed_SetColors(s, 0x07, 0x1F, 0x70);
    }
    ~Screen() { delete s; }
    // Wiping first means that a cell the editor fails to paint shows up as missing instead of
    // keeping its content from an earlier draw.
    void draw()
    {
        paintdev::wipe();
        sed_Draw(s, 15);
    }
    // Rows are as long as the editor is wide, so with the default width of 12 an expected row has
    // 12 letters plus the bar.
    std::string chars(int rows) const { return paintdev::Chars(s, rows, sed_GetWidth(s)); }
    std::string attrs(int rows) const { return paintdev::Attrs(s, rows, sed_GetWidth(s), legend); }
};

// Although the text is passed through %s, @ codes inside it still take effect; the @a[46] form in
// OneDeviceCallPerRunAndChunk relies on that.
menu_struct* form(const char* text)
{
    menu_struct* m = menu_Open();
    menu_Printf(m, "%s", text);
    menu_Flush(m);
    return m;
}

}  // namespace

TEST(SedPaint, LiteralTextTable)
{
    // In the expected strings a blank is a cell painted with a space and a dot is a cell without
    // text. First case: the tab at column 5 with tab width 4 runs to the next multiple of 4,
    // column 8, so > stands in cell 5, cells 6 and 7 stay empty and X lands in cell 8. The newline
    // cell follows as a blank in cell 9.
    struct Case {
        const char* name;
        const char* text;
        int wrap, tab;
        char tab_char, nl_char, break_char;
        const char* chars;
    };
    // A wrap width of 32000 keeps these short lines from wrapping. With width 6, "abc defgh" would
    // reach column 9, so it breaks after the blank and defgh starts row 1. Blanks may hang over
    // the edge: in "abcdef   x" the three blanks fill cells 6 to 8 and x moves down.
    const Case cases[] = {
        {"tab at column 5, width 4", "abcde\tX\n\n\n", 32000, 4, '>', ' ', ' ',
         "abcde>..X ..|............|............|"},
        {"newline cell shows nl_char", "ab\ncd\n\n", 32000, 4, ' ', '~', ' ', "ab~.........|cd~.........|............|"},
        {"wrap after the last blank", "abc defgh\n\n\n", 6, 4, ' ', ' ', ' ', "abc ........|defgh ......|............|"},
        {"wrap at the width without a blank", "abcdefghij\n\n\n", 6, 4, ' ', ' ', ' ',
         "abcdef......|ghij .......|............|"},
        {"blanks run three past the width", "abcdef   x\n\n\n", 6, 4, ' ', ' ', ' ',
         "abcdef   ...|x ..........|............|"},
        {"break character", "ab-cdefg\n\n\n", 5, 4, ' ', ' ', '-', "ab-.........|cdefg ......|............|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu_struct* m = form(c.text);
        // The form is set to three rows to match the three rows compared below.
        m->rows = 3;
        tb_struct* tb = m->tb;
        tb->wrap_width = c.wrap;
        tb->tab_width = c.tab;
        tb->tab_char = c.tab_char;
        tb->nl_char = c.nl_char;
        tb->break_char = c.break_char;
        tb_SeekLine(tb, 0);
        Screen sc(m);
        ASSERT_NE(sc.s, nullptr);
        sc.draw();
        EXPECT_EQ(sc.chars(3), c.chars);
        EXPECT_EQ(sc.attrs(3), "wwwwwwwwwwww|wwwwwwwwwwww|wwwwwwwwwwww|") << "chunk attribute 0 is the row's";
    }
}

namespace {
// Shared by the forms of several tests. Being a namespace-scope object, it outlives the editors
// whose fields point to it.
field_funcs_struct plain_kind(nullptr, nullptr, nullptr, nullptr, nullptr, 0);

// Row 0: attributed text, a field, more text; rows 1 and 2: one field each.
menu_struct* fields_form()
{
    // Row 0 comes out as ab in cells 0-1, a blank, xyz in cells 3-5, then a blank, q and the
    // newline cell. @a[0] ends attribute 46, so the text after it takes the row's own colour. The
    // null and &plain_kind pairs supply the three fields in order.
    menu_struct* m = menu_Open();
    menu_Printf(m, "@a[46]ab@a[0] @f[xyz] q\n@f[abcdef]\n@f[hid]\n", nullptr, &plain_kind, nullptr, &plain_kind,
                nullptr, &plain_kind);
    menu_Flush(m);
    return m;
}
}  // namespace

TEST(SedPaint, FieldColoursTable)
{
    // set runs after the editor is open and before the draw. The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        const char* name;
        void (*set)(Sed*);
        const char* chars;
        const char* attrs;
    };
    const Case cases[] = {
        {"plain", [](Sed*) {}, "ab xyz q ...|abcdef......|hid.........|",
         "aawnnnwwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
        {"current field of an active editor",
         [](Sed* s) {
             // Both settings are needed for the current colour: with fieldNo alone, as in the next
             // case, the field keeps n.
             s->fieldNo = 1;
             s->sedFlags |= SED_ACTIVE;
         },
         "ab xyz q ...|abcdef......|hid.........|", "aawnnnwwwwww|ccccccwwwwww|nnnwwwwwwwww|"},
        {"current field of an inactive editor", [](Sed* s) { s->fieldNo = 1; },
         "ab xyz q ...|abcdef......|hid.........|", "aawnnnwwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
        {"hidden field cleared to the row", [](Sed* s) { s->GetField(2)->flags |= FLD_HIDDEN; },
         "ab xyz q ...|abcdef......|............|", "aawnnnwwwwww|nnnnnnwwwwww|wwwwwwwwwwww|"},
        {"own colours",
         [](Sed* s) {
             // own_attr replaces the normal field colour on all three cells. The marked character
             // 1 gets no colour of its own here, hence ooo.
             field_struct* f = s->GetField(0);
             f->flags |= FLD_OWNCOLORS | FLD_HICHAR | 1u << FLD_HI_SHIFT;
             f->own_attr = 0x4F;
         },
         "ab xyz q ...|abcdef......|hid.........|", "aawooowwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
        {"highlight span 2,3 of the current field",
         [](Sed* s) {
             // The span is packed into flags with its start from bit 16 and its length from bit
             // 24. Start 2 and length 3 colour characters 2, 3 and 4, giving cchhhc.
             s->fieldNo = 1;
             s->sedFlags |= SED_ACTIVE;
             s->hiCurrentAttr = 0x0F;
             s->GetField(1)->flags |= 2u << 16 | 3u << 24;
         },
         "ab xyz q ...|abcdef......|hid.........|", "aawnnnwwwwww|cchhhcwwwwww|nnnwwwwwwwww|"},
        {"hichar 4 of another field",
         [](Sed* s) {
             // A single highlighted character in a field that is not current takes hiNormalAttr,
             // not hiCurrentAttr. Index 4 counts from 0, so the fifth cell changes: nnnnhn.
             s->hiNormalAttr = 0x0F;
             s->GetField(1)->flags |= FLD_HICHAR | 4u << FLD_HI_SHIFT;
         },
         "ab xyz q ...|abcdef......|hid.........|", "aawnnnwwwwww|nnnnhnwwwwww|nnnwwwwwwwww|"},
        {"highlight left of the first shown character",
         [](Sed* s) {
             // With offset 3 the first visible character is d, index 3, while the span starts at
             // 2, which is -1 relative to it. The whole highlight is dropped, even though
             // characters 3 and 4 of the span are still on screen.
             s->fieldNo = 1;
             s->sedFlags |= SED_ACTIVE;
             s->hiCurrentAttr = 0x0F;
             field_struct* f = s->GetField(1);
             f->flags |= 2u << 16 | 3u << 24;
             f->offset = 3;
         },
         "ab xyz q ...|def   ......|hid.........|", "aawnnnwwwwww|ccccccwwwwww|nnnwwwwwwwww|"},
        {"alternate rows",
         [](Sed* s) {
             // The alternate attribute reaches row 1 but not rows 0 and 2, and it colours the row
             // around the field while the field's own cells stay n.
             s->altRowMode = 1;
             s->altRowAttr = 0x3C;
         },
         "ab xyz q ...|abcdef......|hid.........|", "aawnnnwwwwww|nnnnnnxxxxxx|nnnwwwwwwwww|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen sc(fields_form());
        ASSERT_NE(sc.s, nullptr);
        c.set(sc.s);
        sc.draw();
        EXPECT_EQ(sc.chars(3), c.chars);
        EXPECT_EQ(sc.attrs(3), c.attrs);
    }
}

TEST(SedPaint, MarkedBlocks)
{
    // mode is 0 for a stream, 1 for a box and 2 for no mark; the corners are row and column pairs,
    // both ends included, in either order. For the one-row stream from column 4 back to 1, cells
    // 1-4 are marked, and since xyz in cells 3-5 touches the end it is taken whole, so cells 1-5
    // show c. A box covering columns 1-2 leaves abcdef alone, because that field is not wholly
    // inside.
    struct Case {
        const char* name;
        int mode, r0, c0, r1, c1;
        const char* attrs;
    };
    // Three rows of text; field "abcdef" at row 1, columns 0-5.
    const Case cases[] = {
        {"stream over three rows (the field touching the end is inside)", 0, 0, 9, 2, 1,
         "aawnnnwwwccc|cccccccccccc|cccwwwwwwwww|"},
        {"stream corners given backwards", 0, 2, 1, 0, 9, "aawnnnwwwccc|cccccccccccc|cccwwwwwwwww|"},
        {"stream on one row", 0, 0, 4, 0, 1, "acccccwwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
        {"box (fields not wholly inside keep their colours)", 1, 2, 1, 0, 2,
         "accnnnwwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
        {"box holding the field's columns", 1, 1, 0, 1, 7, "aawnnnwwwwww|ccccccccwwww|nnnwwwwwwwww|"},
        {"none", 2, 0, 0, 2, 11, "aawnnnwwwwww|nnnnnnwwwwww|nnnwwwwwwwww|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen sc(fields_form());
        ASSERT_NE(sc.s, nullptr);
        // Marks are kept in the text buffer, not in the editor, so they are set there before
        // drawing.
        tb_struct* tb = sc.s->GetMenu()->tb;
        tb->mark_mode = c.mode;
        tb->mark_start = {0, c.r0, c.c0};
        tb->mark_end = {0, c.r1, c.c1};
        sc.draw();
        EXPECT_EQ(sc.attrs(3), c.attrs);
    }
}

TEST(SedPaint, ShadowPaintsEverythingInTheShadowAttribute)
{
    Screen sc(fields_form());
    ASSERT_NE(sc.s, nullptr);
    sc.s->SetShadowAttr(0x08);
    // An active current field would normally show c, so the all-s result proves that the shadow
    // attribute overrides the field colours as well.
    sc.s->fieldNo = 1;
    sc.s->sedFlags |= SED_ACTIVE;
    sc.draw();
    // Wiping after the ordinary draw ensures that what is read back comes from Shadow alone.
    paintdev::wipe();
    // Boxes are given as xmin, xmax, ymin, ymax in pixels relative to the editor, with the maximum
    // values exclusive.
    _opbox box = {0, (int)sc.s->GetPixWidth(), 0, (int)sc.s->GetPixHeight()};
    _ptd ptd = {sc.s, &box, nullptr};
    {
        tsk_Guard lock;
        sc.s->Shadow(&ptd);
    }
    EXPECT_EQ(sc.chars(3), "ab xyz q ...|abcdef......|hid.........|");
    EXPECT_EQ(sc.attrs(3), "ssssssssssss|ssssssssssss|ssssssssssss|");
    EXPECT_EQ(sc.s->paintSelect, -1);
    EXPECT_EQ(ptd.data, nullptr) << "the caller's data is given back";
}

TEST(SedPaint, FieldsOnlyAndOneField)
{
    Screen sc(fields_form());
    ASSERT_NE(sc.s, nullptr);
    sc.draw();
    paintdev::wipe();
    _opbox all = {0, (int)sc.s->GetPixWidth(), 0, (int)sc.s->GetPixHeight()};
    {
        tsk_Guard lock;
        // The value -3 limits painting to fields and -1 is the normal state. It is set by hand
        // here, so it must be put back by hand, or later paints of this editor would skip the
        // literal text.
        sc.s->paintSelect = -3;
        win_PaintPixBox(sc.s, &all);
        sc.s->paintSelect = -1;
    }
    EXPECT_EQ(sc.chars(3), "...xyz......|abcdef......|hid.........|") << "fields only, literal text untouched";
    paintdev::wipe();
    // The last argument picks field 1. Unlike the block above, _paintbox leaves paintSelect at -1
    // by itself, which the final check confirms.
    sc.s->_paintbox(0, 0, 3, 12, 1);
    EXPECT_EQ(sc.chars(3), "............|abcdef......|............|") << "one field";
    EXPECT_EQ(sc.s->paintSelect, -1);
}

TEST(SedPaint, DamagedBoxesMatchAFullRepaint)
{
    Screen sc(fields_form());
    ASSERT_NE(sc.s, nullptr);
    tb_struct* tb = sc.s->GetMenu()->tb;
    sc.s->fieldNo = 1;
    sc.s->sedFlags |= SED_ACTIVE;
    sc.draw();
    std::string full = sc.chars(3), looks = sc.attrs(3);
    // Painting has to walk the buffer's rows, so its position is noted here to show that 200
    // partial repaints leave it unchanged.
    int row = tb_GetRow(tb), start = tb->row_start;
    // A fixed seed gives the same boxes on every run, so a failing box can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; i++) {
        // Damage a random box on the plane and the screen, then repaint just that box.
        int W = (int)sc.s->GetPixWidth(), H = (int)sc.s->GetPixHeight();
        int x0 = (int)(rng() % W), y0 = (int)(rng() % H);
        // Each box is non-empty and stays inside the window. For example, with W 96 and x0 90 the
        // remainder is 0 to 5, so xmax lies between 91 and 96.
        _opbox b = {x0, x0 + 1 + (int)(rng() % (W - x0)), y0, y0 + 1 + (int)(rng() % (H - y0))};
        for (int y = b.ymin; y < b.ymax; y++)
            for (int x = b.xmin; x < b.xmax; x++) {
                ((uint32_t*)pmap_Row(celldev::plane, sc.s->GetYmin() + y))[sc.s->GetXmin() + x] = 0;
                ((uint32_t*)pmap_Row(winfix::disp.screen, sc.s->GetYmin() + y))[sc.s->GetXmin() + x] = 0x123456;
            }
        paintdev::text_calls = 0;
        win_PaintPixBox(sc.s, &b);
        ASSERT_EQ(sc.chars(3), full) << "box " << b.xmin << "," << b.ymin << "-" << b.xmax << "," << b.ymax;
        ASSERT_EQ(sc.attrs(3), looks);
        // The limit is three rows of at most five calls. Row 0 needs the most: ab, the blank, xyz,
        // the blank with q, and the newline cell.
        ASSERT_LE(paintdev::text_calls, 3 * 5) << "one call per run and chunk, rows of the box only";
    }
    EXPECT_EQ(tb_GetRow(tb), row) << "the buffer's cached row stays";
    EXPECT_EQ(tb->row_start, start);
}

TEST(SedPaint, OneDeviceCallPerRunAndChunk)
{
    Screen sc(form("@a[46]abc@a[79]def@a[46]gh\n"));
    ASSERT_NE(sc.s, nullptr);
    sc.draw();
    EXPECT_EQ(sc.attrs(1), "aaaoooaaaaaa|") << "the row's rest in the attribute of the run's chunk";
    // The first draw also counts text calls, so the counter is cleared to measure the second draw
    // alone. Filling the rest of the row adds nothing to the count of four.
    paintdev::text_calls = 0;
    sed_Draw(sc.s, 15);
    EXPECT_EQ(paintdev::text_calls, 4) << "three runs and the newline cell";
}

TEST(SedPaint, FormWithoutTextBufferIsFatal)
{
    Env env;
    paintdev::install(false);
    menu_struct* m = fields_form();
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 12);
    ASSERT_NE(s, nullptr);
    tb_struct* tb = m->tb;
    m->tb = nullptr;
    _opbox box = {0, 8, 0, 8};
    _ptd ptd = {s, &box, nullptr};
    // pell stays 0 if Paint returns without throwing, so the comparison with 172 also catches a
    // missing error. When it does throw, unwinding releases the guard before the handler runs.
    int pell = 0;
    try {
        tsk_Guard lock;
        s->paintSelect = -1;
        s->Paint(&ptd);
    } catch (const menudump::Fatal& f) {
        pell = f.number;
    }
    EXPECT_EQ(pell, 172);
    // The buffer is put back first so that the editor is destroyed with its form as it was opened.
    m->tb = tb;
    delete s;
}

namespace {
// A kind with graphics that answers a fixed PlotGraphics result and counts its mouse shapes.
struct GraphicKind : field_funcs_struct_text_tip {
    // last_shape starts at -9, which is no sub-field number used here, so a call that never
    // happened cannot look like a real one.
    int answer = 0, shapes = 0, last_shape = -9;
    GraphicKind() : field_funcs_struct_text_tip(nullptr, nullptr, nullptr, nullptr, nullptr, 0) {}
    // The base version still runs with the same arguments; only its result is replaced, so a test
    // can choose how the editor goes on.
    int PlotGraphics(Sed* s, const field_struct* f, _ptd* p, unsigned bg, unsigned fg, bool d, bool c, int h) override
    {
        field_funcs_struct::PlotGraphics(s, f, p, bg, fg, d, c, h);
        return answer;
    }
    // The @fd6 fields carry six data pointers, numbered from 0, and the forms below pass the tip
    // as the last one, number 5.
    int GetTipDatano() const override { return 5; }
    void SetMouseShape(int sub) override
    {
        shapes++;
        last_shape = sub;
    }
};
std::vector<std::string> hover_log;
// Entering field 3 is logged as "3+" and leaving it as "3-", so one vector shows both the order
// and the direction of the calls.
void hover_hook(Sed*, int n, bool entered) { hover_log.push_back(std::to_string(n) + (entered ? "+" : "-")); }
}  // namespace

TEST(SedPaint, GraphicPathArguments)
{
    GraphicKind kind;
    menu_struct* m = menu_Open();
    menu_Printf(m, "ab @fd6[hello] x\n", nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, "tip");
    menu_Flush(m);
    Screen sc(m);
    ASSERT_NE(sc.s, nullptr);
    // This follows the Screen constructor, which installed the device without dPlotW; the calls
    // examined below are recorded through it.
    paintdev::install(true);
    Sed* s = sc.s;
    s->ChangeSpacings(1, 1, 1, 1, 2, 2, false);
    field_struct* f = s->GetField(0);
    // Scrolling by one character makes the shown text ello. The highlight start 2 is then passed
    // on as 2 - 1 = 1, and its length stays 3.
    f->offset = 1;
    s->fieldNo = 0;
    s->sedFlags |= SED_ACTIVE;
    s->hiCurrentAttr = 0x0F;
    f->flags |= 2u << 16 | 3u << 24;
    // Answers 0 and 1 from PlotGraphics both lead to one text call and arrive there as drawn;
    // answer 3 suppresses the text. A transparent field takes its background from the editor's
    // attribute, while its text colour still comes from 0x70.
    struct Case {
        int answer;
        bool transparent;
        int drawn;
        size_t plots;
    };
    for (Case c : {Case{0, false, 0, 1}, Case{1, false, 1, 1}, Case{0, true, 0, 1}, Case{3, false, 0, 0}}) {
        SCOPED_TRACE(c.answer);
        kind.answer = c.answer;
        f->flags2 = c.transparent ? (unsigned)FLD2_TRANSPARENT : 0u;
        paintdev::plots.clear();
        sc.draw();
        ASSERT_EQ(paintdev::plots.size(), c.plots);
        // With answer 3 nothing was recorded, so plots[0] would not exist.
        if (!c.plots)
            continue;
        const paintdev::PlotW& p = paintdev::plots[0];
        EXPECT_EQ(p.text, L"ello");
        EXPECT_EQ(p.x, s->GetColXLeftChar(f));
        EXPECT_EQ(p.y, s->GetRowYBotChar(f));
        EXPECT_EQ(p.width, s->GetFieldPixWidth(f));
        EXPECT_EQ(p.hlstart, 1) << "relative to the first shown character";
        EXPECT_EQ(p.hlcount, 3);
        EXPECT_EQ(p.drawn, c.drawn);
        EXPECT_EQ(p.fg, disp_GetAttrFgColor(0x70));
        EXPECT_EQ(p.bg, disp_GetAttrBgColor(c.transparent ? s->GetAttr() : 0x70));
        EXPECT_EQ(p.hlbg, disp_GetAttrBgColor(0x0F));
    }
    // No highlight: -1 - first.
    kind.answer = 0;
    // The mask clears bits 16 and up, which hold the span's start and length, and keeps the lower
    // flags. With offset 1 the start passed on becomes -1 - 1 = -2.
    f->flags &= 0xFFFFu;
    s->sedFlags &= ~SED_ACTIVE;
    paintdev::plots.clear();
    sc.draw();
    ASSERT_EQ(paintdev::plots.size(), 1u);
    EXPECT_EQ(paintdev::plots[0].hlstart, -2);
    // Without a dPlotW no text.
    paintdev::install(false);
    paintdev::wipe();
    paintdev::text_calls = 0;
    {
        tsk_Guard lock;
        s->_paintbox(0, 3, 1, 5, 0);
    }
    EXPECT_EQ(paintdev::text_calls, 0);
}

TEST(SedPaint, BaseFrameLineColours)
{
    field_funcs_struct kind(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,1]@f[abcd]\n", nullptr, &kind);
    menu_Flush(m);
    Screen sc(m);
    ASSERT_NE(sc.s, nullptr);
    Sed* s = sc.s;
    s->ChangeSpacings(2, 3, 3, 2, 2, 2, false);
    field_struct* f = s->GetField(0);
    f->flags |= 1u << FLD_LINE_SHIFT;
    struct Case {
        const char* name;
        bool current, hovered;
        unsigned char attr;
    };
    // The three states use different attributes, so a mix-up shows at once: 243 plain, 249
    // hovered, 252 current.
    for (Case c : {Case{"plain", false, false, 243}, Case{"hovered", false, true, 249}, Case{"current", true, false, 252}}) {
        SCOPED_TRACE(c.name);
        s->fieldNo = c.current ? 0 : -1;
        if (c.current)
            s->sedFlags |= SED_ACTIVE;
        else
            s->sedFlags &= ~SED_ACTIVE;
        // Writing the member directly skips SetCurrHovered, so the full draw that follows is what
        // has to pick the hover colour.
        s->currHovered = c.hovered ? 0 : -1;
        sc.draw();
        _opbox b;
        s->GetFieldBox(0, &b);
        int top = b.ymin + 2;  // the top line band starts after the top space
        // facesheet_px drops the top byte of the pixel, so the expected colour is masked in the
        // same way.
        EXPECT_EQ(facesheet_px(b.xmin + 4, top), disp_GetAttrFgColor(c.attr) & 0xFFFFFF);
        EXPECT_EQ(facesheet_px(b.xmin, top + 2), disp_GetAttrFgColor(c.attr) & 0xFFFFFF) << "left edge";
        EXPECT_EQ(facesheet_px(b.xmin + 4, b.ymin), disp_GetAttrBgColor(s->GetAttr()) & 0xFFFFFF) << "top space";
    }
    // vshift 3: the top band grows by 3, the bottom band shrinks to 0.
    f->vshift = 3;
    // Neither current nor hovered, so the plain line attribute 243 is expected again.
    s->fieldNo = -1;
    s->currHovered = -1;
    sc.draw();
    _opbox b;
    s->GetFieldBox(0, &b);
    EXPECT_EQ(facesheet_px(b.xmin + 4, b.ymin + 2), disp_GetAttrFgColor(243) & 0xFFFFFF);
    EXPECT_EQ(facesheet_px(b.xmin + 4, b.ymin + 2 + 5), disp_GetAttrBgColor(0x07) & 0xFFFFFF)
        << "the top band grew by the shift: still the field's background above the glyph line";
}

TEST(SedPaint, HoverTransitions)
{
    GraphicKind kind;
    menu_struct* m = menu_Open();
    // Arguments are consumed in the order of the format: the row, the field's variable and kind,
    // six data pointers, then the number inside the brackets. Only field 5 gets a tip.
    for (int i = 0; i < 6; i++)
        menu_Printf(m, "@p[%d,0]@fd6[f%d]", i, nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr,
                    i == 5 ? "five" : nullptr, i);
    menu_Flush(m);
    Screen sc(m);
    ASSERT_NE(sc.s, nullptr);
    Sed* s = sc.s;
    paintdev::install(true);
    sc.draw();
    s->hoverHook = hover_hook;
    hover_log.clear();
    int sub0 = 0, sub1 = 1, none = -1, three = 3, five = 5;
    // The fields repainted since the last call (character path: no spacings).
    auto refreshed = [&] {
        std::string r;
        for (int i = 0; i < 6; i++) {
            // The fields start in column 0 of their rows, so one sample inside that first cell
            // tells whether the field's text was painted.
            uint32_t v = celldev::at(s->GetXmin() + 4, s->GetYmin() + s->GetRowYTopChar(i) + 8);
            if (v & celldev::TEXT)
                r += "f" + std::to_string(i) + " ";
        }
        // The wipe resets the marks for the next call. That is also why one call below ignores its
        // result: it discards what the full draw and the first hover painted. The string lists
        // fields by number, not by the order of painting.
        paintdev::wipe();
        return r;
    };
    EXPECT_EQ(s->SetCurrHovered(&three, &sub0), 22);
    EXPECT_EQ(s->currHovered, 3);
    refreshed();
    EXPECT_EQ(s->SetCurrHovered(&five, &sub0), 22);
    EXPECT_EQ(refreshed(), "f3 f5 ")
        << "both fields refreshed";
    EXPECT_EQ(hover_log, (std::vector<std::string>{"3+", "3-", "5+"}));
    hover_log.clear();
    // A new sub-field of the same field repaints it and sets the mouse shape, but it counts as
    // neither leaving nor entering.
    EXPECT_EQ(s->SetCurrHovered(&five, &sub1), 22);
    EXPECT_EQ(refreshed(), "f5 ");
    EXPECT_TRUE(hover_log.empty()) << "another sub-field: no hook call";
    EXPECT_EQ(kind.last_shape, 1);
    EXPECT_EQ(s->SetCurrHovered(&five, &sub1), 22);
    EXPECT_EQ(refreshed(), "") << "no change, no refresh";
    int fld = -9, sub = -9;
    const char* tip = nullptr;
    EXPECT_TRUE(s->GetCurrTipText(&fld, &sub, &tip));
    EXPECT_EQ(fld, 5);
    EXPECT_EQ(sub, 1);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, "five");
    EXPECT_EQ(s->SetCurrHovered(&none, &sub0), 22);
    EXPECT_EQ(hover_log, (std::vector<std::string>{"5-"}));
    EXPECT_EQ(s->subfieldHovered, 0);
    // The call still returns true with no field hovered; the missing tip shows in the pointer,
    // which is set back to null.
    EXPECT_TRUE(s->GetCurrTipText(&fld, &sub, &tip));
    EXPECT_EQ(tip, nullptr);
    hover_log.clear();
    EXPECT_EQ(s->SetCurrHovered(&none, &sub1), 22);
    EXPECT_TRUE(hover_log.empty()) << "still none";
}

namespace {

// The device table holds plain function pointers, which cannot carry state, so the wrapper keeps
// its maximum and the wrapped function in globals. recorded_plot must be set before the wrapper
// goes into the table.
int widest_plot;
int (*recorded_plot)(_ptd*, int, int, const char*, char, unsigned char, int, int);
int widest_plot_attr(_ptd* p, int x, int y, const char* text, char fill, unsigned char attr, int count, int width)
{
    if (count > widest_plot)
        widest_plot = count;
    return recorded_plot(p, x, y, text, fill, attr, count, width);
}

// A field wider than the window hands the device only the columns the window shows (and a part one).
TEST(SedPaint, WideFieldsPaintOnlyTheVisibleColumns)
{
    for (int width : {900, 5000, 1000000}) {
        SCOPED_TRACE(width);
        menu_struct* m = menu_Open();
        menu_Printf(m, "ab@fw900[##]", nullptr, &plain_kind);
        menu_Flush(m);
        Screen sc(m);
        ASSERT_NE(sc.s, nullptr);
        // The width is overwritten after opening, so the larger values apply to the open field
        // without going through the form text.
        sc.s->GetField(0)->width = width;
        recorded_plot = dig_table.dPlotAttr;
        dig_table.dPlotAttr = widest_plot_attr;
        widest_plot = 0;
        sc.draw();
        // The real function goes back before the first check, so no result of the checks can leave
        // the wrapper installed for later tests.
        dig_table.dPlotAttr = recorded_plot;
        // The window has 12 columns and ab takes 2, which leaves 10, plus one for a partly visible
        // column: 11 at most, whatever the field's width. The next check makes sure the wrapper
        // was called at all.
        EXPECT_LE(widest_plot, 12 - 2 + 1);
        EXPECT_GT(widest_plot, 0);
        EXPECT_EQ(sc.chars(1), "ab          |");
    }
}

}  // namespace
