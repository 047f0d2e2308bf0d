// Buffered byte reader and writer over a FILE or a block-file entry.
#pragma once

#include <cstdint>
#include <cstdio>

struct bfile_struct;

// frw_struct.flags bits.
enum {
    FRW_BFILE = 0x1,   // the stream is a block-file entry, else a FILE
    FRW_WRITE = 0x2,   // the buffer is used for writing
    FRW_FAILED = 0x4,  // a flush fell short: the writer accepts nothing more
};

struct frw_struct {
    uint32_t flags;
    FILE* file;            // used when FRW_BFILE is clear
    bfile_struct* bfile;   // used when FRW_BFILE is set, positioned on the entry
    unsigned char* buf;    // null: unbuffered
    int32_t size;          // buffer size
    int32_t pos;           // next byte to read or write in the buffer
    int32_t fill;          // valid bytes in the buffer when reading
};

// Writes to a FILE stream go through this (fwrite); tests put a stream here
// that takes part of a write.
extern size_t (*frw_FileWrite)(const void* src, size_t size, size_t count, FILE* file);

bool frw_OpenBuffer(frw_struct* f, int size, unsigned writing);
void frw_CloseBuffer(frw_struct* f);
// Writes out pending bytes of a writer; false when the stream took fewer
// (the writer is then marked failed). The FILE, or the block file's, is
// flushed too.
bool frw_Flush(frw_struct* f);
unsigned frw_Read(frw_struct* f, void* dst, unsigned n);
int frw_GetByte(frw_struct* f);
// Bytes a reader can still deliver (a block-file entry with a damaged chain:
// the most it can, what the chain holds before the damage); -1 when the
// stream cannot tell.
long frw_Remaining(frw_struct* f);
int frw_Write(frw_struct* f, const void* src, unsigned n);
int frw_PutByte(frw_struct* f, int c);
