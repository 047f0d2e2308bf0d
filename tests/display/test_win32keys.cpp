// The virtual-key table and its exceptions, through posted key messages read with kb_Read.
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "display/input/mgr_int.h"
#include "win32_fixture.h"

namespace {

const int N = key_None;
enum { PLAIN, CTRL, SHIFT, ALT };

// Every cell of the BIOS-style table, as the keyboard codes list it.
std::map<int, std::array<int, 4>> expected_table()
{
    std::map<int, std::array<int, 4>> t = {
        {0x08, {0x000E0008, 0x000E007F, 0x000E0008, N}},
        {0x09, {0x000F0009, N, 0x000F0000, N}},
        {0x0D, {0x001C000D, 0x001C000D, 0x001C000D, N}},
        {0x1B, {0x0001001B, N, 0x0001001B, N}},
        {0x20, {0x00000020, 0x00000020, 0x00000020, N}},
        {0x21, {0x00490000, 0x00840000, 0x00490039, N}},
        {0x22, {0x00510000, 0x00760000, 0x00510033, N}},
        {0x23, {0x004F0000, 0x00750000, 0x004F0031, N}},
        {0x24, {0x00470000, 0x00770000, 0x00470037, N}},
        {0x25, {0x004B0000, 0x00730000, 0x004B0034, 0x004B0000}},
        {0x26, {0x00480000, 0x008D0000, 0x00480038, 0x00480000}},
        {0x27, {0x004D0000, 0x00740000, 0x004D0036, 0x004D0000}},
        {0x28, {0x00500000, 0x00910000, 0x00500032, 0x00500000}},
        {0x2C, {N, 0x00720000, 0x0037002A, N}},
        {0x2D, {0x00520000, 0x00920000, 0x00520030, N}},
        {0x2E, {0x00530000, 0x00930000, 0x0053002E, N}},
        {0x6B, {0x004E002B, 0x004E002B, 0x004E002B, N}},
        {0x6D, {0x004A002D, 0x004A002D, 0x004A002D, N}},
        // F1 .. F12
        {0x70, {0x003B0000, 0x005E0000, 0x00540000, 0x00680000}},
        {0x71, {0x003C0000, 0x005F0000, 0x00550000, 0x00690000}},
        {0x72, {0x003D0000, 0x00600000, 0x00560000, 0x006A0000}},
        {0x73, {0x003E0000, 0x006B0000, 0x00570000, 0x006B0000}},
        {0x74, {0x003F0000, 0x00620000, 0x00580000, 0x006C0000}},
        {0x75, {0x00400000, 0x00630000, 0x00590000, 0x006D0000}},
        {0x76, {0x00410000, 0x00640000, 0x005A0000, 0x006E0000}},
        {0x77, {0x00420000, 0x00650000, 0x005B0000, 0x006F0000}},
        {0x78, {0x00430000, 0x00710000, 0x005C0000, 0x00700000}},
        {0x79, {0x00440000, 0x00670000, 0x005D0000, 0x00710000}},
        {0x7A, {0x00850000, 0x00890000, 0x00870000, 0x008B0000}},
        {0x7B, {0x00860000, 0x008A0000, 0x00880000, 0x008C0000}},
        // digits: Ctrl and Alt only
        {'0', {N, 0x00030001, N, 0x00810000}},
        {'1', {N, 0x00030002, N, 0x00780000}},
        {'2', {N, 0x00030000, N, 0x00790000}},
        {'3', {N, 0x00030003, N, 0x007A0000}},
        {'4', {N, 0x00030004, N, 0x007B0000}},
        {'5', {N, 0x00030005, N, 0x007C0000}},
        {'6', {N, 0x0007001E, N, 0x007D0000}},
        {'7', {N, 0x00030006, N, 0x007E0000}},
        {'8', {N, 0x00030007, N, 0x007F0000}},
        {'9', {N, 0x00030008, N, 0x00800000}},
    };
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                           0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; i++)
        t[letters[i]] = {N, scans[i] << 16 | (i + 1), N, scans[i] << 16};
    return t;
}

void set_column(int col)
{
    switch (col) {
    case CTRL: keys_Down({VK_CONTROL, VK_LCONTROL}); break;
    case SHIFT: keys_Down({VK_SHIFT, VK_LSHIFT}); break;
    case ALT: keys_Down({VK_MENU, VK_LMENU}); break;
    default: keys_Down({}); break;
    }
}

class Win32Keys : public ::testing::Test {
protected:
    HWND win = nullptr;
    void SetUp() override
    {
        win = testwin_Shared(L"varn keys", 40, 30, 200, 100);
        ASSERT_TRUE(win);
        testwin_MakeDisplay(win);
        input_Open();
        testwin_Purge();
    }
    void TearDown() override
    {
        keys_Down({});
        input_Close();
        testwin_Purge();
        dd_GetEmuPaintPtr()->window = nullptr;
    }
    // Posts the key to the display window and reads it back.
    int post_read(unsigned vk, bool sys)
    {
        PostMessageW(win, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
        return kb_Read();
    }
};

}  // namespace

TEST_F(Win32Keys, EveryListedCell)
{
    auto table = expected_table();
    int checked = 0;
    for (int vk = 0; vk < 0x80; vk++) {
        for (int col = 0; col < 4; col++) {
            auto it = table.find(vk);
            int want = it == table.end() ? N : it->second[col];
            set_column(col);
            if (want == N) {
                // No code: the key reaches the program only as a character message.
                EXPECT_EQ(mgr_TranslateVKey(vk, col == ALT), N) << std::hex << "vk " << vk << " col " << col;
                continue;
            }
            EXPECT_EQ(post_read(vk, col == ALT), want) << std::hex << "vk " << vk << " col " << col;
            checked++;
        }
    }
    EXPECT_EQ(checked, 175);  // the cells with a code
    EXPECT_EQ(testwin_Purge(), 0);  // table keys for the display window are not translated
}

TEST_F(Win32Keys, Exceptions)
{
    keys_Down({VK_CONTROL});
    EXPECT_EQ(post_read(VK_OEM_MINUS, false), 0x00820000);
    EXPECT_EQ(post_read(VK_OEM_5, false), 0x002B001C);
    keys_Down({});
    EXPECT_EQ(mgr_TranslateVKey(VK_OEM_MINUS, false), N);
    EXPECT_EQ(mgr_TranslateVKey(0xBA, false), N);  // above 0x7F
    EXPECT_EQ(mgr_TranslateVKey(0x1B0, false), N);
    keys_Down({VK_MENU, VK_LMENU});
    EXPECT_EQ(post_read('X', true), 0x002D0000);
}

// Which column the modifiers choose: Alt over Ctrl over Shift, AltGr (the
// right Alt of a plain key-down) none at all; every key of the table, the two
// Ctrl exceptions above 0x7F included.
TEST_F(Win32Keys, ModifierPrecedence)
{
    auto table = expected_table();
    const struct {
        const char* name;
        std::vector<int> down;
        bool sys;
        int col;  // -1: no code (AltGr)
    } cases[] = {
        {"none", {}, false, PLAIN},
        {"Ctrl", {VK_CONTROL, VK_LCONTROL}, false, CTRL},
        {"Shift", {VK_SHIFT, VK_LSHIFT}, false, SHIFT},
        {"Ctrl+Shift", {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}, false, CTRL},
        {"Alt", {VK_MENU, VK_LMENU}, true, ALT},
        {"Alt+Ctrl", {VK_MENU, VK_LMENU, VK_CONTROL, VK_LCONTROL}, true, ALT},
        {"Alt+Shift", {VK_MENU, VK_LMENU, VK_SHIFT, VK_LSHIFT}, true, ALT},
        {"Alt+Ctrl+Shift", {VK_MENU, VK_LMENU, VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}, true, ALT},
        {"left Alt, plain key-down", {VK_MENU, VK_LMENU}, false, ALT},
        {"AltGr", {VK_MENU, VK_RMENU, VK_CONTROL, VK_LCONTROL}, false, -1},
        {"right Alt as a system key", {VK_MENU, VK_RMENU}, true, ALT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE st[256] = {};
        for (int vk : c.down)
            st[vk] = 0x80;
        SetKeyboardState(st);
        for (int vk = 0; vk < 0x80; vk++) {
            auto it = table.find(vk);
            int want = c.col < 0 || it == table.end() ? N : it->second[c.col];
            ASSERT_EQ(mgr_TranslateVKey(vk, c.sys), want) << std::hex << "vk " << vk;
        }
        EXPECT_EQ(mgr_TranslateVKey(VK_OEM_MINUS, c.sys), c.col == CTRL ? 0x00820000 : N);
        EXPECT_EQ(mgr_TranslateVKey(VK_OEM_5, c.sys), c.col == CTRL ? 0x002B001C : N);
    }
}

// Hexadecimal entry step by step: each key-down's answer and the count of keys
// the entry has taken. AltGr is looked at before the entry: it neither starts
// nor counts one.
TEST_F(Win32Keys, HexEntryCountsAcrossKeyDowns)
{
    mgr.hexnumpad = 1;
    mgr.hexcount = 0;
    enum { L, R, OFF };  // left Alt (system key), AltGr (plain key-down), no modifier
    const struct {
        int mods;
        unsigned vk;
        int want, count;
    } steps[] = {
        {L, VK_ADD, N, 1},           {L, '0', N, 2},          {L, 'F', N, 3},
        {L, VK_NUMPAD7, N, 4},       {L, 'a' - 32, N, 5},     {L, VK_ADD, N, 0},
        {L, 'E', 0x00120000, 0},     {L, VK_ADD, N, 1},       {L, 'G', N, 0},
        {L, 'G', 0x00220000, 0},     {R, VK_ADD, N, 0},       {L, 'E', 0x00120000, 0},
        {L, VK_ADD, N, 1},           {R, 'C', N, 1},          {L, 'C', N, 2},
        {OFF, VK_F1, key_F1, 0},     {L, 'C', 0x002E0000, 0}, {L, VK_ADD, N, 1},
        {L, VK_F1, N, 0},            {L, VK_F1, 0x00680000, 0},
    };
    int i = 0;
    for (const auto& st : steps) {
        SCOPED_TRACE(i++);
        if (st.mods == L)
            keys_Down({VK_MENU, VK_LMENU});
        else if (st.mods == R)
            keys_Down({VK_MENU, VK_RMENU, VK_CONTROL, VK_LCONTROL});
        else
            keys_Down({});
        EXPECT_EQ(mgr_TranslateVKey(st.vk, st.mods == L), st.want);
        EXPECT_EQ(mgr.hexcount, st.count);
    }
    mgr.hexnumpad = 0;
    mgr.hexcount = 0;
}

// The Latin-1 conversion of character messages: the 15 characters when on,
// nothing when off, and never a character beyond Latin-1 that shares a low byte.
TEST_F(Win32Keys, Latin1ConversionOnAndOff)
{
    const std::map<unsigned, unsigned> cp437 = {{0xC4, 0x8E}, {0xC7, 0x80}, {0xD1, 0xA5}, {0xD6, 0x99},
                                                {0xDC, 0x9A}, {0xE1, 0xA0}, {0xE4, 0x84}, {0xE7, 0x87},
                                                {0xE9, 0x82}, {0xED, 0xA1}, {0xF1, 0xA4}, {0xF3, 0xA2},
                                                {0xF6, 0x94}, {0xFA, 0xA3}, {0xFC, 0x81}};
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        mgr_hControl(DIG_HC_CVT437, &on, nullptr);
        for (unsigned hi : {0x000u, 0x100u, 0x2000u, 0xFF00u}) {
            for (unsigned lo = 0; lo < 0x100; lo++) {
                unsigned ch = hi | lo;
                auto it = cp437.find(ch);
                unsigned want = on && it != cp437.end() ? it->second : ch;
                ASSERT_EQ(mgr_Cvt437(ch), want) << std::hex << ch;
            }
        }
        // Through the read, as character messages arrive.
        PostMessageW(win, WM_CHAR, 0xE9, 1);
        PostMessageW(win, WM_CHAR, 0x1E9, 1);
        EXPECT_EQ(kb_Read(), on ? 0x82 : 0xE9);
        EXPECT_EQ(kb_Read(), 0x1E9);
    }
}

namespace {
// The display window's answer to WM_CLOSE.
LRESULT CALLBACK quit_on_close(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}
}  // namespace

// Alt+F4 as the system sends it (Alt in the context bit) closes the window: both the read and the wait
// give the quit key; F4 with Ctrl stays the key of the table.
TEST_F(Win32Keys, AltF4GivesTheQuitKey)
{
    HWND closing = testwin_Shared(L"varn closing", 40, 30, 200, 100, quit_on_close);
    ASSERT_TRUE(closing);
    testwin_MakeDisplay(closing);
    testwin_Purge();
    const LPARAM alt = 1 | (LPARAM)KF_ALTDOWN << 16;
    keys_Down({VK_MENU, VK_LMENU});
    PostMessageW(closing, WM_SYSKEYDOWN, VK_F4, alt);
    EXPECT_EQ(kb_Read(), key_Quit);
    PostMessageW(closing, WM_SYSKEYDOWN, VK_F4, alt);
    EXPECT_EQ(mgr_hWait(100), key_Quit);
    testwin_Purge();
    keys_Down({VK_CONTROL, VK_LCONTROL});
    PostMessageW(closing, WM_KEYDOWN, VK_F4, 1);
    EXPECT_EQ(kb_Read(), 0x006B0000);
    EXPECT_EQ(testwin_Purge(), 0);
}

TEST_F(Win32Keys, AltGrBringsTheCharacter)
{
    keys_Down({VK_MENU, VK_RMENU, VK_CONTROL, VK_LCONTROL});
    EXPECT_EQ(mgr_TranslateVKey('Q', false), N);
    PostMessageW(win, WM_KEYDOWN, 'Q', 1);
    PostMessageW(win, WM_CHAR, '@', 1);
    EXPECT_EQ(kb_Read(), '@');
    // As a system key the Alt column holds.
    EXPECT_EQ(mgr_TranslateVKey('Q', true), 0x00100000);
    testwin_Purge();
}

TEST_F(Win32Keys, KeyForAnotherWindowIsTranslated)
{
    HWND other = testwin_Shared(L"varn other", 300, 30, 100, 100);
    keys_Down({});
    PostMessageW(other, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(kb_Read(), key_Up);
    testwin_Purge();
}

namespace {
void set_hexnumpad(const char* data, DWORD type, DWORD size)
{
    HKEY k;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Input Method", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                    nullptr);
    if (data)
        RegSetValueExA(k, "EnableHexNumpad", 0, type, (const BYTE*)data, size);
    else
        RegDeleteValueA(k, "EnableHexNumpad");
    RegCloseKey(k);
}
}  // namespace

TEST_F(Win32Keys, HexNumpadSetting)
{
    const DWORD one = 1;
    const struct {
        const char* data;
        DWORD type, size;
        bool on;
    } cases[] = {
        {"1", REG_SZ, 2, true},
        {"1x", REG_SZ, 1, true},  // stored without its terminator
        {"0", REG_SZ, 2, false},
        {"11", REG_SZ, 3, false},
        {(const char*)&one, REG_DWORD, 4, false},
        {nullptr, 0, 0, false},
    };
    for (auto& c : cases) {
        set_hexnumpad(c.data, c.type, c.size);
        mgr_hOpen(&dig_table);
        keys_Down({VK_MENU, VK_LMENU});
        EXPECT_EQ(mgr_TranslateVKey(VK_ADD, true), N);
        int a = mgr_TranslateVKey('A', true);
        EXPECT_EQ(a, c.on ? N : 0x001E0000) << (c.data && c.type == REG_SZ ? c.data : "(other)");
    }
    set_hexnumpad("1", REG_SZ, 2);
    mgr_hOpen(&dig_table);
    keys_Down({VK_MENU, VK_LMENU});
    // numeric +, hex digits: nothing; a second + ends the entry.
    EXPECT_EQ(mgr_TranslateVKey(VK_ADD, true), N);
    EXPECT_EQ(mgr_TranslateVKey('E', true), N);
    EXPECT_EQ(mgr_TranslateVKey(VK_NUMPAD9, true), N);
    EXPECT_EQ(mgr_TranslateVKey('9', true), N);
    EXPECT_EQ(mgr_TranslateVKey(VK_ADD, true), N);
    EXPECT_EQ(mgr_TranslateVKey('E', true), 0x00120000);
    // Another key ends the entry too (and gives nothing itself).
    EXPECT_EQ(mgr_TranslateVKey(VK_ADD, true), N);
    EXPECT_EQ(mgr_TranslateVKey('G', true), N);
    EXPECT_EQ(mgr_TranslateVKey('E', true), 0x00120000);
    // Releasing Alt resets it.
    EXPECT_EQ(mgr_TranslateVKey(VK_ADD, true), N);
    keys_Down({});
    EXPECT_EQ(mgr_TranslateVKey(VK_F1, false), key_F1);
    keys_Down({VK_MENU, VK_LMENU});
    EXPECT_EQ(mgr_TranslateVKey('E', true), 0x00120000);
    set_hexnumpad(nullptr, 0, 0);
    mgr_hOpen(&dig_table);
}
