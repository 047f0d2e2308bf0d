// Npwin: the no-paint window of the list heads, roots and cover windows.
#pragma once
#include "window/win/win.h"

// Takes the place of a window in lists and owner chains without drawing anything: the painting,
// scrolling and placement overrides have empty bodies, so these calls change neither the object
// nor their arguments. The overrides that must answer return a fixed true or 1, whatever they are
// given.
class Npwin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;

    Npwin();
    ~Npwin() override {}
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == OBJID_NPWIN || Win::Who(id); }
    int GetID() const override { return OBJID_NPWIN; }
    void ISave(_ptd*) override {}
    void Paint(_ptd*) override {}
    void SavePtd(_ptd*) override {}
    void Shadow(_ptd*) override {}
    void ShadowSave(_ptd*) override {}
    void DrawCursor(_ptd*) override {}
    bool StartCur(Win*, int*) override { return true; }
    bool StopCur(Win*, int*) override { return true; }
    void Scroll(_ptd*) override {}
    void Clear(_ptd*) override {}
    void Explode(_ptd*) override {}
    // Leaves the box as the caller set it, so it must be initialised beforehand if it is read
    // after the call.
    void GetInpos(_olbox*) const override {}
    void ScrollReq(_opoint*) override {}
    bool SetPos(_opoint*) override { return true; }
    void PutUnder(Win*) override {}
    void UnEmploy() override {}
    int IconReq(_iconify*) override { return 1; }
    void ChildClose(Common*) override {}
    void Go(int*) override {}
    void GoReq(int*) override {}
    void PaintReq(unsigned*) override {}
    void GetFldpos(_ocbox*) const override {}
    void SetFldpos(_winsfp*) override {}
    void Grab(_ptd*) override {}
    void Print() override {}
    int SetCurrChild(int*) override { return 1; }
    void GetChildNo(Bob*, int*) const override {}
    int GetCurrChild() const override { return 1; }
    // Answers 1 for any point and writes nothing through the last pointer: the caller's number
    // keeps its old value.
    int FindChildNo(const _opoint*, const int*, int*) const override { return 1; }
    int GetChildCount() const override { return 1; }
    int MaximizeReq(_maximize*) override { return 1; }
};
