// The dynamic-buffer field kind: every field owns a growable byte buffer.
#include <new>
#include <string.h>

#include "editor/fields/ffuncs.h"
#include "util/omalloc.h"

// Keeps a byte buffer per field with a used size and a capacity. Construct makes a new object with
// the hooks and current size of the one it is called on, and Destroy deletes it. Set and Append
// get room through Reserve before they copy, and return 0 without changing the size on failure.
enum { TAG_DYNBUF = 1020 };

field_funcs_dynbuf dynbuf256_funcs(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_DYNBUF, 256);

field_funcs_dynbuf::field_funcs_dynbuf(void (*fe)(Sed*), int (*fx)(Sed*), void (*fk)(Sed*),
                                       void (*se)(Sed*, int), void (*sx)(Sed*, int), unsigned kind,
                                       unsigned size)
    : ffuncs_base(fe, fx, fk, se, sx, kind), size_(0), cap_(0)
{
    // Size 0 still allocates one byte, so a null buf_ means only that allocation failed.
    buf_ = (unsigned char*)ocalloc(TAG_DYNBUF, size ? size : 1, 1);
    if (buf_) {
        size_ = size;
        cap_ = size ? size : 1;
    }
}

field_funcs_dynbuf::~field_funcs_dynbuf()
{
    if (buf_)
        ofree(TAG_DYNBUF, buf_);
}

field_funcs_struct* field_funcs_dynbuf::Construct(field_struct*)
{
    field_funcs_dynbuf* d =
        new (std::nothrow) field_funcs_dynbuf(fenter, fexit, fkey, senter, sexit, var_kind, size_);
    if (d && !d->buf_) {
        delete d;
        d = nullptr;
    }
    return d;
}

void field_funcs_dynbuf::Destroy()
{
    // Valid only for objects made by Construct, not for the static dynbuf256_funcs.
    delete this;
}

int field_funcs_dynbuf::Reserve(unsigned n)
{
    if (n <= cap_)
        return 1;
    unsigned char* p = (unsigned char*)orealloc(TAG_DYNBUF, buf_, n);
    if (!p)
        return 0;
    // Pointer and capacity change only after success.
    buf_ = p;
    cap_ = n;
    return 1;
}

void field_funcs_dynbuf::Clear()
{
    if (buf_)
        size_ = 0;
}

int field_funcs_dynbuf::Set(const void* p, unsigned n)
{
    if (!buf_ || (n && !p) || !Reserve(n))
        return 0;
    if (n)
        memmove(buf_, p, n);
    size_ = n;
    return 1;
}

int field_funcs_dynbuf::Append(const void* p, unsigned n)
{
    // Rejects a sum that wraps: 0xFFFFFFF0 + 0x20 gives 0x10, below size_.
    if (!buf_ || (n && !p) || size_ + n < size_ || !Reserve(size_ + n))
        return 0;
    if (n)
        memmove(buf_ + size_, p, n);
    size_ += n;
    return 1;
}
