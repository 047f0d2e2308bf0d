// Memblk_: shared, reference-counted byte block with copy-on-write and in-place writing.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

class EmptyClass {};

// Where a Memblk_<Base> takes its memory: the C heap; a test may specialise it for its own Base.
template <class Base>
struct MemblkAlloc {
    static void* Alloc(size_t n) { return malloc(n); }
    static void Free(void* p) { free(p); }
};

struct MemblkRep {
    uint32_t size;
    uint8_t* data;   // null when size is 0 or the allocation failed
    int32_t refs;    // >= 1 shared count, -1 unshareable (writer active), -2 external data
};

template <class Base>
class Memblk_ : private Base {
public:
    Memblk_() : rep(NewRep(0)) {}
    explicit Memblk_(uint32_t n) : rep(NewRep(n)) {}
    Memblk_(const Memblk_& o) : rep(Take(o.rep)) {}
    ~Memblk_() { Release(rep); }

    Memblk_& operator=(const Memblk_& o) {
        MemblkRep* r = Take(o.rep);
        Release(rep);
        rep = r;
        return *this;
    }

    uint32_t Size() const { return rep->size; }
    const uint8_t* Data() const { return rep->data; }
    int32_t Refs() const { return rep->refs; }

    // Private, unshareable data for writing in place; end with Writing(true).
    uint8_t* WritableData() {
        MakePrivate(-1);
        return rep->data;
    }

    // end true: a finished writer makes the block shareable again; false: begin writing.
    void Writing(bool end) {
        if (end) {
            if (rep->refs == -1) rep->refs = 1;
        } else {
            MakePrivate(-1);
        }
    }

    // Private copy, then shareable (true) or unshareable (false).
    void Unshare(bool shareable) { MakePrivate(shareable ? 1 : -1); }

    // Replaces the block by its bytes followed by n more; an empty block if memory is short.
    void Append(const void* bytes, uint32_t n) {
        if (n == 0) return;
        uint32_t old = rep->size;
        MemblkRep* r = (uint64_t)old + n > 0xFFFFFFFFu ? NewRep(0) : NewRep(old + n);
        if (r->data) {
            if (old) memcpy(r->data, rep->data, old);
            memcpy(r->data + old, bytes, n);
        }
        Release(rep);
        rep = r;
    }

    void Swap(Memblk_& o) {
        MemblkRep* t = rep;
        rep = o.rep;
        o.rep = t;
    }

private:
    MemblkRep* rep;

    static MemblkRep* NewRep(uint32_t n) {
        MemblkRep* r = static_cast<MemblkRep*>(MemblkAlloc<Base>::Alloc(sizeof(MemblkRep)));
        if (!r) abort();   // the handle is never null
        r->size = 0;
        r->data = nullptr;
        r->refs = 1;
        if (n) {
            r->data = static_cast<uint8_t*>(MemblkAlloc<Base>::Alloc(n));
            if (r->data) r->size = n;
        }
        return r;
    }

    static MemblkRep* Copy(const MemblkRep* s) {
        MemblkRep* r = NewRep(s->size);
        if (r->data) memcpy(r->data, s->data, s->size);
        return r;
    }

    // The representation a new handle gets from source s.
    static MemblkRep* Take(MemblkRep* s) {
        if (s->refs < 0) return Copy(s);
        s->refs++;
        return s;
    }

    static void Release(MemblkRep* r) {
        if (r->refs == -1 || r->refs == -2 || --r->refs <= 0) {
            if (r->refs != -2) MemblkAlloc<Base>::Free(r->data);
            MemblkAlloc<Base>::Free(r);
        }
    }

    void MakePrivate(int32_t refs) {
        if (rep->refs == -2) return;
        if (rep->refs >= 2) {
            MemblkRep* r = Copy(rep);
            rep->refs--;
            rep = r;
        }
        rep->refs = refs;
    }
};
