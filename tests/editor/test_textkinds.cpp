// Text field kinds: validation lists, format commands, toggles and yes/no, on a test editor.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "editor/fields/textkinds.h"
#include "editor/fields/valid.h"
#include "editor/fields/wtext.h"
#include "tests/editor/paintdev.h"
#include "window/wm/focus.h"

using namespace sedfix;

TEST(Valid, StringTable)
{
    struct Case {
        const wchar_t* text;
        const char* list;
        int valid;
    };
    // A list may open with options in braces: i ignores case, a number compares that many leading
    // characters, s ignores blanks. So "{3}january" takes "janx", as just jan is compared, and
    // refuses "ja", which is too short. A null or empty list takes the text.
    const Case cases[] = {
        {L"anything", nullptr, 1},     {L"anything", "", 1},        {L"yes", "yes,no", 1},
        {L"no", "yes,no", 1},          {L"ye", "yes,no", 0},        {L"yesx", "yes,no", 0},
        {L"YES", "{i}yes,no", 1},      {L"No", "{i}yes,no", 1},     {L"jan", "{3}january", 1},
        {L"janx", "{3}january", 1},    {L"ja", "{3}january", 0},    {L"x", "{0}", 1},
        {L"newyork", "{s}new york", 1}, {L"new  york", "{s}new york", 1}, {L"x", "{i", 1},
        {L"", "a,,b", 1},              {L"\u00e9", "\xe9", 1} /* bytes widen unsigned */,
        {L"\u0131", "{i}I", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(null)");
        EXPECT_EQ(valid_String(c.text, c.list), c.valid) << std::string(c.text, c.text + wcslen(c.text));
    }
    EXPECT_EQ(valid_toupper(0xE9), toupper(0xE9)) << "bytes as unsigned char";
    EXPECT_EQ(valid_toupper(0x131), 0x131) << "above 255 unchanged";
    EXPECT_EQ(valid_tolower(-1), -1);
}

namespace {
// One field of `width` blanks with the given text and format, in an open editor.
struct Formatted {
    // Declared first and destroyed after the destructor body has deleted the editor, so the
    // environment outlives it.
    Env env;
    Sed* s = nullptr;
    Formatted(int width, const wchar_t* text)
    {
        paintdev::install(false);
        menu_struct* m = menu_Open();
        std::string tmpl(width, '#');
        // The digit after @fd tells how many pointers follow the kind. The tests below show their
        // places: the item list second, the format third and the callback fourth. With three nulls
        // here the field has no format of its own, so the tested call alone formats it.
        menu_Printf(m, ("@fd3[" + tmpl + "]").c_str(), nullptr, &xstringw_funcs, nullptr, nullptr, nullptr);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, width + 2);
        if (s)
            field_SetString(s->GetField(0), text);
    }
    ~Formatted() { delete s; }
    std::wstring text() const { return s->GetField(0)->record; }
};
}  // namespace

TEST(Valid, FormatTable)
{
    struct Case {
        int width;
        const wchar_t* text;
        const char* format;
        const wchar_t* want;
        int changed;
    };
    // Commands run from left to right, so "U<l" ends in small letters, and ! turns the next
    // command round, so "!<" does what ">" does. "^" puts half of the 4 free cells on either side
    // of "ab". "2" rounds 1.256 to 1.26 and moves it to the right end of 8 cells. Unknown letters
    // change nothing and give 0.
    const Case cases[] = {
        {6, L"abc", "U_", L"ABC   ", 1},
        {6, L"ABC   ", "!_", L"ABC", 1},
        {11, L"hello wORLD", "P", L"Hello World", 1},
        {11, L"hello wORLD", "!P", L"hELLO wORLD", 1},
        {8, L"a   b  c", "c", L"a b c", 1},
        {6, L"ab", ">", L"    ab", 1},
        {6, L"ab", "!<", L"    ab", 1},
        {6, L"  ab", "<", L"ab    ", 1},
        {6, L"ab", "^", L"  ab  ", 1},
        {6, L"ab", "U<l", L"ab    ", 1},
        {6, L"AB", "", L"AB", 0},
        {6, L"AB", "xyz", L"AB", 0},
        {8, L" 1.256 ", "2", L"    1.26", 1},
        {4, L"\u0130x", "U", L"\u0130X", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Formatted f(c.width, c.text);
        ASSERT_NE(f.s, nullptr);
        EXPECT_EQ(valid_Format(f.s, 0, c.format), c.changed);
        EXPECT_EQ(f.text(), c.want);
    }
}

TEST(Valid, FormatOfALongFieldGrowsTheWorkBuffer)
{
    std::wstring t(300, L'a');
    Formatted f(300, t.c_str());
    ASSERT_NE(f.s, nullptr);
    EXPECT_EQ(valid_Format(f.s, 0, "U"), 1);
    EXPECT_EQ(f.text(), std::wstring(300, L'A')) << "all 300 characters, nothing cut at the 80-character buffer";
    EXPECT_GE(f.s->GetMenu()->linebuf_cap, 301);
}

TEST(Toggle, ItemsWrapAndWideLists)
{
    Env env;
    menu_struct* m = menu_Open();
    struct Case {
        int k;
        bool wrap;
        const wchar_t* want;
    };
    // Past the end, wrapping goes back to the first item and does not take a remainder: 5 % 2
    // would be 1, green, but red is expected. Without wrapping, 5 stops at the last item. -1 gives
    // the first.
    for (Case c : {Case{0, true, L"red"}, Case{1, true, L"green"}, Case{5, true, L"red"}, Case{5, false, L"green"},
                   Case{-1, true, L"red"}}) {
        EXPECT_EQ(std::wstring(toggle_Item(m, ",,red,green", c.k, 10, c.wrap)), c.want) << c.k;
    }
    // The two bytes FF FE mark the rest of the list as wide text. It is appended with its length
    // in bytes, because wide letters contain zero bytes that would end a plain append, and sizeof
    // takes the wide terminator along.
    std::string wide = "\xFF\xFE";
    const wchar_t wl[] = L",x,yy";
    wide.append((const char*)wl, sizeof wl);
    EXPECT_EQ(std::wstring(toggle_Item(m, wide.c_str(), 1, 10, true)), L"yy");
    EXPECT_EQ(std::wstring(toggle_Item(m, "abcdef,g", 0, 3, true)), L"abc") << "cut to the field's length";
    EXPECT_EQ(toggle_Item(m, nullptr, 0, 3, true), nullptr);
    menu_Destroy(m);
}

TEST(Toggle, FieldKeysAndVariable)
{
    Env env;
    paintdev::install(false);
    int v = 1, yn = 0;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@fd2[#####]\n@f[###]\n", &v, &togint_funcs, nullptr, ",,red,green", &yn, &yesno_funcs);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    sed_Draw(s, 15);
    EXPECT_EQ(std::wstring(s->GetField(0)->record).substr(0, 5), L"green");
    EXPECT_EQ(std::wstring(s->GetField(1)->record).substr(0, 2), L"No");
    env.in.key(' ');
    env.in.key('g');
    env.in.key(' ');
    env.in.key(key_Down);
    env.in.key('y');
    env.in.key(key_Enter);
    win_Go(s);
    EXPECT_EQ(v, 0) << "space: green -> red; g: green; space: red";
    EXPECT_EQ(yn, 1) << "y selects yes";
    delete s;
}

TEST(Valid, ZeroLeadingCharactersBeforeItems)
{
    // N = 0 asks for no matching characters: every text; an unset N asks for a whole item.
    for (const wchar_t* t : {L"abc", L"xyz", L""})
        EXPECT_EQ(valid_String(t, "{0}abc"), 1) << std::string(t, t + wcslen(t));
    EXPECT_EQ(valid_String(L"xyz", "{i}abc"), 0);
}

TEST(Valid, CommaFormatNeedsRoomForItsSeparators)
{
    struct Case {
        int width;
        const wchar_t* text;
        const wchar_t* want;
    };
    // Seven digits need two separators, 9 cells together. In 8 cells the text is left as it is and
    // not cut; in 9 it fits exactly, and in 12 it moves right behind 3 blanks.
    const Case cases[] = {
        {7, L"1234567", L"1234567"},      // two separators, no blank in front
        {8, L"12345678", L"12345678"},    // two separators, none in front
        {8, L"1234567", L"1234567"},      // two separators, one blank in front
        {9, L"1234567", L"1,234,567"},
        {12, L"1234567", L"   1,234,567"},
        {7, L"1234", L"  1,234"},
        {3, L"123", L"123"},
        {6, L"12,34", L" 1,234"},         // a misplaced separator is room of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)) + " in " + std::to_string(c.width));
        Formatted f(c.width, c.text);
        ASSERT_NE(f.s, nullptr);
        valid_Format(f.s, 0, ",");
        EXPECT_EQ(f.text(), c.want);
        // Every digit of the number stays.
        std::wstring digits;
        for (wchar_t ch : f.text())
            if (ch >= L'0' && ch <= L'9')
                digits += ch;
        std::wstring before;
        for (const wchar_t* p = c.text; *p; p++)
            if (*p >= L'0' && *p <= L'9')
                before += *p;
        EXPECT_EQ(digits, before);
    }
}

namespace {
// The word or item a yes/no or toggle field shows for a value, formatted as the format does it to a field.
std::wstring formatted(const wchar_t* word, int width, const char* format)
{
    Formatted f(width, word);
    valid_Format(f.s, 0, format);
    return f.text();
}
}  // namespace

// A format on a yes/no or toggle field changes what it shows, never what it stores or how its keys step.
TEST(Formats, YesNoAndToggleFieldsKeepTheirValue)
{
    struct Case {
        const char* kind;  // "yesno" or "toggle"
        int start;
        const char* keys;  // characters typed before Enter
        int want;
        const wchar_t* shown;  // the unformatted word of the stored value
    };
    // A letter goes to the item that starts with it and a space steps on from there: from blue, g
    // gives green and the space gives blue again, so "g " ends at 2. A space on the last item
    // returns to the first.
    const Case cases[] = {
        {"yesno", 0, " ", 1, L"Yes"},   {"yesno", 1, " ", 0, L"No"},    {"yesno", 0, "  ", 0, L"No"},
        {"yesno", 0, "y", 1, L"Yes"},   {"yesno", 1, "n", 0, L"No"},    {"yesno", 1, "", 1, L"Yes"},
        {"yesno", 0, "", 0, L"No"},     {"toggle", 0, " ", 1, L"green"}, {"toggle", 0, "  ", 2, L"blue"},
        {"toggle", 2, " ", 0, L"red"},  {"toggle", 1, "", 1, L"green"}, {"toggle", 0, "b", 2, L"blue"},
        {"toggle", 2, "g ", 2, L"blue"},
    };
    // With "U" the word No shows as NO, and with "!P<" as nO, yet y, n and the space must still
    // work. Each format runs with all 13 cases, which makes 104 forms.
    const char* formats[] = {"U", "_", "^", "l", "P", ">", "U_", "!P<"};
    for (const char* format : formats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " format " + format + " from " + std::to_string(c.start) + " keys '" +
                         c.keys + "'");
            int v = c.start;
            // Worked out before this loop's own Env is made, because Formatted holds an Env too
            // and the two would otherwise be alive together.
            std::wstring want_shown = formatted(c.shown, 6, format);
            Env env;
            paintdev::install(false);
            menu_struct* m = menu_Open();
            bool yesno = std::string(c.kind) == "yesno";
            menu_Printf(m, "@fd3[######]\n", &v, yesno ? (field_funcs_struct*)&yesno_funcs : &togint_funcs, nullptr,
                        yesno ? nullptr : "red,green,blue", format);
            menu_Flush(m);
            Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
            ASSERT_NE(s, nullptr);
            sed_Draw(s, 15);
            for (const char* k = c.keys; *k; k++)
                env.in.key(*k);
            env.in.key(key_Enter);
            win_Go(s);
            EXPECT_EQ(v, c.want);
            std::wstring rec = s->GetField(0)->record;
            if (yesno) {
                EXPECT_EQ(rec, want_shown) << "the yes/no field shows the stored word, formatted";
            } else {
                // Both the plain and the formatted item pass, so this pins the value and not the
                // moment at which the format is applied to a toggle.
                EXPECT_TRUE(rec == c.shown || rec == want_shown) << "the toggle shows the stored item";
            }
            delete s;
        }
}

namespace {
// What the change callback of field 0 saw of its variable, call by call.
std::vector<std::string> seen;
// At file scope because the callback is a plain function that gets just the editor and must reach
// the variable by name. Five cells and a terminator fit in the 8 bytes.
char first_var[8];
void on_change(Sed*) { seen.push_back(first_var); }
}  // namespace

// The notifying string kind stores the field it ran on and calls back only for a change its store makes.
TEST(Notify, StringKindStoresItsOwnFieldAndCallsBackOnRealChanges)
{
    Env env;
    paintdev::install(false);
    seen.clear();
    memset(first_var, 0, sizeof first_var);
    char second[8] = "keep";
    menu_struct* m = menu_Open();
    // Field 0 upper-cases its text when left (format "U"); field 1 holds a text of its own.
    menu_Printf(m, "@fd4[#####]\n@f[#####]\n", first_var, &xstringn_funcs, nullptr, nullptr, "U",
                (void*)on_change, second, &xstring_funcs);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    sed_Draw(s, 15);
    env.in.key('a');
    env.in.key(key_Down);  // leaving formats "a" to "A": field 0 changed, field 1 did not
    env.in.key(key_Up);
    // Without End the next character would replace the A, as the first key in a field does.
    env.in.key(key_End);
    env.in.key(0x20AC);    // stored as '?'
    env.in.key(key_Left);  // neither these keys nor Escape change what the store writes
    env.in.key(key_Right);
    env.in.key(key_Home);
    env.in.key(key_Esc);
    win_Go(s);
    // One entry for the typed a, one for the capital made on leaving and one for the added
    // character. A comparison of the field's wide text with the narrow variable would differ at
    // U+20AC against ? and call back on later keys as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "A", "A?"}));
    EXPECT_STREQ(second, "keep") << "the other field's variable was not written over by the first field's key";
    delete s;
}

// The notifying toggle and yes/no kinds call back once per change of their int variable.
TEST(Notify, ToggleAndYesNoCallBackOnChange)
{
    Env env;
    paintdev::install(false);
    // Static, because a lambda turned into a plain function pointer cannot capture. Statics keep
    // their values between runs, hence the two resetting lines.
    static int calls[2], v[2];
    calls[0] = calls[1] = 0;
    v[0] = 0, v[1] = 0;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@fd4[#####]\n@fd4[###]\n", &v[0], &togintn_funcs, nullptr, "red,green", nullptr,
                (void*)+[](Sed*) { calls[0]++; }, &v[1], &yesnon_funcs, nullptr, nullptr, nullptr,
                (void*)+[](Sed*) { calls[1]++; });
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    sed_Draw(s, 15);
    // The type is spelled out because the list mixes char and key constants, from which the loop
    // could not deduce one element type.
    for (int k : std::initializer_list<int>{' ', 'g', 'x', ' ', key_Down, 'y', 'y', ' ', 'q', key_Enter})
        env.in.key(k);
    win_Go(s);
    EXPECT_EQ(calls[0], 2) << "space: green, g: no change, x: none, space: red";
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(calls[1], 2) << "y: yes, y again: no change, space: no, q: none";
    EXPECT_EQ(v[1], 0);
    delete s;
}

TEST(WideText, SmallRoutines)
{
    EXPECT_TRUE(wtext_HasWideMark("\xFF\xFE"));
    EXPECT_FALSE(wtext_HasWideMark("\xFE\xFF"));
    EXPECT_FALSE(wtext_HasWideMark(""));
    EXPECT_FALSE(wtext_HasWideMark(nullptr));
    struct Case {
        const char* narrow;
        const wchar_t* wide;
        size_t n;
        int sign;  // of narrow minus wide
    };
    // A length of 2 stops before the c and d differ, and 0 compares nothing. The \xe9 row is equal
    // only if the byte widens as unsigned; as a signed char it would turn negative.
    const Case cases[] = {
        {"abc", L"abc", 5, 0}, {"abc", L"abd", 5, -1}, {"abd", L"abc", 2, 0},  {"ab", L"abc", 5, -1},
        {"abc", L"ab", 5, 1},  {"", L"", 3, 0},        {"\xe9", L"\u00e9", 1, 0}, {"a", L"\u20ac", 1, -1},
        {"x", L"y", 0, 0},
    };
    // Reduces a result to -1, 0 or 1, as wcsncmp promises no more than the sign.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.narrow) + " n " + std::to_string(c.n));
        EXPECT_EQ(sign(wtext_StrWcsncmp(c.narrow, c.wide, c.n)), c.sign);
        EXPECT_EQ(sign(wtext_WcsStrncmp(c.wide, c.narrow, c.n)), -c.sign);
        std::wstring widened;
        for (const char* p = c.narrow; *p; p++)
            widened += (wchar_t)(unsigned char)*p;
        EXPECT_EQ(sign(wtext_wcsncmp(widened.c_str(), c.wide, c.n)), sign(wcsncmp(widened.c_str(), c.wide, c.n)));
    }
    EXPECT_EQ(wtext_StrWcsncmp("b", L"a", 1), 1) << "the difference of the characters";
    EXPECT_EQ(wtext_ToByte(L'A'), 'A');
    // Plain char may be signed, and 0xFF would then compare as -1.
    EXPECT_EQ((unsigned char)wtext_ToByte(0xFF), 0xFF);
    // The first value that does not fit a byte. Cutting it to its low byte would give 0, which
    // ends a string.
    EXPECT_EQ(wtext_ToByte(0x100), '?');
    EXPECT_EQ(wtext_ToByte(0x20AC), '?');
}
