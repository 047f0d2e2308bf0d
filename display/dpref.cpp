// The display preferences, the mode word and the open function built from them.
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"

// Holds the default display preferences and packs their width, height and depth into one mode word
// for the display manager's open. win_ModeArg reads them when called, so changes must be made
// before that.
dpref_struct curr_dprefstruc = {"tarnwick", "Tarnwick Application", 0, 0};

dprefw_struct curr_dprefwstruc = {
    nullptr, SW_SHOWNORMAL, 0, 0, 0, 0, 0, 0, 0,
    {"NotoSansCJK-Black.otf", "NotoSansCJK-Bold.otf", "NotoSansCJK-DemiLight.otf", "NotoSansCJK-Light.otf",
     "NotoSansCJK-Medium.otf", "NotoSansCJK-Regular.otf", "NotoSansCJK-Thin-Windows.otf", "NotoSansHant-Black.otf",
     "NotoSansHant-Bold.otf", "NotoSansHant-DemiLight.otf", "NotoSansHant-Light.otf", "NotoSansHant-Medium.otf",
     "NotoSansHant-Regular.otf", "NotoSansHant-Thin-Windows.otf", nullptr, nullptr, nullptr},
};

int mgr_PackMode(int w, int h, int d)
{
    // Masking keeps an oversized value out of its neighbour's bits, so a width of 8192 becomes 0.
    // 640, 480, 32 gives 335544320 + 30720 + 32 = 335575072.
    return static_cast<int>((static_cast<unsigned>(w & 0x1FFF) << 19) + ((h & 0x1FFF) << 6) + (d & 0x3F));
}

void mgr_UnpackMode(int mode, int* w, int* h, int* d)
{
    unsigned m = static_cast<unsigned>(mode);
    *w = (m >> 19) & 0x1FFF;
    *h = (m >> 6) & 0x1FFF;
    *d = m & 0x3F;
}

int win_ModeArg(_dig_struct* table)
{
    const dprefw_struct& p = curr_dprefwstruc;
    return mgr_DDrawOpen(table, mgr_PackMode(p.width, p.height, p.depth));
}
