// Border: the frame object of a window, its maker, and the window functions that set and read its sides.
#pragma once
#include <wchar.h>
#include "draw/geom.h"
#include "window/win/obj.h"

class Win;
struct _mev;

class Border : public Common {
public:
    class Maker {
    public:
        virtual Border* create() = 0;
    };

    ~Border() override;
    bool Who(int id) const override { return id == OBJID_BORDER; }
    bool Save(sfile_struct*) const override { return false; }
    bool Load(sfile_struct*) override { return false; }
    virtual bool Init(Win* w);
    virtual bool SetTitle(const char*) { return true; }
    virtual bool SetTitleW(const wchar_t*) { return true; }
    virtual void SetPrompt(const char*) {}
    virtual void Draw(_ptd*) {}
    virtual void Shadow(_ptd*) {}
    virtual void Resize() {}
    virtual void Scroll() {}
    virtual int StartMouse(_mev* m);
    virtual int Mouse(_mev* m);
    virtual int EndMouse(_mev* m);
    virtual bool StartCur() { return true; }
    virtual bool StopCur() { return true; }
    virtual bool Element(int) { return true; }
    virtual void SetFeature(unsigned long f) { features = (uint32_t)f; }
    virtual void ChildClose(Common*) {}

    unsigned char GetAttr() const { return attr; }
    void SetAttr(unsigned char a) { attr = a; }
    unsigned long GetFeature() const { return features; }
    const char* GetTitle() const { return title; }
    Win* GetWindow() const { return win; }
    unsigned char& stateByte() { return state; }

protected:
    Border();
    unsigned char attr;
    uint32_t features;
    unsigned char state;
    Win* win;
    char* title;
    wchar_t* wtitle;
};

// The border mouse handler (requests 36, 37, 38).
extern objreqfunc bdreq_mousefptr;

void bord_SetSides(Win* w, int top, int left, int bottom, int right);
int bord_SetPixSides(Win* w, int left, int top, int right, int bottom);
int bord_GetPixSides(Win* w, int* left, int* top, int* right, int* bottom);
int bord_getfwhsides(Win* w, int fw, int fh, int* top, int* left, int* bottom, int* right);
void bord_GetPixBox(Win* w, _opbox* box);
void bord_GetBox(Win* w, _ocbox* cells);
void bord_PaintBorder(Win* w);
void bord_PaintUpperBorder(Win* w);
void bord_Close(Win* w);
bool win_SetBorder(Win* w, Border::Maker* maker);
