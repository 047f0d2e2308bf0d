// Check boxes and radio buttons drawn with four icons, their key and state hooks.
#ifndef VARN_EDITOR_PICCHECK_H
#define VARN_EDITOR_PICCHECK_H
#include "draw/drawmgr/iconmgr.h"
#include "editor/fields/ffuncs.h"

// A field kind that puts an icon button before the field's text. Each object carries four ids and
// the icons loaded from them; _Init or Construct sets up both, and PlotGraphics picks one icon by
// state and hover. The geometry overrides shift and narrow the text area by the button's width.
// Check and radio kinds are objects of this one class that differ in the hooks and ids passed to
// the constructor.
class field_funcs_piccheck : public ffuncs_base<field_funcs_piccheck> {
public:
    // Ids in the order on, off, on hovered, off hovered.
    struct ic_chk_id {
        int id[4];
    };
    // Null ids: 1, 2, 3, 4.
    field_funcs_piccheck(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*), void (*senter)(Sed*, int),
                         void (*sexit)(Sed*, int), unsigned kind, const ic_chk_id* ids);
    field_funcs_struct* Construct(field_struct* field) override;
    void Destroy() override;
    ~field_funcs_piccheck() override;
    int GetFieldPixWidth(const Sed* sed, const field_struct* field) const override;
    int GetColXLeftChar(const Sed* sed, const field_struct* field) const override;
    int PlotGraphics(Sed* sed, const field_struct* field, _ptd* ptd, unsigned bg, unsigned fg, bool draw,
                     bool current, int hover) override;
    bool HasGraphics() const override { return true; }

    bool _Init(field_struct* field);
    // Returns false and leaves the output alone when the slot holds no usable numbers.
    static bool _get_chk_icon_ids(const field_struct* field, int slot, ic_chk_id* ids);
    bool _LoadIcons(const ic_chk_id* ids);
    void _CloseIcons(const ic_chk_id* ids);
    int _GetBtnWidth(const Sed* sed) const;
    void _GetBox(Sed* sed, const field_struct* field, _opbox* box) const;
    bool IconsLoaded() const { return icons[0].pmap != nullptr; }
    const ic_chk_id& Ids() const { return ids; }

private:
    IconMgr::iconres icons[4];  // off, on, off hovered, on hovered
    // While icons are loaded these must stay the ids they were loaded with, because closing goes
    // by id.
    ic_chk_id ids;
};

extern field_funcs_piccheck piccheck_funcs;
extern field_funcs_piccheck piccheck_wrap_funcs;
extern field_funcs_piccheck piccheck_tablet_funcs;
extern field_funcs_piccheck piccheck_n_funcs;
extern field_funcs_piccheck piccheck_n_tablet_funcs;
extern field_funcs_piccheck picradio_funcs;
extern field_funcs_piccheck picradio_tablet_funcs;

void piccheck_fkey(Sed* s);
void piccheck_fkey_wrap(Sed* s);
void piccheck_fkey(Sed* s, bool all_fields, bool wrap);
void piccheck_n_fkey(Sed* s);
void picradio_fkey(Sed* s);
void piccheck_senter(Sed* s, int n);
void piccheck_sexit(Sed* s, int n);

#endif
