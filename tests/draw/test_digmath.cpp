// Integer square root, segment length, colour distance, colours per depth.
#include <gtest/gtest.h>
#include <stdint.h>
#include "draw/digmath.h"

// The 32-bit form of the root, as it was before the 64-bit intermediates,
// valid below 1,676,705,792: every result there must stay the same.
static unsigned isqrt32(unsigned n)
{
    // Also keeps 0 out of the loop below, which divides by 2 * x.
    if (n < 2)
        return n;
    int c = 0;
    for (unsigned v = n; v; v >>= 1)
        c++;
    // Half the bits of n give a start close to the root: 100 has 7 bits, so x starts at 100 >> 3 =
    // 12 and the loop settles on 10.
    unsigned x = n >> (c / 2);
    // The sum in the loop would wrap past 32 bits, so the start value is returned as it is.
    if (x * x + x - 1 > 0xFFFFFFFFu - n)
        return x;
    for (;;) {
        unsigned y = (x * x + n + x - 1) / (2 * x);
        if (y == x)
            return x;
        x = y;
    }
}

// The root rounds to the nearest: (x-1)*x < n <= x*(x+1).
static bool nearest(uint64_t n, uint64_t x)
{
    // x = 0 is split off because x - 1 would wrap. For n = 15, x = 4 passes: 12 < 15 <= 20.
    return (x == 0 ? n == 0 : (x - 1) * x < n) && n <= x * (x + 1);
}

TEST(DigMath, IsqrtSmallValues)
{
    EXPECT_EQ(dig_isqrt(0), 0u);
    EXPECT_EQ(dig_isqrt(1), 1u);
    EXPECT_EQ(dig_isqrt(15), 4u);
    EXPECT_EQ(dig_isqrt(16), 4u);
    EXPECT_EQ(dig_seglen(3, 4), 5);
    EXPECT_EQ(dig_seglen(-3, -4), 5);
}

TEST(DigMath, IsqrtUnchangedBelowTheOldLimit)
{
    uint32_t seed = 12345;
    for (unsigned n = 0; n < 200000; n++)
        ASSERT_EQ(dig_isqrt(n), isqrt32(n)) << n;
    for (int i = 0; i < 200000; i++) {
        seed = seed * 1664525u + 1013904223u;
        unsigned n = seed % 1676705792u;
        ASSERT_EQ(dig_isqrt(n), isqrt32(n)) << n;
    }
    for (unsigned n = 1676705792u - 5000; n < 1676705792u; n++)
        ASSERT_EQ(dig_isqrt(n), isqrt32(n)) << n;
}

TEST(DigMath, IsqrtLargeValues)
{
    // The old form goes wrong from here on.
    EXPECT_NE(isqrt32(1676705792u), dig_isqrt(1676705792u));
    uint32_t seed = 99;
    for (int i = 0; i < 100000; i++) {
        seed = seed * 1664525u + 1013904223u;
        unsigned n = 1676705792u + seed % (0xFFFFFFFFu - 1676705792u);
        ASSERT_TRUE(nearest(n, dig_isqrt(n))) << n << " -> " << dig_isqrt(n);
    }
    // Ends when n wraps from 0xFFFFFFFF to 0, which takes in the largest value.
    for (unsigned n = 0xFFFFFFFFu - 1000; n != 0; n++)
        ASSERT_TRUE(nearest(n, dig_isqrt(n))) << n;
    // The root is 65535.99999, which rounds up to a number whose square no longer fits 32 bits.
    EXPECT_EQ(dig_isqrt(0xFFFFFFFFu), 65536u);
    EXPECT_EQ(dig_isqrt(65535u * 65535u), 65535u);
}

TEST(DigMath, SeglenBeyond32Bits)
{
    // The squares add up to 2.5e9, above the signed 32-bit range; the next case, 2.5e11, is above
    // the unsigned one too.
    EXPECT_EQ(dig_seglen(30000, 40000), 50000);
    EXPECT_EQ(dig_seglen(300000, 400000), 500000);
    EXPECT_EQ(dig_seglen(-2000000000, 0), 2000000000);
    EXPECT_EQ(dig_seglen(2000000000, 2000000000), 0x7FFFFFFF);  // 2.83e9 does not fit
    EXPECT_EQ(dig_seglen(100000, 1), 100000);
    EXPECT_EQ(dig_seglen(123456, 654321), 665866);  // 665865.87
}

TEST(DigMath, DistanceAndColors)
{
    _orgb a = {0, 0, 0}, b = {255, 255, 255}, c = {3, 4, 0};
    EXPECT_EQ(orgb_Distance(&a, &b), 442u);  // 441.67
    EXPECT_EQ(orgb_Distance(&b, &a), 442u);
    EXPECT_EQ(orgb_Distance(&a, &c), 5u);
    // Depths 3 and 0 give 1, 32 gives 0xFFFFFFFF because 2 to the 32nd does not fit, and 0x108
    // counts as 8.
    struct {
        unsigned bits, colors;
    } t[] = {{1, 2},           {2, 4},          {4, 16},         {8, 256},      {16, 65536}, {18, 262144},
             {20, 16777216},   {24, 16777216},  {32, 0xFFFFFFFF}, {3, 1},       {0, 1},      {0x108, 256}};
    for (auto& e : t)
        EXPECT_EQ(pmap_ColorsForBits(e.bits), e.colors) << e.bits;
    unsigned short v = 0x1234;
    ushort_Swap(&v);
    EXPECT_EQ(v, 0x3412);
}
