// Integer helpers: signed maximum and minimum.
#include <gtest/gtest.h>
#include <limits.h>

#include "util/int.h"

// Runs int_Max and int_Min over pairs in both orders, equal values and the two ends of the int
// range; compared as unsigned, -1 would come out above 0x7FFF.
TEST(IntHelpers, SignedMaxMin)
{
    struct Case { int a, b, max, min; };
    const Case cases[] = {
        {1, 2, 2, 1},        {2, 1, 2, 1},         {-1, 1, 1, -1},
        {-5, -7, -5, -7},    {0, 0, 0, 0},         {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {-1, 0x7FFF, 0x7FFF, -1},  // signed, not unsigned, comparison
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int_Max(c.a, c.b), c.max) << c.a << "," << c.b;
        EXPECT_EQ(int_Min(c.a, c.b), c.min) << c.a << "," << c.b;
    }
}
