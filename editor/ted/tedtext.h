// Text editor internals shared by its files: the operation bracket and small buffer helpers.
#ifndef VARN_EDITOR_TEDTEXT_H
#define VARN_EDITOR_TEDTEXT_H

#include "draw/tsk.h"
#include "editor/sed/sed.h"
#include "editor/ted/ted.h"
#include "window/wm/paint.h"

// The display lock and, while the window is on the screen, one paint batch.
struct ted_Batch {
    tsk_Guard lock;
    bool on;
    explicit ted_Batch(Sed* s) : on(s->IsEmployed())
    {
        if (on)
            wmgr_BeginBatch();
    }
    ~ted_Batch()
    {
        if (on)
            wmgr_EndBatch();
    }
    ted_Batch(const ted_Batch&) = delete;
    ted_Batch& operator=(const ted_Batch&) = delete;
};

inline int ted_min(int a, int b) { return a < b ? a : b; }
inline int ted_max(int a, int b) { return a > b ? a : b; }

// Cells in the buffer, counted over its chunks.
int ted_TextCells(const tb_struct* tb);
// The byte of the text's last cell (-1 for none).
int ted_LastCell(const tb_struct* tb);
// The byte of the current row's last cell.
int ted_LastCellOfRow(const tb_struct* tb);
// Positions the editor at a cell found in the buffer: the goal follows the column.
int ted_HookTo(Sed* s, int row, int col);
// Whether the editor's font is proportional (rows then repaint whole).
bool ted_Proportional(const Sed* s);
// Repaints form rows [from, to] at the visible width (whole rows of 255 columns in a proportional font).
void ted_PaintRows(Sed* s, int from, int to);

#endif
