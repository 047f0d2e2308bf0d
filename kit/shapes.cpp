// Rectangles, ovals, arcs, polygons and Bezier curves on the current port.
#include "kit/kit_int.h"
#include "kit/lines.h"

#include <algorithm>
#include <math.h>
#include <memory>
#include <emmintrin.h>
#include "kit/simd.h"
#include <stdlib.h>
#include <string.h>
#include <vector>

// Stores v in [x0, x1) of rows y0..y1-1: one pointer and a store loop per row.
// Narrow boxes (frame sides, bars) stay out of memset, whose call costs more
// than the few stores of their rows (volatile keeps the compiler from making
// the loop a memset call).
template <typename T>
static void rect_Store(uint8_t* const* rows, int x0, int y0, int x1, int y1, T v)
{
    int w = x1 - x0;
    if (w * static_cast<int>(sizeof(T)) >= 64) {
        for (int y = y0; y < y1; y++)
            kit_Fill(reinterpret_cast<T*>(rows[y]) + x0, w, v);
        return;
    }
    for (int y = y0; y < y1; y++) {
        volatile T* d = reinterpret_cast<T*>(rows[y]) + x0;
        for (int i = 0; i < w; i++)
            d[i] = v;
    }
}

static void rect_Paint(const KitPaint* p, int x0, int y0, int x1, int y1)
{
    if (y0 < p->clip.y0) y0 = p->clip.y0;
    if (y1 > p->clip.y1) y1 = p->clip.y1;
    uint32_t dm = kit_DepthMask(p->bm->bits);
    if (p->patMode == 1 && p->op == KIT_OP_REPLACE && p->mask == dm && y0 < y1) {
        if (x0 < p->clip.x0) x0 = p->clip.x0;
        if (x1 > p->clip.x1) x1 = p->clip.x1;
        if (x1 <= x0)
            return;
        uint8_t* const* rows = p->bm->rows;
        switch (p->bm->bits) {
        case 8: rect_Store(rows, x0, y0, x1, y1, static_cast<uint8_t>(p->pen)); return;
        case 16: rect_Store(rows, x0, y0, x1, y1, static_cast<uint16_t>(p->pen)); return;
        default: rect_Store(rows, x0, y0, x1, y1, p->pen); return;
        }
    }
    for (int y = y0; y < y1; y++)
        kit_PaintSpan(p, y, x0, x1);
}

void kit_PaintRect(const KitRect* r)
{
    KitPaint p;
    if (!r || !kit_PaintBegin(&p))
        return;
    rect_Paint(&p, r->Xmin + p.offx, r->Ymin + p.offy, r->Xmax + p.offx, r->Ymax + p.offy);
}

namespace {
// A box of a list, in bitmap pixels, with its value.
struct ListBox {
    int x0, y0, x1, y1;
    uint32_t v;
};
struct ListSpan {
    int x0, x1;
};
std::vector<ListBox> g_listBoxes;
std::vector<int> g_listEdges, g_listEdgeAt, g_listOrder, g_listActive, g_listFirst, g_listFill, g_listStartEdge;
std::vector<ListSpan> g_listSpans;
std::vector<uint32_t> g_listRow;

// The rows of a band for 32-bit pixels: spans of four pixels a store (the last store may overlap
// the one before; it writes the same values).
__attribute__((target("sse2"))) void list_Rows32(uint8_t* const* rows, int ya, int yb, const std::vector<ListSpan>& S,
                                                 const uint32_t* row)
{
    for (int y = ya; y < yb; y++) {
        uint32_t* d = reinterpret_cast<uint32_t*>(rows[y]);
        for (const ListSpan& s : S) {
            int x = s.x0, w = s.x1 - s.x0;
            if (w < 4) {
                for (int i = 0; i < w; i++)
                    d[x + i] = row[x + i];
                continue;
            }
            int e = s.x1 - 4;
            for (; x < e; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + e), _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + e)));
        }
    }
}

template <typename T>
void list_CopySpan(T* d, const T* s, int w)
{
    if (w * static_cast<int>(sizeof(T)) >= 64) {
        memcpy(d, s, static_cast<size_t>(w) * sizeof(T));
        return;
    }
    volatile T* vd = d;
    for (int i = 0; i < w; i++)
        vd[i] = s[i];
}

// Rows between two consecutive box edges are alike: each band is painted once
// into a row buffer, in list order, and its covered spans copied to every row.
template <typename T>
void list_Store(uint8_t* const* rows)
{
    std::vector<ListBox>& B = g_listBoxes;
    std::vector<int>& E = g_listEdges;
    // The edges in order, and each row's edge number, marked in a table of the rows the boxes span.
    int top = B[0].y0, bottom = B[0].y1;
    for (const ListBox& b : B) {
        top = std::min(top, b.y0);
        bottom = std::max(bottom, b.y1);
    }
    std::vector<int>& at = g_listEdgeAt;
    at.assign(static_cast<size_t>(bottom - top + 1), 0);
    for (const ListBox& b : B)
        at[b.y0 - top] = at[b.y1 - top] = 1;
    E.clear();
    for (int y = top; y <= bottom; y++)
        if (at[y - top]) {
            at[y - top] = static_cast<int>(E.size());
            E.push_back(y);
        }
    // Box numbers by the edge they start at, in list order (a counting sort); the active ones
    // kept in list order.
    std::vector<int>& first = g_listFirst;
    first.assign(E.size() + 1, 0);
    g_listStartEdge.resize(B.size());
    for (size_t i = 0; i < B.size(); i++) {
        int e = at[B[i].y0 - top];
        g_listStartEdge[i] = e;
        first[e + 1]++;
    }
    for (size_t e = 0; e < E.size(); e++)
        first[e + 1] += first[e];
    g_listOrder.resize(B.size());
    g_listFill.assign(first.begin(), first.end() - 1);
    for (size_t i = 0; i < B.size(); i++)
        g_listOrder[g_listFill[g_listStartEdge[i]]++] = static_cast<int>(i);
    std::vector<int>& A = g_listActive;
    A.clear();
    for (size_t e = 0; e + 1 < E.size(); e++) {
        int ya = E[e], yb = E[e + 1];
        size_t k = 0;
        for (size_t i = 0; i < A.size(); i++)
            if (B[A[i]].y1 > ya)
                A[k++] = A[i];
        A.resize(k);
        for (int j = first[e]; j < first[e + 1]; j++) {
            int n = g_listOrder[j];
            A.insert(std::upper_bound(A.begin(), A.end(), n), n);
        }
        if (A.empty())
            continue;
        if (yb - ya == 1) {
            T* d = reinterpret_cast<T*>(rows[ya]);
            for (int n : A)
                kit_Fill(d + B[n].x0, B[n].x1 - B[n].x0, static_cast<T>(B[n].v));
            continue;
        }
        // Covered spans, merged where they touch.
        std::vector<ListSpan>& S = g_listSpans;
        S.clear();
        for (int n : A)
            S.push_back({B[n].x0, B[n].x1});
        std::sort(S.begin(), S.end(), [](const ListSpan& a, const ListSpan& b) { return a.x0 < b.x0; });
        size_t m = 0;
        for (size_t i = 1; i < S.size(); i++) {
            if (S[i].x0 <= S[m].x1) {
                if (S[i].x1 > S[m].x1)
                    S[m].x1 = S[i].x1;
            } else {
                S[++m] = S[i];
            }
        }
        S.resize(m + 1);
        int left = S.front().x0, w = S.back().x1 - left;
        if (g_listRow.size() * sizeof(uint32_t) < static_cast<size_t>(w) * sizeof(T))
            g_listRow.resize(static_cast<size_t>(w));
        T* row = reinterpret_cast<T*>(g_listRow.data()) - left;
        for (int n : A)
            kit_Fill(row + B[n].x0, B[n].x1 - B[n].x0, static_cast<T>(B[n].v));
        if (sizeof(T) == 4 && simd_HaveSse2()) {
            list_Rows32(rows, ya, yb, S, reinterpret_cast<const uint32_t*>(row));
            continue;
        }
        for (int y = ya; y < yb; y++) {
            T* d = reinterpret_cast<T*>(rows[y]);
            for (const ListSpan& s : S)
                list_CopySpan(d + s.x0, row + s.x0, s.x1 - s.x0);
        }
    }
}
}  // namespace

void kit_PaintRectList(int n, const KitRect* r, const uint32_t* pens)
{
    KitPaint p;
    if (n <= 0 || !r || !pens || !kit_PaintBegin(&p))
        return;
    uint32_t dm = kit_DepthMask(p.bm->bits);
    p.patMode = 1;
    // Replacing boxes by bands; the rest, or all of them when memory runs out, one by one (replacing,
    // each pixel ends as its last box leaves it whatever a band left before).
    if (p.op == KIT_OP_REPLACE && p.mask == dm && kit_NoThrow([&] {
            std::vector<ListBox>& B = g_listBoxes;
            B.clear();
            for (int i = 0; i < n; i++) {
                ListBox b = {r[i].Xmin + p.offx, r[i].Ymin + p.offy, r[i].Xmax + p.offx, r[i].Ymax + p.offy, pens[i] & dm};
                b.x0 = std::max(b.x0, p.clip.x0);
                b.y0 = std::max(b.y0, p.clip.y0);
                b.x1 = std::min(b.x1, p.clip.x1);
                b.y1 = std::min(b.y1, p.clip.y1);
                if (b.x0 < b.x1 && b.y0 < b.y1)
                    B.push_back(b);
            }
            if (B.empty())
                return 1;
            switch (p.bm->bits) {
            case 8: list_Store<uint8_t>(p.bm->rows); break;
            case 16: list_Store<uint16_t>(p.bm->rows); break;
            default: list_Store<uint32_t>(p.bm->rows); break;
            }
            return 1;
        }, 0))
        return;
    for (int i = 0; i < n; i++) {
        p.pen = pens[i] & dm;
        rect_Paint(&p, r[i].Xmin + p.offx, r[i].Ymin + p.offy, r[i].Xmax + p.offx, r[i].Ymax + p.offy);
    }
}

void kit_EraseRect(const KitRect* r)
{
    KitPaint p;
    if (!r || !kit_PaintBegin(&p))
        return;
    p.pen = p.back;
    p.patMode = 1;
    rect_Paint(&p, r->Xmin + p.offx, r->Ymin + p.offy, r->Xmax + p.offx, r->Ymax + p.offy);
}

void kit_FrameRect(const KitRect* r)
{
    KitPaint p;
    if (!r || !kit_PaintBegin(&p))
        return;
    int x0 = r->Xmin + p.offx, y0 = r->Ymin + p.offy, x1 = r->Xmax + p.offx, y1 = r->Ymax + p.offy;
    if (x1 <= x0 || y1 <= y0)
        return;
    int pw = p.port->penWidth < 1 ? 1 : p.port->penWidth;
    int ph = p.port->penHeight < 1 ? 1 : p.port->penHeight;
    // Bands that never overlap, so XOR frames stay exact.
    if (2 * pw >= x1 - x0 || 2 * ph >= y1 - y0) {
        rect_Paint(&p, x0, y0, x1, y1);
        return;
    }
    rect_Paint(&p, x0, y0, x1, y0 + ph);
    rect_Paint(&p, x0, y1 - ph, x1, y1);
    rect_Paint(&p, x0, y0 + ph, x0 + pw, y1 - ph);
    rect_Paint(&p, x1 - pw, y0 + ph, x1, y1 - ph);
}

// Ellipse inscribed in a half-open box, in doubled coordinates: pixel (x, y)
// is inside when X^2 H^2 + Y^2 W^2 <= W^2 H^2 with X = 2x + 1 - (x0 + x1),
// Y = 2y + 1 - (y0 + y1) (pixel centres), W, H the box size. Exact in 64 bits.
struct Ellipse {
    int x0, y0, x1, y1;
    uint64_t W2, H2, WH2;
    void Init(int ax0, int ay0, int ax1, int ay1)
    {
        x0 = ax0; y0 = ay0; x1 = ax1; y1 = ay1;
        uint64_t w = static_cast<uint64_t>(x1 - x0), h = static_cast<uint64_t>(y1 - y0);
        W2 = w * w;
        H2 = h * h;
        WH2 = W2 * H2;
    }
    bool Inside(int x, int y) const
    {
        int64_t X = 2 * static_cast<int64_t>(x) + 1 - x0 - x1;
        int64_t Y = 2 * static_cast<int64_t>(y) + 1 - y0 - y1;
        uint64_t ax = static_cast<uint64_t>(X * X), ay = static_cast<uint64_t>(Y * Y);
        return ax * H2 + ay * W2 <= WH2;
    }
    // Span of row y: [*l, *r] inclusive; false when the row has none.
    bool Span(int y, int* l, int* r) const
    {
        if (y < y0 || y >= y1)
            return false;
        double cy = (y0 + y1) / 2.0, b = (y1 - y0) / 2.0, a = (x1 - x0) / 2.0, cx = (x0 + x1) / 2.0;
        double t = (y + 0.5 - cy) / b;
        double hw = 1.0 - t * t;
        hw = hw > 0 ? a * sqrt(hw) : 0;
        int L = static_cast<int>(floor(cx - hw - 0.5)) - 1;
        int mid = static_cast<int>(floor(cx - 0.5));
        if (mid < x0) mid = x0;
        if (L < x0) L = x0;
        while (L <= mid && !Inside(L, y))
            L++;
        while (L > x0 && Inside(L - 1, y))
            L--;
        if (L > mid || !Inside(L, y))
            return false;
        *l = L;
        *r = x0 + x1 - 1 - L;  // symmetric about the centre
        return true;
    }
};

static bool oval_Box(const KitRect* r, const KitPaint* p, Ellipse* e)
{
    int x0 = r->Xmin + p->offx, y0 = r->Ymin + p->offy, x1 = r->Xmax + p->offx, y1 = r->Ymax + p->offy;
    if (x1 <= x0 || y1 <= y0)
        return false;
    e->Init(x0, y0, x1, y1);
    return true;
}

void kit_PaintOval(const KitRect* r)
{
    KitPaint p;
    Ellipse e;
    if (!r || !kit_PaintBegin(&p) || !oval_Box(r, &p, &e))
        return;
    int ya = e.y0 > p.clip.y0 ? e.y0 : p.clip.y0, yb = e.y1 < p.clip.y1 ? e.y1 : p.clip.y1;
    for (int y = ya; y < yb; y++) {
        int l, rr;
        if (e.Span(y, &l, &rr))
            kit_PaintSpan(&p, y, l, rr + 1);
    }
}

// Outline pixels of row y: inside pixels with a 4-neighbour outside, or,
// for a pen wider than one pixel, inside pixels outside the inset ellipse.
static int oval_OutlineSpans(const Ellipse& e, const Ellipse* inner, int y, int out[4])
{
    int l, r;
    if (!e.Span(y, &l, &r))
        return 0;
    int il, ir;
    bool has;
    if (inner) {
        has = inner->Span(y, &il, &ir);
    } else {
        int ul, ur, dl, dr;
        has = e.Span(y - 1, &ul, &ur) && e.Span(y + 1, &dl, &dr);
        if (has) {
            il = l + 1; ir = r - 1;
            if (ul > il) il = ul;
            if (dl > il) il = dl;
            if (ur < ir) ir = ur;
            if (dr < ir) ir = dr;
            has = il <= ir;
        }
    }
    if (!has) {
        out[0] = l; out[1] = r + 1;
        return 1;
    }
    int n = 0;
    if (il > l) { out[n++] = l; out[n++] = il; }
    if (ir < r) { out[n++] = ir + 1; out[n++] = r + 1; }
    return n / 2;
}

static bool oval_Inner(const Ellipse& e, const KitPort* port, Ellipse* inner)
{
    int pw = port->penWidth, ph = port->penHeight;
    if (pw <= 1 && ph <= 1)
        return false;
    if (pw < 1) pw = 1;
    if (ph < 1) ph = 1;
    inner->Init(e.x0 + pw, e.y0 + ph, e.x1 - pw, e.y1 - ph);
    if (inner->x1 <= inner->x0 || inner->y1 <= inner->y0)
        inner->Init(0, 0, 0, 0);
    return true;
}

void kit_FrameOval(const KitRect* r)
{
    KitPaint p;
    Ellipse e, inner;
    if (!r || !kit_PaintBegin(&p) || !oval_Box(r, &p, &e))
        return;
    bool wide = oval_Inner(e, p.port, &inner);
    int ya = e.y0 > p.clip.y0 ? e.y0 : p.clip.y0, yb = e.y1 < p.clip.y1 ? e.y1 : p.clip.y1;
    for (int y = ya; y < yb; y++) {
        int s[4];
        int n = oval_OutlineSpans(e, wide ? &inner : nullptr, y, s);
        for (int i = 0; i < n; i++)
            kit_PaintSpan(&p, y, s[2 * i], s[2 * i + 1]);
    }
}

// Angle test for arcs: the pixel centre's angle on the ellipse normalised to a
// circle (so 450 points at the box's top-right corner), 0 = 3 o'clock, counter-
// clockwise, in tenths of a degree.
struct ArcRange {
    int a0, sweep;
    bool full;
    void Init(int from, int to)
    {
        a0 = ((from % 3600) + 3600) % 3600;
        int b = ((to % 3600) + 3600) % 3600;
        sweep = (b - a0 + 3600) % 3600;
        full = (from != to && sweep == 0) || to - from >= 3600 || from - to >= 3600;
    }
    bool Has(const Ellipse& e, int x, int y) const
    {
        if (full)
            return true;
        double X = (2.0 * x + 1 - e.x0 - e.x1) / (e.x1 - e.x0);
        double Y = -(2.0 * y + 1 - e.y0 - e.y1) / (e.y1 - e.y0);
        double a = atan2(Y, X) * 1800.0 / M_PI;
        if (a < 0)
            a += 3600.0;
        double d = a - a0;
        if (d < 0)
            d += 3600.0;
        return d <= sweep;
    }
};

static void arc_Draw(const KitRect* r, int a0, int a1, bool pie)
{
    KitPaint p;
    Ellipse e, inner;
    if (!r || !kit_PaintBegin(&p) || !oval_Box(r, &p, &e))
        return;
    ArcRange ar;
    ar.Init(a0, a1);
    bool wide = !pie && oval_Inner(e, p.port, &inner);
    int ya = e.y0 > p.clip.y0 ? e.y0 : p.clip.y0, yb = e.y1 < p.clip.y1 ? e.y1 : p.clip.y1;
    for (int y = ya; y < yb; y++) {
        int s[4], n;
        if (pie) {
            n = e.Span(y, &s[0], &s[1]) ? 1 : 0;
            s[1]++;
        } else {
            n = oval_OutlineSpans(e, wide ? &inner : nullptr, y, s);
        }
        for (int i = 0; i < n; i++)
            for (int x = s[2 * i]; x < s[2 * i + 1]; x++)
                if (ar.Has(e, x, y))
                    kit_PaintPixel(&p, x, y);
    }
}

void kit_FrameArc(const KitRect* r, int a0, int a1) { arc_Draw(r, a0, a1, false); }
void kit_PaintArc(const KitRect* r, int a0, int a1) { arc_Draw(r, a0, a1, true); }

// Polygon outline: every vertex once.
static void poly_Frame(const KitPaint* p, int n, const int* xs, const int* ys, int*)
{
    if (n == 1) {
        kit_PaintDot(p, xs[0], ys[0]);
        return;
    }
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        kitline_Draw(p, xs[i], ys[i], xs[j], ys[j], true);
    }
}

// Even-odd scan fill; a pixel is in when its position (x, y) lies inside, an
// edge counting for y0 <= y < y1 and a span covering xa <= x < xb. `cross` has
// room for n crossings.
static void poly_Fill(const KitPaint* p, int n, const int* xs, const int* ys, int* cross)
{
    if (n < 3)
        return;
    int ymin = ys[0], ymax = ys[0];
    for (int i = 1; i < n; i++) {
        if (ys[i] < ymin) ymin = ys[i];
        if (ys[i] > ymax) ymax = ys[i];
    }
    if (ymin < p->clip.y0) ymin = p->clip.y0;
    if (ymax > p->clip.y1) ymax = p->clip.y1;
    for (int y = ymin; y < ymax; y++) {
        int nc = 0;
        for (int i = 0; i < n; i++) {
            int j = (i + 1) % n;
            int xa = xs[i], ya = ys[i], xb = xs[j], yb = ys[j];
            if (ya == yb)
                continue;
            if (ya > yb) {
                int t = xa; xa = xb; xb = t;
                t = ya; ya = yb; yb = t;
            }
            if (y < ya || y >= yb)
                continue;
            // x where the edge meets row y, rounded up to the first pixel at or right of it
            // (in 32 bits when the product fits, as it does for any box on a screen).
            int dx = xb - xa, dy = y - ya, den = yb - ya;
            if (dx > -32768 && dx < 32768 && dy < 65536) {
                int num = dx * dy, q = num / den;
                if (num % den > 0) q++;
                cross[nc++] = xa + q;
                continue;
            }
            int64_t num = static_cast<int64_t>(dx) * dy;
            int64_t q = num / den, rem = num % den;
            if (rem > 0) q++;
            cross[nc++] = static_cast<int>(xa + q);
        }
        // Insertion sort: few crossings per row.
        for (int i = 1; i < nc; i++) {
            int v = cross[i];
            int k = i;
            while (k > 0 && cross[k - 1] > v) {
                cross[k] = cross[k - 1];
                k--;
            }
            cross[k] = v;
        }
        for (int i = 0; i + 1 < nc; i += 2)
            kit_PaintSpan(p, y, cross[i], cross[i + 1]);
    }
}

// A polygon outline or fill from the local points, nothing when memory runs out.
// The points in bitmap pixels and `extra` ints per point of scratch share one block.
static void poly_Draw(int n, const KitPoint* pts, int extra,
                      void (*draw)(const KitPaint*, int, const int*, const int*, int*))
{
    KitPaint p;
    if (n <= 0 || !pts || !kit_PaintBegin(&p))
        return;
    kit_NoThrow([&] {
        std::unique_ptr<int[]> block(new int[static_cast<size_t>(n) * (2 + extra)]);
        int* xs = block.get();
        int* ys = xs + n;
        for (int i = 0; i < n; i++) {
            xs[i] = pts[i].X + p.offx;
            ys[i] = pts[i].Y + p.offy;
        }
        draw(&p, n, xs, ys, ys + n);
        return 1;
    }, 0);
}

void kit_FramePolygon(int n, const KitPoint* pts) { poly_Draw(n, pts, 0, poly_Frame); }
void kit_PaintPolygon(int n, const KitPoint* pts) { poly_Draw(n, pts, 1, poly_Fill); }

// Flattens cubic segments 0-1-2-3, 3-4-5-6 ... into points (bitmap pixels).
static void bezier_Flatten(const KitPaint& p, int n, const KitPoint* pts, std::vector<int>* xs, std::vector<int>* ys)
{
    xs->push_back(pts[0].X + p.offx);
    ys->push_back(pts[0].Y + p.offy);
    for (int i = 0; i + 3 < n; i += 3) {
        double x[4], y[4];
        for (int k = 0; k < 4; k++) {
            x[k] = pts[i + k].X + p.offx;
            y[k] = pts[i + k].Y + p.offy;
        }
        double len = fabs(x[1] - x[0]) + fabs(y[1] - y[0]) + fabs(x[2] - x[1]) + fabs(y[2] - y[1]) +
                     fabs(x[3] - x[2]) + fabs(y[3] - y[2]);
        int steps = static_cast<int>(len / 4) + 1;
        if (steps > 256) steps = 256;
        for (int s = 1; s <= steps; s++) {
            double t = static_cast<double>(s) / steps, u = 1 - t;
            double bx = u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
            double by = u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
            int ix = static_cast<int>(floor(bx + 0.5)), iy = static_cast<int>(floor(by + 0.5));
            if (ix != xs->back() || iy != ys->back()) {
                xs->push_back(ix);
                ys->push_back(iy);
            }
        }
    }
}

void kit_FrameBezier(int n, const KitPoint* pts)
{
    KitPaint p;
    if (n < 4 || !pts || !kit_PaintBegin(&p))
        return;
    kit_NoThrow([&] {
        std::vector<int> xs, ys;
        bezier_Flatten(p, n, pts, &xs, &ys);
        for (size_t i = 1; i < xs.size(); i++)
            kitline_Draw(&p, xs[i - 1], ys[i - 1], xs[i], ys[i], i + 1 < xs.size());
        if (xs.size() == 1)
            kit_PaintDot(&p, xs[0], ys[0]);
        return 1;
    }, 0);
}

void kit_PaintBezier(int n, const KitPoint* pts)
{
    KitPaint p;
    if (n < 4 || !pts || !kit_PaintBegin(&p))
        return;
    kit_NoThrow([&] {
        std::vector<int> xs, ys;
        bezier_Flatten(p, n, pts, &xs, &ys);
        std::vector<int> cross(xs.size());
        poly_Fill(&p, static_cast<int>(xs.size()), xs.data(), ys.data(), cross.data());
        return 1;
    }, 0);
}
