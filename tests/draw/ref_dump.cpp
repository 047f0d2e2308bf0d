// Runs zoom, blend and blend-table cases read from a file and writes their pixels, for the Python oracles.
// Usage: draw_ref_dump.exe cases.bin out.bin
#include <stdio.h>
#include <string.h>
#include <vector>
#include "draw/pmap/alpha.h"
#include "draw/pmap/zoom.h"
#include "test_drawenv.h"

// Replays drawing cases from a binary file and writes raw results for comparison elsewhere. main
// reads a kind number, lets Reader fetch that kind's fields in file order, runs the routine and
// appends its output; the next case starts where the last field ended. The file holds no lengths
// or markers, so a field read in the wrong order or skipped shifts everything after it. A short
// read or a map that can't be opened throws an int, which ends the run.
struct Reader {
    FILE* f;
    // Takes the four bytes in the machine's own order, so the writer of the file must use
    // little-endian values on x86.
    uint32_t u32()
    {
        uint32_t v = 0;
        if (fread(&v, 4, 1, f) != 1)
            throw 1;
        return v;
    }
    int32_t i32() { return (int32_t)u32(); }
    double f64()
    {
        double d = 0;
        if (fread(&d, 8, 1, f) != 1)
            throw 1;
        return d;
    }
    _opbox box()
    {
        // Filled by separate statements because the order of the reads is the file format: xmin,
        // xmax, ymin, ymax.
        _opbox b;
        b.xmin = i32();
        b.xmax = i32();
        b.ymin = i32();
        b.ymax = i32();
        return b;
    }
    pmap_struct* pmap()
    {
        // Declarators are evaluated from left to right, so the width is read first.
        unsigned w = u32(), h = u32();
        pmap_struct* pm = pmap_OpenBitsPlanes(w, h, 32, 1);
        if (!pm)
            throw 2;
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++)
                px32(pm, (int)x, (int)y) = u32();
        // The caller owns the map and closes it once the result is written.
        return pm;
    }
};

static void write_pmap(FILE* out, pmap_struct* pm)
{
    // Goes row by row so that padding at the end of a row stays out of the file. No size is
    // written; the reader must know it from the case.
    for (unsigned y = 0; y < pm->height; y++)
        fwrite(pmap_Row(pm, (int)y), 4, pm->width, out);
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* in = fopen(argv[1], "rb");
    FILE* out = fopen(argv[2], "wb");
    if (!in || !out)
        return 2;
    drawenv_Start(64, 64, 32);
    Reader r = {in};
    int cases = 0;
    try {
        for (;;) {
            // Read without Reader because the end of the file is normal here, between two cases.
            // Inside a case it is an error and throws.
            uint32_t kind;
            if (fread(&kind, 4, 1, in) != 1)
                break;
            if (kind == 1) {  // zoom
                _pmapreq_blit req = {};
                req.src = r.pmap();
                req.dst = r.pmap();
                req.src_box = r.box();
                req.dst_box = r.box();
                req.rasop = r.i32();
                req.mode = (uint8_t)r.u32();
                // The flag doesn't change the length of the record: the clip box, and likewise
                // both zoom steps, are in the file even when unused and must be read past.
                uint32_t has_clip = r.u32();
                _opbox clip = r.box();
                uint32_t fill = r.u32(), fill_pixel = r.u32();
                uint32_t has_zx = r.u32();
                double zx = r.f64();
                uint32_t has_zy = r.u32();
                double zy = r.f64();
                int res = mgr_DrawPixmapZoomed(&req, has_clip ? &clip : nullptr, fill != 0, fill_pixel,
                                               has_zx ? &zx : nullptr, has_zy ? &zy : nullptr);
                // The result comes first, then the target's pixels: a 10 by 4 map gives 4 + 160
                // bytes.
                fwrite(&res, 4, 1, out);
                write_pmap(out, req.dst);
                pmap_Close(req.src);
                pmap_Close(req.dst);
            } else if (kind == 2) {  // Porter-Duff blend
                _pmapreq_blend req = {};
                req.src = r.pmap();
                req.dst = r.pmap();
                req.src_box = r.box();
                req.dst_box = r.box();
                req.global_alpha = r.u32();
                req.src_key = r.u32();
                req.dst_limit = r.u32();
                req.op = (uint8_t)r.u32();
                req.unpremultiply = (uint8_t)r.u32();
                req.use_src_alpha = (uint8_t)r.u32();
                req.use_dst_alpha = (uint8_t)r.u32();
                int res = mgr_PmapCtl(PMC_BLEND, &req, nullptr);
                fwrite(&res, 4, 1, out);
                write_pmap(out, req.dst);
                pmap_Close(req.src);
                pmap_Close(req.dst);
            } else if (kind == 3) {  // the blend table
                unsigned char* t = alpha_BlendTable();
                if (!t)
                    return 3;
                // 1 << 24 is 16777216 bytes, the whole table.
                fwrite(t, 1, 1u << 24, out);
            } else if (kind == 4) {  // free-standing scaler: 0 rgb, 1 alpha, 2 blend
                uint32_t which = r.u32();
                pmap_struct* src = r.pmap();
                pmap_struct* dst = r.pmap();
                uint32_t out32 = r.u32(), is565 = r.u32();
                int x0 = r.i32(), y0 = r.i32(), sx = r.i32(), sy = r.i32();
                unsigned dw = dst->width, dh = dst->height;
                // Sized for 4 bytes per pixel whatever the output format. For a 10 by 4 target
                // that is 160 bytes, of which 16-bit rows use the first 80.
                std::vector<uint8_t> buf((size_t)dw * dh * 4);
                // Starts from the target's pixels, so blending has something to blend with and
                // places the scaler doesn't write keep known values. The map itself is not drawn
                // on.
                for (unsigned y = 0; y < dh; y++)
                    memcpy(&buf[(size_t)y * dw * 4], pmap_Row(dst, (int)y), (size_t)dw * 4);
                // In bytes, while spx below is in pixels. The blend variant works on 32-bit
                // pixels, so its cases need out32 set for the rows to fit.
                int stride = (int)(out32 ? dw * 4 : dw * 2);
                int spx = pmap_BytesPerRow(src) / 4;
                if (which == 0)
                    pmap_ScaleBilinear(pmap_Row(src, 0), (int16_t)src->width, (int16_t)src->height, spx,
                                       buf.data(), dw, dh, stride, is565 != 0, out32 != 0, x0, y0, sx, sy);
                else if (which == 1)
                    pmap_ScaleBilinearAlpha(pmap_Row(src, 0), (int16_t)src->width, (int16_t)src->height, spx,
                                            buf.data(), dw, dh, stride, is565 != 0, out32 != 0, x0, y0, sx, sy);
                else
                    pmap_ScaleBilinearBlend(pmap_Row(src, 0), (int16_t)src->width, (int16_t)src->height, spx,
                                            (uint32_t*)buf.data(), dw, dh, stride, x0, y0, sx, sy,
                                            alpha_BlendTable());
                // Writes the full buffer even for 16-bit output, so a write beyond the used half
                // would show up too.
                fwrite(buf.data(), 1, buf.size(), out);
                pmap_Close(src);
                pmap_Close(dst);
            } else {
                // The length of an unknown record can't be told, so there is no way to skip it and
                // go on.
                return 4;
            }
            cases++;
        }
    } catch (int e) {
        // The number is 1 for a short read and 2 for a map that could not be opened. The count
        // covers completed cases, so it is also the zero-based index of the bad one.
        fprintf(stderr, "bad case file (%d) after %d cases\n", e, cases);
        return 5;
    }
    fclose(out);
    fclose(in);
    drawenv_Stop();
    printf("%d cases\n", cases);
    return 0;
}
