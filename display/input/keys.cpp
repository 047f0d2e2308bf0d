// The character of a key code.
#include "display/input/keys.h"

int ascii(int key)
{
    switch ((key >> 16) & 0xFF) {
    case 0x36:
    case 0x3A:
    case 0x45:
    case 0x46:
    case 0x4C:
        return 0;
    default:
        return key & 0xFFFF;
    }
}
