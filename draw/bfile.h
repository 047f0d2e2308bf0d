// Block file: named byte streams kept as block chains in one text-framed file.
#pragma once

#include <cstdint>
#include <cstdio>

struct oslist_struct;
struct jarray_struct;

// Block-file handle.
struct bfile_struct {
    int32_t blocksize;       // data bytes per block (B)
    oslist_struct* dir;      // entry name -> {first block, creator's value}
    FILE* file;
    char* name;              // copy of the file name, inside the handle
    int32_t freehead;        // first free block, BFILE_NONE when none
    int32_t curentry;        // directory handle of the open entry; -2 directory; -1 none
    int32_t curblock;        // block being read or written; -1 none
    int32_t nextblock;       // next field of the current block
    int32_t count;           // writing: bytes used in the block; reading: bytes left
    int32_t firstwrite;      // 1 after opening: the next write starts the entry afresh
    jarray_struct* saved;    // stack of saved positions, made on first use
    int32_t stacktop;        // top of the stack, -1 empty
    int32_t hops;            // blocks stepped through since the entry was opened
};

enum {
    BFILE_NONE = -3,         // end of a chain, or no free block
    BFILE_MAXNUM = 9999,     // largest block size and block number
    BFILE_MAXNAME = 87,      // longest entry name
};

// The reserved name of the directory entry; recognised by its address.
extern const char bfile_DirName[];

bfile_struct* bfile_Open(const char* name, int blockSize, const char* headerText, int readOnly);
int bfile_OpenBlock(bfile_struct* h, const char* name, int value);
int bfile_Write(bfile_struct* h, const void* data, unsigned n);
unsigned bfile_Read(bfile_struct* h, void* buf, unsigned n);
unsigned bfile_ReadLine(bfile_struct* h, char* buf, unsigned max, char endChar, bool allowWide);
// Writes out what the file's stream still holds; 0 when that or any earlier
// write of the stream failed (a full disk).
int bfile_Flush(bfile_struct* h);
void bfile_Close(bfile_struct* h);
// Bytes still to be read from the open entry; -1 when its chain is damaged.
long bfile_Remaining(bfile_struct* h);
// Bytes the open entry's chain holds from the read position up to its end or
// its first damaged link: reads can deliver no more than this.
long bfile_Holds(bfile_struct* h);

// Internal steps, exposed for tests.
int bfile_NewBlock(bfile_struct* h);
int bfile_WriteDir(bfile_struct* h);
int bfile_BlankBlock(bfile_struct* h);
int bfile_PushPos(bfile_struct* h);
int bfile_PopPos(bfile_struct* h);
int bfile_FreeChain(bfile_struct* h, int first);
