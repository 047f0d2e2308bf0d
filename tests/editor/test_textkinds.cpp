// Text field kinds: validation lists, format commands, toggles and yes/no, on a test editor.
#include <gtest/gtest.h>
#include <string>
#include "editor/fields/textkinds.h"
#include "editor/fields/valid.h"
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
    Env env;
    Sed* s = nullptr;
    Formatted(int width, const wchar_t* text)
    {
        paintdev::install(false);
        menu_struct* m = menu_Open();
        std::string tmpl(width, '#');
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
    for (Case c : {Case{0, true, L"red"}, Case{1, true, L"green"}, Case{5, true, L"red"}, Case{5, false, L"green"},
                   Case{-1, true, L"red"}}) {
        EXPECT_EQ(std::wstring(toggle_Item(m, ",,red,green", c.k, 10, c.wrap)), c.want) << c.k;
    }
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
