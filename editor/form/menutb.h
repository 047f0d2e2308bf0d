// Writing a menu's literal text: menu_putTB and its wrappers.
#ifndef VARN_EDITOR_MENUTB_H
#define VARN_EDITOR_MENUTB_H

#include <wchar.h>

#include "editor/form/menu.h"

// Modes: 0 attributes set, text and filler apart; 3 attributes set without
// that separation; any other value leaves attributes alone (new cells take
// the attribute of the cells before them). 1, or 0 when refused or failed.
int menu_putTB(menu_struct* menu, int row, int col, const char* text, char fill, int len,
               unsigned char attr, unsigned char fill_attr, int mode);
int menu_putTB(menu_struct* menu, int row, int col, const wchar_t* text, wchar_t fill, int len,
               unsigned char attr, unsigned char fill_attr, int mode);

int menu_PutTextAttr(menu_struct* menu, int row, int col, const char* text, int len,
                     unsigned char attr, unsigned char fill_attr);
int menu_PutTextAttrW(menu_struct* menu, int row, int col, const wchar_t* text, int len,
                      unsigned char attr, unsigned char fill_attr);
int menu_PutFillAttr(menu_struct* menu, int row, int col, char ch, int len, unsigned char attr,
                     unsigned char fill_attr);
int menu_PutText(menu_struct* menu, int row, int col, const char* text, int len);
int menu_PutTextW(menu_struct* menu, int row, int col, const wchar_t* text, int len);
int menu_PutFill(menu_struct* menu, int row, int col, char ch, int len);

int menu_SetTB(menu_struct* menu, const char* text, int len);
int menu_SetTB(menu_struct* menu, const wchar_t* text, int len);
menu_struct* menu_ClearTB(menu_struct* menu);
int menu_LocateCursor(menu_struct* menu);

#endif
