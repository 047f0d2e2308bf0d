// Check boxes and radio buttons: four icons by state and hover, a bevelled square without them.
#include <new>
#include <stdio.h>
#include <string.h>
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/pmap/pmapdraw.h"
#include "draw/ptd.h"
#include "editor/form/menu.h"
#include "editor/fields/menukinds.h"
#include "editor/fields/notify.h"
#include "editor/fields/piccheck.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "util/oslist.h"
#include "window/border/syscolor.h"

using ic_chk_id = field_funcs_piccheck::ic_chk_id;

// Draws a check or radio button in front of a field's text and keeps its state in the field's user
// bit 0. The senter hook copies the int behind the field into that bit, the key handlers change it
// and refresh the field, and the sexit hook writes it back as 1 or 0. Radio buttons use the same
// class with another key handler, which treats fields of one name as a group. Each object loads
// its own four icons, and if one of them fails it draws a bevelled box instead.
static const ic_chk_id default_ids = {{1, 2, 3, 4}};

field_funcs_piccheck::field_funcs_piccheck(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                                           void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned kind,
                                           const ic_chk_id* chk)
    : ffuncs_base<field_funcs_piccheck>(fenter, fexit, fkey, senter, sexit, kind), icons(),
      ids(chk ? *chk : default_ids)
{
}

field_funcs_piccheck::~field_funcs_piccheck() { _CloseIcons(&ids); }

bool field_funcs_piccheck::_get_chk_icon_ids(const field_struct* f, int slot, ic_chk_id* out)
{
    const char* t = (const char*)ffuncs_Slot(f, slot);
    int v[4];
    int n = t ? sscanf(t, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) : 0;
    // Missing hovered ids fall back to the plain ones: "5,6" gives 5, 6, 5, 6 and "5,6,7" gives 5,
    // 6, 7, 6.
    switch (n) {
    case 4:
        break;
    case 3:
        v[3] = v[1];
        break;
    case 2:
        v[2] = v[0];
        v[3] = v[1];
        break;
    case 1:
        // A single number must be negative and names the first of four ids in a row: -20 gives 20,
        // 21, 22, 23.
        if (v[0] >= 0)
            return false;
        v[0] = -v[0];
        v[1] = v[0] + 1;
        v[2] = v[0] + 2;
        v[3] = v[0] + 3;
        break;
    default:
        // *out is untouched here, so the callers go on with the ids they had.
        return false;
    }
    memcpy(out->id, v, sizeof v);
    return true;
}

bool field_funcs_piccheck::_LoadIcons(const ic_chk_id* chk)
{
    // Loaded icon k from id order[k]: off, on, off hovered, on hovered.
    static const int order[4] = {1, 0, 3, 2};
    for (int k = 0; k < 4; k++) {
        int id = chk->id[order[k]];
        bool ok = IconMgr::LoadIcon(id, &icons[k]) && icons[k].pmap;
        if (ok && icons[k].pmap == IconMgr::MARKER) {
            // A colour face is no picture for a check box.
            IconMgr::CloseIcon(id);
            ok = false;
        }
        if (!ok) {
            // Only the icons before k are closed here, which is why the marker case closes its
            // own. If icon 2 fails, id[0] and then id[1] are given back.
            for (int j = k - 1; j >= 0; j--)
                IconMgr::CloseIcon(chk->id[order[j]]);
            // IconsLoaded looks at this slot alone, so clearing it marks the whole set as absent.
            icons[0].pmap = nullptr;
            return false;
        }
    }
    return true;
}

// Needs the same ids that _LoadIcons got, since the icon slots do not record them. A repeated id
// is closed once for each slot it was loaded into.
void field_funcs_piccheck::_CloseIcons(const ic_chk_id* chk)
{
    if (!IconsLoaded())
        return;
    IconMgr::CloseIcon(chk->id[1]);
    IconMgr::CloseIcon(chk->id[0]);
    IconMgr::CloseIcon(chk->id[3]);
    IconMgr::CloseIcon(chk->id[2]);
    icons[0].pmap = nullptr;
}

bool field_funcs_piccheck::_Init(field_struct* f)
{
    // Closing comes before parsing, because the parse overwrites the ids that the closing needs.
    _CloseIcons(&ids);
    _get_chk_icon_ids(f, 4, &ids);
    return _LoadIcons(&ids);
}

// Makes a copy with the same hooks. It starts from this object's ids, and slot 4 of the field
// replaces them if it parses. A failed icon load still returns the copy, which then draws the
// bevel; null means the allocation failed.
field_funcs_struct* field_funcs_piccheck::Construct(field_struct* f)
{
    field_funcs_piccheck* c = new (std::nothrow) field_funcs_piccheck(fenter, fexit, fkey, senter, sexit, var_kind, &ids);
    if (c) {
        _get_chk_icon_ids(f, 4, &c->ids);
        c->_LoadIcons(&c->ids);
    }
    return c;
}

// Only for objects made by Construct: the global kinds below have static storage and must not be
// deleted.
void field_funcs_piccheck::Destroy() { delete this; }

int field_funcs_piccheck::_GetBtnWidth(const Sed* s) const
{
    // Box edges are inclusive, hence the + 1: 0 to 15 is 16 pixels. The plain off icon sets the
    // width for all four states.
    return IconsLoaded() ? icons[0].box.xmax - icons[0].box.xmin + 1 : s->GetFontHeight();
}

int field_funcs_piccheck::GetColXLeftChar(const Sed* s, const field_struct* f) const
{
    // GetFieldPixWidth takes off the same width that is added here, so the text area gives up
    // exactly the button's share.
    return field_funcs_struct::GetColXLeftChar(s, f) + _GetBtnWidth(s);
}

int field_funcs_piccheck::GetFieldPixWidth(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetFieldPixWidth(s, f) - _GetBtnWidth(s);
}

void field_funcs_piccheck::_GetBox(Sed* s, const field_struct* f, _opbox* b) const
{
    // The base version is named because this class's own GetColXLeftChar already lies to the right
    // of the button.
    b->xmin = field_funcs_struct::GetColXLeftChar(s, f);
    b->xmax = b->xmin + _GetBtnWidth(s);
    b->ymin = s->GetRowYTop(f) + s->GetTopSpace() + 1;
    b->ymax = s->GetRowYTopChar(f->row - s->GetYoffset()) + s->GetFontHeight() + s->GetBotLinespace() - 1;
}

int field_funcs_piccheck::PlotGraphics(Sed* s, const field_struct* f, _ptd* ptd, unsigned bg, unsigned fg, bool draw,
                                       bool current, int hover)
{
    field_funcs_struct::PlotGraphics(s, f, ptd, bg, fg, draw, current, hover);
    _opbox b;
    b.xmin = field_funcs_struct::GetColXLeftChar(s, f);
    b.xmax = b.xmin + _GetBtnWidth(s);
    b.ymin = s->GetRowYTop(f) + s->GetTopSpace() + 1;
    b.ymax = field_funcs_struct::GetRowYBotChar(s, f) + s->GetBotLinespace() - 1;
    bool on = f->GetUserbit0();
    if (IconsLoaded()) {
        // Hover adds 2 and a set bit adds 1, so a hovered box that is on takes icons[3].
        const IconMgr::iconres& ic = icons[(hover >= 0 ? 2 : 0) + (on ? 1 : 0)];
        void* data = ptd->data;
        unsigned c = bg;
        // In a shadow pass this points at the local c, so the old pointer must go back before the
        // function returns.
        ptd->data = s->IsCurrPaintFlagShadow() ? &c : nullptr;
        if (f->IsPlotTransparent(current))
            s->DrawPixmapBoxFramed(ptd, ic.pmap, &b, &ic.box, bg, 1, 2);
        else
            ptd_DrawPmapCentered(ptd, ic.pmap, &ic.box, &b, bg, true);
        ptd->data = data;
    } else {
        _colorset* cs = osys_GetColorset(s, 6, s->IsCurrPaintFlagShadow());
        if (cs)
            ptd_Draw3dBox(ptd, &b, on, cs, (b.xmax - b.xmin) / 2, PTD_DEFAULT, PTD_DEFAULT, PTD_DEFAULT);
    }
    return 0;
}

void piccheck_fkey(Sed* s, bool all_fields, bool wrap)
{
    int key = kb_Read();
    if (ffuncs_RouteKey(s, key, all_fields, false, wrap))
        return;
    if ((key == key_MouseClick || ascii(key) == ' ') && s->currField) {
        s->currField->SetUserbit0(!s->currField->GetUserbit0());
        sd_refresh_field(s, s->fieldNo);
    }
    s->result = -1;
}

void piccheck_fkey(Sed* s) { piccheck_fkey(s, false, false); }

void piccheck_fkey_wrap(Sed* s) { piccheck_fkey(s, false, true); }

void piccheck_n_fkey(Sed* s)
{
    notify_fkey(s, [](Sed* e, int) { piccheck_fkey(e); });
}

static const char* name_of(const menu_struct* m, const field_struct* f)
{
    return m->names && f->name >= 0 ? oslist_GetSym(m->names, f->name) : nullptr;
}

void picradio_fkey(Sed* s)
{
    int key = kb_Read();
    if (ffuncs_RouteKey(s, key, false, false, false))
        return;
    if (!(key == key_MouseClick || ascii(key) == ' ') || !s->currField) {
        s->result = -1;
        return;
    }
    menu_struct* m = s->GetMenu();
    const char* name = name_of(m, s->currField);
    if (!name) {
        s->result = -1;
        return;
    }
    bool was_on = s->currField->GetUserbit0();
    // Groups go by the text of the name. With fields 3, 4 and 5 named alike and 3 on, a click on 4
    // turns 5 off, 4 on and 3 off. A click on a button that is already on leaves it on.
    for (int i = m->nfields - 1; i >= 0; i--) {
        field_struct* f = menu_GetField(m, i);
        const char* n = f ? name_of(m, f) : nullptr;
        if (!n || strcmp(n, name) != 0)
            continue;
        if (was_on) {
            if (i != s->fieldNo)
                f->SetUserbit0(false);
        } else {
            f->SetUserbit0(i == s->fieldNo);
        }
        sd_refresh_field(s, i);
    }
}

void piccheck_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    // Any nonzero int counts as on, so a 5 is written back by piccheck_sexit as 1.
    if (f && f->var)
        f->SetUserbit0(*(const int*)f->var != 0);
}

void piccheck_sexit(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    if (f && f->var && s->result != key_NoValidate)
        *(int*)f->var = f->GetUserbit0() ? 1 : 0;
}

// The hovered pair repeats the plain pair, so hovering does not change the picture.
static const ic_chk_id tablet_ids = {{266, 267, 266, 267}};
static const ic_chk_id radio_ids = {{20, 21, 22, 23}};
static const ic_chk_id radio_tablet_ids = {{268, 267, 268, 267}};

// Construction copies the ids but loads no icons; that waits for _Init, or happens in the copy
// that Construct makes.
field_funcs_piccheck piccheck_funcs(stdNoCur_fenter, std_fexit, piccheck_fkey, piccheck_senter, piccheck_sexit, 4,
                                    nullptr);
field_funcs_piccheck piccheck_wrap_funcs(stdNoCur_fenter, std_fexit, piccheck_fkey_wrap, piccheck_senter,
                                         piccheck_sexit, 4, nullptr);
field_funcs_piccheck piccheck_tablet_funcs(stdNoCur_fenter, std_fexit, piccheck_fkey, piccheck_senter,
                                           piccheck_sexit, 4, &tablet_ids);
field_funcs_piccheck piccheck_n_funcs(stdNoCur_fenter, std_fexit, piccheck_n_fkey, piccheck_senter, piccheck_sexit,
                                      4, nullptr);
field_funcs_piccheck piccheck_n_tablet_funcs(stdNoCur_fenter, std_fexit, piccheck_n_fkey, piccheck_senter,
                                             piccheck_sexit, 4, &tablet_ids);
field_funcs_piccheck picradio_funcs(stdNoCur_fenter, std_fexit, picradio_fkey, piccheck_senter, piccheck_sexit, 4,
                                    &radio_ids);
field_funcs_piccheck picradio_tablet_funcs(stdNoCur_fenter, std_fexit, picradio_fkey, piccheck_senter,
                                           piccheck_sexit, 4, &radio_tablet_ids);
