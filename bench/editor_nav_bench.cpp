// Editor navigation on a 1024x768 test display at 32 bits, an editor of 400 one-row fields: Down, from
// kb_Read to the end of its paint batch, against repainting the same two field boxes directly in one
// batch; a one-row wheel scroll against memcpy of the editor's pixels.
// Run: scripts/bench editor
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <algorithm>
#include <new>
#include <string>
#include <vector>
#include "bench/bench_timer.h"
#include "display/input/kb.h"
#include "editor/fields/menukinds.h"
#include "editor/form/mprintf.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "window/wm/focus.h"
#include "tests/display/scripted_input.h"
#include "tests/window/winfix.h"

namespace {

const int W = 1024, H = 768, FIELDS = 400;

// Paints the fields a box meets (a stand-in for the editor's painter): the box in the window's
// background, then each field's shown text in its attribute through the display's text slot.
// Fields are one per form row, field k at row k.
void paint_fields(Sed* s, _ptd* ptd)
{
    dig_table.dClearBox(ptd, disp_GetAttrBgColor(s->GetAttr()));
    int p = s->GetFieldPixHeight();
    int first = std::max(ptd->box->ymin / p + s->yoffset, 0);
    int last = std::min((ptd->box->ymax - 1) / p + s->yoffset, s->menu->nfields - 1);
    char text[256];
    for (int i = first; i <= last; i++) {
        if (s->paintSelect >= 0 && s->paintSelect != i)
            continue;
        field_struct* f = s->GetField(i);
        const wchar_t* t = f->merge ? f->merge : f->record;
        int n = std::min(f->width, (int)sizeof text - 1), k = 0;
        for (const wchar_t* c = t ? t + f->offset : nullptr; c && *c && k < n; c++)
            text[k++] = (char)*c;
        text[k] = 0;
        unsigned char normal, current;
        sed_GetFieldColors(s, i, &normal, &current);
        dig_table.dPlotAttr(ptd, s->GetColXLeft(f), s->GetRowYBotChar(f), text, ' ',
                            s->IsFieldCurrent(i) ? current : normal, n, (int)0x80000000);
    }
}

class BenchSed : public Sed {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override
        {
            sed_InstallWindowHooks();
            return new (std::nothrow) BenchSed;
        }
    };
    static inline Maker Factory;
    const void* GetFactory() const override { return &Factory; }
    long painted = 0;  // pixels of the paint calls
    int paints = 0;
    void Paint(_ptd* ptd) override
    {
        paints++;
        painted += (long)(ptd->box->xmax - ptd->box->xmin) * (ptd->box->ymax - ptd->box->ymin);
        Win::Paint(ptd);
        paint_fields(this, ptd);
    }
};

// Timing points: the key handler's call of kb_Read, and the end of each outermost paint batch.
double t_read, t_end;
int outer_batches;
int last_key;
std::vector<double> down_times;
int (*display_control)(_dig_dcmsg, void*, void*);

int timing_control(_dig_dcmsg code, void* in, void* out)
{
    if (code == DIG_DC_BEGINPAINT && winfix::disp.batch == 0)
        outer_batches++;
    int r = display_control(code, in, out);
    if (code == DIG_DC_ENDPAINT && winfix::disp.batch == 0)
        t_end = bench_Now();
    return r;
}

// The menu kind's key handler, with the time of its read; the previous Down is counted here, when
// everything it set off has ended.
void timed_fkey(Sed* s)
{
    if (last_key == key_Down && t_end > t_read)
        down_times.push_back(t_end - t_read);
    t_read = bench_Now();
    last_key = kb_Read();
    menu_fkey_common(s, 0, last_key, true, false);
}
field_funcs_struct timed_kind(stdNoCur_fenter, std_fexit, timed_fkey, nullptr, nullptr, 0);

// 400 fields "Item k" at rows 0..399, column `col`, each `width` characters wide.
BenchSed* open_editor(int col, int width)
{
    menu_struct* m = menu_Open();
    for (int i = 0; i < FIELDS; i++) {
        std::string t = "Item " + std::to_string(i);
        t.resize((size_t)width, ' ');
        menu_Printf(m, "@p[%d,%d]@f[%s]", i, col, nullptr, &timed_kind, t.c_str());
    }
    menu_Flush(m);
    BenchSed* s = static_cast<BenchSed*>(Sed::ReallyOpen(m, &BenchSed::Factory, nullptr, W / 8));
    if (s)
        sed_Draw(s, 15);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Down through the visible rows and Up back, `rounds` times, then Esc: the median Down.
double time_down(BenchSed* s, ScriptedInput& in, int rounds)
{
    int rows = sed_GetHeight(s);
    for (int r = 0; r < rounds; r++) {
        for (int i = 1; i < rows; i++)
            in.key(key_Down);
        for (int i = 1; i < rows; i++)
            in.key(key_Up);
    }
    in.key(key_Esc);
    down_times.clear();
    last_key = 0;
    t_read = t_end = 0;
    win_Go(s);
    return median(down_times);
}

// The same two field boxes as a Down from field k repaints, painted directly in one batch.
double time_direct(BenchSed* s, int rows, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; r++)
        for (int k = 0; k + 1 < rows; k++) {
            double t0 = bench_Now();
            wmgr_BeginBatch();
            for (int n : {k, k + 1}) {
                field_struct* f = s->GetField(n);
                _opbox b = {s->GetColXLeft(f), s->GetColXLeft(f) + f->width * s->GetFontWidth(), s->GetRowYTop(f),
                            s->GetRowYTop(f) + s->GetFieldPixHeight()};
                _ptd p = {s, &b, nullptr};
                s->paintSelect = n;
                paint_fields(s, &p);
            }
            s->paintSelect = -1;
            wmgr_EndBatch();
            times.push_back(bench_Now() - t0);
        }
    return median(times);
}

void down_figures(ScriptedInput& in, const char* what, int col, int width)
{
    BenchSed* s = open_editor(col, width);
    if (!s) {
        printf("cannot open the editor\n");
        return;
    }
    // Five turns of both, alternating, the best median of each: the machine's load drifts.
    double tdown = 1e30, tdirect = 1e30, batches = 0, paints = 0, pixels = 0;
    for (int turn = 0; turn < 5; turn++) {
        s->paints = 0;
        s->painted = 0;
        outer_batches = 0;
        tdown = std::min(tdown, time_down(s, in, 4));
        double keys = 2.0 * (double)down_times.size();
        batches = outer_batches / keys, paints = s->paints / keys, pixels = (double)s->painted / keys;
        tdirect = std::min(tdirect, time_direct(s, sed_GetHeight(s), 4));
    }
    printf("Down, %s: %.2f us (kb_Read to the end of its batch), the two boxes directly %.2f us: %.2fx "
           "(target 1.5x)\n",
           what, tdown * 1e6, tdirect * 1e6, tdown / tdirect);
    printf("  per Down or Up: %.2f outermost batches, %.2f paint calls of %.0f pixels\n", batches, paints, pixels);
    delete s;
}

// Moves the rows of the descriptor's box by n (n > 0: contents up), a row copy each, as a display's
// blit does.
int scroll_rows(_ptd* p, int n)
{
    _opbox b;
    winfix::to_display(p, &b);
    if (!winfix::clip_screen(&b) || n == 0 || std::abs(n) >= b.ymax - b.ymin)
        return 1;
    size_t w = (size_t)(b.xmax - b.xmin) * 4;
    if (n > 0)
        for (int y = b.ymin; y < b.ymax - n; y++)
            memcpy(&winfix::disp.px(b.xmin, y), &winfix::disp.px(b.xmin, y + n), w);
    else
        for (int y = b.ymax - 1; y >= b.ymin - n; y--)
            memcpy(&winfix::disp.px(b.xmin, y), &winfix::disp.px(b.xmin, y + n), w);
    return 1;
}

// The slot under test, timed.
int (*scroll_slot)(_ptd*, int);
double slot_time;
int timed_scroll(_ptd* p, int n)
{
    double t0 = bench_Now();
    int r = scroll_slot(p, n);
    slot_time += bench_Now() - t0;
    return r;
}

// A one-row wheel scroll down and back up through the editor's scroll request, with the display's
// vertical scroll slot `slot`; after each the screen must equal a full repaint.
void scroll_figures(BenchSed* s, const char* what, int (*slot)(_ptd*, int))
{
    scroll_slot = slot;
    dig_table.dScrollVt = timed_scroll;
    _opoint down = {0, s->GetVtScrollStep()}, up = {0, -s->GetVtScrollStep()};
    bool same = true;
    int y = 0;
    for (_opoint* d : {&down, &up}) {
        s->ScrollReq(d);
        y = d == &down ? s->yoffset : y;
        std::vector<uint32_t> scrolled = winfix::snapshot();
        disp_Repaint();
        same = same && winfix::snapshot() == scrolled;
    }
    s->paints = 0;
    s->painted = 0;
    // Five turns of both, alternating, the best of each.
    size_t bytes = (size_t)s->GetPixWidth() * s->GetPixHeight() * 4;
    std::vector<char> from(bytes, 1), to(bytes);
    int copies = winfix::disp.copies, reps = 0;
    double t = 1e30, tmem = 1e30;
    slot_time = 0;
    for (int turn = 0; turn < 5; turn++) {
        tmem = std::min(tmem, bench_Best(20, [&] { memcpy(to.data(), from.data(), bytes); }));
        t = std::min(t, bench_Best(10, [&] {
                             s->ScrollReq(&down);
                             s->ScrollReq(&up);
                             reps += 2;
                         }) / 2);
    }
    printf("one-row wheel scroll, %s: %.1f us, memcpy of the editor's %ux%u pixels %.1f us: %.2fx (target 1.5x)\n",
           what, t * 1e6, s->GetPixWidth(), s->GetPixHeight(), tmem * 1e6, t / tmem);
    printf("  per scroll: %.1f us in the scroll slot (mean), %.2f paint calls of %.0f pixels, %d box copies; down to "
           "row %d, screen %s a full repaint\n",
           slot_time / reps * 1e6, (double)s->paints / reps, (double)s->painted / reps, winfix::disp.copies - copies,
           y, same ? "equal to" : "DIFFERENT FROM");
    dig_table.dScrollVt = slot;
}

}  // namespace

int main()
{
    if (!winfix::start(W, H)) {
        printf("cannot open the test display\n");
        return 1;
    }
    ScriptedInput in;
    uint32_t caps = dig_table.caps;
    in.install();
    dig_table.caps |= caps;  // the install keeps only its poll bit
    display_control = dig_table.dControl;
    dig_table.dControl = timing_control;

    down_figures(in, "fields of the editor's width", 0, W / 8);
    down_figures(in, "8-character fields", 2, 8);

    BenchSed* s = open_editor(0, W / 8);
    if (!s) {
        printf("cannot open the editor\n");
        return 1;
    }
    sedwin_MouseInit();
    scroll_figures(s, "the test display's scroll slot", dig_table.dScrollVt);
    scroll_figures(s, "a row-copy scroll slot", scroll_rows);
    delete s;
    in.uninstall();
    winfix::stop();
    return 0;
}
