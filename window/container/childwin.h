// Childwin, the container window: child windows with user data, a current child, and the
// moves, stacking, hiding, sizing and scrolling they follow with the container.
#pragma once
#include "util/jarray.h"
#include "window/win/win.h"

class Childwin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;
    enum { MAXNEST = 64 };  // containers run inside each other at most this deep

    Childwin();
    ~Childwin() override;
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == OBJID_CHILDWIN || Win::Who(id); }
    int GetID() const override { return OBJID_CHILDWIN; }
    void Paint(_ptd* ptd) override;
    void Shadow(_ptd* ptd) override;
    void GetInpos(_olbox* box) const override;
    void ScrollReq(_opoint* d) override;
    void SetSiz(_opoint* size) override;
    bool SetPos(_opoint* pos) override;
    void PutUnder(Win* w) override;
    void UnEmploy() override;
    void ChildClose(Common* child) override;
    void Go(int* result) override;
    int SetCurrChild(int* n) override;
    void GetChildNo(Bob* b, int* n) const override;
    int GetCurrChild() const override { return current; }
    int FindChildNo(const _opoint* pt, const int* sel, int* sub) const override;
    int GetChildCount() const override { return count; }
    void MouseTrackOn() override;
    void MouseTrackOff() override;

    void MoveCanvas(int dx, int dy) { _box_trans(&canvas, dx, dy); }
    // Set by the owner: the child whose size follows the container's, the margins around
    // the children (extent mode 1), the canvas, and what GetInpos reports (0 to 3).
    void SetStretchChild(Win* w) { stretch = w; }
    void SetMargins(int left, int right, int top, int bottom)
    {
        margins[0] = left, margins[1] = right, margins[2] = top, margins[3] = bottom;
    }
    void SetCanvas(const _opbox& b) { canvas = b; }
    const _opbox& GetCanvas() const { return canvas; }
    void SetExtentMode(unsigned char m) { extent = m; }

    // Pair k: element 2k the window, 2k + 1 its data.
    unsigned places() const { return children ? children->count : 0; }
    Win* pairWin(unsigned k) const { return (Win*)item(2 * k); }
    void* item(unsigned i) const { return i < places() ? ((void**)children->items)[i] : nullptr; }

    int closing;
    jarray_struct* children;
    int current;
    int count;
    Win* stretch;
    int margins[4];
    _opbox canvas;
    unsigned char extent;

private:
    void fill(_ptd* ptd, unsigned char a);
    bool childrenBox(_olbox* box) const;
};

int childwin_Attach(Win* cw, Win* child, int dependent, void* data);
void childwin_Deattach(Win* cw, Win* child);
int childwin_ReplaceChild(Win* cw, unsigned n, Win* child, int dependent, Win** old);
Win* childwin_GetChild(Win* cw, unsigned n, void** data);
Win* childwin_NextChild(Win* cw, unsigned* index, void** data);
int childwin_GetArrayIndex(Win* cw, unsigned n);
int childwin_GetChildNoGivenWin(Win* cw, Win* w);
void* childwin_GetChildDataGivenWin(Childwin* cw, Win* w);
Win* childwin_SetChildData(Childwin* cw, unsigned n, void* data);
int childwin_FindChild(Win* cw, const _opoint* pt, int* sub);
int childwin_GetBoundingBox(Win* cw, unsigned first, unsigned n, _opbox* box);
int childwin_GotoChild(Win* cw, int n);
Childwin* childwin_OpenForVistas(_opbox* box);
void win_CloseIfNotNull(Childwin** pcw);
int aux_Childwin(Childwin* cw, int msg, void* in, void* out);
