// Editor test set-up: the window test display, scripted input, a test editor that paints each field's
// text into a character grid, an aux recorder and a logging field kind.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <string>
#include <vector>
#include "display/input/kb.h"
#include "draw/tsk.h"
#include "editor/fields/menukinds.h"
#include "editor/form/mprintf.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "tests/display/scripted_input.h"
#include "tests/editor/celldev.h"
#include "tests/editor/menudump.h"
#include "tests/window/winfix.h"
#include "window/border/syscolor.h"

namespace sedfix {

inline std::vector<std::string> log;

// The test editor: Paint puts each field's shown text (merge, else record, from offset) at its glyph
// line through the device's attribute text slot, in the current attribute for the current field of a
// running editor, else the normal one. The grid is read back from the recording device.
class TestSed : public Sed {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override
        {
            sed_InstallWindowHooks();
            return new (std::nothrow) TestSed;
        }
    };
    static inline Maker Factory;
    std::vector<int> painted;   // field numbers in paint order
    std::vector<_opbox> boxes;  // boxes of the paint calls
    const void* GetFactory() const override { return &Factory; }
    void Paint(_ptd* ptd) override
    {
        Win::Paint(ptd);
        dig_table.dClearBox(ptd, disp_GetAttrBgColor(GetAttr()));
        boxes.push_back(*ptd->box);
        for (int i = 0; menu && i < menu->nfields; i++) {
            if (paintSelect >= 0 && paintSelect != i)
                continue;
            field_struct* f = GetField(i);
            _opbox fb;
            GetFullFieldBox(f, &fb);
            if (fb.ymax <= ptd->box->ymin || fb.ymin >= ptd->box->ymax || fb.xmax <= ptd->box->xmin ||
                fb.xmin >= ptd->box->xmax)
                continue;
            painted.push_back(i);
            const wchar_t* t = f->merge ? f->merge : f->record;
            unsigned char n, c;
            sed_GetFieldColors(this, i, &n, &c);
            std::string shown;
            bool ended = !t;
            for (int k = 0; k < f->width; k++) {
                wchar_t ch = ended ? 0 : t[f->offset + k];
                ended = ended || !ch;
                shown += ch ? (char)ch : ' ';
            }
            dig_table.dPlotAttr(ptd, GetColXLeft(f), GetRowYBotChar(f), shown.c_str(), ' ',
                                IsFieldCurrent(i) ? c : n, f->width, (int)0x80000000);
        }
    }
    // Rows of the visible grid as the device holds them: characters, and 'c' / 'n' for text in the
    // current / another attribute, ' ' where no text was put.
    std::string Read(bool looks) const
    {
        std::string s;
        int rows = sed_GetHeight(this), cols = sed_GetWidth(this);
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < cols; c++) {
                uint32_t v = celldev::at(GetXmin() + c * GetFontWidth() + GetFontWidth() / 2,
                                         GetYmin() + GetRowYTopChar(r) + GetFontHeight() / 2);
                if (!(v & celldev::TEXT))
                    s += ' ';
                else if (looks)
                    s += ((v >> 8) & 255) == currentAttr && currentAttr != normalAttr ? 'c' : 'n';
                else
                    s += (char)(v & 255);
            }
            s += '|';
        }
        return s;
    }
    std::string Grid() const { return Read(false); }
    std::string Looks() const { return Read(true); }
};

// Outermost paint batches (control 15 at nesting 0), counted over the test display's controls.
inline int outer_batches;
inline int (*display_control)(_dig_dcmsg, void*, void*);
inline int counting_control(_dig_dcmsg code, void* in, void* out)
{
    if (code == DIG_DC_BEGINPAINT && winfix::disp.batch == 0)
        outer_batches++;
    return display_control(code, in, out);
}

// Aux recorder: logs each message of 1000 and above; answers from `answers` (once each when listed).
inline std::map<int, std::vector<int>> answers;
inline int aux_recorder(Common*, int msg, void*, void*)
{
    if (msg < 1000 && msg != auxmsg_Go)
        return 1;
    log.push_back(std::to_string(msg));
    auto it = answers.find(msg);
    if (it == answers.end() || it->second.empty())
        return msg == auxmsg_Go ? 77 : 1;
    int a = it->second.front();
    it->second.erase(it->second.begin());
    return a;
}

// Logging field kind over the menu-choice key handling; fexit answers from `fexit_answers`.
inline std::vector<int> fexit_answers;
inline Win* next_on_fexit;  // set as the pending next window by the next fexit
inline void t_fenter(Sed* s)
{
    log.push_back("fenter" + std::to_string(s->fieldNo));
    stdNoCur_fenter(s);
}
inline int t_fexit(Sed* s)
{
    log.push_back("fexit" + std::to_string(s->fieldNo));
    if (next_on_fexit) {
        s->SetNextWin(next_on_fexit);
        next_on_fexit = nullptr;
    }
    if (fexit_answers.empty())
        return 1;
    int a = fexit_answers.front();
    fexit_answers.erase(fexit_answers.begin());
    return a;
}
// Outermost batches seen since the previous key read, one entry per key; the grid's looks at each read.
inline std::vector<int> batches_per_key;
inline std::vector<std::string> looks_per_key;
inline void t_fkey(Sed* s)
{
    static int seen;
    if (!s->IsActive() || batches_per_key.empty())
        seen = 0;
    int key = kb_Read();
    batches_per_key.push_back(outer_batches - seen);
    looks_per_key.push_back(static_cast<TestSed*>(s)->Looks());
    seen = outer_batches;
    EXPECT_EQ(winfix::disp.batch, 0) << "no batch open between keys";
    EXPECT_EQ(tsk_GetNestingLevel(), 0) << "display lock free between keys";
    char b[32];
    snprintf(b, sizeof b, "key%X", key);
    log.push_back(b);
    menu_fkey_common(s, 0, key, true, false);
}
inline void t_senter(Sed*, int n) { log.push_back("senter" + std::to_string(n)); }
inline void t_sexit(Sed*, int n) { log.push_back("sexit" + std::to_string(n)); }
inline field_funcs_struct test_kind(t_fenter, t_fexit, t_fkey, t_senter, t_sexit, 0);

inline std::string Log()
{
    std::string s;
    for (auto& e : log)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

// The display (320x240, cells 8x16), the input script and a fresh log.
// The window display's system colour sets installed for one test (the test display has none of its own).
struct SysColours {
    _syssettings saved = syssettingsstruc;
    SysColours() { osys_InitSettings(def_SysWinColors, 1); }
    ~SysColours() { syssettingsstruc = saved; }
};

struct Env {
    ScriptedInput in;
    menudump::Catcher catcher;
    Env()
    {
        if (!winfix::start(320, 240))
            throw std::runtime_error("no test display");
        err_SetHook(&catcher, &menudump::Catcher::OnFatal);
        uint32_t caps = dig_table.caps;
        in.install();
        dig_table.caps |= caps;  // the display's scroll and copy slots stay usable
        celldev::install();
        display_control = dig_table.dControl;
        dig_table.dControl = counting_control;
        outer_batches = 0;
        log.clear();
        answers.clear();
        fexit_answers.clear();
        batches_per_key.clear();
        looks_per_key.clear();
    }
    ~Env()
    {
        in.uninstall();
        celldev::uninstall();
        winfix::stop();
    }
};

// A form of one-row fields "Item k" at rows 0..n-1, column 2, of kind `kind`.
inline menu_struct* items(int n, field_funcs_struct* kind = &test_kind, const char* extra = "")
{
    menu_struct* m = menu_Open();
    std::string fmt = std::string("@p[%d,2]@f") + extra + "[Item %d]";
    for (int i = 0; i < n; i++)
        menu_Printf(m, fmt.c_str(), i, nullptr, kind, i);
    menu_Flush(m);
    return m;
}

// A proportional font of one-pixel cells: every character measures one pixel.
inline ofont_struct thin_font()
{
    ofont_struct f = {};
    f.desc.width = 1, f.desc.height = 1, f.desc.style = OFONT_PROPORTIONAL;
    return f;
}

// A plain user window of cols x rows display cells at the top left.
inline Win* userwin(int cols, int rows)
{
    _ocbox cells = {0, cols - 1, 0, rows - 1};
    return Win::Open(&Userwin::Factory, &cells, nullptr);
}

inline TestSed* open(menu_struct* m, int width = 0)
{
    TestSed* s = static_cast<TestSed*>(Sed::ReallyOpen(m, &TestSed::Factory, nullptr, width));
    if (s)
        s->SetAux(aux_recorder);
    return s;
}

}  // namespace sedfix
