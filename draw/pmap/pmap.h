// Pixel maps: the pmap_struct record, the pixel-map control requests, the openers and the scratch map.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include "draw/dig.h"
#include "draw/geom.h"
#include "kit/kit.h"

struct ocolmap_type;
struct bfile_struct;

enum { PMAP_TAG = 110 };

// A pixel map (9 words), followed in the same allocation by its kit port,
// its kit bitmap and, over caller memory, the row tables.
struct pmap_struct {
    uint32_t width, height;      // pixels
    int32_t kind_a, kind_b;      // creation words; both non-zero: never created
    int32_t colors_allocated;    // colour-map pixel values came from the display
    ocolmap_type* colormap;      // attached by the file readers, or null
    int32_t state;               // -1 building / closing, 1 open, 2 open with alpha in use
    int32_t user;                // copied from the request
    KitPort* port;               // the port inside the same allocation
};

// Open request (codes 0 and 8); code 0 reads the header words only.
struct _pmapreq_open {
    pmap_struct hdr;             // width, height, kind_a, kind_b, user are taken
    uint32_t bits, planes;
    int32_t is565;
    int32_t res_x, res_y;        // 0: the screen bitmap's
    void* data;                  // caller rows (plane after plane), or null
};

// Copy, zoom and rotate request (codes 3, 7, 11, 12).
struct _pmapreq_blit {
    pmap_struct* src;
    pmap_struct* dst;
    _opbox src_box, dst_box;
    int32_t rasop;
    uint8_t mode;                // zoom: 0 colour, 1 colour with alpha, 2 blend by alpha
};

// Fill request (code 2).
struct _pmapreq_pixel {
    pmap_struct* pmap;
    uint32_t pixel;
};

// Porter-Duff blend request (code 13).
struct _pmapreq_blend {
    pmap_struct* src;            // required
    pmap_struct* dst;            // null: the screen pixel map
    _opbox src_box, dst_box;     // same size
    uint32_t global_alpha;       // 255 opaque
    uint32_t src_key;            // 0 none
    uint32_t dst_limit;          // 0 none
    uint8_t op;                  // 0..11
    uint8_t unpremultiply;
    uint8_t use_src_alpha;
    uint8_t use_dst_alpha;
};

// Alpha-fill request (code 14).
struct _pmapreq_fill {
    pmap_struct* pmap;           // null: the screen pixel map
    _opbox box;
    uint32_t red, green, blue, alpha;
};

// Accessors of the kit bitmap behind a pixel map.
inline KitBitmap* pmap_Bitmap(const pmap_struct* pm) { return pm->port->bitmap; }
inline int pmap_Bits(const pmap_struct* pm) { return pm->port->bitmap->bits; }
inline int pmap_Planes(const pmap_struct* pm) { return pm->port->bitmap->planes; }
inline int pmap_Is565(const pmap_struct* pm) { return (pm->port->bitmap->flags & KIT_BMF_565) ? 1 : 0; }
inline int pmap_BytesPerRow(const pmap_struct* pm) { return pm->port->bitmap->bytesPerRow; }
inline uint8_t* pmap_Row(const pmap_struct* pm, int y) { return pm->port->bitmap->rows[y]; }
// 32 bits, one plane, rows addressable: the pixel loops may run on it.
bool pmap_IsDirect32(const pmap_struct* pm);

// The pixel-map control (the device table's pmapControl slot).
int mgr_PmapCtl(_dig_pcmsg code, void* in, void* out);

// Openers (through the device table's pmapControl slot).
pmap_struct* pmap_OpenOnboard(unsigned w, unsigned h, int kind_a, int kind_b, int unused, int user);
pmap_struct* pmap_OpenBitsPlanes565(unsigned width, unsigned height, unsigned bits, unsigned planes,
                                    int is565, void* data);
pmap_struct* pmap_OpenBitsPlanes(unsigned width, unsigned height, int bits, int planes);
pmap_struct* pmap_OpenSameMolde(unsigned width, unsigned height, pmap_struct* model);
// Closes through code 1; null is ignored.
void pmap_Close(pmap_struct* pm);

// File loads in a given format through a file hook (message 2).
pmap_struct* pmap_LoadBitsPlanes565(FILE* file, int (*hook)(_dig_pflmsg, void*, void*), unsigned bits,
                                    unsigned planes, int is565);
pmap_struct* pmap_LoadBfileBitsPlanes565(bfile_struct* blockfile, char* entry,
                                         int (*hook)(_dig_pflmsg, void*, void*), unsigned bits,
                                         unsigned planes, int is565);

// The scratch pixel map of the draw manager.
pmap_struct* mgr_GetScratchPmap(unsigned w, unsigned h);
void mgr_FreeScratchPmap();
