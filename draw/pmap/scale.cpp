// Free-standing bilinear scalers into 32-bit, 565 and 555 buffers, and the 32-bit box fill.
#include <string.h>
#include "draw/pmap/zoom.h"
#include "draw/pmap/alpha.h"
#include "draw/pmap/bilinear.h"

// Three public scalers share one loop that steps through the destination in 16.16 source positions
// and mixes two source rows and two columns per pixel. The kind decides what happens to the
// result: stored without its top byte, stored whole, or blended over the destination. Separate
// buffers are processed a row at a time through bl_Rows, overlapping ones pixel by pixel through
// bl_sample. The box fill at the end stands apart from this path.
enum scale_kind { SCALE_RGB, SCALE_ALPHA, SCALE_BLEND };

static inline uint16_t pack16(uint32_t v, bool is565)
{
    unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return (uint16_t)(is565 ? kit_Pack565(r, g, b) : kit_Pack555(r, g, b));
}

// Whether the destination rows may share memory with the source rows.
static bool scale_Overlap(const uint8_t* src, int src_w, int src_h, int src_stride_px, const void* dst,
                          unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool out32)
{
    // An empty destination touches no memory, and the span arithmetic below needs at least one
    // row.
    if (dst_w == 0 || dst_h == 0)
        return false;
    // The byte span a set of rows covers, whatever the sign of the stride.
    auto span = [](uintptr_t first, int64_t stride, int64_t rows, int64_t row_bytes, uintptr_t* lo, uintptr_t* hi) {
        // With a negative stride the last row has the lowest address: 3 rows of 16 bytes at stride
        // -16 give b = -32, so the span runs from first - 32 to first + 16.
        int64_t a = 0, b = (rows - 1) * stride;
        *lo = first + (uintptr_t)(a < b ? a : b);
        *hi = first + (uintptr_t)(a < b ? b : a) + (uintptr_t)row_bytes;
    };
    uintptr_t slo, shi, dlo, dhi;
    span((uintptr_t)src, (int64_t)src_stride_px * 4, src_h, (int64_t)src_w * 4, &slo, &shi);
    span((uintptr_t)dst, dst_stride_bytes, dst_h, (int64_t)dst_w * (out32 ? 4 : 2), &dlo, &dhi);
    // Spans are half-open, so buffers that merely touch do not overlap. Padding between rows
    // counts as covered, which can only choose the slower path needlessly.
    return slo < dhi && dlo < shi;
}

static void scale_Run(scale_kind kind, const uint8_t* src, int src_w, int src_h, int src_stride_px, void* dst,
                      unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool is565, bool out32, int x0,
                      int y0, int step_x, int step_y, const unsigned char* table)
{
    if (!src || !dst || src_w <= 0 || src_h <= 0)
        return;
    // xlim ends the source and xlast is where its last column starts. For 4 columns these are
    // 0x40000 and 0x30000; a position between them is inside but has no right neighbour.
    const int64_t xlim = (int64_t)src_w << 16, xlast = (int64_t)(src_w - 1) << 16;
    const int64_t ylim = (int64_t)src_h << 16, ylast = (int64_t)(src_h - 1) << 16;
    const uint32_t* base = (const uint32_t*)src;
    // Drawing over the source itself reads each pixel as it is at that moment:
    // pixel by pixel then, otherwise a row at a time.
    bool in_place = scale_Overlap(src, src_w, src_h, src_stride_px, dst, dst_w, dst_h, dst_stride_bytes, out32);
    // The column table is unused when drawing in place, so it gets width 0.
    bl_Rows cols(in_place ? 0 : (int)dst_w, x0, step_x, src_w);
    // 64 bits keep the running position from overflowing when a large step is added over many
    // rows.
    int64_t Y = y0;
    for (unsigned j = 0; j < dst_h; j++, Y += step_y) {
        uint8_t* drow = (uint8_t*)dst + (intptr_t)j * dst_stride_bytes;
        // Positions less than one row above the source still draw, using row 0 at weight 0;
        // anything further out clears the row, for blends too.
        if (Y < -0xFFFF || Y >= ylim) {
            memset(drow, 0, (size_t)dst_w * (out32 ? 4 : 2));
            continue;
        }
        int sy = Y < 0 ? 0 : (int)(Y >> 16);
        // The weight is the fraction cut to 15 bits: Y = 0x18000 gives row 1 and weight 0x4000,
        // one half.
        int fy = Y < 0 ? 0 : (int)((Y >> 1) & 0x7FFF);
        const uint32_t* r0 = base + (intptr_t)sy * src_stride_px;
        // Reusing r0 avoids reading past the last row. The second test covers a one-row source
        // with negative Y, where Y < ylast still holds.
        const uint32_t* r1 = Y < ylast && sy + 1 < src_h ? r0 + src_stride_px : r0;
        if (!in_place) {
            const uint32_t* v = cols.sample(r0, r1, fy);
            if (kind == SCALE_BLEND) {
                // Only columns inside the source are blended; the rest of the row keeps its old
                // pixels.
                alpha_BlendRowOver(v + cols.first(), v + cols.end(), (uint32_t*)drow + cols.first(), table);
            } else if (out32) {
                uint32_t keep = kind == SCALE_ALPHA ? 0xFFFFFFFFu : 0x00FFFFFFu;
                uint32_t* dp = (uint32_t*)drow;
                for (unsigned i = 0; i < dst_w; i++)
                    dp[i] = cols.inside((int)i) ? v[i] & keep : 0;
            } else {
                uint16_t* dp = (uint16_t*)drow;
                for (unsigned i = 0; i < dst_w; i++)
                    dp[i] = cols.inside((int)i) ? pack16(v[i], is565) : 0;
            }
            continue;
        }
        int64_t X = x0;
        for (unsigned i = 0; i < dst_w; i++, X += step_x) {
            bool inside = X >= 0 && X < xlim;
            uint32_t v = 0;
            if (inside)
                v = bl_sample(r0, r1, (int)(X >> 16), X < xlast, (int)((X >> 1) & 0x7FFF), fy);
            if (kind == SCALE_BLEND) {
                // Skipping here leaves the destination pixel as it was, matching the column range
                // of the row path.
                if (!inside)
                    continue;
                uint32_t* dp = (uint32_t*)drow + i;
                *dp = alpha_BlendPixel(v, *dp);
            } else if (out32) {
                ((uint32_t*)drow)[i] = kind == SCALE_ALPHA ? v : (v & 0x00FFFFFF);
            } else {
                ((uint16_t*)drow)[i] = inside ? pack16(v, is565) : 0;
            }
        }
    }
}

void pmap_ScaleBilinear(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, void* dst,
                        unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool is565, bool out32, int x0,
                        int y0, int step_x, int step_y)
{
    scale_Run(SCALE_RGB, src, src_w, src_h, src_stride_px, dst, dst_w, dst_h, dst_stride_bytes, is565, out32, x0,
              y0, step_x, step_y, nullptr);
}

// Differs from pmap_ScaleBilinear only for 32-bit output, where the top byte is kept; 16-bit
// output is the same.
void pmap_ScaleBilinearAlpha(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, void* dst,
                             unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool is565, bool out32,
                             int x0, int y0, int step_x, int step_y)
{
    scale_Run(SCALE_ALPHA, src, src_w, src_h, src_stride_px, dst, dst_w, dst_h, dst_stride_bytes, is565, out32,
              x0, y0, step_x, step_y, nullptr);
}

void pmap_ScaleBilinearBlend(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, uint32_t* dst,
                             unsigned dst_w, unsigned dst_h, int dst_stride_bytes, int x0, int y0, int step_x,
                             int step_y, const unsigned char* table)
{
    if (!table)
        return;
    scale_Run(SCALE_BLEND, src, src_w, src_h, src_stride_px, dst, dst_w, dst_h, dst_stride_bytes, false, true, x0,
              y0, step_x, step_y, table);
}

// The box is half-open and not clipped, so the caller must keep it within the buffer. row_pixels
// counts pixels, not bytes.
void pmap_FillBox32(uint32_t* base, const _opbox* box, int row_pixels, uint32_t value)
{
    if (!base || !box)
        return;
    for (int y = box->ymin; y < box->ymax; y++) {
        uint32_t* row = base + (intptr_t)y * row_pixels;
        for (int x = box->xmin; x < box->xmax; x++)
            row[x] = value;
    }
}
