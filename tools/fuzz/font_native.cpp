// Native stand-ins for the font fuzz target: no program folder, no folders or paths, no Unicode fonts.
#include "draw/exepath.h"
#include "draw/ufont/ufont.h"
#include "util/pcdir.h"

const char* get_exe_path() { return ""; }

void* pcdir_Open(const char*, unsigned char) { return nullptr; }
int pcdir_Read(void*, _ofile*) { return 0; }
void pcdir_Close(void*) {}

UnicodeFont* ufm_GetFont(const ofont_struct*) { return nullptr; }
bool ufont_Measure(UnicodeFont*, const char*, int, int, int*) { return false; }
bool ufont_MeasureW(UnicodeFont*, const wchar_t*, int, int, int*) { return false; }
bool ufont_DrawString(UnicodeFont*, const char*, int, int, ufont_drawctx*) { return false; }
bool ufont_DrawStringW(UnicodeFont*, const wchar_t*, int, int, ufont_drawctx*) { return false; }

// The loader's path building is not reached by the target (no file is opened).
int pcdir_MakePath(char*, int, const char*) { return 0; }
int pcdir_Join(char*, int, const char*, const char*) { return 0; }
int pcdir_Split(const char*, char*, int, char*, int) { return 0; }
