// Picture-button field kinds: icon sets, per-field copies, geometry and hit test.
#include <new>
#include <stdio.h>
#include "editor/form/menu.h"
#include "editor/fields/picbutton.h"
#include "editor/sed/sed.h"

using ic_btn_id = field_funcs_struct::ic_btn_id;

// A colour face is all or none of a set.
static bool consistent(const picbutton_set* set)
{
    // Face 0 decides for the whole set, because IsColour looks at that face alone.
    bool colour = set->face[0].pmap == IconMgr::MARKER;
    for (const IconMgr::iconres& f : set->face)
        if ((f.pmap == IconMgr::MARKER) != colour)
            return false;
    return true;
}

static void close_all(const ic_btn_id* ids, picbutton_set* set)
{
    // One close for each load, even when ids repeat: eight ids of 10 were loaded eight times and
    // are closed eight times.
    for (int i = 7; i >= 0; i--)
        IconMgr::CloseIcon(ids->id[i]);
    // Loaded tests only this pointer, so clearing it marks the whole set as unloaded; the other
    // faces keep old values that must not be used.
    set->face[0].pmap = nullptr;
}

// All or nothing: on failure no icon stays open and the set reads as unloaded. The set must not be
// loaded on entry, since its faces are overwritten without being closed.
bool picbutton_LoadIcons(const ic_btn_id* ids, picbutton_set* set)
{
    for (int i = 0; i < 8; i++) {
        if (!IconMgr::LoadIcon(ids->id[i], &set->face[i]) || !set->face[i].pmap) {
            // If face 3 fails, faces 2, 1 and 0 are closed again.
            for (int k = i - 1; k >= 0; k--)
                IconMgr::CloseIcon(ids->id[k]);
            set->face[0].pmap = nullptr;
            return false;
        }
    }
    if (!consistent(set)) {
        close_all(ids, set);
        return false;
    }
    return true;
}

// Does nothing for an unloaded set, so destructors and reloads can call it at any time. The ids
// must be those the set was loaded with.
void picbutton_CloseIcons(const ic_btn_id* ids, picbutton_set* set)
{
    if (set->Loaded())
        close_all(ids, set);
}

// Exchanges only the faces whose id changes: if just id 3 differs, one icon is closed and one
// loaded. Throughout, current names what is really held, with new ids before the loop position and
// old ids after it. On failure the whole set is given up, not put back to its former icons.
bool picbutton_ReloadIcons(const ic_btn_id* wanted, ic_btn_id* current, picbutton_set* set)
{
    if (!set->Loaded()) {
        *current = *wanted;
        return picbutton_LoadIcons(current, set);
    }
    for (int i = 0; i < 8; i++) {
        if (wanted->id[i] == current->id[i])
            continue;
        IconMgr::CloseIcon(current->id[i]);
        if (IconMgr::LoadIcon(wanted->id[i], &set->face[i]) && set->face[i].pmap) {
            current->id[i] = wanted->id[i];
            continue;
        }
        // Give back every face still held; the failed one holds nothing.
        current->id[i] = -1;
        // The -1 just stored makes this loop skip the failed face, whose old icon is already
        // closed.
        for (int k = 7; k >= 0; k--)
            if (current->id[k] != -1)
                IconMgr::CloseIcon(current->id[k]);
        set->face[0].pmap = nullptr;
        return false;
    }
    // Checked only after the loop, since a change from pictures to colours passes through mixed
    // sets.
    if (!consistent(set)) {
        close_all(current, set);
        return false;
    }
    return true;
}

bool picbutton_GetJustify(const field_struct* f, int slot, unsigned char* hjust, unsigned char* vjust)
{
    const char* t = (const char*)ffuncs_Slot(f, slot);
    int h, v;
    // Both numbers are needed: "1" alone is refused and leaves hjust and vjust as they were.
    if (!t || sscanf(t, "%d,%d", &h, &v) != 2)
        return false;
    *hjust = (unsigned char)h;
    *vjust = (unsigned char)v;
    return true;
}

// Default ids of no set: all -1.
static ic_btn_id no_ids() { return {{-1, -1, -1, -1, -1, -1, -1, -1}}; }

// Only records the ids, or all -1 when none are given. No icon is loaded here, so an object can
// serve as a prototype and be destroyed without closing anything.
field_funcs_picbutton::field_funcs_picbutton(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                                             void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned kind,
                                             bool checkbox, const ic_btn_id* face_ids, unsigned char lm,
                                             unsigned char rm, bool light_, bool shift, bool small,
                                             DrawMgr::hjust hj, DrawMgr::vjust vj)
    : ffuncs_base<field_funcs_picbutton>(fenter, fexit, fkey, senter, sexit, kind), ButtonController(checkbox),
      faces(), ids(face_ids ? *face_ids : no_ids()), lmargin(lm), rmargin(rm), light(light_), press_shift(shift),
      smallpic(small), hjust((unsigned char)hj), vjust((unsigned char)vj)
{
}

field_funcs_picbutton::~field_funcs_picbutton() { picbutton_CloseIcons(&ids, &faces); }

field_funcs_picbutton* field_funcs_picbutton::clone() const
{
    // The prototype's ids and justification go along as defaults for slots the field does not
    // fill. The result is null when out of memory.
    return new (std::nothrow)
        field_funcs_picbutton(fenter, fexit, fkey, senter, sexit, var_kind, IsCheckbox(), &ids, lmargin, rmargin,
                              light, press_shift, smallpic, (DrawMgr::hjust)hjust, (DrawMgr::vjust)vjust);
}

void field_funcs_picbutton::construct_from(field_struct* f)
{
    // The results of both parses are ignored on purpose: a missing slot 7 or 8 keeps the
    // prototype's value. Loading comes last because it uses the ids just read.
    _get_button_icon_ids(f, 7, &ids);
    picbutton_GetJustify(f, 8, &hjust, &vjust);
    picbutton_LoadIcons(&ids, &faces);
}

// Gives each field its own object. clone and construct_from are virtual, so this one body also
// builds the derived kinds. Null when out of memory.
field_funcs_struct* field_funcs_picbutton::Construct(field_struct* f)
{
    field_funcs_picbutton* c = clone();
    if (c)
        c->construct_from(f);
    return c;
}

// Valid only for an object made by Construct, as it deletes itself; a static prototype must not be
// passed here.
void field_funcs_picbutton::Destroy() { delete this; }

bool field_funcs_picbutton::SetIcons(const ic_btn_id* wanted) { return picbutton_ReloadIcons(wanted, &ids, &faces); }

bool field_funcs_picbutton::SetIcons(field_struct* f, int slot)
{
    // Starting from the present ids makes a missing slot ask for the same set, so loaded faces
    // stay as they are.
    ic_btn_id copy = ids;
    _get_button_icon_ids(f, slot, &copy);
    return picbutton_ReloadIcons(&copy, &ids, &faces);
}

bool field_funcs_picbutton::_Init(field_struct* f)
{
    // Must come before slot 7 is read: the icons are closed by their old ids, which that read
    // overwrites.
    picbutton_CloseIcons(&ids, &faces);
    _get_button_icon_ids(f, 7, &ids);
    picbutton_GetJustify(f, 8, &hjust, &vjust);
    return picbutton_LoadIcons(&ids, &faces);
}

static int shifted(const field_funcs_picbutton* k, const field_struct* f)
{
    // One pixel while user bit 0 is set on a kind with press_shift. It is added to both x and y,
    // so the label moves diagonally.
    return k->IsPressShift() && f->GetUserbit0() ? 1 : 0;
}

int field_funcs_picbutton::GetFieldPixWidth(const Sed* s, const field_struct* f) const
{
    // With 78 pixels from the base and margins of 4 and 2, 72 remain for the label.
    return field_funcs_struct::GetFieldPixWidth(s, f) - lmargin - rmargin;
}

int field_funcs_picbutton::GetColXLeftChar(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetColXLeftChar(s, f) + lmargin + shifted(this, f);
}

int field_funcs_picbutton::GetRowYBotChar(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetRowYBotChar(s, f) + shifted(this, f);
}

// Answers 0 on the button and -1 off it. The area is the full field box, reduced for a small
// picture by the line spaces at the sides and the spaces above and below.
int field_funcs_picbutton::GetSubchild(const Sed* s, const field_struct* f, const _opoint* p) const
{
    _opbox b;
    s->GetFullFieldBox(f, &b);
    if (smallpic) {
        b.xmin += s->GetLeftLinespace();
        b.xmax -= s->GetRightLinespace();
        b.ymin += s->GetTopSpace();
        b.ymax -= s->GetBotSpace();
    }
    const IconMgr::iconres& f0 = faces.face[0];
    // With a real picture only the place it covers counts, and face 0 stands for every state.
    // Colour faces, an unloaded set and the justification pair 3,4 keep the whole box.
    if (!(hjust == 3 && vjust == 4) && f0.pmap && f0.pmap != IconMgr::MARKER) {
        _opbox cut, dst;
        DrawMgr::CalcPixmapBoxFramed(&f0.box, &b, (DrawMgr::hjust)hjust, (DrawMgr::vjust)vjust, &cut, &dst);
        b = dst;
    }
    // Left and top edges belong to the button, right and bottom do not: with xmin 10 and xmax 20,
    // x 10 hits and 20 misses.
    return p->x >= b.xmin && p->x < b.xmax && p->y >= b.ymin && p->y < b.ymax ? 0 : -1;
}

bool field_funcs_picbutton::HitTest(Win* w, int x, int y, int* sub)
{
    // The cast below is valid only for an editor window, so the class id is checked first. On this
    // and the next early return sub is not written.
    if (!w || !w->Who(OBJID_SED))
        return false;
    Sed* s = static_cast<Sed*>(w);
    if (!s->currField)
        return false;
    const _opoint p = {x, y};
    *sub = GetSubchild(s, s->currField, &p);
    return *sub == 0;
}

void field_funcs_picbutton::Toggle(Win* w, int, btn_ms_action action) { button_Toggle(w, action, IsCheckbox()); }

int field_funcs_picbutton::PlotGraphics(Sed* s, const field_struct* f, _ptd* ptd, unsigned bg, unsigned fg, bool,
                                        bool current, int hover)
{
    // The over and right images come through virtual getters, null in this class, so one painter
    // call serves all three picture-button kinds.
    return sed_PlotButtonField(s, f, ptd, bg, fg, current, hover, &faces, IsCheckbox(), light, press_shift, smallpic,
                               hjust, vjust, _GetOver(), _GetHgapOver(), _GetRight());
}

// picbutton2: an over image beside or above the label.

field_funcs_picbutton2::field_funcs_picbutton2(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                                               void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned kind,
                                               bool checkbox, const ic_btn_id* face_ids, unsigned char lm,
                                               unsigned char rm, bool light_, bool shift, bool small,
                                               DrawMgr::hjust hj, DrawMgr::vjust vj, int gap)
    : field_funcs_picbutton(fenter, fexit, fkey, senter, sexit, kind, checkbox, face_ids, lm, rm, light_, shift,
                            small, hj, vj),
      over_gap(gap), over(), over_ids(no_ids())
{
}

// Closes only the over set; the base destructor then closes the faces.
field_funcs_picbutton2::~field_funcs_picbutton2() { picbutton_CloseIcons(&over_ids, &over); }

// Each derived kind needs its own clone, or Construct would build an object of the base class. The
// over ids are not copied: they start at -1 and come from slot 4.
field_funcs_picbutton* field_funcs_picbutton2::clone() const
{
    return new (std::nothrow)
        field_funcs_picbutton2(fenter, fexit, fkey, senter, sexit, var_kind, IsCheckbox(), &ids, lmargin, rmargin,
                               light, press_shift, smallpic, (DrawMgr::hjust)hjust, (DrawMgr::vjust)vjust, over_gap);
}

void field_funcs_picbutton2::construct_from(field_struct* f)
{
    // Clears the margins of this field's copy only; the prototype keeps its own.
    if (f->Justify() == 1)
        lmargin = rmargin = 0;
    field_funcs_picbutton::construct_from(f);
    _get_button_icon_ids(f, 4, &over_ids);
    picbutton_LoadIcons(&over_ids, &over);
}

field_funcs_struct* field_funcs_picbutton2::Construct(field_struct* f) { return field_funcs_picbutton::Construct(f); }

void field_funcs_picbutton2::Destroy() { delete this; }

bool field_funcs_picbutton2::SetIcons2(const ic_btn_id* wanted)
{
    // Unlike SetIcons, this reloads the whole set even if the ids are equal. Closing has to
    // precede the assignment, which replaces the ids needed for it.
    picbutton_CloseIcons(&over_ids, &over);
    over_ids = *wanted;
    return picbutton_LoadIcons(&over_ids, &over);
}

bool field_funcs_picbutton2::SetIcons2(field_struct* f)
{
    picbutton_CloseIcons(&over_ids, &over);
    // Without slot 4 the former ids stay and are loaded again.
    _get_button_icon_ids(f, 4, &over_ids);
    return picbutton_LoadIcons(&over_ids, &over);
}

void field_funcs_picbutton2::SetInitialMargins(int left, int gap)
{
    // Narrowed to a byte, so 300 would become 44. The right margin is unchanged, and copies
    // already constructed keep their own values.
    lmargin = (unsigned char)left;
    over_gap = gap;
}

// Refreshes the over image alone; the base version, which rereads the faces and justification, is
// not called.
bool field_funcs_picbutton2::_Init(field_struct* f) { return SetIcons2(f); }

// picbutton3: also an image at the right end.

field_funcs_picbutton3::field_funcs_picbutton3(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                                               void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned kind,
                                               bool checkbox, const ic_btn_id* face_ids, unsigned char lm,
                                               unsigned char rm, bool light_, bool shift, bool small,
                                               DrawMgr::hjust hj, DrawMgr::vjust vj, int gap,
                                               const ic_btn_id* right)
    : field_funcs_picbutton2(fenter, fexit, fkey, senter, sexit, kind, checkbox, face_ids, lm, rm, light_, shift,
                             small, hj, vj, gap),
      right(), right_ids(right ? *right : no_ids())
{
}

field_funcs_picbutton3::~field_funcs_picbutton3() { picbutton_CloseIcons(&right_ids, &right); }

field_funcs_picbutton* field_funcs_picbutton3::clone() const
{
    // Here the right ids are passed on, so a field without slot 6 uses the prototype's right
    // image.
    return new (std::nothrow) field_funcs_picbutton3(fenter, fexit, fkey, senter, sexit, var_kind, IsCheckbox(), &ids,
                                                     lmargin, rmargin, light, press_shift, smallpic,
                                                     (DrawMgr::hjust)hjust, (DrawMgr::vjust)vjust, over_gap,
                                                     &right_ids);
}

void field_funcs_picbutton3::construct_from(field_struct* f)
{
    // The base chain loads the faces and the over image first; only the right image is added here.
    field_funcs_picbutton2::construct_from(f);
    _get_button_icon_ids(f, 6, &right_ids);
    picbutton_LoadIcons(&right_ids, &right);
}

field_funcs_struct* field_funcs_picbutton3::Construct(field_struct* f) { return field_funcs_picbutton::Construct(f); }

void field_funcs_picbutton3::Destroy() { delete this; }

bool field_funcs_picbutton3::SetIcons3(const ic_btn_id* wanted)
{
    picbutton_CloseIcons(&right_ids, &right);
    right_ids = *wanted;
    return picbutton_LoadIcons(&right_ids, &right);
}

bool field_funcs_picbutton3::SetIcons3(field_struct* f)
{
    picbutton_CloseIcons(&right_ids, &right);
    _get_button_icon_ids(f, 6, &right_ids);
    return picbutton_LoadIcons(&right_ids, &right);
}

// Refreshes only the right image, leaving faces and over image as loaded.
bool field_funcs_picbutton3::_Init(field_struct* f) { return SetIcons3(f); }

ButtonController* button_Controller(field_funcs_struct* funcs)
{
    // The cast must go through the concrete class: ButtonController is a second base, so the
    // compiler has to adjust the pointer. A picture button does not answer to FFID_BUTTON, hence
    // the two separate tests. Other kinds and null funcs give null.
    if (funcs && funcs->Who(FFID_PICBUTTON))
        return static_cast<field_funcs_picbutton*>(funcs);
    if (funcs && funcs->Who(FFID_BUTTON))
        return static_cast<field_funcs_button*>(funcs);
    return nullptr;
}
