// Validation lists and format commands of text fields, and the growable work buffer they use.
#ifndef VARN_EDITOR_VALID_H
#define VARN_EDITOR_VALID_H
#include <wchar.h>

class Sed;
struct menu_struct;

// 1 when the text is valid for the list: an optional option block "{i s N}" then comma-separated items.
int valid_String(const char* text, const char* list);
int valid_String(const wchar_t* text, const char* list);
// Rewrites a text of field width L (the buffer holds L + 1) by the format commands; 0 without commands.
int valid_FormatText(wchar_t* text, int L, const char* format);
// Rewrites field n's text by the format commands; 1 when the text changed.
int valid_Format(Sed* s, int n, const char* format);
// The menu's work buffer with room for n characters and a terminator; null when it cannot grow.
wchar_t* menu_WorkBuffer(menu_struct* m, int n);

// Character tests and case of the field layer: values 0-255 as unsigned char, others unchanged.
int valid_isprint(int ch);
int valid_toupper(int ch);
int valid_tolower(int ch);

#endif
