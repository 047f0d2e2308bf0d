// GDI objects of a Unicode font and the gdi32 entry points bound at run time from the system folder.
#pragma once
#include <windows.h>

struct ufont_gdi {
    HFONT font;
    HFONT arabic;
    HFONT selected;
    HGDIOBJ previous;
    HDC dc;
    MAT2 transform;
};

// Binds AddFontResourceExA and GetGlyphIndicesW from gdi32.dll of the system
// folder, once; false when either is missing.
bool ufontgdi_Bind();
int ufontgdi_AddFontResourceEx(const char* path);
DWORD ufontgdi_GetGlyphIndices(HDC dc, const wchar_t* text, int n, WORD* out);
