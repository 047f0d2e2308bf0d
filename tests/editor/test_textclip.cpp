// Typing into string fields and Ctrl+C / Ctrl+V through the system clipboard, read and filled by a second program.
#include <gtest/gtest.h>
#include <string>
#include "display/dd/clipboard.h"
#include "draw/dig.h"
#include "editor/fields/textkinds.h"
#include "tests/display/clippeer.h"
#include "tests/display/win32_fixture.h"
#include "tests/editor/paintdev.h"
#include "window/wm/focus.h"

using namespace sedfix;
using namespace clippeer;

namespace {

// The insert state that the shift query reports to the editor. SetUp clears it, so a test that
// needs inserting must set it before it calls Edit.
bool insert_state;
unsigned shift_state() { return insert_state ? 0x80u : 0u; }

struct TextClip : ::testing::Test {
    Env env;
    void SetUp() override
    {
        paintdev::install(false);
        testwin_MakeDisplay(testwin_Shared(L"varn text clipboard", 10, 10, 120, 80));
        // Replaces the shift query in the table, so insert or overwrite follows insert_state and
        // not the real keyboard.
        dig_table.hGetShift = shift_state;
        insert_state = false;
    }
    // Runs a one-field form of `width` over the narrow variable v with the keys, then Enter.
    std::string Edit(field_funcs_struct* kind, int width, const char* start, std::initializer_list<int> keys)
    {
        std::string v(start);
        // Makes room for `width` characters and a terminator. The form writes straight into this
        // buffer through &v[0], so v must not be resized again while the editor lives.
        v.resize((size_t)width + 1, '\0');
        menu_struct* m = menu_Open();
        menu_Printf(m, ("@f[" + std::string((size_t)width, '#') + "]").c_str(), &v[0], kind);
        menu_Flush(m);
        Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, width + 2);
        // An EXPECT with a separate return, because ASSERT_NE returns void and cannot stand in a
        // function that returns a string.
        EXPECT_NE(s, nullptr);
        if (!s)
            return "";
        sed_Draw(s, 15);
        // The keys are queued before win_Go starts reading, and Enter goes in last to end the
        // form.
        for (int k : keys)
            env.in.key(k);
        env.in.key(key_Enter);
        win_Go(s);
        delete s;
        // Going through c_str() cuts the result at the first zero. Returning v itself would keep
        // the padding, and for width 8 a comparison with "ab" would fail on nine characters
        // against two.
        return v.c_str();
    }
};

// Counts the terminator: five characters give (5 + 1) * 2 = 12 bytes, the number the copy test
// expects from the peer, and an empty string gives two zero bytes.
std::string wide_hex(const std::wstring& w) { return hex(w.c_str(), (w.size() + 1) * sizeof(wchar_t)); }

TEST_F(TextClip, TypingReplacesFirstThenInsertsOrOverwrites)
{
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {'a', 'b'}), "ab") << "the first key clears the whole field";
    insert_state = true;
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {key_Right, 'X'}), "hXello") << "any move ends the selection";
    insert_state = false;
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {key_Right, 'X'}), "hXllo");
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hi", {key_End, key_Right, key_Right, 'Z'}), "hiZ")
        << "Right at the end of the text does not move";
}

TEST_F(TextClip, CopyPutsTheWholeTextAndKeepsTheSelection)
{
    // Puts other text there first, so that the wide text read back can come only from the copy.
    ASSERT_EQ(peer("put a 787800"), 0);
    EXPECT_EQ(Edit(&xstring_funcs, 10, "h\xe9llo", {key_CtrlC}), "h\xe9llo");
    EXPECT_EQ(peer_get('w'), "12 " + wide_hex(L"h\u00e9llo")) << "text and terminator, wide";
    EXPECT_EQ(Edit(&xstring_funcs, 10, "hello", {key_End, key_CtrlC, 'q'}), "helloq");
    EXPECT_EQ(Edit(&xstring_funcs, 10, "hello", {key_CtrlC, 'q'}), "q") << "the copy left the field selected";
    EXPECT_EQ(Edit(&xstring_funcs, 10, "", {key_CtrlC}), "");
    EXPECT_EQ(peer_get('w'), "2 0000") << "an empty field copies its terminator";
}

TEST_F(TextClip, PasteTypesWhatTheFilterTakesUpToTheFirstZero)
{
    struct Case {
        const char* name;
        field_funcs_struct* kind;
        std::wstring clip;  // the block the peer puts (its terminator added)
        bool insert;
        // The list does not own its numbers; they live as long as the cases array because each
        // list is written directly in its initialiser.
        std::initializer_list<int> keys;
        const char* want;
    };
    // The row with refused characters splits its literal after \x01, as the escape would otherwise
    // take the b as one more hex digit. The row with a zero gives the length 5, since a plain
    // literal would lose everything from the zero on.
    const Case cases[] = {
        {"replaces the selected text", &xstring_funcs, L"ab", false, {key_CtrlV}, "ab"},
        {"refused characters skipped", &xstring_funcs, L"a\x01" L"b\x7f", false, {key_CtrlV}, "ab"},
        {"a 0 ends the paste", &xstring_funcs, std::wstring(L"ab\0zz", 5), false, {key_CtrlV}, "ab"},
        {"inserted at the cursor", &xstring_funcs, L"XY", true, {key_Right, key_CtrlV}, "hXYello"},
        {"overwrites at the cursor", &xstring_funcs, L"XY", false, {key_Right, key_CtrlV}, "hXYlo"},
        {"twice", &xstring_funcs, L"ab", true, {key_CtrlV, key_CtrlV}, "abab"},
        {"above 127 taken by the extended kind", &xstring_funcs, L"\u00e9t\u00e9", false, {key_CtrlV},
         "\xe9t\xe9"},
        {"above 255 stored as ?", &xstring_funcs, L"\u20ac1", false, {key_CtrlV}, "?1"},
        {"the plain kind takes printable bytes only", &string_funcs, L"\u00e9t\u00e9", false, {key_CtrlV}, "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring block = c.clip + L'\0';
        ASSERT_EQ(peer("put w " + hex(block.data(), block.size() * sizeof(wchar_t))), 0);
        insert_state = c.insert;
        EXPECT_EQ(Edit(c.kind, 8, "hello", c.keys), c.want);
    }
}

TEST_F(TextClip, NothingToPasteChangesNothing)
{
    ASSERT_TRUE(clipboard_empty());
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {key_CtrlV}), "hello");
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {key_CtrlV, 'q'}), "q") << "the field is still selected";
    ASSERT_EQ(peer("put a 6e6172726f7700"), 0);
    EXPECT_EQ(Edit(&xstring_funcs, 8, "hello", {key_CtrlV}), "narrow") << "the system converts 8-bit text";
}

// 120 characters: more than the menu's 80-character work buffer holds before it grows.
TEST_F(TextClip, PasteIntoALongFieldGrowsTheWorkBuffer)
{
    std::wstring big;
    for (int i = 0; i < 120; i++)
        big += (wchar_t)(L'a' + i % 26);
    std::wstring block = big + L'\0';
    ASSERT_EQ(peer("put w " + hex(block.data(), block.size() * sizeof(wchar_t))), 0);
    EXPECT_EQ(Edit(&xstring_funcs, 120, "", {key_CtrlV}), std::string(big.begin(), big.end()));
    EXPECT_EQ(Edit(&xstring_funcs, 120, "x", {key_CtrlC}), "x");
}

// Past the field's end a paste does what typing the same characters does.
TEST_F(TextClip, PastingPastTheEndIsTyping)
{
    const std::wstring text = L"abcdefghijkl";
    for (bool ins : {false, true}) {
        SCOPED_TRACE(ins);
        std::wstring block = text + L'\0';
        ASSERT_EQ(peer("put w " + hex(block.data(), block.size() * sizeof(wchar_t))), 0);
        insert_state = ins;
        // Three free cells meet twelve characters. The expected value comes from typing them into
        // a second form, so the test holds whatever the field does at its end.
        std::string pasted = Edit(&xstring_funcs, 8, "hello", {key_End, key_CtrlV});
        EXPECT_EQ(pasted, Edit(&xstring_funcs, 8, "hello", {key_End, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                                           'k', 'l'}));
        // Equal results could both be wrong; this one checks that the old text survived.
        EXPECT_EQ(pasted.substr(0, 5), "hello");
    }
}

}  // namespace
