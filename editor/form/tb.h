// Menu text buffer: one-byte cells in a list of chunks, one attribute per chunk.
#ifndef VARN_EDITOR_TB_H
#define VARN_EDITOR_TB_H

#include <wchar.h>

struct tb_chunk {
    tb_chunk* prev;
    tb_chunk* next;
    unsigned char* data;  // capacity bytes (tag 301)
    int used;
    unsigned capacity;
    int row;              // row starting at row_off, -1 for no mark
    unsigned row_off;
    unsigned char attr;   // attribute of every cell in the chunk
};

struct tb_chunklist {
    unsigned cell_size;
    unsigned max_bytes;
    int grow_bytes;
    tb_chunk* current;  // always carries a mark
};

// Flag bits of tb_struct::flags.
enum {
    TB_LIMIT = 0x01,    // cell_limit active
    TB_NLEND = 0x02,    // current row ends with a newline (or the text end)
    TB_INSERT = 0x04,   // insert mode
    TB_COLVALID = 0x08, // cursor_col valid
};

// A corner of the marked block: cell offset, row and column.
struct tb_mark {
    int offset, row, col;
};

struct tb_struct {
    tb_chunklist* chunks;
    int row_start;
    int cursor;
    int cursor_col;
    int goal_col;
    int row_len;
    int row_width;
    int wrap_width;  // 32000: never wrapped; after a change seek row 0 first
    int tab_width;   // the same
    int cell_count;
    int cell_limit;
    unsigned char flags;
    int mark_mode;
    tb_mark mark_start;
    tb_mark mark_end;
    char nl_char;
    char tab_char;
    char break_char;
};

// A read cursor over the cells.
struct tb_run {
    tb_chunk* chunk;
    int offset;
    unsigned char* ptr;
    int wanted;
};

#define TB_NOWRAP 32000

// Chunk list. Positions are cells from the current row start onwards.
tb_chunklist* tb_OpenChunks(unsigned cell_size, unsigned max_cells, unsigned grow_cells);
tb_chunk* tb_AddChunks(tb_chunklist* list, int n_bytes, tb_chunk* after, unsigned char attr);
tb_chunk* tb_GrowChunk(tb_chunklist* list, tb_chunk* chunk, int n);
tb_chunk* tb_SplitChunk(tb_chunklist* list, tb_chunk* chunk, int off);
int tb_SetAttr(tb_chunklist* list, int pos, unsigned char attr, int n);
int tb_DeleteCells(tb_chunklist* list, int pos, int n);
// Modes: 0 overwrite, 1 insert, 2 read into text, 3 insert taking the
// attribute of the following chunk at a chunk end. Null text writes n fills.
int tb_WriteText(tb_chunklist* list, int pos, char* text, char fill, int n, int mode);
int tb_WriteTextW(tb_chunklist* list, int pos, wchar_t* text, wchar_t fill, int n, int mode);
int tb_NextRun(tb_run* run);
void tb_UnlinkChunks(tb_chunk* chunk, int free_rest);
tb_chunk* tb_FirstChunk(tb_chunk* chunk);
void tb_CloseChunks(tb_chunklist* list);

// Buffer.
tb_struct* tb_Open();
// 1, or 0 without memory (the text is then unchanged).
int tb_Reinit(tb_struct* tb);
void tb_Close(tb_struct* tb);
bool tb_Exists(const tb_struct* tb);
int tb_GetRow(const tb_struct* tb);
int tb_GetRowOffset(const tb_struct* tb);
// 1 when row n is current; -L when the text ends at row L (0 for L = 0).
int tb_SeekLine(tb_struct* tb, int n);
int tb_SeekLineCol(tb_struct* tb, int n, int col);
// Display column of the cursor within the current row (tabs expanded).
int tb_CursorCol(tb_struct* tb);

#endif
