// Fatal error numbers of the screen editor (module 1, "PELL").
#ifndef VARN_EDITOR_PELL_H
#define VARN_EDITOR_PELL_H

enum {
    PELL_FREEFIELD = 1,
    PELL_FIRSTCHAR = 2,
    PELL_LASTCHAR = 6,
    PELL_NEXTCHAR = 7,
    PELL_SETCHAR = 11,
    PELL_SETSTRING = 12,
    PELL_GETDATA = 13,
    PELL_SETDATA = 14,
    PELL_DESTROY = 40,
    PELL_FLUSH = 41,
    PELL_CONV_LONG = 53,     // a conversion produced 511 characters or more
    PELL_DESTROYED = 54,
    PELL_C_FULL = 55,
    PELL_CONV_BAD = 56,
    PELL_EOF = 58,
    PELL_REPEAT_FORM = 59,
    PELL_TOO_LONG = 60,
    PELL_MENU = 61,
    PELL_P_FULL = 62,
    PELL_REPEAT_FULL = 63,
    PELL_REPEAT_COUNT = 64,
    PELL_FIELD_MENU = 69,
    PELL_A_BRACKET = 70,
    PELL_A_FULL = 71,
    PELL_AT = 74,
    PELL_P_BRACKET = 75,
    PELL_C_BRACKET = 76,
    PELL_OPTION = 77,
    PELL_NAME = 79,
    PELL_MOVE_MENU = 80,
    PELL_MOVE_FIELD = 81,
    PELL_DELETE_FIELD = 82,
    PELL_SETTB = 89,
    PELL_TB_CLOSE = 170,
    PELL_PUT_POS = 175,
    PELL_PUT_MENU = 176,
    PELL_VARKIND = 180,
};

// Reports error number n of the screen editor; extra is the menu_Printf
// call number (0: none). Does not return.
[[noreturn]] void pell_Fatal(int n, int extra = 0);

#endif
