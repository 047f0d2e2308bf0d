// Button fields: the press, repeat and drag controllers, the framed text button and its key hooks.
#ifndef VARN_EDITOR_BUTTON_H
#define VARN_EDITOR_BUTTON_H
#include "editor/fields/ffuncs.h"

class Win;

class ButtonController {
public:
    enum btn_ms_action { press = 0, release = 1, cancel = 2 };

    explicit ButtonController(bool checkbox) : checkbox_(checkbox) {}
    virtual ~ButtonController() = default;
    // Does the window-relative point lie on the button, and on which part of it.
    virtual bool HitTest(Win* w, int x, int y, int* subchild) = 0;
    virtual void Toggle(Win* w, int subchild, btn_ms_action action) = 0;

    bool IsCheckbox() const { return checkbox_; }
    void SetCheckbox(bool on) { checkbox_ = on; }
    static void SetSoundOn(bool on);
    // Runs a pointer press to its release; true when the button was clicked.
    bool ProcessButtonScancode(int key);

    static bool _sound_on;

private:
    bool checkbox_;
};

class RepeatButtonController {
public:
    RepeatButtonController() : checkbox_(false) {}
    virtual ~RepeatButtonController() = default;
    virtual bool HitTest(Win* w, int x, int y, int* subchild) = 0;
    virtual void Toggle(Win* w, int subchild, ButtonController::btn_ms_action action) = 0;
    virtual void RepeatAction(Win* w, int subchild) = 0;

    bool IsCheckbox() const { return checkbox_; }
    void SetCheckbox(bool on) { checkbox_ = on; }
    static void SetSoundOn(bool on);
    // false when a key interrupted the repeat; that key is then stored back through `key`.
    bool ProcessButtonScancode(int* key);

    static bool _sound_on;

private:
    bool checkbox_;
};

class DragButtonController {
public:
    enum dragdir { horizontal = 0, vertical = 1, both = 2 };
    virtual ~DragButtonController() = default;
    virtual bool HitTest(Win* w, int x, int y, int* subchild) = 0;
    virtual void DragStart(Win* w, int subchild, const _opoint* press, _opoint* handle, _opbox* limits) = 0;
    virtual void DragMove(Win* w, int subchild, const _opoint* position) = 0;
    virtual void DragEnd(Win* w, int subchild, const _opoint* position) = 0;
    // true when the handle moved at least once.
    bool ProcessButtonScancode(int key, dragdir dir);
};

// The framed text button: raised face in the spacing area, label drawn by the editor.
class field_funcs_button : public ffuncs_base<field_funcs_button>, public ButtonController {
public:
    field_funcs_button(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*), void (*senter)(Sed*, int),
                       void (*sexit)(Sed*, int), unsigned kind, bool checkbox);
    ~field_funcs_button() override;
    int GetFieldPixWidth(const Sed* sed, const field_struct* field) const override;
    int GetColXLeftChar(const Sed* sed, const field_struct* field) const override;
    int GetRowYBotChar(const Sed* sed, const field_struct* field) const override;
    int PlotGraphics(Sed* sed, const field_struct* field, _ptd* ptd, unsigned bg, unsigned fg, bool draw,
                     bool current, int hover) override;
    int GetTipDatano() const override { return 5; }
    bool Who(int id) const override { return id == FFID_BUTTON || field_funcs_struct::Who(id); }
    bool HitTest(Win* w, int x, int y, int* subchild) override;
    void Toggle(Win* w, int subchild, btn_ms_action action) override;
};

// The press controller of a button kind (plain or picture button), null for other kinds.
ButtonController* button_Controller(field_funcs_struct* funcs);

extern field_funcs_button button_funcs;
extern field_funcs_button button_tog_funcs;

// Toggle of a button field (also the picture buttons'): push buttons invert user bit 0 on every call,
// toggles flip on the press and take it back on a cancel.
void button_Toggle(Win* w, ButtonController::btn_ms_action action, bool checkbox);
// The bevel of a button over its reduced box (down: sunk, label area one pixel lower and further right).
void button_PlotFrame(Sed* sed, const field_struct* field, _ptd* ptd, bool down);

void button_fkey(Sed* s);
void button_fkey_allow_left_right(Sed* s);
void button_fkey_ex(Sed* s, bool all_fields, bool left_right, bool wrap, bool jumps);

// The sound of a touch click, and of switching the click sound on.
enum { btn_ClickTone = 751, btn_ClickDuration = 9, btn_SoundOnDuration = 8 };
// The click tone for `duration` units through the device's sound slot, when there is one.
void button_Sound(unsigned duration);

#endif
