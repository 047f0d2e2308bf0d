// The bilinear sample shared by the zoom and the scalers (15-bit weights).
#pragma once
#include <stdint.h>
#include <vector>

// One channel: p this pixel, pr right, q below, qr below right.
static inline int bl_channel(int p, int pr, int q, int qr, int fx, int fy, bool right)
{
    int top = (p << 15), bot = (q << 15);
    if (right) {
        top += fx * (pr - p);
        bot += fx * (qr - q);
    }
    int v = top + fy * ((bot - top) >> 15);
    return v < 0 ? 0 : v >> 15;
}

// The channel at byte `sh` of four pixels.
#define BL_CH(v, sh) ((int)(((v) >> (sh)) & 0xFF))

// Samples the four channels at a pixel of rows r0 (this row) and r1 (the next
// row, or r0 itself); returns A<<24 | R<<16 | G<<8 | B.
static inline uint32_t bl_sample(const uint32_t* r0, const uint32_t* r1, int x, bool right, int fx, int fy)
{
    uint32_t p = r0[x];
    if (!right && (fy == 0 || r0 == r1))
        return p;  // no neighbour on either axis: the pixel itself
    uint32_t pr = right ? r0[x + 1] : p;
    uint32_t out = 0;
    if (fy == 0 || r0 == r1) {
        // One row: v = top (the vertical term vanishes).
#define BL_ROW(sh)                                                                                      \
    {                                                                                                   \
        int c = BL_CH(p, sh);                                                                           \
        out |= (uint32_t)(((c << 15) + fx * (BL_CH(pr, sh) - c)) >> 15) << (sh);                        \
    }
        BL_ROW(0)
        BL_ROW(8)
        BL_ROW(16)
        BL_ROW(24)
#undef BL_ROW
        return out;
    }
    uint32_t q = r1[x], qr = right ? r1[x + 1] : q;
#define BL_ONE(sh)                                                                                      \
    {                                                                                                   \
        int c = bl_channel(BL_CH(p, sh), BL_CH(pr, sh), BL_CH(q, sh), BL_CH(qr, sh), fx, fy, right);    \
        out |= (uint32_t)(c > 255 ? 255 : c) << (sh);                                                   \
    }
    BL_ONE(0)
    BL_ONE(8)
    BL_ONE(16)
    BL_ONE(24)
#undef BL_ONE
    return out;
}

// The same samples a row at a time. The columns (source pixel, right
// neighbour, weight) are set once; each source row is filtered across once
// into 15-bit fixed point and kept while the next destination rows use it.
enum { BL_PLAIN = 0, BL_SSE2 = 1, BL_AVX2 = 2 };

class bl_Rows {
public:
    // n columns from the 16.16 position x0 by step within a source w pixels
    // wide; a column outside the source samples pixel 0 (the caller skips it).
    // simd: the widest rows allowed (BL_PLAIN, BL_SSE2, BL_AVX2), each used
    // only where the processor has it.
    bl_Rows(int n, int64_t x0, int64_t step, int w, int simd = BL_AVX2);
    int count() const { return n_; }
    // The columns inside the source: one run, [first(), end()) (empty: equal).
    bool inside(int i) const { return i >= lo_ && i < hi_; }
    int first() const { return lo_; }
    int end() const { return hi_; }
    // The n samples between rows r0 and r1 (r1 == r0: one row) at weight fy,
    // as bl_sample gives them.
    const uint32_t* sample(const uint32_t* r0, const uint32_t* r1, int fy);
    // The same samples of the inside columns, ANDed with keep, straight into
    // dst[first()..end()) (the other places of dst are not touched).
    void sample_into(const uint32_t* r0, const uint32_t* r1, int fy, uint32_t* dst, uint32_t keep);

private:
    const int32_t* filtered(const uint32_t* row, const uint32_t* keep);
    int n_;
    int simd_;  // the rows in use: BL_PLAIN, BL_SSE2 or BL_AVX2
    std::vector<int32_t> x0_, x1_, fx_, wfx_;  // wfx: (-fx, fx) as two 16-bit halves
    int lo_ = 0, hi_ = 0;
    int plo_ = 0, phi_ = 0;  // the columns whose right neighbour is the next pixel
    std::vector<int32_t> h_[2];  // four channels per column, B G R A
    const uint32_t* key_[2] = {nullptr, nullptr};
    std::vector<uint32_t> out_;
};
