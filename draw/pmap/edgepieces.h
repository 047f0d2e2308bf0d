// The edge-pieces rule of one axis: a picture shown wider or narrower keeps its two ends and tiles its middle.
#pragma once

enum edge_kind { EDGE_WHOLE, EDGE_FROM_START, EDGE_TO_END };

// A source of sw units shown in dw units, as pieces put(a, n, d, kind): n units
// a units into the source (EDGE_TO_END: the n units that end the source;
// EDGE_WHOLE: all of it), drawn d units into the destination. Equal sizes give
// the whole; a narrower destination its first dw >> 1 and last dw - (dw >> 1)
// units; a wider one the first 3q and the last min(3q, dw - 3q) units (q =
// sw >> 2) with the rest tiled from unit q in pieces of at most sw >> 1. Pieces
// are at least one unit, so a one-unit source repeats and the tiling ends; a
// source of 0 units (scaled below one pixel) tiles one-unit pieces from 0.
template <class F>
static inline void edge_Pieces(int sw, int dw, F put)
{
    if (sw < 0 || dw <= 0)
        return;
    if (dw == sw) {
        put(0, sw, 0, EDGE_WHOLE);
        return;
    }
    if (dw < sw) {
        int l = dw >> 1, r = dw - l;
        if (l > 0)
            put(0, l, 0, EDGE_FROM_START);
        put(sw - r, r, dw - r, EDGE_TO_END);
        return;
    }
    int q = sw >> 2, head = 3 * q, half = sw >> 1 > 0 ? sw >> 1 : 1;
    if (head > 0)
        put(0, head, 0, EDGE_FROM_START);
    int r = head < dw - head ? head : dw - head;
    if (r > 0)
        put(sw - r, r, dw - r, EDGE_TO_END);
    for (int x = head; x < dw - r;) {
        int p = half < dw - r - x ? half : dw - r - x;
        put(q, p, x, EDGE_FROM_START);
        x += p;
    }
}
