// Virtual keys to key codes: the 128-by-4 table (plain, Ctrl, Shift, Alt), AltGr, hexadecimal entry.
#include <string.h>
#include "display/input/keys.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"

namespace {

// Fills a table of key codes once, during static initialisation, and looks keys up in it by
// virtual key and shift column. mgr_TranslateVKey reads the keyboard state, picks the column and
// returns key_None for a key without a code of its own, whose character may then arrive as a
// separate message. Progress of a hexadecimal entry stays in mgr.hexcount between calls, so key
// messages must come through in order. mgr_Cvt437 does the matching step for characters.
enum { PLAIN, CTRL, SHIFT, ALT };

struct VKeyTable {
    int cell[128][4];
    VKeyTable();
    void row(int vk, int plain, int ctrl, int shift, int alt)
    {
        cell[vk][PLAIN] = plain;
        cell[vk][CTRL] = ctrl;
        cell[vk][SHIFT] = shift;
        cell[vk][ALT] = alt;
    }
};

const int N = key_None;

VKeyTable::VKeyTable()
{
    // Cells not set below stay key_None. Plain and shifted letters rely on this, as their text
    // comes from WM_CHAR.
    for (auto& r : cell)
        for (int& c : r)
            c = N;
    // The upper 16 bits hold the scan or extended code, the lower 16 the character: Enter is 0x1C
    // with 0x0D.
    row(0x08, 0x000E0008, 0x000E007F, 0x000E0008, N);
    row(0x09, 0x000F0009, N, 0x000F0000, N);
    row(0x0D, 0x001C000D, 0x001C000D, 0x001C000D, N);
    row(0x1B, 0x0001001B, N, 0x0001001B, N);
    row(0x20, 0x00000020, 0x00000020, 0x00000020, N);
    row(0x21, 0x00490000, 0x00840000, 0x00490039, N);
    row(0x22, 0x00510000, 0x00760000, 0x00510033, N);
    row(0x23, 0x004F0000, 0x00750000, 0x004F0031, N);
    row(0x24, 0x00470000, 0x00770000, 0x00470037, N);
    row(0x25, 0x004B0000, 0x00730000, 0x004B0034, 0x004B0000);
    row(0x26, 0x00480000, 0x008D0000, 0x00480038, 0x00480000);
    row(0x27, 0x004D0000, 0x00740000, 0x004D0036, 0x004D0000);
    row(0x28, 0x00500000, 0x00910000, 0x00500032, 0x00500000);
    row(0x2C, N, 0x00720000, 0x0037002A, N);
    row(0x2D, 0x00520000, 0x00920000, 0x00520030, N);
    row(0x2E, 0x00530000, 0x00930000, 0x0053002E, N);
    row(0x6B, 0x004E002B, 0x004E002B, 0x004E002B, N);
    row(0x6D, 0x004A002D, 0x004A002D, 0x004A002D, N);
    for (int i = 0; i < 10; i++) {
        int ctrl = i == 3 ? 0x6B : i == 8 ? 0x71 : 0x5E + i;  // Ctrl+F4, Ctrl+F9 as Alt+F4, Alt+F10
        row(0x70 + i, (0x3B + i) << 16, ctrl << 16, (0x54 + i) << 16, (0x68 + i) << 16);
    }
    row(0x7A, 0x00850000, 0x00890000, 0x00870000, 0x008B0000);
    row(0x7B, 0x00860000, 0x008A0000, 0x00880000, 0x008C0000);
    static const unsigned char scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; i++) {
        // Ctrl+C has i = 2, giving 0x002E0003, and Alt+C gives 0x002E0000.
        cell['A' + i][CTRL] = scan[i] << 16 | (i + 1);
        cell['A' + i][ALT] = scan[i] << 16;
    }
    static const int ctrldigit[10] = {0x00030001, 0x00030002, 0x00030000, 0x00030003, 0x00030004,
                                      0x00030005, 0x0007001E, 0x00030006, 0x00030007, 0x00030008};
    for (int i = 0; i < 10; i++) {
        cell['0' + i][CTRL] = ctrldigit[i];
        // Alt+1 to Alt+9 run from 0x78 to 0x80, and Alt+0 follows as 0x81.
        cell['0' + i][ALT] = i == 0 ? 0x00810000 : (0x77 + i) << 16;
    }
}

const VKeyTable table;

// The shift keys of the current message, read in one call.
struct Shift {
    BYTE st[256];
    Shift()
    {
        // If the state cannot be read, all keys count as up and the plain column is used.
        if (!GetKeyboardState(st))
            memset(st, 0, sizeof st);
    }
    bool down(int vk) const { return (st[vk] & 0x80) != 0; }
};

bool hex_digit(unsigned vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'F') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9);
}

}  // namespace

int mgr_TranslateVKey(unsigned vkey, bool syskey)
{
    int col;
    const Shift sh;
    if (sh.down(VK_MENU)) {
        // Windows reports AltGr as Ctrl with right Alt, and such keys arrive as WM_KEYDOWN, so
        // syskey is false. Right Alt alone sends WM_SYSKEYDOWN and goes on to the Alt column.
        if (!syskey && sh.down(VK_RMENU))
            return key_None;  // AltGr: the character message brings the character
        if (mgr.hexnumpad) {
            // Alt with plus, 4, 1 takes hexcount through 1, 2 and 3. Each returns key_None, so the
            // message is dispatched to the system. A second plus or a key that is no hexadecimal
            // digit ends the count.
            if (vkey == VK_ADD) {
                if (mgr.hexcount == 0) {
                    mgr.hexcount = 1;
                    return table.cell[VK_ADD][ALT];
                }
                mgr.hexcount = 0;
                return key_None;
            }
            if (mgr.hexcount > 0) {
                if (hex_digit(vkey))
                    mgr.hexcount++;
                else
                    mgr.hexcount = 0;
                return key_None;
            }
        }
        col = ALT;
    } else {
        // Ctrl wins over Shift, so Ctrl+Shift+Left gives the Ctrl code.
        col = sh.down(VK_CONTROL) ? CTRL : sh.down(VK_SHIFT) ? SHIFT : PLAIN;
        mgr.hexcount = 0;
    }
    // Both keys lie above 0x7F, so they must be handled before the bound check that protects the
    // 128-row table.
    if (col == CTRL && vkey == VK_OEM_MINUS)
        return 0x00820000;
    if (col == CTRL && vkey == VK_OEM_5)
        return 0x002B001C;
    if (vkey > 0x7F)
        return key_None;
    return table.cell[vkey][col];
}

unsigned mgr_Cvt437(unsigned ch)
{
    // With conversion off, characters pass unchanged, as do unlisted ones when it is on; 0xE4
    // becomes 0x84.
    if (!mgr.cvt437)
        return ch;
    switch (ch) {
    case 0xC4: return 0x8E;
    case 0xC7: return 0x80;
    case 0xD1: return 0xA5;
    case 0xD6: return 0x99;
    case 0xDC: return 0x9A;
    case 0xE1: return 0xA0;
    case 0xE4: return 0x84;
    case 0xE7: return 0x87;
    case 0xE9: return 0x82;
    case 0xED: return 0xA1;
    case 0xF1: return 0xA4;
    case 0xF3: return 0xA2;
    case 0xF6: return 0x94;
    case 0xFA: return 0xA3;
    case 0xFC: return 0x81;
    default: return ch;
    }
}
