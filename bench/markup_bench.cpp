// Forms and text: a 5,000-line form through menu_Printf against building it
// directly, and local edits of a 200,000-cell text through menu_putTB against
// memmove on a flat array of the same cells, each pair in the same run.
// Run: scripts/wine-run build/<dir>/bench/bench_markup.exe
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_timer.h"
#include "editor/form/menutb.h"
#include "editor/form/mprintf.h"

// Times two ways of doing the same work, for forms and for text edits. form_markup and form_direct
// build matching forms, both using this field kind, and each is timed whole, including its
// teardown. For edits, one generated list is replayed on a menu text and on a Flat array, each
// built afresh before its clock starts. bench_PairSeries takes the simpler model as the floor and
// the menu calls as the path, and print_pair shows both.
static field_funcs_struct kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
static const int LINES = 5000;

static void form_markup()
{
    menu_struct* m = menu_Open();
    for (int i = 0; i < LINES; i++) {
        // Even lines hold a label and a value, odd lines a field; form_direct repeats the same
        // positions, attributes and sizes, so change both together.
        if (i % 2 == 0)
            menu_Printf(m, "@p[%d,0]@a[%d]Label %d:@p[40]@a[7]%s", i, 0x1F + i % 3, i, "value of the line");
        else
            menu_Printf(m, "@p[%d,3]@fw%d[@[%d,#]]", i, nullptr, &kind, 30, 40);
    }
    menu_Flush(m);
    menu_Destroy(m);
}

static void form_direct()
{
    menu_struct* m = menu_Open();
    wchar_t label[32];
    static const wchar_t value[] = L"value of the line";
    wchar_t tmpl[41];
    for (int k = 0; k < 40; k++)
        tmpl[k] = FLD_DATAPOS;
    tmpl[40] = 0;
    unsigned char prev = 0;
    for (int i = 0; i < LINES; i++) {
        if (i % 2 == 0) {
            unsigned char a = (unsigned char)(0x1F + i % 3);
            int n = swprintf(label, 32, L"Label %d:", i);
            menu_PutTextAttrW(m, i, 0, label, n, a, prev);
            menu_PutTextAttrW(m, i, 40, value, (int)wcslen(value), 7, a);
            prev = 7;
        } else {
            field_struct* f = menu_NewFieldRecord(tmpl, 30, 1);
            // The current count is the new field's index; it is used for storing and linking
            // before the count goes up.
            int no = m->nfields;
            ja_Put(m->fields, (unsigned)no, f);
            menu_LinkFieldInRow(m, no, i, 3);
            m->nfields++;
            f->SetFuncs(&kind);
            // The field starts at column 3 and is 30 wide, so the form must reach 33.
            if (m->width < 33)
                m->width = 33;
        }
    }
    menu_Destroy(m);
}

// The flat model: cells in one array, the current row found by scanning
// from the previous one, inserts by memmove.
struct Flat {
    std::vector<char> cells;
    // start is the offset of the first cell of row, so the two must change together; cells beyond
    // size are spare room.
    int size = 0, row = 0, start = 0;

    void Seek(int r)
    {
        // Stops at the last row when no further newline exists, so a row past the end is clamped.
        while (row < r) {
            const char* p = (const char*)memchr(&cells[start], '\n', (size_t)(size - start));
            if (!p)
                break;
            start = (int)(p - &cells[0]) + 1;
            row++;
        }
        while (row > r) {
            // Begins at the newline that ends the previous row and walks back to that row's first
            // cell: in "ab\ncd", start 3 goes to 2 and then down to 0.
            int s = start - 1;
            while (s > 0 && cells[s - 1] != '\n')
                s--;
            start = s;
            row--;
        }
    }

    void Insert(int r, int col, const char* text, int n)
    {
        Seek(r);
        const char* nl = (const char*)memchr(&cells[start], '\n', (size_t)(size - start));
        int len = nl ? (int)(nl - &cells[start]) : size - start;
        // A column past the row's end is clamped to it, in front of the newline: column 9 in a row
        // of 5 cells inserts at 5. The position never lies before start, so start stays valid as
        // long as the text holds no newline.
        int pos = start + (col < len ? col : len);
        // One doubling is enough while n is no larger than the array. It may move the storage,
        // which is why pos is an index and nl is not used afterwards.
        if ((size_t)(size + n) > cells.size())
            cells.resize(cells.size() * 2);
        memmove(&cells[pos + n], &cells[pos], (size_t)(size - pos));
        memcpy(&cells[pos], text, (size_t)n);
        size += n;
    }
};

struct Edit {
    int row, col, n;
};

static std::vector<Edit> edits(int rows, bool local, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Edit> out;
    int row = rows / 2;
    for (int i = 0; i < 10000; i++) {
        // A local step is -2 to 2 rows from the last edit, starting in the middle of the text;
        // otherwise each row is drawn afresh.
        if (local)
            row += (int)(rng() % 5) - 2;
        else
            row = (int)(rng() % (unsigned)rows);
        row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
        // Braces evaluate left to right, so a seed gives a fixed list. Lengths run from 1 to 8 and
        // must not exceed the string ins in main.
        out.push_back({row, (int)(rng() % 60), 1 + (int)(rng() % 8)});
    }
    return out;
}

// Rounded up: 200,059 / 60 gives 3,334 rows.
static const int TEXT_ROWS = (200000 + 59) / 60;  // rows of 60 cells

static std::string text_line(int r)
{
    char line[64];
    snprintf(line, sizeof line, "%-58.58s\n", ("row " + std::to_string(r) + " of the text in the buffer").c_str());
    return line;
}

static menu_struct* text_menu()
{
    menu_struct* m = menu_Open();
    std::string all;
    for (int r = 0; r < TEXT_ROWS; r++)
        all += text_line(r);
    menu_PutText(m, 0, 0, all.c_str(), (int)all.size() - 1);
    // Set after the text is loaded, so that the edits shift cells as Flat::Insert does.
    m->tb->flags |= TB_INSERT;
    return m;
}

static Flat text_flat()
{
    Flat f;
    std::string all;
    for (int r = 0; r < TEXT_ROWS; r++)
        all += text_line(r);
    f.cells.assign(all.begin(), all.end());
    // The spare half holds the whole edit list, at most 10,000 x 8 = 80,000 cells, so no resize
    // falls inside the timed loop.
    f.cells.resize(f.cells.size() * 2);
    f.size = (int)all.size();
    return f;
}

// One pair's figures: both sides and the ratio taken run by run, medians with their spread.
static void print_pair(const char* what, const char* path, const char* floor, const bench_Pair& r, const char* target)
{
    printf("%s (ratio median %.2f, %s)\n", what, r.ratio.median, target);
    bench_PrintSpread(path, r.path, 1e3, "ms");
    bench_PrintSpread(floor, r.floor, 1e3, "ms");
    bench_PrintSpread("ratio", r.ratio);
}

int main()
{
    const int RUNS = 7;
    char what[96];
    snprintf(what, sizeof what, "form of %d lines", LINES);
    bench_Pair form = bench_PairSeries(RUNS, [] { return bench_Timed(form_direct); },
                                       [] { return bench_Timed(form_markup); });
    print_pair(what, "menu_Printf", "direct", form, "target <= 2");

    const char* ins = "abcdefgh";
    for (int local = 1; local >= 0; local--) {
        // Both sides replay this one list, so they meet the same rows, columns and lengths.
        std::vector<Edit> es = edits(TEXT_ROWS, local != 0, 7);
        auto tb = [&] {
            menu_struct* m = text_menu();
            double t0 = bench_Now();
            for (const Edit& e : es)
                menu_PutText(m, e.row, e.col, ins, e.n);
            double t = bench_Now() - t0;
            menu_Destroy(m);
            return t;
        };
        auto flat = [&] {
            Flat f = text_flat();
            double t0 = bench_Now();
            for (const Edit& e : es)
                f.Insert(e.row, e.col, ins, e.n);
            // The time is computed before f is destroyed, so freeing the array is not counted,
            // just as menu_Destroy stays outside the other side's time.
            return bench_Now() - t0;
        };
        snprintf(what, sizeof what, "%s edits of a %d-cell text", local ? "10,000 local" : "10,000 random-row",
                 TEXT_ROWS * 60);
        bench_Pair r = bench_PairSeries(local ? RUNS : 5, flat, tb);
        print_pair(what, "menu_putTB", "flat memmove", r, local ? "target <= 1" : "figure only");
    }
    return 0;
}
