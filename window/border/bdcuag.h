// Bdcuag, the graphic CUA border, and its six light variants with flat scroll bars.
#pragma once
#include <new>
#include "window/border/bdcua.h"

class Bdcuag : public Bdcua {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override;
    };
    static Maker Factory;

    Bdcuag();
    ~Bdcuag() override {}
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == OBJID_BDCUAG || id == OBJID_BORDER; }
    int GetID() const override { return OBJID_BDCUAG; }
    bool Init(Win* w) override;
    void SetPrompt(const char* text) override;
    void Draw(_ptd* ptd) override { _DrawOrShadow(ptd, 0); }
    void Shadow(_ptd* ptd) override { _DrawOrShadow(ptd, 1); }
    void Scroll() override { _ElementOrScroll(1, 0); }
    int StartMouse(_mev* m) override;
    int Mouse(_mev* m) override;
    int EndMouse(_mev* m) override;
    bool Element(int e) override { return _ElementOrScroll(0, e); }

    void _DrawOrShadow(_ptd* ptd, int shadowed);
    bool _ElementOrScroll(int mode, int element);

    unsigned char light;
    uint32_t colorA, colorB;
    _opbox painted;  // scroll positions last painted
};

// The light variants: ids 524..529, colours of their own.
template <int ID, uint32_t A, uint32_t B>
class BdcuagLightT : public Bdcuag {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) BdcuagLightT; }
    };
    static inline Maker Factory;
    BdcuagLightT()
    {
        light = 1;
        colorA = A;
        colorB = B;
    }
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == ID || Bdcuag::Who(id); }
    int GetID() const override { return ID; }
};

typedef BdcuagLightT<524, 0x657AB3, 0x9CABD2> BdcuagLight;
typedef BdcuagLightT<525, 0x657AB3, 0x9CABD2> BdcuagLight2;
typedef BdcuagLightT<526, 0x657AB3, 0x959FB8> BdcuagLight3;
typedef BdcuagLightT<527, 0x6A8BCA, 0x9CABD2> BdcuagLight4;
typedef BdcuagLightT<528, 0x657AB3, 0xC1D3FF> BdcuagLight5;
typedef BdcuagLightT<529, 0x7E95D2, 0xC1D3FF> BdcuagLight6;

void bdcuag_SetSides(Win* w, unsigned long features);
int bdcuag_FrameWidth(Win* w, unsigned long features);
// The graphic border's minimum size and hit test (the border mouse).
void bdcuag_winmin(Win* w, unsigned long features, _opoint* pos, _opoint* size);
_border_element bdcuag_ParseMouse(Win* w, _mev* mev, unsigned long features, unsigned char elevmin, _barloc* loc);
// The title font of graphic borders: the system title font, else the display's default font.
ofont_struct* bdcuag_TitleFont();
// The cell of that font (1 for a missing or zero size): the unit of title rows, buttons and bars.
void bdcuag_TitleCell(int* cw, int* ch);
