// Integer geometry and colour helpers shared by the pixel-map and colour code.
#include "draw/digmath.h"
#include <stdint.h>

// Newton steps x' = (x*x + n + x - 1) / (2x) from n >> (bits/2) until they
// settle. The step is taken as (x + q + 1) / 2, or (x + q) / 2 when x divides
// n exactly (q = n / x), which is the same value without the overflowing
// square; so every 64-bit n is exact.
static uint64_t isqrt64(uint64_t n)
{
    if (n < 2)
        return n;
    int c = 0;
    for (uint64_t v = n; v; v >>= 1)
        c++;
    uint64_t x = n >> (c / 2);
    for (int guard = 0; guard < 200; guard++) {
        uint64_t q = n / x;
        uint64_t y = (n % x) ? (x + q + 1) / 2 : (x + q) / 2;
        if (y == x)
            break;
        x = y;
    }
    return x;
}

unsigned dig_isqrt(unsigned n)
{
    return (unsigned)isqrt64(n);
}

int dig_seglen(int dx, int dy)
{
    uint64_t s = (uint64_t)((int64_t)dx * dx) + (uint64_t)((int64_t)dy * dy);
    uint64_t r = isqrt64(s);
    return r > 0x7FFFFFFF ? 0x7FFFFFFF : (int)r;
}

unsigned orgb_Distance(const _orgb* a, const _orgb* b)
{
    int dr = a->r > b->r ? a->r - b->r : b->r - a->r;
    int dg = a->g > b->g ? a->g - b->g : b->g - a->g;
    int db = a->b > b->b ? a->b - b->b : b->b - a->b;
    return dig_isqrt((unsigned)(dr * dr + dg * dg + db * db));
}

unsigned pmap_ColorsForBits(unsigned bits)
{
    switch (bits & 0xFF) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    case 18: return 262144;
    case 20:
    case 24: return 16777216;
    case 32: return 0xFFFFFFFFu;
    default: return 1;
    }
}

void ushort_Swap(unsigned short* v)
{
    *v = (unsigned short)((*v >> 8) | (*v << 8));
}
