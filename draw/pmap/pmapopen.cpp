// Pixel-map openers and loaders that build requests for the device table's pixel-map control.
#include <string.h>
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"
#include "draw/bfile.h"

// The openers fill a zeroed request and pass it to the pixel-map control, which hands the new map
// back through an out pointer. The loaders bypass the control: they fill a file message and let
// the caller's hook do the reading. On either route a null map is the only failure signal a caller
// gets.
static pmap_struct* pmap_Request(int code, _pmapreq_open* req)
{
    pmap_struct* pm = nullptr;
    if (!dig_PmapControl(code, req, &pm))
        return nullptr;
    return pm;
}

pmap_struct* pmap_OpenOnboard(unsigned w, unsigned h, int kind_a, int kind_b, int, int user)
{
    _pmapreq_open req;
    // Zeroing first matters because this opener sets only the header fields; the format and data
    // fields stay 0.
    memset(&req, 0, sizeof req);
    req.hdr.width = w;
    req.hdr.height = h;
    req.hdr.kind_a = kind_a;
    req.hdr.kind_b = kind_b;
    req.hdr.user = user;
    return pmap_Request(PMC_OPEN_ONBOARD, &req);
}

pmap_struct* pmap_OpenBitsPlanes565(unsigned width, unsigned height, unsigned bits, unsigned planes,
                                    int is565, void* data)
{
    _pmapreq_open req;
    memset(&req, 0, sizeof req);
    req.hdr.width = width;
    req.hdr.height = height;
    req.bits = bits;
    req.planes = planes;
    req.is565 = is565;
    req.data = data;
    return pmap_Request(PMC_OPEN_FORMAT, &req);
}

pmap_struct* pmap_OpenBitsPlanes(unsigned width, unsigned height, int bits, int planes)
{
    return pmap_OpenBitsPlanes565(width, height, (unsigned)bits, (unsigned)planes, 0, nullptr);
}

pmap_struct* pmap_OpenSameMolde(unsigned width, unsigned height, pmap_struct* model)
{
    // The model supplies only bits, planes and the 565 flag; its size and pixels are not used.
    if (!model)
        return nullptr;
    return pmap_OpenBitsPlanes565(width, height, (unsigned)pmap_Bits(model), (unsigned)pmap_Planes(model),
                                  pmap_Is565(model), nullptr);
}

void pmap_Close(pmap_struct* pm)
{
    // A null map is accepted, so the result of a failed open can be passed here.
    if (pm)
        dig_PmapControl(PMC_CLOSE, pm, nullptr);
}

pmap_struct* pmap_LoadBitsPlanes565(FILE* file, int (*hook)(_dig_pflmsg, void*, void*), unsigned bits,
                                    unsigned planes, int is565)
{
    if (!file || !hook)
        return nullptr;
    pmap_filemsg msg;
    memset(&msg, 0, sizeof msg);
    msg.frw.file = file;
    msg.bits = (int32_t)bits;
    msg.planes = (int32_t)planes;
    msg.is565 = is565;
    // The hook's return value is ignored. Since the message was zeroed, pmap stays null unless the
    // hook sets it.
    hook(PFL_LOADFORMAT, &msg, nullptr);
    return msg.pmap;
}

pmap_struct* pmap_LoadBfileBitsPlanes565(bfile_struct* blockfile, char* entry,
                                         int (*hook)(_dig_pflmsg, void*, void*), unsigned bits,
                                         unsigned planes, int is565)
{
    // The block is opened only after the null checks, and it must be open before the hook reads
    // through the block file.
    if (!blockfile || !hook || !bfile_OpenBlock(blockfile, entry, 666))
        return nullptr;
    pmap_filemsg msg;
    memset(&msg, 0, sizeof msg);
    // This flag marks the reader as block-file based; the FILE loader leaves the flags at 0.
    msg.frw.flags = FRW_BFILE;
    msg.frw.bfile = blockfile;
    msg.bits = (int32_t)bits;
    msg.planes = (int32_t)planes;
    msg.is565 = is565;
    hook(PFL_LOADFORMAT, &msg, nullptr);
    return msg.pmap;
}
