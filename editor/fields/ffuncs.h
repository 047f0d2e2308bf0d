// Field-function objects: the behaviour of a field kind, its hooks and its variable kind.
#ifndef VARN_EDITOR_FFUNCS_H
#define VARN_EDITOR_FFUNCS_H

#include "draw/geom.h"

class Sed;
struct field_struct;

// Variable kinds (field_funcs_struct::var_kind); any other value n is an
// object of n bytes, 0 none.
enum : unsigned {
    VAR_NOTALLOWED = 0xFFF0,
    VAR_STRING = 0xFFF1,   // rec_len + 1 bytes
    VAR_NOSTORE = 0xFFF2,
    VAR_WSTRING = 0xFFF3,  // rec_len + 1 wide characters
    VAR_DYNBUF = 0xFFF4,   // held by the field's field_funcs_dynbuf
};

// Class ids of field kinds.
enum { FFID_FUNCS = 800, FFID_BUTTON = 801, FFID_PICBUTTON = 802 };

class field_funcs_struct {
public:
    void (*fenter)(Sed*);
    int (*fexit)(Sed*);
    void (*fkey)(Sed*);
    void (*senter)(Sed*, int field);
    void (*sexit)(Sed*, int field);
    unsigned var_kind;

    struct ic_btn_id {
        int id[8];
    };

    field_funcs_struct(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                       void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned var_kind);

    // Slots 0-11 in this order.
    virtual field_funcs_struct* Construct(field_struct* field);
    virtual void Destroy();
    virtual ~field_funcs_struct();
    virtual int GetFieldPixWidth(const Sed* sed, const field_struct* field) const;
    virtual int GetColXLeftChar(const Sed* sed, const field_struct* field) const;
    virtual int GetRowYBotChar(const Sed* sed, const field_struct* field) const;
    virtual int PlotGraphics(Sed* sed, const field_struct* field, _ptd* ptd, unsigned bg, unsigned fg,
                             bool draw, bool current, int hover);
    virtual bool HasGraphics() const;
    virtual int GetSubchild(const Sed* sed, const field_struct* field, const _opoint* pt) const;
    virtual void SetMouseShape(int subchild);
    virtual int GetTipDatano() const;
    virtual int GetProgressBarDatano() const;
    // The kind's class ids, as the window classes' Who: a kind answers its own and its bases'.
    virtual bool Who(int id) const { return id == FFID_FUNCS; }

    // The I-beam pointer when on, else the arrow.
    static void _SetTextEditCursor(bool on);
    // 0 when the point lies on the field's text line, else 255.
    int _GetSubchildText(const Sed* sed, const field_struct* field, const _opoint* pt) const;
    // true when data slot datano holds a text beginning with a decimal number.
    static bool _get_icon_id(const field_struct* field, int datano, int* id);
    // One to eight comma-separated numbers completed to eight icon ids.
    static bool _get_button_icon_ids(const field_struct* field, int datano, ic_btn_id* ids);
};

// Text kinds: graphics, the text line as subchild 0.
class field_funcs_struct_text : public field_funcs_struct {
public:
    using field_funcs_struct::field_funcs_struct;
    bool HasGraphics() const override;
    int GetSubchild(const Sed* sed, const field_struct* field, const _opoint* pt) const override;
    void SetMouseShape(int subchild) override;
};

class field_funcs_struct_text_tip : public field_funcs_struct_text {
public:
    using field_funcs_struct_text::field_funcs_struct_text;
    int GetTipDatano() const override;
};

class field_funcs_struct_text_nr : public field_funcs_struct {
public:
    using field_funcs_struct::field_funcs_struct;
    bool HasGraphics() const override;
    int GetSubchild(const Sed* sed, const field_struct* field, const _opoint* pt) const override;
    void SetMouseShape(int subchild) override;
    int GetProgressBarDatano() const override;
};

class field_funcs_struct_g : public field_funcs_struct {
public:
    using field_funcs_struct::field_funcs_struct;
    bool HasGraphics() const override;
};

// Base between field_funcs_struct and a derived kind T.
template <class T>
class ffuncs_base : public field_funcs_struct {
public:
    using field_funcs_struct::field_funcs_struct;
    // The current field's funcs as a T (the editor must have a current field).
    static T* GetCurrFieldFuncs(Sed* s);
};

// A kind whose fields each own a growable byte buffer.
class field_funcs_dynbuf : public ffuncs_base<field_funcs_dynbuf> {
public:
    field_funcs_dynbuf(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                       void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned var_kind,
                       unsigned size);
    field_funcs_struct* Construct(field_struct* field) override;  // null when out of memory
    void Destroy() override;
    ~field_funcs_dynbuf() override;

    bool HasBuffer() const { return buf_ != nullptr; }
    unsigned GetBufferSize() const { return size_; }
    unsigned char* Begin() const { return buf_; }
    void Clear();
    // 1, or 0 when the buffer cannot grow (it is then unchanged) or is missing.
    int Set(const void* p, unsigned n);
    int Append(const void* p, unsigned n);

private:
    int Reserve(unsigned n);
    unsigned char* buf_;
    unsigned size_;
    unsigned cap_;
};

extern field_funcs_dynbuf dynbuf256_funcs;

// Data slot n of a field, null when the field has no such slot.
void* ffuncs_Slot(const field_struct* field, int slot);

// Fills a band of a field's spacing area with the colour: through the background picture for a transparent
// field, else plainly; nothing for an empty band.
void ffplot_Band(Sed* s, _ptd* ptd, bool trans, int x0, int y0, int x1, int y1, unsigned colour);

// The key routing of the field kinds: special hooks, special keys, moves between fields and pages; true when
// one of them took the key.
bool ffuncs_RouteKey(Sed* s, int key, bool all_fields, bool left_right, bool wrap);

// The device's dPlotW slot, when installed, with the fill character narrowed to a byte; 0 without the slot.
int ffplot_dPlotW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg, int length,
                  int pixelWidth, int hlStart, unsigned hlBg, unsigned hlFg, int hlLength, int align, int bgDrawn);

// Replaces every character a in text by b; answers text.
char* strrepchar(char* text, char a, char b);

#endif
