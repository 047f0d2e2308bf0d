// Pmwin: the picture window, one pixel map at its natural size behind the window's inner area.
#pragma once
#include "window/win/win.h"

class Pmwin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;

    Pmwin();
    ~Pmwin() override;
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == OBJID_PMWIN || Win::Who(id); }
    int GetID() const override { return OBJID_PMWIN; }
    bool Save(sfile_struct* f) const override;
    bool Load(sfile_struct* f) override;
    void Paint(_ptd* ptd) override { _PaintOrShadow(ptd, false); }
    void Shadow(_ptd* ptd) override { _PaintOrShadow(ptd, true); }
    bool StartCur(Win* w, int* changed) override;
    bool StopCur(Win* w, int* changed) override;
    void GetInpos(_olbox* box) const override;
    void ScrollReq(_opoint* p) override;
    void Grab(_ptd* ptd) override;

    void _PaintOrShadow(_ptd* ptd, bool shadow);

    pmap_struct* pmap;  // not owned
    int scrollx, scrolly;
    char* pixfile;      // own copy, memory tag 1
};

// Request hooks of picture windows: scrolling, loading and saving (all start as objreq_Null).
extern objreqfunc pmwinreq_mousefptr;
extern objreqfunc pmwinreq_loadfptr;
extern objreqfunc pmwinreq_savefptr;

Pmwin* pmwin_Open(Pmwin::Maker* maker, int row, int col, pmap_struct* pmap);
Pmwin* pmwin_PixOpen(Pmwin::Maker* maker, int x, int y, pmap_struct* pmap, ofont_struct* font);
void pmwin_SetPmap(Pmwin* w, pmap_struct* pmap);
char* pmwin_SetPixFile(Win* w, char* name);
void win_CloseIfNotNull(Pmwin** pw);
