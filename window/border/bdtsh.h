// BdTsh, the skinned border: a frame fitted from one skin picture, an optional icon, title and prompt.
#pragma once
#include <stdint.h>
#include "window/border/bdcua.h"

struct pmap_struct;

// Side widths in pixels: top, left, right, bottom with prompt strip, bottom, bottom with the half-cell feature.
struct _bdtsh_sides {
    int16_t T, L, R, BP, B, BH;
};

class BdTshBase : public Bdcua {
public:
    BdTshBase(int skinId, int iconId, const _bdtsh_sides& sides, ofont_struct* font);
    ~BdTshBase() override;
    const void* GetFactory() const override = 0;
    bool Who(int id) const override { return id == OBJID_BDTSHBASE || id == OBJID_BORDER; }
    int GetID() const override { return OBJID_BDTSHBASE; }
    bool Init(Win* w) override;
    void SetPrompt(const char* text) override;
    void Draw(_ptd* ptd) override { _DrawOrShadow(ptd, 0); }
    void Shadow(_ptd* ptd) override { _DrawOrShadow(ptd, 1); }
    void Scroll() override;
    int StartMouse(_mev* m) override;
    int Mouse(_mev* m) override;
    int EndMouse(_mev* m) override;
    bool Element(int) override { return true; }

    // Replaces the extra icon; -1 removes it. False (and no icon) when the icon manager cannot give it.
    bool SetIcon(int id);
    void _DrawOrShadow(_ptd* ptd, int shadowed);

    pmap_struct* skin;
    int skinid;
    pmap_struct* icon;
    int iconid;
    _opbox iconbox;
    _bdtsh_sides sides;
    ofont_struct* titlefont;
};

class BdTsh : public BdTshBase {
public:
    BdTsh();
    ~BdTsh() override {}
    const void* GetFactory() const override;
    bool Who(int id) const override { return id == OBJID_BDTSH || BdTshBase::Who(id); }
    int GetID() const override { return OBJID_BDTSH; }
};

enum { BDTSH_SKIN = 20031 };

// Fixes the sides of w's skinned border for the features; nothing when they already have these widths.
void bdtsh_SetSides(Win* w, unsigned long features);
// Hit test of the skinned border: the CUA border elements over the areas the graphic border has them.
_border_element bdtsh_ParseMouse(Win* w, _mev* mev, unsigned long features, unsigned char elevmin, _barloc* loc);
