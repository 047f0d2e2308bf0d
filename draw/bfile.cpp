// Block file: named byte streams kept as block chains in one text-framed file.
#include "draw/bfile.h"

#include <cstdlib>
#include <cstring>

#include "util/jarray.h"
#include "util/omalloc.h"
#include "util/oslist.h"

// Keeps named byte streams in one file as chains of fixed-size blocks, each headed by its number,
// its used bytes and the next block. Block 0 starts the directory, itself such a stream, which is
// read into a name list on opening and rewritten whole when an entry is made. The handle carries
// one position: bfile_OpenBlock sets it, bfile_Read and bfile_Write move it along the chain, and a
// directory rewrite saves and restores it. Blocks given up by a rewrite go on a free list, which
// is used before the file grows.
enum {
    BFILE_TAG = 200,
    BFILE_POSTAG = 203,
    BFILE_HDRTEXT = 50,  // header text bytes
    BFILE_NUMS = 50,     // offset of "B freehead\n"
    BFILE_BASE = 61,     // offset of block 0's header
    BFILE_BHDR = 18,     // bytes of a block header
    BFILE_DIRLINE = 99,  // longest directory line
};

// bfile_OpenBlock recognises the directory by this array's address, not its text. The line feed
// keeps the text from ever being a valid entry name.
const char bfile_DirName[] = "___dirname\n";

namespace {

// A saved copy of the handle's position, so that the directory can be rewritten while an entry is
// open.
struct bfile_pos {
    long filepos;
    int32_t curentry, curblock, nextblock, count, firstwrite, hops;
};

long bfile_BlockAt(const bfile_struct* h, int n)
{
    // Blocks lie back to back, header before data: with a block size of 100, block 2 starts at 61
    // + 2 * 118 = 297.
    return BFILE_BASE + (long)n * (h->blocksize + BFILE_BHDR);
}

long bfile_Length(bfile_struct* h)
{
    long here = ftell(h->file);
    if (fseek(h->file, 0, SEEK_END) != 0) return -1;
    long len = ftell(h->file);
    // Callers may be in the middle of a block, and bfile_Read goes on from the stream position
    // without seeking.
    if (here >= 0) fseek(h->file, here, SEEK_SET);
    return len;
}

// Blocks whose header lies wholly inside the file.
int bfile_BlockCount(bfile_struct* h)
{
    long len = bfile_Length(h);
    if (len < BFILE_BASE + BFILE_BHDR) return 0;
    // With a block size of 100, a file of 79 bytes has one block and one of 197 bytes has two,
    // even if the second has no data yet.
    return (int)((len - BFILE_BASE - BFILE_BHDR) / (h->blocksize + BFILE_BHDR) + 1);
}

// A chain link read from the file: the end mark or a block of the file
// other than the directory's first block (which nothing else may point at).
bool bfile_ValidLink(bfile_struct* h, int n)
{
    return n == BFILE_NONE || (n >= 1 && n <= BFILE_MAXNUM && n < bfile_BlockCount(h));
}

// Parses a decimal number of a five-column field (leading blanks allowed).
bool bfile_ParseNum(const char* s, int* out)
{
    // The columns run into each other without a separator, so the five bytes are cut out before
    // strtol can read on into the next field.
    char tmp[6];
    memcpy(tmp, s, 5);
    tmp[5] = 0;
    char* end;
    long v = strtol(tmp, &end, 10);
    if (end == tmp) return false;
    while (*end == ' ') end++;
    if (*end) return false;
    *out = (int)v;
    return true;
}

bool bfile_Fits(int v)
{
    return v >= -9999 && v <= BFILE_MAXNUM;
}

// Reads block n's used and next fields, leaving the file at its data.
bool bfile_ReadFields(bfile_struct* h, int n, int* used, int* next)
{
    // "%5d%5d\n"; a new file's block 0 has its next field one column wider
    char f[12];
    // Skips the line feed, the mark and the block number, which is not checked. The 11 bytes read
    // next end at byte 18 of the block, where its data begins.
    if (fseek(h->file, bfile_BlockAt(h, n) + 7, SEEK_SET) != 0) return false;
    if (fread(f, 1, 11, h->file) != 11) return false;
    f[11] = 0;
    if (!bfile_ParseNum(f, used)) return false;
    char* end;
    long v = strtol(f + 5, &end, 10);
    if (end == f + 5 || (*end && strcmp(end, "\n") != 0)) return false;
    *next = (int)v;
    return *used >= 0 && *used <= h->blocksize;
}

// Rewrites block n's whole header.
bool bfile_WriteHeader(bfile_struct* h, int n, int used, int next)
{
    char hdr[BFILE_BHDR + 1];
    // The blank flag reserves a sign column, so a positive number has four digits to fit its
    // field. The header keeps its fixed 18 bytes and can be rewritten in place.
    snprintf(hdr, sizeof hdr, "\n!% 5d% 5d% 5d\n", n, used, next);
    if (fseek(h->file, bfile_BlockAt(h, n), SEEK_SET) != 0) return false;
    return fwrite(hdr, 1, BFILE_BHDR, h->file) == BFILE_BHDR;
}

// Rewrites the numbers at byte 50: block size and free head.
bool bfile_WriteNums(bfile_struct* h)
{
    char nums[12];
    snprintf(nums, sizeof nums, "% 5d% 5d\n", h->blocksize, h->freehead);
    if (fseek(h->file, BFILE_NUMS, SEEK_SET) != 0) return false;
    return fwrite(nums, 1, 11, h->file) == 11;
}

// Reads the used and next fields of the current block into count and next.
bool bfile_EnterBlock(bfile_struct* h)
{
    int used, next;
    if (!bfile_ReadFields(h, h->curblock, &used, &next) || !bfile_ValidLink(h, next)) return false;
    // For reading, count is the number of unread bytes in the block; bfile_Write sets it to 0 on
    // its first write and then counts written bytes up. Both fields stay unchanged when the header
    // is bad.
    h->count = used;
    h->nextblock = next;
    return true;
}

bool bfile_ValidName(const char* name)
{
    size_t n = strlen(name);
    // A line feed ends a directory line, so a name holding one could not be read back.
    return n > 0 && n <= BFILE_MAXNAME && !strchr(name, '\n');
}

void bfile_Free(bfile_struct* h)
{
    // Positions pushed but never popped are still owned by the stack and are released here. This
    // also serves failed opens, where the file may still be null.
    if (h->saved) {
        for (int i = 0; i <= h->stacktop; i++) {
            void* p = nullptr;
            ja_Get(h->saved, (unsigned)i, &p);
            ofree(BFILE_POSTAG, p);
        }
        ja_Close(h->saved);
    }
    oslist_Close(h->dir);
    if (h->file) fclose(h->file);
    ofree(BFILE_TAG, h);
}

// Walks the free list once: every link valid and no block met twice (more
// steps than the file has blocks is a loop).
bool bfile_FreeListOk(bfile_struct* h)
{
    int limit = bfile_BlockCount(h), used;
    int n = h->freehead;
    for (int steps = 0; n != BFILE_NONE; steps++) {
        // The block number is passed by value before n receives the next link, so this one call
        // steps along the list.
        if (steps >= limit || !bfile_ReadFields(h, n, &used, &n) || !bfile_ValidLink(h, n)) return false;
    }
    return true;
}

// Reads the directory lines into the name list; false for a damaged line.
bool bfile_ReadDir(bfile_struct* h)
{
    if (!bfile_OpenBlock(h, bfile_DirName, 0)) return false;
    int nblocks = bfile_BlockCount(h);
    for (;;) {
        char line[BFILE_DIRLINE + 1];
        unsigned len = 0;
        while (len < BFILE_DIRLINE) {
            char c;
            if (bfile_Read(h, &c, 1) != 1) break;
            line[len++] = c;
            if (c == '\n') break;
        }
        // A lone line feed or the end of the data ends the directory.
        if (len <= 1) return true;
        if (line[len - 1] == '\n') len--;
        line[len] = 0;
        int first, value;
        // A line has the first block in columns 0 to 4, the value in 5 to 9, a blank, and the name
        // from column 11, so a one-letter name needs 12 characters.
        if (len < 12 || line[10] != ' ' || !bfile_ParseNum(line, &first) ||
            !bfile_ParseNum(line + 5, &value))
            return false;
        if (first < 1 || first >= nblocks || first > BFILE_MAXNUM) return false;
        int32_t data[2] = {first, value};
        if (oslist_SetSym(h->dir, line + 11, data) < 0) return false;
    }
}

}  // namespace

bfile_struct* bfile_Open(const char* name, int blockSize, const char* headerText, int readOnly)
{
    if (!name) return nullptr;
    if (!headerText) headerText = "BLOCKFILE\n";
    oslist_struct* dir = oslist_Open(5, 8);
    if (!dir) return nullptr;
    size_t nlen = strlen(name);
    // The file name is stored right behind the structure, so one release frees both.
    bfile_struct* h = (bfile_struct*)omalloc(BFILE_TAG, (unsigned)(sizeof(bfile_struct) + nlen + 1));
    if (!h) {
        oslist_Close(dir);
        return nullptr;
    }
    memset(h, 0, sizeof *h);
    h->blocksize = blockSize;
    h->dir = dir;
    h->name = (char*)(h + 1);
    memcpy(h->name, name, nlen + 1);
    h->freehead = BFILE_NONE;
    h->curentry = -1;
    h->curblock = -1;
    h->nextblock = BFILE_NONE;
    h->stacktop = -1;

    h->file = fopen(name, readOnly ? "rb" : "r+b");
    if (!h->file) {
        // The blockSize argument matters only for a new file; an existing one keeps the size
        // stored in it.
        if (readOnly || blockSize < 1 || blockSize > BFILE_MAXNUM) {
            bfile_Free(h);
            return nullptr;
        }
        char text[BFILE_HDRTEXT + 1];
        memset(text, ' ', BFILE_HDRTEXT);
        size_t tl = strlen(headerText);
        memcpy(text, headerText, tl < (size_t)BFILE_HDRTEXT ? tl : (size_t)BFILE_HDRTEXT);
        // The text is padded with blanks or cut so that its line feed is byte 49 and the numbers
        // start at byte 50.
        text[BFILE_HDRTEXT - 1] = '\n';
        text[BFILE_HDRTEXT] = 0;
        h->file = fopen(name, "w+b");
        if (!h->file || fprintf(h->file, "%s% 5d% 5d\n\n!% 5d% 5d %5d\n", text, blockSize, BFILE_NONE, 0, 0,
                                BFILE_NONE) < 0 ||
            fflush(h->file) != 0) {
            bfile_Free(h);
            return nullptr;
        }
        return h;
    }

    char head[68];
    int bs, fh;
    if (fread(head, 1, sizeof head, h->file) != sizeof head || head[62] != '!' || head[60] != '\n' ||
        !bfile_ParseNum(head + 50, &bs) || !bfile_ParseNum(head + 55, &fh) || bs < 1 || bs > BFILE_MAXNUM) {
        bfile_Free(h);
        return nullptr;
    }
    h->blocksize = bs;
    h->freehead = fh;
    // The order matters: the block size set above is needed to count blocks, and the free head
    // must be in range before the list is walked.
    if ((fh != BFILE_NONE && (fh < 1 || fh >= bfile_BlockCount(h))) || !bfile_FreeListOk(h) || !bfile_ReadDir(h)) {
        bfile_Free(h);
        return nullptr;
    }
    // Reading the directory can leave it as the open block; without this reset a write before
    // bfile_OpenBlock could overwrite it.
    h->curentry = -1;
    h->curblock = -1;
    return h;
}

int bfile_OpenBlock(bfile_struct* h, const char* name, int value)
{
    if (!h || !name) return 0;
    // The first write after opening replaces the old content from its start; reading alone leaves
    // it untouched.
    h->firstwrite = 1;
    h->hops = 0;
    if (name == bfile_DirName) {
        h->curblock = 0;
        h->curentry = -2;
        return bfile_EnterBlock(h) ? 1 : 0;
    }
    int handle = oslist_FindHandle(h->dir, name);
    if (handle >= 0) {
        int32_t* data = (int32_t*)oslist_GetData(h->dir, handle);
        h->curentry = handle;
        h->curblock = data[0];
        if (h->curblock < 1 || h->curblock >= bfile_BlockCount(h) || !bfile_EnterBlock(h)) {
            h->curblock = -1;
            return 0;
        }
        return 1;
    }
    // An unknown name creates an entry, and value is used only then; for a known name it is
    // ignored.
    if (!bfile_ValidName(name) || !bfile_Fits(value)) return 0;
    h->curblock = -1;
    h->curentry = -1;
    int n = bfile_NewBlock(h);
    if (n < 0) return 0;
    int32_t data[2] = {n, value};
    handle = oslist_SetSym(h->dir, name, data);
    if (handle < 0) return 0;
    // The byte at the end of the data area stretches the file to the block's full size. If this
    // fails, the name is taken out again so that the list does not name an unfinished block.
    if (!bfile_WriteHeader(h, n, 0, BFILE_NONE) ||
        fseek(h->file, bfile_BlockAt(h, n) + BFILE_BHDR + h->blocksize - 1, SEEK_SET) != 0 ||
        fputc('x', h->file) == EOF) {
        oslist_Delete(h->dir, handle);
        return 0;
    }
    h->count = 0;
    h->nextblock = BFILE_NONE;
    h->curblock = n;
    h->curentry = handle;
    // The position set above must be complete by now, because bfile_WriteDir saves it, opens the
    // directory through the same handle and then puts it back.
    return bfile_WriteDir(h);
}

int bfile_Write(bfile_struct* h, const void* data, unsigned n)
{
    if (!h || h->curblock < 0) return 0;
    const char* in = (const char*)data;
    bool cut = false;
    if (h->nextblock != BFILE_NONE) {
        // an older, longer content follows: give its blocks back
        if (!bfile_FreeChain(h, h->nextblock)) return 0;
        h->nextblock = BFILE_NONE;
        cut = true;
    }
    if (h->firstwrite) {
        h->count = 0;
        h->firstwrite = 0;
        if (!bfile_BlankBlock(h)) return 0;
        cut = true;
    }
    // Headers are otherwise written along with data, so a write of 0 bytes needs this one to
    // record that the content was cut.
    if (cut && n == 0 && !bfile_WriteHeader(h, h->curblock, h->count, BFILE_NONE)) return 0;
    while (n > 0) {
        // A block is added only when more data comes: 250 bytes with a block size of 100 fill 100,
        // 100 and 50, while exactly 200 bytes leave no empty third block.
        if (h->count >= h->blocksize) {
            int m = bfile_NewBlock(h);
            if (m < 0 || !bfile_WriteHeader(h, h->curblock, h->blocksize, m)) return 0;
            h->curblock = m;
            h->count = 0;
            h->nextblock = BFILE_NONE;
            // The blanking works on curblock and count, so both must already describe the new
            // block. It also extends the file when the block lies at its end.
            if (!bfile_BlankBlock(h)) return 0;
        }
        unsigned chunk = (unsigned)(h->blocksize - h->count);
        if (chunk > n) chunk = n;
        if (!bfile_WriteHeader(h, h->curblock, h->count + (int)chunk, BFILE_NONE)) return 0;
        // Writing the header moved the stream, so the append position is sought again.
        if (fseek(h->file, bfile_BlockAt(h, h->curblock) + BFILE_BHDR + h->count, SEEK_SET) != 0 ||
            fwrite(in, 1, chunk, h->file) != chunk)
            return 0;
        in += chunk;
        n -= chunk;
        h->count += (int)chunk;
    }
    return 1;
}

unsigned bfile_Read(bfile_struct* h, void* buf, unsigned n)
{
    if (!h || h->curblock < 0) return 0;
    char* out = (char*)buf;
    unsigned total = 0;
    while (total < n) {
        unsigned want = n - total;
        // Asking for exactly the unread bytes takes the path below instead, which moves on to the
        // next block at once or, at the end of the chain, closes the entry. A later read then
        // returns 0.
        if (want < (unsigned)h->count) {
            unsigned got = (unsigned)fread(out + total, 1, want, h->file);
            h->count -= (int)got;
            total += got;
            if (got < want) h->curblock = -1;
            return total;
        }
        unsigned left = (unsigned)h->count;
        unsigned got = left ? (unsigned)fread(out + total, 1, left, h->file) : 0;
        total += got;
        h->count -= (int)got;
        if (got < left || h->nextblock == BFILE_NONE) {
            h->curblock = -1;
            return total;
        }
        // a chain cannot be longer than the file has blocks
        if (++h->hops >= bfile_BlockCount(h)) {
            h->curblock = -1;
            // A damaged chain answers 0 even if bytes of earlier blocks have already been put into
            // buf.
            return 0;
        }
        h->curblock = h->nextblock;
        if (!bfile_EnterBlock(h)) {
            h->curblock = -1;
            return 0;
        }
    }
    return total;
}

unsigned bfile_ReadLine(bfile_struct* h, char* buf, unsigned max, char endChar, bool allowWide)
{
    if (!buf || max == 0) return 0;
    // The returned length counts the end mark. When the data ends or max is reached first, no mark
    // is appended and the caller must go by the length.
    buf[0] = endChar;
    unsigned n = 0;
    while (n < max) {
        char c;
        if (bfile_Read(h, &c, 1) != 1) return n;
        if (c == '\n') {
            buf[n++] = endChar;
            return n;
        }
        buf[n++] = c;
        // The bytes FF FE mark UTF-16 text, low byte first. From here on characters are taken in
        // pairs, so a 0A byte that is half of another character, as in 0A 01, does not end the
        // line.
        if (allowWide && n == 2 && (unsigned char)buf[0] == 0xFF && (unsigned char)buf[1] == 0xFE) {
            while (n + 2 <= max) {
                char w[2];
                if (bfile_Read(h, w, 2) != 2) return n;
                if (w[0] == '\n' && w[1] == 0) {
                    buf[n++] = endChar;
                    buf[n++] = 0;
                    return n;
                }
                buf[n++] = w[0];
                buf[n++] = w[1];
            }
            return n;
        }
    }
    return n;
}

// Bytes of the open entry from the read position on; a damaged link ends the
// walk with -1, or with the bytes before it when `toDamage`.
static long bfile_Walk(bfile_struct* h, bool toDamage)
{
    if (!h || h->curblock < 0) return 0;
    long here = ftell(h->file);
    long total = h->count;
    int next = h->nextblock, limit = bfile_BlockCount(h), used;
    // Counting starts from the hops already made, so the limit covers the whole chain and not just
    // its rest. The handle's own count and link stay untouched, and reading can continue
    // afterwards.
    for (int steps = h->hops; next != BFILE_NONE; steps++) {
        if (steps + 1 >= limit || !bfile_ReadFields(h, next, &used, &next) || !bfile_ValidLink(h, next)) {
            if (!toDamage) total = -1;
            break;
        }
        total += used;
    }
    if (here >= 0) fseek(h->file, here, SEEK_SET);
    return total;
}

long bfile_Remaining(bfile_struct* h)
{
    return bfile_Walk(h, false);
}

long bfile_Holds(bfile_struct* h)
{
    return bfile_Walk(h, true);
}

// A seek writes out the stream's buffer and drops a failure of that write;
// the stream's error mark keeps it.
int bfile_Flush(bfile_struct* h)
{
    return h && h->file && fflush(h->file) == 0 && !ferror(h->file) ? 1 : 0;
}

void bfile_Close(bfile_struct* h)
{
    // The result of fclose is dropped, so a caller who must know whether the writes succeeded
    // calls bfile_Flush first.
    if (h) bfile_Free(h);
}

int bfile_NewBlock(bfile_struct* h)
{
    if (h->freehead == BFILE_NONE) {
        long len = bfile_Length(h);
        if (len < 62) return -1;
        // Rounds up, so a partly written last block counts as taken: with a block size of 100, a
        // new file of 80 bytes gives 1 and one of 297 bytes gives 2. The number is not reserved
        // until something is written there.
        long n = (len - 62) / (h->blocksize + BFILE_BHDR) + 1;
        return n <= BFILE_MAXNUM ? (int)n : -1;
    }
    int n = h->freehead, used, next;
    if (!bfile_ReadFields(h, n, &used, &next) || !bfile_ValidLink(h, next) || next == n) return -1;
    // The block is emptied and unlinked before use, since its old header still holds the free-list
    // link.
    if (!bfile_WriteHeader(h, n, 0, BFILE_NONE)) return -1;
    h->freehead = next;
    if (!bfile_WriteNums(h)) return -1;
    return n;
}

int bfile_FreeChain(bfile_struct* h, int first)
{
    if (first < 1 || first >= bfile_BlockCount(h)) return 0;
    // The chain goes in front of the free list: with chain 4, 7 and free head 2, block 7 is linked
    // to 2 and the head becomes 4. With an empty list the chain's own end mark serves.
    if (h->freehead != BFILE_NONE) {
        int last = first, used, next;
        int limit = bfile_BlockCount(h);
        for (int steps = 0;; steps++) {
            if (steps >= limit || !bfile_ReadFields(h, last, &used, &next) || !bfile_ValidLink(h, next))
                return 0;
            if (next == BFILE_NONE) break;
            last = next;
        }
        if (!bfile_WriteHeader(h, last, used, h->freehead)) return 0;
    }
    h->freehead = first;
    return bfile_WriteNums(h) ? 1 : 0;
}

int bfile_BlankBlock(bfile_struct* h)
{
    long here = ftell(h->file);
    // Only the part behind the used bytes is blanked, in pieces of up to 256: 600 bytes go out as
    // 256, 256 and 88.
    int n = h->blocksize - h->count;
    if (fseek(h->file, bfile_BlockAt(h, h->curblock) + BFILE_BHDR + h->count, SEEK_SET) != 0) return 0;
    char blanks[256];
    memset(blanks, ' ', sizeof blanks);
    while (n > 0) {
        int m = n < (int)sizeof blanks ? n : (int)sizeof blanks;
        if (fwrite(blanks, 1, (size_t)m, h->file) != (size_t)m) return 0;
        n -= m;
    }
    if (here >= 0) fseek(h->file, here, SEEK_SET);
    return 1;
}

int bfile_WriteDir(bfile_struct* h)
{
    if (!bfile_PushPos(h)) return 0;
    int ok = bfile_OpenBlock(h, bfile_DirName, 0);
    int size = oslist_GetSize(h->dir);
    // An empty list is stored as a single line feed, which bfile_ReadDir takes as the end.
    if (ok && size <= 0) ok = bfile_Write(h, "\n", 1);
    for (int i = 0; ok && i < size; i++) {
        int handle = oslist_GetAlphaHandle(h->dir, i);
        const int32_t* data = (const int32_t*)oslist_GetData(h->dir, handle);
        char line[BFILE_DIRLINE + 16];
        int len = snprintf(line, sizeof line, "% 5d% 5d %s\n", data[0], data[1], oslist_GetSym(h->dir, handle));
        // A line over the limit is refused because bfile_ReadDir would not read it back in one
        // piece.
        ok = len > 0 && len <= BFILE_DIRLINE && bfile_Write(h, line, (unsigned)len);
    }
    // The position is restored even when the rewrite failed, so that the caller's entry is current
    // again.
    if (!bfile_PopPos(h)) return 0;
    return ok && bfile_Flush(h);
}

int bfile_PushPos(bfile_struct* h)
{
    if (!h->saved) {
        h->saved = ja_Open(4, 0);
        if (!h->saved) return 0;
    }
    bfile_pos* p = (bfile_pos*)omalloc(BFILE_POSTAG, sizeof(bfile_pos));
    if (!p) return 0;
    p->filepos = ftell(h->file);
    p->curentry = h->curentry;
    p->curblock = h->curblock;
    p->nextblock = h->nextblock;
    p->count = h->count;
    p->firstwrite = h->firstwrite;
    p->hops = h->hops;
    // The stack top moves only after the record is stored, so a failure leaves the stack as it
    // was.
    if (!ja_Put(h->saved, (unsigned)(h->stacktop + 1), p)) {
        ofree(BFILE_POSTAG, p);
        return 0;
    }
    h->stacktop++;
    return 1;
}

int bfile_PopPos(bfile_struct* h)
{
    if (!h->saved || h->stacktop < 0) return 0;
    bfile_pos* p = nullptr;
    ja_Get(h->saved, (unsigned)h->stacktop, &p);
    h->stacktop--;
    if (!p) return 0;
    h->curentry = p->curentry;
    h->curblock = p->curblock;
    h->nextblock = p->nextblock;
    h->count = p->count;
    h->firstwrite = p->firstwrite;
    h->hops = p->hops;
    // A negative position means ftell failed when saving; there is then nothing to seek to, and
    // the restored fields alone count as success.
    int ok = p->filepos < 0 || fseek(h->file, p->filepos, SEEK_SET) == 0;
    ofree(BFILE_POSTAG, p);
    return ok;
}
