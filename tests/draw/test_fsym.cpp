// Named-font table: rows, lookups and cached loading, setters, countries, rescaling, display font open/close.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/draw/fonttest.h"
#include "draw/font/dispfont.h"
#include "draw/font/fsym.h"
#include "draw/font/fsym_rows.h"
#include "util/err.h"

namespace {

// Holds the row table as it was before the first test. Tests change fsym_rows in place, so this
// copy must be at least as large as that array: both directions copy sizeof fsym_rows bytes.
fsym_font_spec g_pristine[FSYM_ROWS + 1];

// Turns a fatal error into a C++ exception, so a test can catch the error and look at its text.
struct Catcher {
    void OnFatal(const char* text) { throw std::runtime_error(text); }
};

// Gives each test a fresh row table, an uninstalled font table, no switch hook and a test display
// with one catalogue of fonts. The table is global, so without this a scaled or open row would
// leak into the next test.
class Fsym : public ::testing::Test {
protected:
    // Runs once, before any test body, because the copy is only of use while the rows are still
    // unchanged.
    static void SetUpTestSuite() { memcpy(g_pristine, fsym_rows, sizeof fsym_rows); }
    void SetUp() override
    {
        // Also puts the null font pointers back, so no row seems to be open at the start of a
        // test.
        memcpy(fsym_rows, g_pristine, sizeof fsym_rows);
        // Marks the font table as not installed; once it is installed, fsym_SetCountry changes
        // nothing and returns false.
        curr_dmgrstruc.fonttable = nullptr;
        fsym_SetSwitchHook(nullptr);
        fonttest_Up();
        dig_screen.ncolors = 16777216;
        // A failed assertion here makes gtest skip the test body, but TearDown still runs.
        ASSERT_EQ(fonttest_Catalogue(fonttest_ProgramDir()), 1);
    }
    void TearDown() override
    {
        // Fonts close while the test display is still up: first those held by the table, then
        // those of the manager, and only then does the display go down.
        fsym_CloseAll();
        mgr_CloseFonts();
        fonttest_Down();
        // The hook may point at a Catcher that was a local of the finished test, so it must not
        // stay set for the next one.
        err_SetHook<Catcher>(nullptr, nullptr);
    }
};

// The names stand in index order, so adding, removing or moving a table row means the same change
// here.
const char* const kNames[] = {
    "BdFont", "Normal", "HiFont", "HiFontU", "Micro", "BdFontB", "BdFont5", "BdFont7", "ShadFont", "Console10",
    "Console10B", "Console", "ConsoleB", "ConsoleW", "ConsoleBW", "Sysfont", "Arial7", "Arial7W", "Arial7B",
    "Arial7BW", "Arial8", "Arial8W", "Arial8B", "Arial8BW", "Arial9", "Arial9W", "Arial9B", "Arial9BW", "Arial9W437",
    "Arial10", "Arial10W", "Arial10B", "Arial10BW", "Arial11", "Arial11B", "Arial12", "Arial12W", "Arial12B",
    "Arial12BW", "Arial13", "Arial13W", "Arial13B", "Arial13BW", "Arial14", "Arial14W", "Arial14B", "Arial14BW",
    "Arial15", "Arial15W", "Arial15B", "Arial15BW", "Arial16", "Arial16W", "Arial16B", "Arial16BW", "Arial17",
    "Arial17W", "Arial17B", "Arial17BW", "Arial18", "Arial18W", "Arial18B", "Arial18BW", "Arial19", "Arial19W",
    "Arial19B", "Arial19BW", "Arial22", "Arial22W", "Arial22B", "Arial22BW", "Arial24W", "Arial24BW", "Arial26W",
    "Arial26BW", "Arial28W", "Arial28BW", "Arial30W", "Arial30BW", "Arial47", "Arial47W", "Arial47B", "Arial47BW",
    "Arial66", "Arial66W", "Arial66B", "Arial66BW", "Arial70", "Arial70W", "Arial70B", "Arial70BW", "Noto7",
    "Noto7W", "Noto7B", "Noto7BW", "Noto8", "Noto8W", "Noto8B", "Noto8BW", "NotoBd8W", "Noto9", "Noto9W", "Noto9B",
    "Noto9BW", "Noto9Wm", "Noto10", "Noto10W", "Noto10B", "Noto10BW", "Noto10Wm", "Noto11", "Noto11W", "Noto11B",
    "Noto11BW", "Noto11Wm", "Noto12", "Noto12W", "Noto12B", "Noto12BW", "Noto12Wm", "Noto13", "Noto13W", "Noto13B",
    "Noto13BW", "Noto13Wm", "Noto14", "Noto14W", "Noto14B", "Noto14BW", "Noto15", "Noto15W", "Noto15B", "Noto15BW",
    "Noto16", "Noto16W", "Noto16B", "Noto16BW", "Noto16Wl", "Noto24W", "Noto24BW", "Noto26W", "Noto26BW", "Noto28W",
    "Noto28BW", "Noto30W", "Noto30BW",
};

// Expected rows, from the tables of the named fonts.
struct Row {
    // One expected row. The face number and the three style booleans are separate here but share
    // one style word in the table, and codePage is packed into the flags word beside the Unicode
    // bit.
    const char* name;
    int w, h, face;
    bool bold, underline, prop, unicode;
    // Zero in cellWidth means that the row sets none, and a font loaded from it keeps the width in
    // its description.
    int codePage, cellWidth;
    int sp[6];
};

// A sample of the table, not all of it. Arial9W437 is the one row here with a code page.
const Row kRows[] = {
    {"BdFont", 8, 14, 850, false, false, true, false, 0, 6, {2, 3, 3, 2, 3, 3}},
    {"HiFontU", 21, 24, 1376, false, true, true, false, 0, 10, {3, 5, 5, 3, 5, 5}},
    {"Micro", 4, 7, 0, false, false, false, false, 0, 0, {1, 2, 2, 1, 2, 2}},
    {"ShadFont", 31, 49, 640, false, false, true, false, 0, 20, {7, 10, 10, 7, 10, 10}},
    {"Console10B", 8, 13, 700, true, false, false, false, 0, 9, {2, 3, 3, 2, 4, 4}},
    {"ConsoleBW", 10, 16, 700, true, false, false, true, 0, 0, {2, 3, 3, 2, 5, 5}},
    {"Sysfont", 8, 17, 0, false, false, false, false, 0, 0, {0, 0, 0, 0, 0, 0}},
    {"Arial7BW", 8, 12, 750, true, false, true, true, 0, 4, {1, 1, 1, 1, 2, 2}},
    {"Arial9W437", 11, 15, 750, false, false, true, true, 437, 6, {2, 3, 2, 2, 3, 3}},
    {"Arial11B", 40, 17, 750, true, false, true, false, 0, 6, {3, 2, 2, 3, 3, 3}},
    {"Arial12W", 15, 20, 750, false, false, true, true, 0, 8, {3, 4, 3, 3, 4, 4}},
    {"Arial15BW", 18, 24, 750, true, false, true, true, 0, 10, {3, 5, 2, 3, 5, 5}},
    {"Arial16BW", 19, 25, 750, true, false, true, true, 0, 10, {3, 5, 3, 3, 5, 5}},
    {"Arial19BW", 21, 30, 750, true, false, true, true, 0, 10, {4, 5, 3, 4, 6, 6}},
    {"Arial24BW", 14, 37, 750, true, false, true, true, 0, 14, {5, 6, 5, 5, 7, 7}},
    {"Arial28BW", 16, 44, 750, true, false, true, true, 0, 16, {6, 7, 5, 6, 8, 8}},
    {"Arial47BW", 53, 72, 750, true, false, true, true, 0, 28, {9, 14, 8, 9, 14, 14}},
    {"Arial66", 234, 102, 750, false, false, true, false, 0, 38, {13, 17, 13, 13, 20, 20}},
    {"Arial66B", 234, 102, 750, true, false, true, false, 0, 40, {13, 17, 13, 13, 20, 20}},
    {"Arial66BW", 74, 100, 750, true, false, true, true, 0, 40, {13, 18, 14, 13, 20, 20}},
    {"Arial70B", 248, 107, 750, true, false, true, false, 0, 42, {14, 18, 14, 14, 21, 21}},
    {"Arial70BW", 77, 107, 750, true, false, true, true, 0, 42, {14, 18, 14, 14, 21, 21}},
    {"NotoBd8W", 11, 15, 759, false, false, true, true, 0, 4, {1, 1, 1, 1, 2, 2}},
    {"Noto12B", 15, 22, 760, true, false, true, false, 0, 8, {3, 3, 2, 3, 4, 4}},
    {"Noto12Wm", 15, 22, 761, false, false, true, true, 0, 8, {3, 2, 2, 3, 4, 4}},
    {"Noto16Wl", 20, 28, 763, false, false, true, true, 0, 10, {3, 2, 2, 3, 5, 5}},
    {"Noto28BW", 16, 52, 760, true, false, true, true, 0, 16, {6, 1, 2, 6, 8, 8}},
};

}  // namespace

TEST_F(Fsym, TableCountOrderAndRows)
{
    // The count is checked first and stops the test on a mismatch, since the loop below indexes
    // kNames up to FSYM_ROWS.
    ASSERT_EQ(sizeof kNames / sizeof kNames[0], static_cast<size_t>(FSYM_ROWS));
    for (int i = 0; i < FSYM_ROWS; i++) {
        ASSERT_NE(fsym_GetByIndex(i), nullptr);
        EXPECT_STREQ(fsym_GetByIndex(i)->name, kNames[i]) << i;
        EXPECT_EQ(fsym_GetByIndex(i)->font, nullptr);
        EXPECT_EQ(fsym_GetByIndex(i)->desc.slant, 0u);
    }
    // One past the last row and a negative index both give null rather than a neighbouring
    // element.
    EXPECT_EQ(fsym_GetByIndex(FSYM_ROWS), nullptr);
    EXPECT_EQ(fsym_GetByIndex(-1), nullptr);
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        const fsym_font_spec* s = fsym_Find(r.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->desc.width, r.w);
        EXPECT_EQ(s->desc.height, r.h);
        // Builds the whole style word and compares it at once, so a stray extra bit fails too.
        // BdFont, for example, must be exactly 850 with the proportional bit.
        uint32_t style = static_cast<uint32_t>(r.face);
        if (r.bold) style |= OFONT_BOLD;
        if (r.underline) style |= OFONT_UNDERLINE;
        if (r.prop) style |= OFONT_PROPORTIONAL;
        EXPECT_EQ(s->desc.style, style);
        EXPECT_EQ((s->desc.flags & OFONT_UNICODE) != 0, r.unicode);
        EXPECT_EQ(static_cast<int>(ofont_FlagCodePage(s->desc.flags)), r.codePage);
        EXPECT_EQ(s->cellWidth, r.cellWidth);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(s->spacing[k], r.sp[k]) << k;
    }
    // The family rule: W sets the Unicode flag, B adds bold, all proportional.
    for (int i = 0; i < FSYM_ROWS; i++) {
        const fsym_font_spec* s = fsym_GetByIndex(i);
        std::string n = s->name;
        // compare returns zero on a match, so this skips a name only when it starts with neither
        // prefix.
        if (n.compare(0, 5, "Arial") && n.compare(0, 4, "Noto"))
            continue;
        // The letters count anywhere in the name, so Noto9Wm and Arial9W437 are Unicode rows as
        // well.
        bool w = n.find('W') != std::string::npos, b = n.find('B') != std::string::npos;
        EXPECT_EQ((s->desc.flags & OFONT_UNICODE) != 0, w) << n;
        // NotoBd8W contains a B but is not bold; it has a face of its own, 759, instead of the
        // bold bit.
        EXPECT_EQ((s->desc.style & OFONT_BOLD) != 0, b && n != "NotoBd8W") << n;
        EXPECT_TRUE(s->desc.style & OFONT_PROPORTIONAL) << n;
    }
}

TEST_F(Fsym, LookupsAndCachedLoad)
{
    // Names are matched with case, and a null or unknown name gives null without opening anything.
    EXPECT_EQ(fsym_Find("bdfont"), nullptr);
    EXPECT_EQ(fsym_Find(nullptr), nullptr);
    EXPECT_EQ(fsym_LoadFont("NoSuchFont"), nullptr);
    EXPECT_EQ(fsym_GetFontSpec(nullptr), nullptr);
    ofont_struct* a = fsym_LoadFont("BdFont");
    ASSERT_NE(a, nullptr);
    // The second load returns the record kept in the row, which is why the open counter below
    // stays at 1.
    EXPECT_EQ(fsym_LoadFont("BdFont"), a);
    // The loaded width is the row's cell width of 6, not the 8 in its description.
    EXPECT_EQ(a->desc.width, 6);
    EXPECT_EQ(a->desc.height, 14);
    // The reverse lookup goes from an open record back to the row that holds it.
    EXPECT_EQ(fsym_GetFontSpec(a), fsym_Find("BdFont"));
    EXPECT_EQ(fonttest_log.opens, 1);
    // A failed open is tried again on the next load.
    fonttest_log.failOpens = true;
    EXPECT_EQ(fsym_LoadFont("Normal"), nullptr);
    fonttest_log.failOpens = false;
    EXPECT_NE(fsym_LoadFont("Normal"), nullptr);
    fsym_CloseAll();
    EXPECT_EQ(fsym_Find("BdFont")->font, nullptr);
    // Two closes, one for BdFont and one for Normal; the failed open left nothing to close.
    EXPECT_EQ(fonttest_log.closes, 2);
}

TEST_F(Fsym, EveryNonUnicodeRowOpensItsOwnFile)
{
    for (int i = 0; i < FSYM_ROWS; i++) {
        const fsym_font_spec* s = fsym_GetByIndex(i);
        // Unicode rows do not open a catalogue file; ControlsRouteByTheUnicodeFlag covers their
        // path.
        if (s->desc.flags & OFONT_UNICODE)
            continue;
        SCOPED_TRACE(s->name);
        ofont_struct* f = fsym_LoadFont(s->name);
        ASSERT_NE(f, nullptr);
        // Catalogue fonts have an index of at least 1, and the index is used below to reach the
        // entry.
        ASSERT_GE(f->index, 1);
        char want[32];
        // The file name is made from face and height, so BdFont with face 850 and height 14 must
        // open f850_14.fnt. A wrong match by the font search would show up as another name.
        snprintf(want, sizeof want, "f%u_%d.fnt", s->desc.style & OFONT_FACE_MASK, s->desc.height);
        EXPECT_STREQ(fontcat.entries[f->index]->name, want);
        EXPECT_EQ(f->desc.height, s->desc.height);
        // A positive cell width replaces the row's width: HiFontU opens 10 wide instead of 21,
        // while Micro has no cell width and stays at 4.
        EXPECT_EQ(f->desc.width, s->cellWidth > 0 ? s->cellWidth : s->desc.width);
        EXPECT_EQ(f->desc.style & (OFONT_BOLD | OFONT_UNDERLINE), s->desc.style & (OFONT_BOLD | OFONT_UNDERLINE));
    }
}

TEST_F(Fsym, SettersRefuseOpenRows)
{
    // A negative spacing keeps the value already in the row, while zero is stored as a real value.
    // Here -1 leaves the 3 and -5 leaves the 2.
    fsym_font_spec* n = fsym_SetSpacings("Normal", 9, -1, 8, -5, 0, 7);
    ASSERT_NE(n, nullptr);
    const int want[6] = {9, 3, 8, 2, 0, 7};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(n->spacing[k], want[k]);
    // Takes all values from the second row but keeps the first row's name, or lookups by name
    // would break.
    fsym_font_spec* c = fsym_CopySpec("Micro", "ShadFont");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Micro");
    EXPECT_EQ(c->desc.width, 31);
    EXPECT_EQ(c->cellWidth, 20);
    EXPECT_EQ(fsym_CopySpec("Micro", "Nothing"), nullptr);
    EXPECT_EQ(fsym_CopySpec(nullptr, "BdFont"), nullptr);
    fsym_font_spec rec = *fsym_Find("HiFont");
    // The foreign name shows that fsym_SetSpec ignores the name in the record it is given.
    rec.name = "Other";
    EXPECT_EQ(fsym_SetSpec("Sysfont", &rec), fsym_Find("Sysfont"));
    EXPECT_STREQ(fsym_Find("Sysfont")->name, "Sysfont");
    EXPECT_EQ(fsym_Find("Sysfont")->desc.height, 24);
    EXPECT_EQ(fsym_SetSpec("Sysfont", nullptr), nullptr);
    ASSERT_NE(fsym_LoadFont("BdFont"), nullptr);
    // Taken after the load, so the comparison at the end covers the open font pointer too. All
    // three setters must return null and leave an open row byte for byte as it was.
    fsym_font_spec before = *fsym_Find("BdFont");
    EXPECT_EQ(fsym_SetSpacings("BdFont", 1, 1, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(fsym_CopySpec("BdFont", "HiFont"), nullptr);
    EXPECT_EQ(fsym_SetSpec("BdFont", &rec), nullptr);
    EXPECT_EQ(memcmp(&before, fsym_Find("BdFont"), sizeof before), 0);
}

TEST_F(Fsym, Countries)
{
    // A country number and the character set it should select; 49 has no special one and leaves 0.
    struct Case {
        int country, charset;
    };
    const Case cases[] = {{7, 204}, {30, 161}, {81, 128}, {82, 129}, {86, 134}, {971, 178}, {49, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Each case needs an unchanged table, no installed font table and charset 0. Otherwise the
        // call would be refused, or the result of the case before could pass for this one.
        memcpy(fsym_rows, g_pristine, sizeof fsym_rows);
        curr_dmgrstruc.fonttable = nullptr;
        ufm_SetCharset(ufm_Instance(), 0);
        EXPECT_TRUE(fsym_SetCountry(c.country));
        EXPECT_EQ(ufm_GetCharset(ufm_Instance()), c.charset);
        // Country 7 moves face 850 to 851, and the other countries leave it alone.
        unsigned face = fsym_Find("BdFont5")->desc.style & OFONT_FACE_MASK;
        EXPECT_EQ(face, c.country == 7 ? 851u : 850u);
        // Only the face bits change, while bold and proportional stay. Normal has face 0 and is
        // not touched for any country.
        EXPECT_EQ(fsym_Find("BdFontB")->desc.style, (c.country == 7 ? 851u : 850u) | OFONT_BOLD | OFONT_PROPORTIONAL);
        EXPECT_EQ(fsym_Find("Normal")->desc.style & OFONT_FACE_MASK, 0u);
        // Installed now: later calls change nothing.
        EXPECT_FALSE(fsym_SetCountry(30));
        EXPECT_EQ(ufm_GetCharset(ufm_Instance()), c.charset);
    }
    // Face 851 has no file of its own: the score takes f850_14.
    ofont_struct* f = fsym_LoadFont("BdFont");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(fontcat.entries[f->index]->name, "f850_14.fnt");
    ufm_Destroy();
}

namespace {

// One call of the switch hook. The row's name is copied, and an empty name stands for a null row.
struct SwitchCall {
    std::string row;
    ofont_struct* old;
};
std::vector<SwitchCall> g_calls;
int g_answer;
// Answers g_answer for a real row only. A call with a null row gets 0, so a refuse or keep answer
// never reaches it.
int recordSwitch(fsym_font_spec* row, ofont_struct* old)
{
    g_calls.push_back({row ? row->name : "", old});
    return row ? g_answer : 0;
}

}  // namespace

TEST_F(Fsym, SwitchWithoutReopenLeavesOpenRows)
{
    ofont_struct* bd = fsym_LoadFont("BdFont");
    ASSERT_NE(bd, nullptr);
    // BdFont is open and reopening is not allowed, so the switch must skip it. It returns false
    // for that, yet still scales the closed rows.
    fsym_font_spec before = *fsym_Find("BdFont");
    EXPECT_FALSE(fsym_SwitchFontSet(nullptr, 1.5, 1.5, nullptr, false));
    EXPECT_EQ(memcmp(&before, fsym_Find("BdFont"), sizeof before), 0);
    const fsym_font_spec* n = fsym_Find("Normal");
    EXPECT_EQ(n->desc.width, 12);
    // Height 14 x 1.5 gives 21.
    EXPECT_EQ(n->desc.height, 21);
    EXPECT_EQ(n->cellWidth, 12);
    // Spacings are rounded to whole pixels: 2 x 1.5 gives 3, and 3 x 1.5 = 4.5 becomes 5.
    const int want[6] = {3, 5, 5, 3, 5, 5};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(n->spacing[k], want[k]);
    // Scaling compounds without a base.
    EXPECT_FALSE(fsym_SwitchFontSet(nullptr, 2.0, 2.0, nullptr, false));
    // The second factor works on the 12 left by the first call, so the width is 24 and not 16.
    EXPECT_EQ(fsym_Find("Normal")->desc.width, 24);
}

TEST_F(Fsym, SwitchSelections)
{
    // This is a selection word, not a row name: it scales Unicode rows such as ConsoleW and leaves
    // Console at 10. With no row open the call succeeds even without reopening.
    EXPECT_TRUE(fsym_SwitchFontSet("win32", 2.0, 1.0, nullptr, false));
    EXPECT_EQ(fsym_Find("ConsoleW")->desc.width, 20);
    EXPECT_EQ(fsym_Find("Console")->desc.width, 10);
    EXPECT_EQ(fsym_Find("Noto30BW")->desc.width, 36);
    // A named row with a base takes the base's values.
    EXPECT_TRUE(fsym_SwitchFontSet("Micro", 1.0, 2.0, fsym_Find("HiFont"), false));
    // Height is HiFont's 24 x 2. Micro's own height of 7 and first spacing of 1 could not give 48
    // and 6, so the values come from the base.
    EXPECT_EQ(fsym_Find("Micro")->desc.height, 48);
    EXPECT_EQ(fsym_Find("Micro")->desc.width, 21);
    EXPECT_EQ(fsym_Find("Micro")->spacing[0], 6);
    // Naming one row leaves the others at their size.
    EXPECT_EQ(fsym_Find("Normal")->desc.height, 14);
}

TEST_F(Fsym, SwitchReopensThroughTheHook)
{
    struct Case {
        const char* what;
        int answer;
        // ok is the expected return value, and oldClosed tells whether the old record is closed
        // during the switch. A refusal makes the call return false but still closes the old font.
        bool ok, oldClosed;
    };
    const Case cases[] = {
        {"no window keeps the old font", 0, true, true},
        {"a window refuses", FSYM_SWITCH_REFUSED, false, true},
        {"a window still uses the old font", FSYM_SWITCH_KEEP, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memcpy(fsym_rows, g_pristine, sizeof fsym_rows);
        fsym_SetSwitchHook(recordSwitch);
        g_calls.clear();
        g_answer = c.answer;
        ofont_struct* old = fsym_LoadFont("HiFont");
        ASSERT_NE(old, nullptr);
        int idx = old->index;
        // Counted after the load, so it includes the old record; the checks below compare against
        // this number.
        unsigned uses = fontcat.entries[idx]->useCount;
        EXPECT_EQ(fsym_SwitchFontSet("HiFont", 2.0, 2.0, nullptr, true), c.ok);
        // The row already points to the new record after the switch, even when the hook refused or
        // kept the old one.
        ofont_struct* nf = fsym_Find("HiFont")->font;
        ASSERT_NE(nf, nullptr);
        EXPECT_NE(nf, old);
        EXPECT_EQ(nf->desc.width, 20);  // the scaled cell width
        EXPECT_EQ(nf->desc.height, 24);   // the file's cell: the same entry serves 42 x 48
        EXPECT_EQ(nf->index, idx);
        ASSERT_GE(g_calls.size(), 1u);
        // The hook gets the row and the old record first, while that record is still open.
        EXPECT_EQ(g_calls[0].row, "HiFont");
        EXPECT_EQ(g_calls[0].old, old);
        EXPECT_EQ(g_calls.size(), c.oldClosed ? 2u : 1u);  // the repaint call after a close
        if (c.oldClosed) {
            EXPECT_EQ(g_calls[1].old, nullptr);
            EXPECT_EQ(fontcat.entries[idx]->useCount, uses);      // new in, old out
        } else {
            EXPECT_EQ(fontcat.entries[idx]->useCount, uses + 1);  // both open
        }
        // Closing the table closes a kept font too: the entry's uses as before the load.
        fsym_CloseAll();
        EXPECT_EQ(fontcat.entries[idx]->useCount, uses - 1);
    }
    // Without a hook no window is visited and the old font closes.
    fsym_SetSwitchHook(nullptr);
    memcpy(fsym_rows, g_pristine, sizeof fsym_rows);
    ASSERT_NE(fsym_LoadFont("HiFont"), nullptr);
    int closes = fonttest_log.closes;
    // Factors of 1.0 still reopen the font. Only the old record closes here; the new one stays in
    // the row until TearDown.
    EXPECT_TRUE(fsym_SwitchFontSet("HiFont", 1.0, 1.0, nullptr, true));
    EXPECT_EQ(fonttest_log.closes, closes + 1);
}

// A kept font closes at the first later switch whose hook no longer keeps it,
// and at the latest with the table: every record opened is closed once.
TEST_F(Fsym, KeptFontClosesOnceNoWindowHoldsIt)
{
    fsym_SetSwitchHook(recordSwitch);
    // Runs both ways of letting go of a kept font: a later switch whose hook no longer holds it,
    // and closing the table.
    for (bool laterSwitch : {true, false}) {
        SCOPED_TRACE(laterSwitch ? "released by a later switch" : "released by closing the table");
        memcpy(fsym_rows, g_pristine, sizeof fsym_rows);
        // The counters run on over both rounds, so the checks use differences from these values.
        int opens = fonttest_log.opens, closes = fonttest_log.closes;
        ofont_struct* old = fsym_LoadFont("HiFont");
        ASSERT_NE(old, nullptr);
        int idx = old->index;
        g_answer = FSYM_SWITCH_KEEP;
        EXPECT_TRUE(fsym_SwitchFontSet("HiFont", 2.0, 2.0, nullptr, true));
        EXPECT_EQ(fonttest_log.closes, closes);  // a window still holds it
        if (laterSwitch) {
            g_calls.clear();
            g_answer = FSYM_SWITCH_KEEP;
            // The switch names another row, yet the hook is first asked about the HiFont record
            // kept from before.
            EXPECT_TRUE(fsym_SwitchFontSet("Normal", 1.0, 1.0, nullptr, true));
            EXPECT_EQ(fonttest_log.closes, closes);  // still held
            ASSERT_GE(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0].old, old);  // asked again
            g_calls.clear();
            g_answer = 0;
            EXPECT_TRUE(fsym_SwitchFontSet("Normal", 1.0, 1.0, nullptr, true));
            EXPECT_EQ(fonttest_log.closes, closes + 1);  // released now
            ASSERT_FALSE(g_calls.empty());
            EXPECT_EQ(g_calls.back().old, nullptr);  // and the display repainted
        }
        fsym_CloseAll();
        // Opens and closes must balance: a missing close is a leaked record, and an extra one
        // means a kept font was closed twice.
        EXPECT_EQ(fonttest_log.closes - closes, fonttest_log.opens - opens);
        EXPECT_EQ(fontcat.entries[idx]->useCount, 0u);
        EXPECT_EQ(fsym_Find("HiFont")->font, nullptr);
    }
    fsym_SetSwitchHook(nullptr);
}

TEST_F(Fsym, FailedReopenRestoresTheRow)
{
    ofont_struct* old = fsym_LoadFont("HiFont");
    ASSERT_NE(old, nullptr);
    // Includes the pointer to the open font. When the new font can't be opened, size, spacings and
    // pointer must all return to these values.
    fsym_font_spec before = *fsym_Find("HiFont");
    fonttest_log.failOpens = true;
    EXPECT_FALSE(fsym_SwitchFontSet("HiFont", 2.0, 2.0, nullptr, true));
    fonttest_log.failOpens = false;
    EXPECT_EQ(memcmp(&before, fsym_Find("HiFont"), sizeof before), 0);
    EXPECT_EQ(fsym_Find("HiFont")->font, old);
    // The entry is still in use, so the old font was not closed before the new one failed to open.
    EXPECT_GT(fontcat.entries[old->index]->useCount, 0u);
}

TEST_F(Fsym, DisplayOpenWidthsAndClose)
{
    // The second argument picks the width: 0 takes the row's cell width, a positive number is used
    // as it is, and -1 keeps the font's own width.
    ofont_struct* a = disp_OpenFont("BdFont", 0);
    ofont_struct* b = disp_OpenFont("BdFont", 12);
    ofont_struct* c = disp_OpenFont("BdFont", -1);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->desc.width, 6);   // the row's cell width
    EXPECT_EQ(b->desc.width, 12);
    EXPECT_EQ(c->desc.width, 8);   // the font's own
    ofont_struct* m = disp_OpenFont("Micro", 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->desc.width, 4);   // no cell width in the row: the font's
    // The casts choose between the overloads for a name and for a font description, since a bare
    // nullptr would fit both.
    EXPECT_EQ(disp_OpenFont(static_cast<const char*>(nullptr), 0), nullptr);
    EXPECT_EQ(disp_OpenFont("NoSuch", 0), nullptr);
    EXPECT_EQ(disp_OpenFont(static_cast<const _fontdesc*>(nullptr)), nullptr);
    int closes = fonttest_log.closes;
    disp_CloseFont(nullptr);
    EXPECT_EQ(fonttest_log.closes, closes);
    for (ofont_struct* f : {a, b, c, m})
        disp_CloseFont(f);
    // Every disp_OpenFont call gives a record of its own, even three times for BdFont, so four
    // closes are counted. fsym_LoadFont differs by sharing one record per row.
    EXPECT_EQ(fonttest_log.closes, closes + 4);
    fonttest_log.failOpens = true;
    // A failed open with the display up returns null and raises no fatal error.
    EXPECT_EQ(disp_OpenFont("BdFont", 0), nullptr);
    fonttest_log.failOpens = false;
}

TEST_F(Fsym, OpenWithoutDisplayIsFatal1001)
{
    Catcher catcher;
    err_SetHook(&catcher, &Catcher::OnFatal);
    // Takes the display away early; TearDown calls this again, so it has to bear a second call.
    fonttest_Down();
    EXPECT_EQ(disp_OpenFont("NoSuch", 0), nullptr);  // the name is looked up first
    const _fontdesc d = {8, 14, 850, 0, 0};
    // Tries the overload by name and the one by description, as both must stop with the same
    // error.
    for (int form = 0; form < 2; form++) {
        try {
            if (form == 0)
                disp_OpenFont("BdFont", 0);
            else
                disp_OpenFont(&d);
            // Reached only if the call returned, because the hook throws on a fatal error.
            ADD_FAILURE() << "no fatal error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(strstr(e.what(), "1001"), nullptr) << e.what();
        }
    }
}

TEST_F(Fsym, ControlsRouteByTheUnicodeFlag)
{
    ofont_struct* u = fsym_LoadFont("ConsoleW");
    ASSERT_NE(u, nullptr);
    // The index tells the two kinds apart: Unicode fonts lie below -1 and catalogue fonts start at
    // 1.
    EXPECT_LT(u->index, -1);
    EXPECT_EQ(fonttest_log.uniOpens, 1);
    EXPECT_EQ(fonttest_log.opens, 0);
    EXPECT_TRUE(u->desc.flags & OFONT_UNICODE);
    EXPECT_TRUE(u->desc.style & OFONT_PROPORTIONAL);
    ofont_struct* k = fsym_LoadFont("Console");
    ASSERT_NE(k, nullptr);
    EXPECT_GE(k->index, 1);
    EXPECT_EQ(fonttest_log.opens, 1);
    fsym_CloseAll();
    // Each font must close through the same route it was opened by, so each counter shows exactly
    // one close.
    EXPECT_EQ(fonttest_log.uniCloses, 1);
    EXPECT_EQ(fonttest_log.closes, 1);
    ufm_Destroy();
}
