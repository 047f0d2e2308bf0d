// Directory scan over the platform's find-first and find-next calls: the
// bare entry names with their attributes, size and DOS date and time.
#ifndef VARN_UTIL_DIRSCAN_H
#define VARN_UTIL_DIRSCAN_H

struct dirscan_entry {
    unsigned long attr;       // Windows attribute bits (0x10 directory, 0x400 reparse point)
    unsigned short dosdate;   // local modification date, DOS format
    unsigned short dostime;   // local modification time, DOS format
    unsigned long size;       // low 32 bits of the size
    char name[260];           // the entry's own name
};

struct dirscan_struct;

// A directory lists its entries; a pattern (with * or ? in its last
// component) or a single file name is handed to the platform as it is.
// Null when nothing can be listed or memory is short.
dirscan_struct* dirscan_Open(const char* path);
// 1 with the next entry in *e, 0 at the end.
int dirscan_Read(dirscan_struct* d, dirscan_entry* e);
void dirscan_Close(dirscan_struct* d);

// The Windows attributes of a path, or 0xFFFFFFFF when it does not exist.
unsigned long dirscan_Attributes(const char* path);

#endif
