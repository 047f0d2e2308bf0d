// A fake display driver for disp_Init: its open function, a 640x480 mode with a 8x14 font,
// and a record of the controls and closes it received.
#pragma once
#include <string.h>
#include <vector>
#include "display/disp.h"

// Plays a display driver whose state lives in one object, so a test can set its answers beforehand
// and inspect its records afterwards. The device table takes plain function pointers, so the
// callbacks reach the object through the static current pointer, and it must stay alive while the
// table is in use. open hooks the other callbacks into the table; from then on controls are logged
// before they are answered.
struct FakeDriver {
    disp_moderec mode = {640, 480, {0, 0}, 1, nullptr};
    disp_infohead info = {};
    char state[16] = {};
    std::vector<int> dcontrols;
    std::vector<int> hcontrols;
    int opens = 0, closes = 0;
    bool open_fails = false;
    uint32_t fg[256] = {}, bg[256] = {};

    static FakeDriver* current;

    FakeDriver()
    {
        current = this;
        info.mode = &mode;
        info.ncolors = 16777216;
        info.font.desc.width = 8;
        info.font.desc.height = 14;
    }
    ~FakeDriver() { current = nullptr; }

    static int open(_dig_struct* t)
    {
        FakeDriver& d = *current;
        d.opens++;
        // The attempt is already counted, and the table is left as it was.
        if (d.open_fails)
            return 0;
        t->dClose = close;
        t->dControl = control;
        t->hControl = hcontrol;
        t->caps |= 0x1F;
        t->drvdata = d.state;
        t->drvsize = sizeof d.state;
        return 1;
    }
    static void close(_dig_struct*) { current->closes++; }
    static int control(_dig_dcmsg code, void* in, void* out)
    {
        FakeDriver& d = *current;
        d.dcontrols.push_back(code);
        switch (code) {
        case DIG_DC_INFO:
            *(disp_infohead**)out = &d.info;
            return 1;
        case DIG_DC_SETATTR: {
            // Byte 0 is the attribute, bytes 1 to 4 its background and 5 to 8 its foreground.
            // memcpy is used because the colours start at odd offsets.
            const unsigned char* p = (const unsigned char*)in;
            memcpy(&d.bg[p[0]], p + 1, 4);
            memcpy(&d.fg[p[0]], p + 5, 4);
            return 1;
        }
        case DIG_DC_ATTRFG:
            *(uint32_t*)out = d.fg[*(const uint8_t*)in];
            return 1;
        case DIG_DC_ATTRBG:
            *(uint32_t*)out = d.bg[*(const uint8_t*)in];
            return 1;
        // Other codes report success but leave out unwritten.
        default:
            return 1;
        }
    }
    static int hcontrol(_dig_hcmsg code, void*, void*)
    {
        current->hcontrols.push_back(code);
        return 1;
    }
    int count(const std::vector<int>& v, int code) const
    {
        int n = 0;
        for (int c : v)
            n += c == code;
        return n;
    }
};

inline FakeDriver* FakeDriver::current = nullptr;
