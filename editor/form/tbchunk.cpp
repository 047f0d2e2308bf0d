// Chunk list of the text buffer: chunks, splits, attributes, deletes and writes.
#include "editor/form/tb.h"

#include <string.h>

#include "util/omalloc.h"

// Stores the text as a doubly linked list of byte chunks, so an edit moves the bytes of a few
// chunks instead of the whole text. tb_locate turns a position, counted from the current row
// start, into a chunk and an offset; the edits then split, grow, fill or free chunks from there.
// Since an attribute belongs to a whole chunk, changing it for some of the cells means splitting.
// Each edit that moves cells must also carry the row mark along, because list->current and its
// row_off are the origin of all positions.
enum { TAG_CHUNK = 300, TAG_DATA = 301, TAG_LIST = 302 };

static tb_chunk* tb_newchunk(unsigned capacity, unsigned char attr)
{
    tb_chunk* c = (tb_chunk*)ocalloc(TAG_CHUNK, 1, sizeof(tb_chunk));
    if (!c)
        return nullptr;
    if (capacity) {
        c->data = (unsigned char*)omalloc(TAG_DATA, capacity);
        if (!c->data) {
            ofree(TAG_CHUNK, c);
            return nullptr;
        }
    }
    c->capacity = capacity;
    // No mark at first: row 0 would claim that the text's first row starts in this chunk.
    c->row = -1;
    c->attr = attr;
    return c;
}

static void tb_freechunk(tb_chunk* c)
{
    if (c->data)
        ofree(TAG_DATA, c->data);
    ofree(TAG_CHUNK, c);
}

static void tb_linkafter(tb_chunk* after, tb_chunk* c)
{
    c->prev = after;
    c->next = after->next;
    if (after->next)
        after->next->prev = c;
    after->next = c;
}

tb_chunklist* tb_OpenChunks(unsigned cell_size, unsigned max_cells, unsigned grow_cells)
{
    // An even maximum can be halved exactly. The growth step must divide the maximum, otherwise
    // half of it is used: 484 with 22 keeps 22, while 484 with 100 gives 242.
    max_cells += max_cells & 1;
    if (grow_cells > max_cells)
        grow_cells = max_cells;
    else if (grow_cells == 0 || max_cells % grow_cells)
        grow_cells = max_cells / 2;
    tb_chunklist* list = (tb_chunklist*)ocalloc(TAG_LIST, 1, sizeof(tb_chunklist));
    if (!list)
        return nullptr;
    list->cell_size = cell_size;
    list->max_bytes = max_cells * cell_size;
    list->grow_bytes = (int)(grow_cells * cell_size);
    list->current = tb_newchunk((unsigned)list->grow_bytes, 0);
    if (!list->current) {
        ofree(TAG_LIST, list);
        return nullptr;
    }
    // The first chunk starts row 0, so current carries a mark from the beginning.
    list->current->row = 0;
    return list;
}

tb_chunk* tb_AddChunks(tb_chunklist* list, int n_bytes, tb_chunk* after, unsigned char attr)
{
    if (n_bytes <= 0)
        return after;
    tb_chunk* first = nullptr;
    tb_chunk* last = after;
    while (n_bytes > 0) {
        // No chunk exceeds max_bytes: with a maximum of 484, 1000 bytes become chunks of 484, 484
        // and 32. They are still empty; the caller fills them.
        unsigned cap = (unsigned)n_bytes < list->max_bytes ? (unsigned)n_bytes : list->max_bytes;
        tb_chunk* c = tb_newchunk(cap, attr);
        if (!c)
            return nullptr;  // chunks made so far stay linked
        if (last)
            tb_linkafter(last, c);
        else
            c->prev = c->next = nullptr;
        if (!first)
            first = c;
        last = c;
        n_bytes -= (int)cap;
    }
    return first;
}

tb_chunk* tb_GrowChunk(tb_chunklist* list, tb_chunk* chunk, int n)
{
    unsigned need = (unsigned)chunk->used + (unsigned)n;
    if (n <= 0 || need <= chunk->capacity)
        return chunk;
    // The chunk grows to the size needed, at least grow_bytes and at most max_bytes, and new
    // chunks after it take the rest. With a maximum of 484, a full chunk of 480 that needs 10 more
    // grows to 484 and a chunk of 6 follows. The data pointer may change, so read it again after
    // this call.
    unsigned cap = need > list->max_bytes ? list->max_bytes
                   : need > (unsigned)list->grow_bytes ? need : (unsigned)list->grow_bytes;
    if (cap > chunk->capacity) {
        unsigned char* d = (unsigned char*)orealloc(TAG_DATA, chunk->data, cap);
        if (!d)
            return nullptr;
        chunk->data = d;
        chunk->capacity = cap;
    }
    if (need > chunk->capacity &&
        !tb_AddChunks(list, (int)(need - chunk->capacity), chunk, chunk->attr))
        return nullptr;
    return chunk;
}

tb_chunk* tb_SplitChunk(tb_chunklist*, tb_chunk* chunk, int off)
{
    int tail = chunk->used - off;
    // Nothing lies behind off, so no chunk is made and the same one comes back; tb_splitcells
    // tests for this.
    if (tail <= 0)
        return chunk;
    tb_chunk* t = tb_newchunk((unsigned)tail, chunk->attr);
    if (!t)
        return nullptr;
    tb_linkafter(chunk, t);
    // The row mark is left alone here; tb_splitcells decides which half gets it.
    if (off > 0) {
        memcpy(t->data, chunk->data + off, (size_t)tail);
        t->used = tail;
        chunk->used = off;
    } else {
        // The whole content moves to the new chunk; the old one is left empty.
        unsigned char* d = t->data;
        t->data = chunk->data;
        t->capacity = chunk->capacity;
        t->used = chunk->used;
        chunk->data = d;
        chunk->capacity = (unsigned)tail;
        chunk->used = 0;
    }
    return t;
}

// The chunk and byte offset of cell position pos. A position at a chunk's
// end belongs to the next chunk unless stay_end; past the text end it stays
// in the last chunk with an offset at or past its used bytes.
static tb_chunk* tb_locate(tb_chunklist* list, int pos, bool stay_end, int* off)
{
    tb_chunk* c = list->current;
    // Positions are relative to the current row, so a negative one leads into earlier chunks:
    // position -3 with row_off 1 gives -2, which is offset 8 in a previous chunk of 10 bytes.
    // Before the text start it is held at 0.
    long o = (long)pos * (long)list->cell_size + (long)c->row_off;
    while (o < 0) {
        if (!c->prev) {
            o = 0;
            break;
        }
        c = c->prev;
        o += c->used;
    }
    // Writes pass stay_end so that text added at a chunk's end joins that chunk; attribute changes
    // and deletes need the cell at pos itself, which is in the next one.
    while (c->next && (o > c->used || (o == c->used && !stay_end))) {
        o -= c->used;
        c = c->next;
    }
    *off = (int)o;
    return c;
}

// SPLIT_CELLS only cuts, SPLIT_INSERT comes before new cells are added to the head, and
// SPLIT_DELETE before the head is removed.
enum tb_split { SPLIT_CELLS, SPLIT_INSERT, SPLIT_DELETE };

// Splits for a change of the cells from off on: a mark on a moved cell
// moves with it; an insert at the mark keeps it (the new cells start the
// row); deleting, a mark in the deleted head moves to the tail.
static tb_chunk* tb_splitcells(tb_chunklist* list, tb_chunk* c, int off, tb_split how)
{
    tb_chunk* t = tb_SplitChunk(list, c, off);
    if (!t || t == c)
        return t;
    int ro = (int)c->row_off;
    if (c->row >= 0 && (how == SPLIT_DELETE || ro > off || (ro == off && how == SPLIT_CELLS))) {
        // A mark at 7 split at 5 becomes offset 2 in the tail. For a delete, a mark at 3 would
        // give -2 and goes to 0, the first cell that remains.
        int mo = (int)c->row_off - off;
        t->row = c->row;
        t->row_off = (unsigned)(mo > 0 ? mo : 0);
        c->row = -1;
        c->row_off = 0;
        // Current follows its mark, since it must not stay on a chunk without one.
        if (list->current == c)
            list->current = t;
    }
    return t;
}

int tb_SetAttr(tb_chunklist* list, int pos, unsigned char attr, int n)
{
    if (n <= 0)
        return 1;
    if (!list || !list->current)
        return 0;
    int off;
    tb_chunk* c = tb_locate(list, pos, false, &off);
    if (off >= c->used)
        return 1;
    if (c->attr != attr && off > 0) {
        c = tb_splitcells(list, c, off, SPLIT_CELLS);
        if (!c)
            return 0;
    }
    // A first chunk of the same attribute was not split: its cells before
    // pos do not count.
    n += off < c->used && c->attr == attr ? off : 0;
    // Whole chunks are recoloured until n is used up. Starting at offset 5 of a 20-cell chunk that
    // already has the attribute, 30 cells count as 35, and 15 are left for the next chunks. If a
    // split fails, the chunks already changed stay changed.
    while (n > 0 && c) {
        if (c->attr != attr && c->used > n && !tb_splitcells(list, c, n, SPLIT_CELLS))
            return 0;
        c->attr = attr;
        n -= c->used;
        c = c->next;
    }
    return 1;
}

int tb_DeleteCells(tb_chunklist* list, int pos, int n)
{
    if (n <= 0 || !list || !list->current)
        return 0;
    int off;
    tb_chunk* c = tb_locate(list, pos, false, &off);
    if (off >= c->used)
        return 0;
    // After this split the range starts at a chunk's first cell, so the loop can remove whole
    // chunks.
    if (off > 0) {
        c = tb_splitcells(list, c, off, SPLIT_CELLS);
        if (!c)
            return 0;
    }
    int deleted = 0;
    while (n > 0 && c) {
        // The last chunk is cut behind the range. Without memory the cells removed so far are
        // reported, which may be fewer than n.
        if (c->used > n && !tb_splitcells(list, c, n, SPLIT_DELETE))
            return deleted;
        tb_chunk* next = c->next;
        tb_chunk* prev = c->prev;
        deleted += c->used;
        n -= c->used;
        // The list must keep one chunk for current to point at, so the last one is emptied and
        // starts row 0 again.
        if (!next && !prev) {
            c->used = 0;
            c->attr = 0;
            c->row = 0;
            c->row_off = 0;
            list->current = c;
            break;
        }
        // The current row now starts at the cells that follow the deleted ones, or at the end of
        // the text if none follow. The mark must move before the chunk is freed.
        if (list->current == c) {
            tb_chunk* to = next ? next : prev;
            to->row = c->row;
            to->row_off = next ? 0 : (unsigned)prev->used;
            list->current = to;
        }
        tb_UnlinkChunks(c, 0);
        tb_freechunk(c);
        c = next;
    }
    return deleted;
}

template <class T>
static void tb_put(unsigned char* dst, const T* text, T fill, int k)
{
    for (int i = 0; i < k; i++) {
        unsigned v = text ? (unsigned)text[i] : (unsigned)fill;
        // A signed char such as -23 would turn into a huge unsigned value and be stored as '?';
        // the mask makes it 0xE9. Wide characters from 256 on do not fit a cell and become '?'.
        if (sizeof(T) == 1)
            v &= 0xFF;
        dst[i] = (unsigned char)(v < 256 ? v : '?');
    }
}

// Fills n bytes from (c, off) up to each chunk's capacity, raising used;
// the room was made beforehand.
template <class T>
static void tb_fill(tb_chunk* c, int off, const T* text, T fill, int n)
{
    while (n > 0 && c) {
        int room = (int)c->capacity - off;
        int k = n < room ? n : room;
        if (k > 0) {
            tb_put(c->data + off, text, fill, k);
            // Used is only raised, so cells behind the written range stay part of the text.
            if (off + k > c->used)
                c->used = off + k;
            if (text)
                text += k;
            n -= k;
        }
        c = c->next;
        off = 0;
    }
}

template <class T>
static int tb_overwrite(tb_chunklist* list, tb_chunk* c, int off, const T* text, T fill, int n)
{
    // Room past the end of the text is made before anything is written.
    long avail = 0;
    tb_chunk* last = c;
    for (tb_chunk* k = c; k; k = k->next) {
        avail += (k == c ? (off < k->used ? k->used - off : 0) : k->used);
        last = k;
    }
    // A position past the text end is pulled back to it, so no unwritten cells come to lie
    // between.
    if (off > c->used && c == last)
        off = c->used;
    if (n > avail && !tb_GrowChunk(list, last, (int)(n - avail)))
        return 0;
    int left = n;
    while (left > 0 && c) {
        // Chunks before the last are written only over their used cells, because spare capacity
        // there would add cells in the middle of the text. With 4 cells left here and 3 in the
        // last chunk, writing 10 puts 4 here and 6 there, after room for 3 more was made.
        if (c->next && c != last) {
            int k = c->used - off;
            if (k > left)
                k = left;
            if (k > 0) {
                tb_put(c->data + off, text, fill, k);
                if (text)
                    text += k;
                left -= k;
            }
            c = c->next;
            off = 0;
            continue;
        }
        tb_fill(c, off, text, fill, left);
        left = 0;
    }
    return n - left;
}

template <class T>
static int tb_insert(tb_chunklist* list, tb_chunk* c, int off, const T* text, T fill, int n, int mode)
{
    if (off > c->used)
        off = c->used;
    if (mode == 3 && off == c->used && c->next) {
        c = c->next;
        off = 0;
    } else if (off == 0 && c->prev) {
        // New cells take the attribute of the cells before them.
        if (c->row >= 0 && c->row_off == 0) {
            // The mark goes to the end of the previous chunk, exactly where the new cells will be
            // written, so they become the start of the current row.
            if (list->current == c) {
                c->prev->row = c->row;
                c->prev->row_off = (unsigned)c->prev->used;
                list->current = c->prev;
            }
            c->row = -1;
        }
        c = c->prev;
        off = c->used;
    }
    if (off == c->used && (unsigned)c->used >= list->max_bytes) {
        // A full chunk: the cells go into a new chunk after it.
        tb_chunk* t = tb_AddChunks(list, n, c, c->attr);
        if (!t)
            return 0;
        // The row started at the end of the full chunk, so it now starts with the first new cell.
        if (list->current == c && c->row >= 0 && (int)c->row_off == off) {
            t->row = c->row;
            t->row_off = 0;
            c->row = -1;
            list->current = t;
        }
        tb_fill(t, 0, text, fill, n);
        return n;
    }
    // Too much for one chunk: the tail is split off and the new cells follow the head. With 480
    // used and a maximum of 484, inserting 10 at offset 100 moves 380 cells away and leaves 110
    // here. If the head cannot hold them all, tb_GrowChunk links further chunks in front of the
    // tail and tb_fill runs on into them.
    if ((unsigned)(c->used + n) > list->max_bytes) {
        tb_chunk* t = tb_splitcells(list, c, off, SPLIT_INSERT);
        if (!t || !tb_GrowChunk(list, c, n))
            return 0;
        tb_fill(c, off, text, fill, n);
        return n;
    }
    if (!tb_GrowChunk(list, c, n))
        return 0;
    memmove(c->data + off + n, c->data + off, (size_t)(c->used - off));
    tb_put(c->data + off, text, fill, n);
    c->used += n;
    // Only a mark behind the insert moves: inserting 3 cells at 5 turns a mark at 8 into 11, while
    // one at 5 stays and the new cells start that row.
    if (c->row >= 0 && (int)c->row_off > off)
        c->row_off += (unsigned)n;
    return n;
}

template <class T>
static int tb_read(tb_chunk* c, int off, T* text, int n)
{
    // Stops at the text end and adds no terminator, so the caller must use the returned count.
    int done = 0;
    while (done < n && c) {
        for (; off < c->used && done < n; off++)
            text[done++] = (T)c->data[off];
        c = c->next;
        off = 0;
    }
    return done;
}

template <class T>
static int tb_write(tb_chunklist* list, int pos, T* text, T fill, int n, int mode)
{
    if (n <= 0 || !list || !list->current)
        return 0;
    int off;
    tb_chunk* c = tb_locate(list, pos, true, &off);
    switch (mode) {
    case 0:
        return tb_overwrite<T>(list, c, off, text, fill, n);
    case 2:
        return text ? tb_read(c, off, text, n) : 0;
    // Any mode other than 0, 2 and 3 inserts like mode 1.
    default:
        return tb_insert<T>(list, c, off, text, fill, n, mode == 3 ? 3 : 1);
    }
}

int tb_WriteText(tb_chunklist* list, int pos, char* text, char fill, int n, int mode)
{
    return tb_write<char>(list, pos, text, fill, n, mode);
}

int tb_WriteTextW(tb_chunklist* list, int pos, wchar_t* text, wchar_t fill, int n, int mode)
{
    return tb_write<wchar_t>(list, pos, text, fill, n, mode);
}

int tb_NextRun(tb_run* run)
{
    tb_chunk* c = run->chunk;
    if (!c)
        return 0;
    // The offset may point outside the chunk on either side; it is brought into range first,
    // passing over empty chunks. The run is not advanced: the caller adds the returned count to
    // offset and takes it from wanted before the next call.
    while (run->offset < 0) {
        c = c->prev;
        if (!c)
            return 0;
        run->offset += c->used;
    }
    while (run->offset >= c->used) {
        run->offset -= c->used;
        c = c->next;
        if (!c)
            return 0;
    }
    run->chunk = c;
    run->ptr = c->data + run->offset;
    int avail = c->used - run->offset;
    return run->wanted < avail ? run->wanted : avail;
}

void tb_UnlinkChunks(tb_chunk* chunk, int free_rest)
{
    if (!chunk)
        return;
    if (chunk->prev)
        chunk->prev->next = chunk->next;
    if (chunk->next)
        chunk->next->prev = chunk->prev;
    tb_chunk* rest = chunk->next;
    // With free_rest the list ends at the previous chunk, and this chunk and all after it are
    // freed. Otherwise only this one is taken out and still belongs to the caller. List->current
    // is not adjusted in either case.
    if (free_rest && chunk->prev)
        chunk->prev->next = nullptr;
    chunk->prev = chunk->next = nullptr;
    if (free_rest) {
        tb_freechunk(chunk);
        while (rest) {
            tb_chunk* n = rest->next;
            tb_freechunk(rest);
            rest = n;
        }
    }
}

tb_chunk* tb_FirstChunk(tb_chunk* chunk)
{
    while (chunk && chunk->prev)
        chunk = chunk->prev;
    return chunk;
}

void tb_CloseChunks(tb_chunklist* list)
{
    if (!list)
        return;
    // Current can be anywhere in the list, so freeing has to begin at the first chunk.
    tb_chunk* c = tb_FirstChunk(list->current);
    while (c) {
        tb_chunk* n = c->next;
        tb_freechunk(c);
        c = n;
    }
    ofree(TAG_LIST, list);
}
