// Icon windows: Icwin stands in for an iconified window (a character icon with a label under it,
// dragged, restoring the window on Enter or double click); Icwing draws the picture or a 3-D placeholder.
#pragma once
#include "window/container/msgwin.h"
#include "window/win/win.h"

class Icwin : public Win {
public:
    Icwin();
    ~Icwin() override;
    const void* GetFactory() const override = 0;
    bool Who(int id) const override { return id == OBJID_ICWIN || Win::Who(id); }
    int GetID() const override { return OBJID_ICWIN; }
    bool Init(_winopendata* data) override;
    void Paint(_ptd* ptd) override;
    void Shadow(_ptd* ptd) override;
    bool StartCur(Win* w, int* changed) override;
    bool StopCur(Win* w, int* changed) override;
    bool SetPos(_opoint* pos) override;
    void PutUnder(Win* w) override;
    void UnEmploy() override;
    void ChildClose(Common* c) override;
    void Go(int* result) override;

    void _icwin_getdefdata(const char** title, pmap_struct** picture, unsigned* width, unsigned* height) const;
    void _fixmsgsize();

    Win* window;          // the iconified window
    _iconify* request;    // the request that made the icon
    int* restoreflag;     // in the request: 1 once the window is restored
    pmap_struct* picture;
    const char* title;    // null: the window's name, its border title, or " ICON "
    Msgwin* label;

protected:
    // The icon is drawn in its label's colours (the character icon).
    virtual bool labelColoured() const { return true; }
    void paintChar(_ptd* ptd);
    void labelColours(unsigned char a);
    void placeLabel();
    char* labeltext;      // the label's own copy of the title
};

class Icwing : public Icwin {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;
    Icwing() {}
    ~Icwing() override {}
    const void* GetFactory() const override { return &Factory; }
    void Paint(_ptd* ptd) override { _PaintOrShadow(ptd, false); }
    void Shadow(_ptd* ptd) override { _PaintOrShadow(ptd, true); }
    void _PaintOrShadow(_ptd* ptd, bool shadow);

protected:
    bool labelColoured() const override;
};

void icwin_Init(WinMaker* graphic, WinMaker* text);
void icwin_DeIconify(Win* icon);
// Puts the icon's window back into the place the icon holds in its owner (field or container place)
// and back to display coordinates; the owner, or null (owned: whether the icon has an owner at all).
Win* icwin_GiveBackPlace(Icwin* icon, bool* owned);
int icwin_defgo(Win* icon);
int icwin_LabelMouse(Win* label, int msg, _mev* ev);
