// gdi32 entry points of the Unicode fonts, bound once from the system folder's gdi32.dll.
#include "draw/ufont/ufont_gdi.h"

#include <string.h>

// Finds two gdi32 functions at run time and calls them through stored pointers. Both wrappers go
// through ufontgdi_Bind, which does the lookup on its first call and answers from the stored
// pointers afterwards.
typedef int(WINAPI* AddFontResourceExA_fn)(LPCSTR, DWORD, PVOID);
typedef DWORD(WINAPI* GetGlyphIndicesW_fn)(HDC, LPCWSTR, int, LPWORD, DWORD);

static AddFontResourceExA_fn g_addFont;
static GetGlyphIndicesW_fn g_glyphIndices;
static bool g_tried;

bool ufontgdi_Bind()
{
    if (g_tried)
        return g_addFont && g_glyphIndices;
    // Set before the work, so a failed attempt isn't repeated.
    g_tried = true;
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    const char name[] = "\\gdi32.dll";
    // sizeof name counts the NUL, so the full path needs n + 11 bytes. A too small buffer makes n
    // the required size, which this test rejects as well.
    if (n == 0 || n + sizeof name > sizeof path)
        return false;
    strcpy(path + n, name);
    HMODULE gdi = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!gdi)
        return false;
    // The module is never freed, which keeps these pointers valid.
    g_addFont = reinterpret_cast<AddFontResourceExA_fn>(reinterpret_cast<void*>(GetProcAddress(gdi, "AddFontResourceExA")));
    g_glyphIndices =
        reinterpret_cast<GetGlyphIndicesW_fn>(reinterpret_cast<void*>(GetProcAddress(gdi, "GetGlyphIndicesW")));
    return g_addFont && g_glyphIndices;
}

int ufontgdi_AddFontResourceEx(const char* path)
{
    return ufontgdi_Bind() ? g_addFont(path, FR_PRIVATE, nullptr) : 0;
}

DWORD ufontgdi_GetGlyphIndices(HDC dc, const wchar_t* text, int n, WORD* out)
{
    return ufontgdi_Bind() ? g_glyphIndices(dc, text, n, out, 0) : GDI_ERROR;
}
