// PCX codec: header, palettes, run-length lines, and the row readers and writers over pixel maps.
#pragma once

#include <cstdint>

#include "draw/frw.h"

struct pmap_struct;
struct ocolmap_type;

#pragma pack(push, 1)
struct pcx_header {
    uint8_t manufacturer;   // 0x0A
    uint8_t version;        // 0, 2, 3 or 5
    uint8_t encoding;       // 1 = run-length
    uint8_t bits;           // bits per pixel per plane
    uint16_t xmin, ymin, xmax, ymax;
    uint16_t hres, vres;
    uint8_t palette[48];    // 16 RGB triplets
    uint8_t reserved;
    uint8_t planes;
    uint16_t bpl;           // bytes per line per plane
    uint16_t palinfo;
    uint16_t height;        // written as ymax + 1, ignored on reading
    uint8_t filler[56];
};
#pragma pack(pop)
static_assert(sizeof(pcx_header) == 128, "PCX header is 128 bytes");

enum {
    PCX_BUFSIZE = 1024,     // buffer the codec attaches to the reader or writer
    PCX_TMPTAG = 901,       // temporary line buffers
};

// Default 16-colour table, RGB triplets.
extern const uint8_t pcx_defpalette[48];
// Set when the display's 16-bit words are big-endian (the DirectDraw display
// manager leaves it clear).
extern int pcx_swapheader;

typedef int (*pcx_rowreader)(frw_struct*, const pcx_header*, pmap_struct*);
typedef int (*pcx_rowwriter)(frw_struct*, pmap_struct*);

void pcx_SwapHeader(pcx_header* h);
unsigned pcx_Width(const pcx_header* h);
unsigned pcx_Height(const pcx_header* h);
int pcx_ReadHeader(frw_struct* f, pcx_header* h, pmap_struct** out, ocolmap_type** outMap);
int pcx_ReadPalette(frw_struct* f, const pcx_header* h, ocolmap_type** out);
int pcx_DecodeLine(frw_struct* f, unsigned char* dst, unsigned n, unsigned* state);
int pcx_EncodeLine(frw_struct* f, const unsigned char* data, unsigned n);

int pmap_SaveToPCX(frw_struct* f, pmap_struct* pm, ocolmap_type* map, pcx_rowwriter writer);
void pmap_ReadPCXOnboard(frw_struct* f, pmap_struct** out, ocolmap_type** outMap, pcx_rowreader reader);
void pmap_ReadPCX565(frw_struct* f, pmap_struct** out, ocolmap_type** outMap, pcx_rowreader reader,
                     unsigned bits, unsigned planes, int is565);

int mgr_PcxReadRows(frw_struct* f, const pcx_header* h, pmap_struct* pm);
int mgr_PcxWriteRows(frw_struct* f, pmap_struct* pm);
int mgr_PcxWriteRows16(frw_struct* f, pmap_struct* pm);
int mgr_PcxWriteRows32(frw_struct* f, pmap_struct* pm);
