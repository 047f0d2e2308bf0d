// Fuzz target: block files read and then updated from arbitrary file bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/bfile.h"
#include "util/oslist.h"

// Writes the input to a file named after the process, then opens it twice as a block file: first
// to read the blocks, then to replace the first one, add another and read them again. fuzz_ReadAll
// walks the block directory and serves both passes. The file is removed at the end, so one input
// leaves nothing behind for the next.
static std::string fuzz_Path()
{
    static std::string path = "fuzz_bfile_" + std::to_string(getpid()) + ".blk";   // in the working folder
    return path;
}

static void fuzz_ReadAll(bfile_struct* h)
{
    int n = oslist_GetSize(h->dir);
    for (int i = 0; i < n; i++) {
        const char* name = oslist_GetSym(h->dir, oslist_GetAlphaHandle(h->dir, i));
        if (!bfile_OpenBlock(h, name, 0)) continue;
        char buf[97];
        long left = bfile_Remaining(h);
        unsigned total = 0, got;
        // Odd entries go through the line reader and even ones through the plain reader, so both
        // paths see the input.
        if (i & 1) {
            while ((got = bfile_ReadLine(h, buf, sizeof buf, 0, true)) > 0) total += got;
        } else {
            while ((got = bfile_Read(h, buf, sizeof buf)) > 0) total += got;
        }
        if (left >= 0 && total > (unsigned long)left) abort();   // delivered more than it claimed
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_Path();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    if (bfile_struct* h = bfile_Open(path.c_str(), 64, nullptr, 1)) {
        fuzz_ReadAll(h);
        bfile_Close(h);
    }
    if (bfile_struct* h = bfile_Open(path.c_str(), 64, nullptr, 0)) {
        static const char text[] = "replacement text that spans more than one small block of the file";
        if (oslist_GetSize(h->dir) > 0) {
            const char* first = oslist_GetSym(h->dir, oslist_GetAlphaHandle(h->dir, 0));
            std::string name = first;
            // The length runs from 0 to sizeof text - 1, so the input's size picks how much is
            // written, possibly nothing.
            if (bfile_OpenBlock(h, name.c_str(), 1)) bfile_Write(h, text, size % sizeof text);
        }
        if (bfile_OpenBlock(h, "fuzz-new", 2)) bfile_Write(h, text, sizeof text);
        fuzz_ReadAll(h);
        bfile_Close(h);
    }
    unlink(path.c_str());
    return 0;
}
