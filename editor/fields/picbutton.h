// Picture buttons: faces by state from the icon manager, an over image and a right image, their painter.
#ifndef VARN_EDITOR_PICBUTTON_H
#define VARN_EDITOR_PICBUTTON_H
#include "draw/drawmgr/drawmgr.h"
#include "draw/drawmgr/iconmgr.h"
#include "editor/fields/button.h"

struct _colorset;

// Eight faces in state order (0 up, 1 current, 2 hovered, 3 down/on, 4 disabled, 5 on hovered, 6 on current,
// 7 toggle in progress); loaded when the first face's pixel map is not null.
struct picbutton_set {
    IconMgr::iconres face[8];
    bool Loaded() const { return face[0].pmap != nullptr; }
    // A colour face: the marker instead of a pixel map, colour and opacity in the box.
    bool IsColour() const { return face[0].pmap == IconMgr::MARKER; }
};

bool picbutton_LoadIcons(const field_funcs_struct::ic_btn_id* ids, picbutton_set* set);
void picbutton_CloseIcons(const field_funcs_struct::ic_btn_id* ids, picbutton_set* set);
bool picbutton_ReloadIcons(const field_funcs_struct::ic_btn_id* wanted, field_funcs_struct::ic_btn_id* current,
                           picbutton_set* set);
bool picbutton_GetJustify(const field_struct* f, int slot, unsigned char* hjust, unsigned char* vjust);

class field_funcs_picbutton : public ffuncs_base<field_funcs_picbutton>, public ButtonController {
public:
    field_funcs_picbutton(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*), void (*senter)(Sed*, int),
                          void (*sexit)(Sed*, int), unsigned kind, bool checkbox, const ic_btn_id* ids,
                          unsigned char lmargin, unsigned char rmargin, bool light, bool press_shift, bool smallpic,
                          DrawMgr::hjust hj, DrawMgr::vjust vj);
    field_funcs_struct* Construct(field_struct* field) override;
    void Destroy() override;
    ~field_funcs_picbutton() override;
    int GetFieldPixWidth(const Sed* sed, const field_struct* field) const override;
    int GetColXLeftChar(const Sed* sed, const field_struct* field) const override;
    int GetRowYBotChar(const Sed* sed, const field_struct* field) const override;
    int PlotGraphics(Sed* sed, const field_struct* field, _ptd* ptd, unsigned bg, unsigned fg, bool draw,
                     bool current, int hover) override;
    bool HasGraphics() const override { return true; }
    int GetSubchild(const Sed* sed, const field_struct* field, const _opoint* pt) const override;
    int GetTipDatano() const override { return 5; }
    int GetProgressBarDatano() const override { return 9; }
    bool Who(int id) const override { return id == FFID_PICBUTTON || field_funcs_struct::Who(id); }
    bool HitTest(Win* w, int x, int y, int* subchild) override;
    void Toggle(Win* w, int subchild, btn_ms_action action) override;
    virtual const picbutton_set* _GetOver() const { return nullptr; }
    virtual const picbutton_set* _GetRight() const { return nullptr; }
    virtual int _GetHgapOver() const { return 4; }

    bool SetIcons(const ic_btn_id* ids);
    bool SetIcons(field_struct* field, int slot);
    virtual bool _Init(field_struct* field);

    const picbutton_set& Faces() const { return faces; }
    const ic_btn_id& Ids() const { return ids; }
    unsigned char LeftMargin() const { return lmargin; }
    unsigned char RightMargin() const { return rmargin; }
    bool IsLight() const { return light; }
    bool IsPressShift() const { return press_shift; }
    bool IsSmallpic() const { return smallpic; }
    unsigned char HJust() const { return hjust; }
    unsigned char VJust() const { return vjust; }

protected:
    // A new object of the same class with the prototype's values (no icons loaded).
    virtual field_funcs_picbutton* clone() const;
    // Loads what the per-field copy needs from the field's data slots.
    virtual void construct_from(field_struct* field);

    picbutton_set faces;
    ic_btn_id ids;
    unsigned char lmargin, rmargin;
    bool light, press_shift, smallpic;
    unsigned char hjust, vjust;
};

class field_funcs_picbutton2 : public field_funcs_picbutton {
public:
    field_funcs_picbutton2(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*), void (*senter)(Sed*, int),
                           void (*sexit)(Sed*, int), unsigned kind, bool checkbox, const ic_btn_id* ids,
                           unsigned char lmargin, unsigned char rmargin, bool light, bool press_shift, bool smallpic,
                           DrawMgr::hjust hj, DrawMgr::vjust vj, int over_gap);
    field_funcs_struct* Construct(field_struct* field) override;
    void Destroy() override;
    ~field_funcs_picbutton2() override;
    const picbutton_set* _GetOver() const override { return &over; }
    int _GetHgapOver() const override { return over_gap; }
    bool SetIcons2(const ic_btn_id* ids);
    bool SetIcons2(field_struct* field);
    void SetInitialMargins(int left, int gap);
    bool _Init(field_struct* field) override;
    int OverGap() const { return over_gap; }

protected:
    field_funcs_picbutton* clone() const override;
    void construct_from(field_struct* field) override;

    int over_gap;
    picbutton_set over;
    ic_btn_id over_ids;
};

class field_funcs_picbutton3 : public field_funcs_picbutton2 {
public:
    field_funcs_picbutton3(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*), void (*senter)(Sed*, int),
                           void (*sexit)(Sed*, int), unsigned kind, bool checkbox, const ic_btn_id* ids,
                           unsigned char lmargin, unsigned char rmargin, bool light, bool press_shift, bool smallpic,
                           DrawMgr::hjust hj, DrawMgr::vjust vj, int over_gap, const ic_btn_id* right_ids);
    field_funcs_struct* Construct(field_struct* field) override;
    void Destroy() override;
    ~field_funcs_picbutton3() override;
    const picbutton_set* _GetRight() const override { return &right; }
    bool SetIcons3(const ic_btn_id* ids);
    bool SetIcons3(field_struct* field);
    bool _Init(field_struct* field) override;

protected:
    field_funcs_picbutton* clone() const override;
    void construct_from(field_struct* field) override;

    picbutton_set right;
    ic_btn_id right_ids;
};

// Paints a picture button; 2 when its face is in the drawing manager's scratch picture (the editor then draws
// the label into it), 0 when the editor draws it as text.
int sed_PlotButtonField(Sed* s, const field_struct* f, _ptd* ptd, unsigned bg, unsigned fg, bool current, int hover,
                        const picbutton_set* faces, bool checkbox, bool light, bool press_shift, bool smallpic,
                        unsigned char hjust, unsigned char vjust, const picbutton_set* over, int over_gap,
                        const picbutton_set* right);

// Everything sed_PlotButtonFace needs of one button.
struct picbutton_face {
    const _opbox* box;       // in the descriptor's coordinates
    int label_x, label_y;    // relative to the box
    int align;               // the field's text alignment
    unsigned bg;
    const _colorset* colours;
    bool disabled, checkbox, light, current, down, in_progress, hovered, smallpic, press_shift;
    unsigned char space[6];
    int cw, ch;
    unsigned char hjust, vjust;
    const picbutton_set* faces;
    const picbutton_set* over;
    int over_gap;
    const picbutton_set* right;
    pmap_struct* bkg;        // background picture under the button, null none
    _opbox bkg_src;
    int bkg_mode;
    double bkg_zx, bkg_zy;   // reciprocal zoom factors for mode 2
};
// The state index of a face (0-7).
int picbutton_State(const picbutton_face* p);
bool sed_PlotButtonFace(_ptd* ptd, const picbutton_face* p);

// One button and its 8-bit label in one call: the face as sed_PlotButtonFace draws it (no background picture),
// the label at (face.label_x, face.label_y) of the box.
struct picbutton_label {
    picbutton_face face;
    const char* text;
    int count;
    ofont_struct* font;
    unsigned bg, fg;
    bool shadow;  // a shadow pass: the copy to the screen fills with bg
};
// True when the face was drawn (the label went into the face); false: the label went through the device.
bool sed_PlotButtonLabel(_ptd* ptd, const picbutton_label* p);

// A picture filling a field: type 1 masked (the picture's lower half is its mask), 2 by its alpha, others
// opaque; without `full` the top and bottom space bands are cleared and left out. Without a picture the field's
// frame is drawn and the result is 0; else 2 (the picture is in the drawing manager's scratch for the label).
int sed_PlotPictureField(Sed* s, const field_struct* f, _ptd* ptd, unsigned colour, const IconMgr::iconres* pic,
                         int type, DrawMgr::hjust hj, DrawMgr::vjust vj, bool full);

#endif
