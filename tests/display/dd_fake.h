// A DirectDraw stand-in for what Wine will not produce: lost surfaces, mode changes, failed locks and
// creations, moved memory, clip lists with covered parts; surfaces are plain memory.
#pragma once
#include <ddraw.h>
#include <deque>
#include <memory>
#include <string.h>
#include <vector>
#include "display/dd/ddapi.h"

// Simulates a DirectDraw back end in memory, so that a test can script its failures and look at
// what the display code did. The test queues results or sets fields such as depth and screen size;
// the calls take queued results from the front and succeed once a queue is empty. Surfaces are
// owned by the fake's list, and callers hold plain pointers to them until release. Counters,
// recorded copies and palette ranges stay behind for the test to check.
struct FakeSurface {
    int kind, width, height, depth, is565, pitch;
    std::vector<uint8_t> mem;
    bool locked = false;
    uint8_t* bits() { return mem.data(); }
    uint32_t px32(int x, int y) { uint32_t v; memcpy(&v, &mem[y * pitch + x * 4], 4); return v; }
};

// One accepted copy: destination and source with their rectangles. The surfaces are borrowed, so
// follow these pointers only while the surfaces are unreleased.
struct FakeBlt {
    FakeSurface* dst;
    RECT d;
    FakeSurface* src;
    RECT r;
};

class FakeApi : public DDApi {
public:
    int depth = 32, is565 = 0;
    int screenw = 1024, screenh = 768;
    bool object = false, clipper = false, palette = false;
    // A success code in a queue is used up too, and lets that call go through: a failure queued
    // behind it hits the next call.
    std::deque<HRESULT> lockResults;     // results before the lock succeeds (front first)
    std::deque<HRESULT> restoreResults;  // DD_OK when empty
    std::deque<HRESULT> createResults;   // DD_OK when empty (creations of non-primary surfaces too)
    std::deque<HRESULT> bltResults;      // DD_OK when empty
    std::deque<HRESULT> lostResults;     // answers of IsLost (DD_OK when empty)
    // Makes pitch differ from width times pixel size, to expose code that assumes they are equal:
    // 100 pixels at 32 bits with 8 extra give 408.
    int extraPitch = 0;                  // bytes added to each new surface's row
    // Failed attempts count as well; lockedMissing counts the locks of surfaces that are not in
    // the list.
    int locks = 0, lockedMissing = 0, restores = 0, creates = 0;
    std::vector<std::unique_ptr<FakeSurface>> surfaces;
    std::vector<FakeBlt> blts;
    std::vector<RECT> clip;              // the clip list
    bool clipChanged = false;
    HRESULT clipChangedResult = DD_OK;
    int clipQueries = 0;
    PALETTEENTRY pal[256] = {};
    std::vector<std::pair<int, int>> setRanges;  // first, count of SetEntries

    HRESULT Create(int) override { object = true; return DD_OK; }
    HRESULT SetCooperativeLevel(HWND, bool) override { return DD_OK; }
    HRESULT SetDisplayMode(int, int, int) override { return DD_OK; }
    HRESULT CreateSurface(int kind, int w, int h, dd_surface* out) override
    {
        // Counted before a queued failure is looked at, so refused creations show up too.
        creates++;
        if (!createResults.empty()) {
            HRESULT r = createResults.front();
            createResults.pop_front();
            if (FAILED(r)) {
                *out = nullptr;
                return r;
            }
        }
        auto s = std::make_unique<FakeSurface>();
        s->kind = kind;
        // The primary surface takes the screen's size whatever the caller passed.
        s->width = kind == DDK_PRIMARY ? screenw : w;
        s->height = kind == DDK_PRIMARY ? screenh : h;
        s->depth = depth;
        s->is565 = is565;
        s->pitch = s->width * depth / 8 + extraPitch;
        s->mem.assign(static_cast<size_t>(s->pitch) * s->height, 0);
        *out = s.get();
        // Moving the owner leaves the surface at its address, so the pointer just handed out stays
        // valid even when the list grows.
        surfaces.push_back(std::move(s));
        return DD_OK;
    }
    // Compares addresses without following s, so a pointer to a released surface can be asked
    // about.
    bool alive(dd_surface s)
    {
        for (auto& p : surfaces)
            if (p.get() == s)
                return true;
        return false;
    }
    void ReleaseSurface(dd_surface s) override
    {
        // A pointer that is not in the list is ignored, so releasing twice does no harm while the
        // address has not been reused.
        for (size_t i = 0; i < surfaces.size(); i++)
            if (surfaces[i].get() == s) {
                surfaces.erase(surfaces.begin() + i);
                return;
            }
    }
    HRESULT Lock(dd_surface s, dd_lockinfo* out) override
    {
        locks++;
        // Tested before the queue, so locking a released surface does not use up a scripted
        // result.
        if (!alive(s)) {
            lockedMissing++;
            return DDERR_INVALIDOBJECT;
        }
        if (!lockResults.empty()) {
            HRESULT r = lockResults.front();
            lockResults.pop_front();
            if (FAILED(r))
                return r;
        }
        FakeSurface* f = static_cast<FakeSurface*>(s);
        f->locked = true;
        *out = {f->bits(), f->pitch, f->width, f->height, f->depth, f->is565};
        return DD_OK;
    }
    HRESULT Unlock(dd_surface s) override
    {
        if (alive(s))
            static_cast<FakeSurface*>(s)->locked = false;
        return DD_OK;
    }
    HRESULT Restore(dd_surface) override
    {
        restores++;
        // The queue is shared by the surfaces: results go out in call order, whichever surface is
        // asked about.
        if (restoreResults.empty())
            return DD_OK;
        HRESULT r = restoreResults.front();
        restoreResults.pop_front();
        return r;
    }
    HRESULT IsLost(dd_surface) override
    {
        if (lostResults.empty())
            return DD_OK;
        HRESULT r = lostResults.front();
        lostResults.pop_front();
        return r;
    }
    // Answers from the current settings, not from the surface: after a test changes depth, older
    // surfaces keep their own depth while this reports the new one.
    HRESULT PixelFormat(dd_surface, int* d, int* i) override
    {
        *d = depth;
        *i = is565;
        return DD_OK;
    }
    HRESULT Blt(dd_surface dst, const RECT* d, dd_surface src, const RECT* r) override
    {
        if (!bltResults.empty()) {
            HRESULT h = bltResults.front();
            bltResults.pop_front();
            // Here any code but DD_OK ends the call, while the lock and creation queues stop just
            // on failure codes.
            if (h != DD_OK)
                return h;
        }
        // As on Windows: a source rectangle outside its surface fails the copy.
        FakeSurface* f = static_cast<FakeSurface*>(src);
        // Right and bottom are exclusive: on a 1024 by 768 surface a right edge of 1024 passes and
        // 1025 fails. Empty rectangles fail too.
        if (r->left < 0 || r->top < 0 || r->right > f->width || r->bottom > f->height || r->left >= r->right ||
            r->top >= r->bottom)
            return DDERR_INVALIDRECT;
        // The copy is recorded but no pixels move; tests check the rectangles.
        blts.push_back({static_cast<FakeSurface*>(dst), *d, f, *r});
        return DD_OK;
    }
    HRESULT BltFast(dd_surface s, int x, int y, const RECT* r) override
    {
        FakeSurface* f = static_cast<FakeSurface*>(s);
        int bpp = f->depth / 8, w = (r->right - r->left) * bpp;
        // Rows are taken from a snapshot, because source and target lie in the same surface and
        // may overlap when scrolling.
        std::vector<uint8_t> copy(f->mem);
        for (int row = 0; row < r->bottom - r->top; row++)
            memcpy(&f->mem[(y + row) * f->pitch + x * bpp], &copy[(r->top + row) * f->pitch + r->left * bpp], w);
        return DD_OK;
    }
    HRESULT CreateClipper(HWND) override { clipper = true; return DD_OK; }
    HRESULT AttachClipper(dd_surface) override { return DD_OK; }
    bool HasClipper() override { return clipper; }
    HRESULT IsClipListChanged(BOOL* c) override
    {
        *c = clipChanged;
        return clipChangedResult;
    }
    HRESULT GetClipList(RGNDATA* data, DWORD* size) override
    {
        clipQueries++;
        // The header is 32 bytes and a rectangle 16, so a list of two needs 64.
        DWORD need = sizeof(RGNDATAHEADER) + clip.size() * sizeof(RECT);
        // Serves the usual two steps: a call with null data learns the size and succeeds, a second
        // one fetches the list. A buffer that is too small also gets the size, but with an error.
        if (!data || *size < need) {
            *size = need;
            return data ? DDERR_REGIONTOOSMALL : DD_OK;
        }
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.nCount = clip.size();
        memcpy(data->Buffer, clip.data(), clip.size() * sizeof(RECT));
        // Cleared only once the list has been delivered; a size query leaves the change pending.
        clipChanged = false;
        return DD_OK;
    }
    HRESULT CreatePalette(bool, const PALETTEENTRY* e) override
    {
        palette = true;
        // Takes the full 256 entries, so e must point to that many.
        memcpy(pal, e, sizeof pal);
        return DD_OK;
    }
    bool HasPalette() override { return palette; }
    HRESULT SetPalette(dd_surface) override { return DD_OK; }
    HRESULT SetEntries(int first, int count, const PALETTEENTRY* e) override
    {
        // Logged so that a test can see how much of the palette was updated, not just its final
        // colours.
        setRanges.push_back({first, count});
        memcpy(&pal[first], e, count * sizeof(PALETTEENTRY));
        return DD_OK;
    }
    HRESULT GetEntries(int first, int count, PALETTEENTRY* out) override
    {
        memcpy(out, &pal[first], count * sizeof(PALETTEENTRY));
        return DD_OK;
    }
    // Drops the object, clipper and palette marks; the surfaces stay in the list until released
    // one by one.
    void Release() override { object = clipper = palette = false; }
    bool HasObject() override { return object; }
};
