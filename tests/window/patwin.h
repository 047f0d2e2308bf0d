// Test windows that paint a pattern of (window, inner x, y) through their aux handler, darker for Shadow.
#pragma once
#include <string.h>
#include <new>
#include "winfix.h"

namespace winfix {

class PatWin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) PatWin; }
    };
    static inline Maker Factory;
    int id = 0;
    int offx = 0, offy = 0;  // content offset (scrolled contents)
    int paints = 0, shadows = 0;
    PatWin() { SetUserPaint(true); }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 901; }

    static uint32_t pattern(int id, int x, int y) { return (uint32_t)((id * 40503u) ^ (x * 2654435761u) ^ (y * 97u)) & 0xFFFFFF; }
    static int aux(Common* c, int msg, void* in, void*)
    {
        if (msg != auxmsg_Paint && msg != auxmsg_Shadow)
            return 1;
        PatWin* w = static_cast<PatWin*>(c);
        _ptd* p = (_ptd*)in;
        (msg == auxmsg_Paint ? w->paints : w->shadows)++;
        for (int y = p->box->ymin; y < p->box->ymax; y++)
            for (int x = p->box->xmin; x < p->box->xmax; x++) {
                int dx = x + w->GetXmin(), dy = y + w->GetYmin();
                if (dx < 0 || dy < 0 || dx >= (int)disp.w || dy >= (int)disp.h)
                    continue;
                uint32_t v = pattern(w->id, x + w->offx, y + w->offy);
                disp.px(dx, dy) = msg == auxmsg_Paint ? v : (v >> 1) & 0x7F7F7F;
            }
        return 1;
    }
};

// A pattern window whose memory is overwritten when it is freed, so a late read of it shows.
class PoisonPat : public PatWin {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) PoisonPat; }
    };
    static inline Maker Factory;
    const void* GetFactory() const override { return &Factory; }
    static void operator delete(void* p, size_t n)
    {
        memset(p, 0xDD, n);
        ::operator delete(p);
    }
};

inline PatWin* open_pat(int id, _opbox box, ofont_struct* font = nullptr)
{
    PatWin* w = static_cast<PatWin*>(Win::PixOpen(&PatWin::Factory, &box, font));
    if (w) {
        w->id = id;
        w->SetAux(PatWin::aux);
        w->SetCursorColor(0xFFFF00u + (unsigned)id);
    }
    return w;
}

}  // namespace winfix
