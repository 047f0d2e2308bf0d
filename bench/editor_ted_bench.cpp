// Text editor on the real DirectDraw window: a 10,000-line text in an 80x40-cell editor, show bit on.
// Per step, each with its paint batch presented: typing lines in insert mode at row 10 and at row 9,990
// (wrap off), typing inside a wrapped paragraph (wrap 72), paging to the end and back, one-row scrolls at the
// window's bottom; floors in the same run: one text row and the whole window drawn straight through
// dPlotAttr (one call per row) with the same present. Run: scripts/bench editor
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

// Rows [0, n) of the window drawn straight through the text slot, one call per row, and presented.
double floor_rows(Sed* s, int n)
{
    std::string row(COLS, 'x');
    int fh = s->GetFieldPixHeight();
    return bench_Best(100, [&] {
        tsk_Guard lock;
        wmgr_BeginBatch();
        _opbox box = {0, (int)s->GetPixWidth(), 0, n * fh};
        _ptd p = {s, &box, nullptr};
        for (int r = 0; r < n; r++)
            dig_table.dPlotAttr(&p, 0, s->GetRowYBotChar(r), row.c_str(), ' ', 0x1F, COLS, (int)0x80000000);
        _opbox screen = {s->GetXmin(), s->GetXmin() + (int)s->GetPixWidth(), s->GetYmin(), s->GetYmin() + n * fh};
        dig_Control(DIG_DC_DIRTYBOX, &screen, nullptr);
        wmgr_EndBatch();
        pump();
    });
}

// Seconds per step of `steps` calls, each followed by the message pump: the best of five runs.
template <class F>
double per_step(int steps, F fn)
{
    return bench_Best([&] {
        double t0 = bench_Now();
        for (int i = 0; i < steps; i++) {
            fn(i);
            pump();
        }
        return (bench_Now() - t0) / steps;
    });
}

// 2,000 characters typed from (row, col) on, words of six letters; with `line` a newline ends every
// `line` characters (lines of text), without it the row grows (scrolling sideways past the window).
double typing(Sed* s, int row, int col, int line)
{
    return per_step(2000, [&](int i) {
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
    double row_floor = floor_rows(s, 1), win_floor = floor_rows(s, HEIGHT);
    double t10 = typing(s, 10, 20, 61);
    double t9990 = typing(s, 9990, 20, 61);
    double tlong = typing(s, 20, 20, 0);
    double down = per_step(ROWS / HEIGHT - 1, [&](int i) {
        if (i == 0)
            ted_TBSeek(s, 0, 0);
        ted_PageDown(s);
    });
    double up = per_step(ROWS / HEIGHT - 1, [&](int i) {
        if (i == 0)
            ted_GotoTextEnd(s);
        ted_PageUp(s);
    });
    double scroll = per_step(2000, [&](int i) {
        if (i == 0) {
            ted_TBSeek(s, 0, 0);
            ted_TBSeek(s, HEIGHT - 1, 0);
        }
        ted_MoveChar(s, 1, 0, 0);
    });
    delete s;

    Sed* w = open_editor(make_text(20), 72);
    double wrapped = w ? typing(w, 10, 30, 0) : 0;
    delete w;

    printf("row floor (one dPlotAttr row)   %8.3f ms\n", row_floor * 1e3);
    printf("window floor (40 rows)          %8.3f ms\n", win_floor * 1e3);
    printf("typing lines at row 10          %8.3f ms  %5.2f of the row floor (target at most 2)\n", t10 * 1e3,
           t10 / row_floor);
    printf("typing lines at row 9,990       %8.3f ms  %5.2f of row 10 (target at most 1.25)\n", t9990 * 1e3,
           t9990 / t10);
    printf("typing along one row            %8.3f ms  %5.2f of the row floor (figure only: sideways scrolls)\n",
           tlong * 1e3, tlong / row_floor);
    printf("typing in a wrapped paragraph   %8.3f ms  %5.2f of the window floor (target at most 1.5)\n",
           wrapped * 1e3, wrapped / win_floor);
    printf("page down                       %8.3f ms  %5.2f of the window floor (target at most 1.5)\n",
           down * 1e3, down / win_floor);
    printf("page up                         %8.3f ms  %5.2f of the window floor (target at most 1.5)\n", up * 1e3,
           up / win_floor);
    printf("one-row scroll at the bottom    %8.3f ms  %5.2f of the window floor (target at most 1)\n",
           scroll * 1e3, scroll / win_floor);
    return 0;
}
