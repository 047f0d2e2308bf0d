// Sed, the screen-editor window: one form on a grid of cells, its fields bound to variables.
#ifndef VARN_EDITOR_SED_H
#define VARN_EDITOR_SED_H
#include "editor/form/menu.h"
#include "window/win/win.h"

// Declares the screen-editor window and the functions around it. A Sed shows one form through a
// scrolled view: fields are stored in form rows and columns, and the geometry helpers subtract
// yoffset and xoffset before turning cells into pixels. The current field, the hover state, the
// scroll position and the background picture live in the object and are shared by the painting,
// moving and child-window code. The object is of use only after sed_Init has tied a form to it.
struct fsym_font_spec;
struct pmap_struct;
class DrawMgr;
struct ProgressBarDataptr;

// A field-entry request: a cell box and the direction it comes from (-1 up .. -4 left).
struct _winsfp {
    _ocbox box;
    int dir;
};

// Sed::sedFlags
enum : unsigned char {
    // These are separate bits of one byte and can be set together, so test them with a mask and
    // change them without disturbing the others.
    SED_EXIT = 1u << 0,
    SED_ACTIVE = 1u << 1,
    SED_BATCH = 1u << 2,
    SED_CLOSING = 1u << 4,
    SED_NOLOOP = 1u << 6,
};

// Aux messages of a screen editor.
enum {
    auxmsg_SedReloadBegin = 1000,
    auxmsg_SedReloadEnd = 1001,
    auxmsg_SedEndQuery = 1002,
    auxmsg_SedEnded = 1003,
    auxmsg_SedEnterBegin = 1004,
    auxmsg_SedLeaveBegin = 1005,
    auxmsg_SedLeaveEnd = 1006,
    auxmsg_SedEnterEnd = 1007,
};

// Result codes of moves and pseudo-keys of the field layer.
enum : int {
    sed_Moved = 22,
    sed_Nothing = 1,
    sed_Refused = 0,
    key_SedEnd0 = 0x00460009,
    key_ChildTop = 0x0046000D,
    key_ChildBottom = 0x0046000E,
    key_ChildRight = 0x0046000F,
    key_ChildLeft = 0x00460010,
    key_ChildNext = 0x00460011,
    key_SelectAll = 0x00460012,
    key_Invalid = 0x00460016,
    key_SedEndCode = 0x00460064,
    key_NoValidate = 0x00FF0001,
    key_Home = 0x00470000,
    key_End = 0x004F0000,
    key_PgUp = 0x00490000,
    key_PgDn = 0x00510000,
    key_ShiftTab = 0x000F0000,
    key_Insert = 0x00520000,
    key_Delete = 0x00530000,
    // Unlike the neighbouring keys, the two pad keys also carry their character in the low 16
    // bits: 0x2B is '+' and 0x2D is '-'.
    key_PadPlus = 0x004E002B,
    key_PadMinus = 0x004A002D,
    key_Help = 0x003A0000,
    key_45 = 0x00450000,
    key_CtrlPgUp = 0x00840000,
    key_CtrlPgDn = 0x00760000,
};

// A window whose children are addressed by field number. The object does not copy the form: menu
// and fieldList point into it, and the destructor destroys the form along with the window.
class Sed : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;

    static Sed* ReallyOpen(menu_struct* menu, WinMaker* maker, ofont_struct* font, int width);

    ~Sed() override;
    const void* GetFactory() const override { return &Factory; }
    // Answers for its own id and then asks Win, so an editor also passes as a plain window. Code
    // that holds a base pointer tests Who before it casts down.
    bool Who(int id) const override { return id == OBJID_SED || Win::Who(id); }
    int GetID() const override { return OBJID_SED; }
    bool Save(sfile_struct* f) const override;
    bool Load(sfile_struct* f) override;
    void GetInpos(_olbox* box) const override;
    void ScrollReq(_opoint* delta) override;
    void SetSiz(_opoint* size) override;
    bool SetPos(_opoint* pos) override;
    void PutUnder(Win* w) override;
    void UnEmploy() override;
    void ChildClose(Common* child) override;
    void Go(int* result) override;
    void PaintReq(unsigned* flags) override;
    void GetFldpos(_ocbox* box) const override;
    void SetFldpos(_winsfp* r) override;
    int SetCurrChild(int* n) override;
    void GetChildNo(Bob* b, int* n) const override;
    // Gives -1 when the form has no fields, as sed_Init leaves it.
    int GetCurrChild() const override { return fieldNo; }
    int FindChildNo(const _opoint* p, const int* dir, int* sub) const override;
    int GetChildCount() const override;
    // One step is one full row pitch, so scrolling by it keeps rows aligned with the top of the
    // window.
    int GetVtScrollStep() const override { return GetFieldPixHeight(); }
    int GetCursorPosY(int row) const override;
    int GetCurrHovered(int* sub) const override
    {
        *sub = subfieldHovered;
        return currHovered;
    }
    bool ChangeFont(fsym_font_spec* row, bool children) override;

    bool ConstructFields();
    field_struct* GetField(int n) const;
    menu_struct* GetMenu() const { return menu; }
    int GetFieldNo() const { return fieldNo; }
    int GetXoffset() const { return xoffset; }
    int GetYoffset() const { return yoffset; }
    // Answers -1 for a field that is not the hovered one. With currHovered 3 and subfieldHovered
    // 2, field 3 gives 2 and field 4 gives -1.
    int GetSubfieldHovered(int n) const { return n == currHovered ? subfieldHovered : -1; }
    // A field counts as current only while SED_ACTIVE is set; an inactive editor keeps fieldNo but
    // reports no field as current.
    bool IsFieldCurrent(int n) const { return n == fieldNo && (sedFlags & SED_ACTIVE); }
    bool IsActive() const { return (sedFlags & SED_ACTIVE) != 0; }
    void DeleteField(int n);
    void _ClearCurrHovered();
    void _paintbox(int row, int col, int nrows, int ncols, int field);

    // Painting (the window's paint and shadow slots, hover and tips).
    void Paint(_ptd* ptd) override;
    void Shadow(_ptd* ptd) override;
    int SetCurrHovered(const int* field, const int* sub) override;
    bool GetCurrTipText(int* field, int* sub, const char** text) const override;
    void _PaintOrShadow(_ptd* ptd, bool shadow);
    void _Ploat(_ptd* ptd);
    void _plot_field(field_struct* f, int n, _ptd* ptd, bool graphics);
    void _set_mouse_shape();
    // The value -4 in paintSelect marks a shadow pass. _Clear asks this to decide whether the
    // clear colour travels along in the paint data.
    bool IsCurrPaintFlagShadow() const { return paintSelect == -4; }
    unsigned char GetRowAttr(int row) const;
    unsigned char GetCurrBgAttr(int row) const;
    unsigned GetCurrBgColor(int row) const;
    unsigned GetCurrFgColor(int row) const;
    unsigned char GetSeparatorAttr() const { return separatorAttr; }

    // Decorations of the spacing area: separators, frames, progress bars.
    void DrawFieldSeparator(const field_struct* f, _ptd* ptd, unsigned char kind);
    void DrawFieldSeparator(const field_struct* f, _ptd* ptd) { DrawFieldSeparator(f, ptd, f->separator); }
    void SetFieldProgressBar(int field, ProgressBarDataptr* p, bool horizontal);
    void SetFieldProgressBar(const char* name, ProgressBarDataptr* p, bool horizontal);
    void PlotFieldSpacings(const field_struct* f, _ptd* ptd, _opbox* reduced, _opbox* text);
    void PlotFieldFrame(const field_struct* f, _ptd* ptd, unsigned frame, unsigned bg, bool current);

    // Background picture: an icon id, or a caller's pixel map (id mode << 24 | 1000000).
    void _Clear(_ptd* ptd, unsigned colour);
    void _ClearBox(_ptd* ptd, const _opbox* box, unsigned colour);
    void _ClearBox(_ptd* ptd, int xmin, int ymin, int xmax, int ymax, unsigned colour);
    bool SetBkgPmapId(int id);
    void SetBkgPmap(pmap_struct* pm, int mode, const _opbox* src);
    void SetBkgPmapZoom(double zx, double zy);
    void _CloseBkgPmap();
    bool SetDrawMgrBkgPmap(DrawMgr* dm, const _opbox* box);
    void DrawPixmapBoxFramed(_ptd* ptd, pmap_struct* pm, const _opbox* frame, const _opbox* src, unsigned colour,
                             int hjust, int vjust);
    pmap_struct* GetBkgPmap() const { return bkgPmap; }
    int GetBkgPmapId() const { return bkgIcon; }

    // Linked scrolling.
    void SetLinkedScroll(Sed* other);
    void SetLinkedScrollV(Sed* other);
    Sed* _FindPrevLinkedScroll() const;
    Sed* _FindPrevLinkedScrollV() const;
    void _scroll(int rows, int cols, int seek);
    void _scroll_(int rows, int cols, int seek);

    // Geometry: window rows and columns (already minus the offsets), or a field.
    int GetFieldPixHeight() const;
    // The six spacings are stored in the order top, top line, bottom line, bottom, left line,
    // right line. These getters are the key to the bare indexes used in the helpers below.
    int GetTopSpace() const { return space[0]; }
    int GetTopLinespace() const { return space[1]; }
    int GetBotLinespace() const { return space[2]; }
    int GetBotSpace() const { return space[3]; }
    int GetLeftLinespace() const { return space[4]; }
    int GetRightLinespace() const { return space[5]; }
    bool HasFrameSpace() const;
    // Takes a window row, with the offset already subtracted. The overloads for a field subtract
    // it themselves: a field in form row 12 with yoffset 10 and a pitch of 20 starts at pixel 40.
    int GetRowYTop(int r) const { return r * GetFieldPixHeight(); }
    int GetRowYTop(const field_struct* f) const { return GetRowYTop(f->row - yoffset); }
    int GetRowYTopLine(int r) const { return GetRowYTop(r) + space[0]; }
    int GetRowYTopLine(const field_struct* f) const { return GetRowYTopLine(f->row - yoffset); }
    // The vertical edges build on each other. With a pitch of 24, a 16-pixel font and spacings 2,
    // 1, 1, 4, window row 1 has its top at 24, line top at 26, character top at 27, character
    // bottom at 43 and line bottom at 44.
    int GetRowYTopChar(int r) const { return GetRowYTopLine(r) + space[1]; }
    int GetRowYBotChar(int r) const { return GetRowYTopChar(r) + GetFontHeight(); }
    int GetRowYBotLine(int r) const { return GetRowYBotChar(r) + space[2]; }
    int GetRowYBotLine(const field_struct* f) const { return GetRowYBotLine(f->row - yoffset); }
    // The bottom edge is exclusive: it equals the top of the next row, so adjoining rows neither
    // overlap nor leave a gap.
    int GetRowYBot(int r) const { return (r + 1) * GetFieldPixHeight(); }
    int GetRowYBot(const field_struct* f) const { return GetRowYBot(f->row - yoffset); }
    int GetColXLeft(int c) const { return c * GetFontWidth(); }
    int GetColXLeft(const field_struct* f) const { return GetColXLeft(f->col - xoffset); }
    // The left and right line spacings lie inside the cells and do not widen the column pitch,
    // unlike the vertical spacings.
    int GetColXLeftChar(int c) const { return GetColXLeft(c) + space[4]; }
    int GetColXRight(int c) const { return (c + 1) * GetFontWidth(); }
    // Exclusive right edge. A field at column 5 with width 10, xoffset 3 and an 8-pixel font ends
    // at (5 + 10 - 3) * 8 = 96.
    int GetColXRight(const field_struct* f) const { return (f->col + f->width - xoffset) * GetFontWidth(); }
    // What is left for text after the side spacings: 10 cells of 8 pixels with spacings of 1 and 1
    // leave 78. The result can fall below zero when the spacings exceed the cells.
    int GetFieldPixWidth(int n) const { return n * GetFontWidth() - space[4] - space[5]; }
    int GetFieldPixWidth(const field_struct* f) const;
    int GetColXLeftChar(const field_struct* f) const;
    int GetRowYBotChar(const field_struct* f) const;
    int GetRowYTopChar(const field_struct* f) const;
    void GetReducedFieldBox(const field_struct* f, _opbox* box) const;
    void GetFullFieldBox(const field_struct* f, _opbox* box) const;
    void GetFieldBox(int n, _opbox* box) const;
    void GetFieldPixCenter(int n, _opoint* p) const;
    bool IsFieldVisible(int n) const;
    bool FieldHasGraphics(const field_struct* f) const;

    // Font and spacings (a negative spacing keeps its value).
    bool ChangeFont(ofont_struct* font, int ts, int tls, int bls, int bs, int lls, int rls, bool children);
    bool SetDefaultSpacings(bool children);
    bool ChangeSpacings(int ts, int tls, int bls, int bs, int lls, int rls, bool children);

    // Object fields, in declaration order.
    int fieldNo;
    // Hovered field, or -1 for none; subfieldHovered has meaning only together with it.
    int currHovered;
    int subfieldHovered;
    // Index into the current field's record, not a screen column. The value -1 means there is no
    // character to stand on, and the edit functions then do nothing.
    int charNo;
    // Form rows scrolled off above the window; xoffset is the same for columns. The background
    // picture uses them too, so most of its modes depend on the scroll position.
    int yoffset;
    int xoffset;
    field_struct* currField;
    unsigned char sedFlags;
    _cursortype savedCursorType;
    int tbRow, tbCol;
    menu_struct* menu;
    // Borrowed from menu->fields, so it must be cleared whenever menu is.
    jarray_struct* fieldList;
    Win* promptWin;
    int paintSelect;
    unsigned char normalAttr, currentAttr;
    unsigned char hiNormalAttr, hiCurrentAttr;
    int result;
    int helpData;
    int (*specialHook)(Sed*, int key);
    int (*tbSeekHook)(Sed*, int row, int col);
    void (*hoverHook)(Sed*, int field, bool entered);
    // Not owned as a bare pointer. An icon's map is given back through its id in bkgIcon, while a
    // caller's map is merely forgotten on close and has to outlive its use here.
    pmap_struct* bkgPmap;
    int bkgIcon;
    _opbox bkgSource;  // source box inside bkgPmap
    // Reciprocals of the zoom asked for, that is, picture pixels per window pixel: a zoom of 2 is
    // stored as 0.5.
    double bkgZoomX, bkgZoomY;
    unsigned char altRowMode, altRowAttr, separatorAttr;
    // An editor that is not linked points to itself, so neither link starts out null.
    Sed* hScrollNext;
    Sed* vScrollNext;
    // Pixels, each held in one byte and so limited to 0 to 255.
    unsigned char space[6];

protected:
    // Protected, so outside code gets its windows through a maker. The nested Maker may still call
    // it, and so may derived classes.
    Sed();
};

// Request hooks (all start as objreq_Null).
extern objreqfunc sdwinreq_loadfptr;
extern objreqfunc sdwinreq_savefptr;
extern objreqfunc sdwinreq_mousefptr;

// Opening and binding.
Sed* sed_ReallyOpen(menu_struct* menu, WinMaker* maker, ofont_struct* font);
int sed_Init(Sed* s, menu_struct* menu);
int sd_alloc(Sed* s, int recurse);
void win_CloseIfNotNull(Sed** p);
int menu_DropChildWindow(menu_struct* menu, Win* child);
// Installs the editor's hooks into the window core (idempotent; Sed::Factory's open calls it).
void sed_InstallWindowHooks();

// Accessors and setters of the window.
int sed_GetHeight(const Sed* s);
int sed_GetWidth(const Sed* s);
void sed_GetPosition(Sed* s, int* row, int* col);
int sed_GetBorderHeight(const Sed* s);
int sed_GetBorderWidth(const Sed* s);
_cursortype sed_GetCursorType(const Sed* s);
void sed_SetColors(Sed* s, unsigned char normal, unsigned char window, unsigned char current);
void sed_SetWidth(Sed* s, int cols);
void sed_SetHeight(Sed* s, int rows);
winmoufunc sed_SetMouse(Sed* s, winmoufunc handler);
void sed_SetCursorType(Sed* s, _cursortype t);
void sed_RewindTB(Sed* s);
int sed_TBSeek(Sed* s, int row, int col);

// Repainting.
void sed_Draw(Sed* s, unsigned flags);
void sd_refresh_field(Sed* s, int n);
void sed_RepaintField(Sed* s, int n);
void sed_RepaintNameField(Sed* s, const char* name);

// The field loop.
int sed_GoLoop(Sed* s);
int sed_GotoField(Sed* s, int n);
void sed_SetCurrField(Sed* s, int n);
void sed_ScrollToField(Sed* s, int n);
int sed_LeaveField(Sed* s);
void sed_DoFieldFenter(Sed* s, int n);
void sed_DoFieldFkey(Sed* s, int n);
int sed_DoFieldFexit(Sed* s, int n);
void sed_DoFieldSenter(Sed* s, int n);
void sed_DoFieldSexit(Sed* s, int n);
void sed_GetFieldColors(const Sed* s, int n, unsigned char* normal, unsigned char* current);
int sed_DoSpecial(Sed* s, int key);
int sed_IsValid(const Sed* s);
// The touch-keyboard request the field loop makes in touch mode before each
// field key function (touchkb_Request; tests put their own).
extern bool (*sed_TouchKbRequest)(bool show, const _opbox* box);
// Enter the field n after a leave check passed: scroll, make current, fenter while running.
void sed_EnterTarget(Sed* s, int n);

// Whether the editor's font is proportional (else every character is one cell).
bool sed_IsProportional(const Sed* s);

// Text cursor.
void sed_PlaceCursor(Sed* s);
int sed_PlaceCursorEx(Sed* s, int pos);

template <class T>
T* ffuncs_base<T>::GetCurrFieldFuncs(Sed* s)
{
    // Needs a current field whose funcs really are a T; neither is checked here.
    return static_cast<T*>(s->currField->funcs);
}

#endif
