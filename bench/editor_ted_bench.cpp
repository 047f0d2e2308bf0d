// Text editor on the real DirectDraw window: a 10,000-line text in an 80x40-cell editor, show bit on.
// Per step, each with its paint batch presented and the message pump after it: typing lines in insert mode at
// row 10 and at row 9,990 (wrap off), typing inside a wrapped paragraph (wrap 72), paging to the end and back,
// one-row scrolls at the window's bottom. Floors, timed in the same runs through the same step loop: one text
// row, or the whole window, drawn straight through dPlotAttr (one call per row) in a batch whose end presents
// it, then the same pump. Medians and spreads of five runs, ratios run by run. Run: scripts/bench editor
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <string>
#include "bench/bench_folder.h"
#include "bench/bench_timer.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/dig.h"
#include "draw/tsk.h"
#include "editor/form/menutb.h"
#include "editor/sed/sed.h"
#include "editor/ted/ted.h"
#include "tests/display/ddpump.h"
#include "window/wm/paint.h"
#include "window/wm/wmreg.h"
#include "window/wm/wmstate.h"

namespace {

const int ROWS = 10000, COLS = 80, HEIGHT = 40;

void pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Lines of 60 characters; with `para` every `para` lines end in a blank instead of a newline.
std::string make_text(int para)
{
    std::string t;
    char line[80];
    for (int i = 0; i < ROWS; i++) {
        snprintf(line, sizeof line, "%05d the quick brown fox jumps over the lazy dog, and away.", i);
        t += line;
        t += para && (i % para) != para - 1 ? ' ' : '\n';
    }
    return t;
}

Sed* open_editor(const std::string& text, int wrap)
{
    menu_struct* m = menu_Open();
    menu_PutText(m, 0, 0, text.c_str(), (int)text.size());
    m->tb->wrap_width = wrap;
    tb_SeekLine(m->tb, 0);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, COLS);
    if (!s)
        return nullptr;
    sed_SetColors(s, 0x07, 0x1F, 0x70);
    sed_SetHeight(s, HEIGHT);
    sed_SetWidth(s, COLS);
    m->tb->flags |= TED_SHOW | TB_INSERT;
    sed_Draw(s, 15);
    ted_Start(s);
    pump();
    return s;
}

// Seconds per step of `steps` calls of fn, each followed by the message pump: one sample.
template <class F>
double per_step(int steps, F fn)
{
    double t0 = bench_Now();
    for (int i = 0; i < steps; i++) {
        fn(i);
        pump();
    }
    return (bench_Now() - t0) / steps;
}

// The floor of a step: rows [0, n) of the window drawn straight through the text slot, one call per row, in a
// paint batch whose end presents them, then the same message pump as a step.
double floor_rows(Sed* s, int n, int steps)
{
    std::string row(COLS, 'x');
    int fh = s->GetFieldPixHeight();
    return per_step(steps, [&](int) {
        tsk_Guard lock;
        wmgr_BeginBatch();
        _opbox box = {0, (int)s->GetPixWidth(), 0, n * fh};
        _ptd p = {s, &box, nullptr};
        for (int r = 0; r < n; r++)
            dig_table.dPlotAttr(&p, 0, s->GetRowYBotChar(r), row.c_str(), ' ', 0x1F, COLS, (int)0x80000000);
        _opbox screen = {s->GetXmin(), s->GetXmin() + (int)s->GetPixWidth(), s->GetYmin(), s->GetYmin() + n * fh};
        dig_Control(DIG_DC_DIRTYBOX, &screen, nullptr);
        wmgr_EndBatch();
    });
}

// A path against a floor, run by run (at least five runs); prints both and their ratio with its target.
template <class Fl, class Pa>
void report(const char* label, const char* floor_label, Fl floor, Pa path, const char* target)
{
    bench_Pair r = bench_PairSeries(5, floor, path);
    printf("%s (%s)\n", label, target);
    bench_PrintSpread(floor_label, r.floor, 1e3, "ms");
    bench_PrintSpread("path", r.path, 1e3, "ms");
    bench_PrintSpread("ratio", r.ratio);
}

// 1,000 characters typed from (row, col) on, words of six letters; with `line` a newline ends every
// `line` characters (lines of text), without it the row grows (scrolling sideways past the window).
double typing(Sed* s, int row, int col, int line)
{
    return per_step(1000, [&](int i) {
        if (i == 0)
            ted_TBSeek(s, row, col);
        char c = line && i % line == line - 1 ? '\n' : i % 7 == 6 ? ' ' : (char)('a' + i % 26);
        ted_AddChar(s, c);
    });
}

}  // namespace

int main()
{
    bench_UseBuildFolder();
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    curr_dprefwstruc.left = 16;
    curr_dprefwstruc.top = 16;
    curr_dprefwstruc.right = 16 + 720;
    curr_dprefwstruc.bottom = 16 + 740;
    curr_dprefstruc.columns = -8;  // the display font's 8x17 cells
    curr_dprefstruc.rows = -17;
    wmgr_Install();
    if (!disp_Init(win_ModeArg, nullptr)) {
        printf("the display did not open\n");
        return 1;
    }
    dd_Pump(300);

    Sed* s = open_editor(make_text(0), TB_NOWRAP);
    if (!s) {
        printf("the editor did not open\n");
        return 1;
    }
    printf("editor %dx%d cells of %dx%d pixels, display %ux%u\n", sed_GetWidth(s), sed_GetHeight(s),
           s->GetFontWidth(), s->GetFieldPixHeight(), wmgr_Width(), wmgr_Height());
    printf("medians and spreads of 5 runs; floor and path timed in the same run, the ratio run by run\n");
    auto row_floor = [&] { return floor_rows(s, 1, 400); };
    auto win_floor = [&] { return floor_rows(s, HEIGHT, 40); };
    report("typing lines at row 10", "row floor (one row, batch, present, pump)", row_floor,
           [&] { return typing(s, 10, 20, 61); }, "ratio at most 2");
    bench_Pair deep = bench_PairSeries(5, [&] { return typing(s, 10, 20, 61); }, [&] { return typing(s, 9990, 20, 61); });
    printf("typing lines at row 9,990 against row 10 (ratio at most 1.25)\n");
    bench_PrintSpread("row 10", deep.floor, 1e3, "ms");
    bench_PrintSpread("row 9,990", deep.path, 1e3, "ms");
    bench_PrintSpread("ratio", deep.ratio);
    report("typing along one row", "row floor (one row, batch, present, pump)", row_floor,
           [&] { return typing(s, 20, 20, 0); }, "figure only: sideways scrolls");
    report("page down", "window floor (40 rows)", win_floor, [&] {
        return per_step(ROWS / HEIGHT - 1, [&](int i) {
            if (i == 0)
                ted_TBSeek(s, 0, 0);
            ted_PageDown(s);
        });
    }, "ratio at most 1.5");
    report("page up", "window floor (40 rows)", win_floor, [&] {
        return per_step(ROWS / HEIGHT - 1, [&](int i) {
            if (i == 0)
                ted_GotoTextEnd(s);
            ted_PageUp(s);
        });
    }, "ratio at most 1.5");
    report("one-row scroll at the bottom", "window floor (40 rows)", win_floor, [&] {
        return per_step(500, [&](int i) {
            if (i == 0) {
                ted_TBSeek(s, 0, 0);
                ted_TBSeek(s, HEIGHT - 1, 0);
            }
            ted_MoveChar(s, 1, 0, 0);
        });
    }, "ratio at most 1");
    delete s;

    Sed* w = open_editor(make_text(20), 72);
    if (w)
        report("typing in a wrapped paragraph", "window floor (40 rows)", [&] { return floor_rows(w, HEIGHT, 40); },
               [&] { return typing(w, 10, 30, 0); }, "ratio at most 1.5");
    delete w;
    return 0;
}
