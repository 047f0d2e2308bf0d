// The installer's prompt boxes: modal with an OK button, or a modeless message, in a plain or skinned look.
#pragma once
#include <wchar.h>

class Sed;

bool opc_Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon, const char* font);
bool opc_Prompt2(const char* title, const wchar_t* text, const wchar_t* text2, int x, int y, int icon,
                 const char* font);
// Replaces the current message box (a null text only removes it).
bool opc_Message2(const char* title, const char* text, const char* text2, int x, int y, int icon, const char* font);
bool opc_Message2(const char* title, const wchar_t* text, const wchar_t* text2, int x, int y, int icon,
                  const char* font);
// Removes the current message box.
void opc_Message2();
// The look of later boxes; plain by default.
void opc_SetSkinnedStyle(bool skinned);

// The builders: an open, drawn box, or null. x, y is the centre; -10000 or
// less centres on that axis.
Sed* opc_BuildPlain(const char* title, const char* text, const char* text2, bool ok, int x, int y,
                    const char* font);
Sed* opc_BuildPlain(const char* title, const wchar_t* text, const wchar_t* text2, bool ok, int x, int y,
                    const char* font);
Sed* opc_BuildSkinned(const char* title, const char* text, const char* text2, bool ok, int x, int y, int icon,
                      const char* font);
Sed* opc_BuildSkinned(const char* title, const wchar_t* text, const wchar_t* text2, bool ok, int x, int y,
                      int icon, const char* font);

// The current message box, null when none.
Sed* opc_CurrentMessage();
