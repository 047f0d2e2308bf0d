// The row sampler (plain, SSE2 and AVX2) against the per-pixel bilinear sample.
#include <gtest/gtest.h>
#include <vector>
#include "draw/pmap/bilinear.h"

namespace {

uint32_t next(uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }

struct Case {
    int w, n;
    int64_t x0, step;
};

}  // namespace

TEST(Bilinear, RowsEqualPixelSamples)
{
    const Case cases[] = {
        {7, 11, 0, 0xA000},             // upscale, last column without a right neighbour
        {16, 9, -0x28000, 0x1C000},     // starts left of the source, runs past its end
        {5, 13, 5 << 16, -0x6000},      // stepping backwards from outside the right edge
        {1, 4, -0x8000, 0x4000},        // a 1-pixel source
        {33, 64, 0x1234, 0x8421},       // odd weights, n not a multiple of four
        {12, 3, 0x30000, 0},            // every column the same position
    };
    uint32_t seed = 7;
    for (const Case& c : cases) {
        // Three rows: noise, extremes (0 and 255 side by side), and a smooth ramp.
        std::vector<uint32_t> rows(3 * (size_t)c.w);
        for (int x = 0; x < c.w; x++) {
            rows[x] = next(seed);
            rows[c.w + x] = (x & 1) ? 0xFFFFFFFFu : (next(seed) & 0x01010101u);
            rows[2 * c.w + x] = (uint32_t)(x * 0x07050301u);
        }
        for (int simd : {BL_PLAIN, BL_SSE2, BL_AVX2}) {
            bl_Rows s(c.n, c.x0, c.step, c.w, simd);
            ASSERT_EQ(s.count(), c.n);
            const int fys[] = {0, 1, 0x3FFF, 0x7FFF, 12345};
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++)
                    for (int fy : fys) {
                        const uint32_t* r0 = &rows[(size_t)a * c.w];
                        const uint32_t* r1 = &rows[(size_t)b * c.w];
                        const uint32_t* got = s.sample(r0, r1, fy);
                        int64_t X = c.x0, lim = (int64_t)c.w << 16, last = (int64_t)(c.w - 1) << 16;
                        for (int i = 0; i < c.n; i++, X += c.step) {
                            bool in = X >= 0 && X < lim;
                            ASSERT_EQ(s.inside(i), in) << c.w << " col " << i;
                            if (!in)
                                continue;
                            uint32_t want = bl_sample(r0, r1, (int)(X >> 16), X < last, (int)((X >> 1) & 0x7FFF), fy);
                            ASSERT_EQ(got[i], want) << "w " << c.w << " simd " << simd << " rows " << a << b
                                                    << " fy " << fy << " col " << i;
                        }
                    }
        }
    }
}

// Every pair of channel values at the extremes of both weights: the clamps agree.
TEST(Bilinear, ExtremeWeightsEveryChannelPair)
{
    std::vector<uint32_t> r0(256 * 2), r1(256 * 2);
    for (unsigned v = 0; v < 256; v++) {
        r0[2 * v] = v * 0x01010101u;
        r0[2 * v + 1] = (255 - v) * 0x01010101u;
        r1[2 * v] = (v ^ 0xFF) << 24 | v << 16 | (v >> 1) << 8 | (v & 1) * 255;
        r1[2 * v + 1] = v << 24 | (255 - v) << 16 | 0x80 << 8 | v;
    }
    const int fxs[] = {1, 0x4000, 0x7FFF};
    const int fys[] = {1, 0x7FFE, 0x7FFF};
    for (int fx : fxs)
        for (int simd : {BL_PLAIN, BL_SSE2, BL_AVX2}) {
            // Even columns at weight fx between pixels 2v and 2v + 1.
            bl_Rows s(256, fx * 2, 2 << 16, 512, simd);
            for (int fy : fys) {
                const uint32_t* got = s.sample(r0.data(), r1.data(), fy);
                for (int i = 0; i < 256; i++) {
                    int64_t X = fx * 2 + ((int64_t)i << 17);
                    uint32_t want = bl_sample(r0.data(), r1.data(), (int)(X >> 16), true, (int)((X >> 1) & 0x7FFF), fy);
                    ASSERT_EQ(got[i], want) << fx << " " << fy << " " << i;
                }
            }
        }
}
