// Integer square root, segment length, colour distance and small pixel-format helpers.
#pragma once
#include "draw/ocolmap.h"

unsigned dig_isqrt(unsigned n);
int dig_seglen(int dx, int dy);
unsigned orgb_Distance(const _orgb* a, const _orgb* b);
unsigned pmap_ColorsForBits(unsigned bits);
void ushort_Swap(unsigned short* v);
