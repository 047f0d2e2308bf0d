// Pixel-map IO hooks: file loads and saves through a replaceable file hook,
// and the request hook that serves pixel-map control codes 4, 5, 6 and 9.
#pragma once

#include <cstdint>
#include <cstdio>

#include "draw/dig.h"
#include "draw/frw.h"

struct pmap_struct;
struct ocolmap_type;
struct bfile_struct;

// File-hook messages (_dig_pflmsg).
enum {
    PFL_SAVE = 0,        // a = pmap_filemsg (its map is saved), b = int* result
    PFL_LOAD = 1,        // a = pmap_filemsg; the map comes in the display's own format
    PFL_LOADFORMAT = 2,  // the same with the message's bits, planes and 565 flag
};

// File-hook message: the reader or writer followed by the pixel map (to save;
// set by the hook on a load) and the format of a PFL_LOADFORMAT load.
struct pmap_filemsg {
    frw_struct frw;
    pmap_struct* pmap;
    int32_t bits;
    int32_t planes;
    int32_t is565;
};

// Request 4 (mask): rows of (width >> 3) + 1 bytes from `bits` on, one bit per
// pixel (0x80 first), set where the pixel is not 0.
struct pmap_maskreq {
    int32_t width, height;
    uint8_t bits[1];
};

typedef int (*pmap_reqhook)(_dig_pcmsg, void*, void*);
typedef int (*pmap_filehook)(_dig_pflmsg, void*, void*);
typedef int (*pmap_decoder)(frw_struct*, pmap_struct**, ocolmap_type**);

// The installed hooks and decoders.
extern pmap_reqhook pmap_reqfptr;
extern pmap_filehook pmap_filefptr;
extern pmap_decoder pmap_jpegfptr;
extern pmap_decoder pmap_pngfptr;

void pmap_IoInitFunc(pmap_reqhook req, pmap_filehook file);
void pmap_IoInitFuncAlternate(pmap_decoder jpeg, pmap_decoder png);
int pmap_IoNullReq(_dig_pcmsg code, void* a, void* b);
int pmap_FileNull(_dig_pflmsg code, void* a, void* b);

pmap_struct* pmap_Load(FILE* file, pmap_filehook hook);
int pmap_Save(FILE* file, pmap_struct* pm, pmap_filehook hook);
pmap_struct* pmap_LoadBfile(bfile_struct* bf, const char* name, pmap_filehook hook);
int pmap_SaveBfile(bfile_struct* bf, const char* name, pmap_struct* pm, pmap_filehook hook);
// Loads a PCX file through the installed file hook and converts it to
// display pixel values (pixel-map control code 6).
pmap_struct* pmap_LoadFromPCX(const char* name);

// The library's own hook for both roles: PCX files and pixel conversion.
int mgr_PmapIoReq(int code, void* a, void* b);
