// Test helpers: 8-bit or wide text from 8-bit literals, and buffers to edit.
#ifndef VARN_TESTS_UTIL_STRFILE_TEXT_H
#define VARN_TESTS_UTIL_STRFILE_TEXT_H

#include <string>

template <class C>
std::basic_string<C> T(const std::string& s)
{
    std::basic_string<C> r;
    for (unsigned char c : s)
        r.push_back((C)c);
    return r;
}

// Back to 8-bit for messages and comparisons (codes above 255 become '#').
template <class C>
std::string N(const C* s)
{
    std::string r;
    for (; *s; s++)
        r.push_back((unsigned)*s > 255 ? '#' : (char)*s);
    return r;
}

// A writable buffer of `size` characters holding s.
template <class C>
struct Buf {
    C b[256];
    explicit Buf(const std::string& s)
    {
        for (auto& c : b)
            c = (C)0x7F;  // marks places never written
        size_t i = 0;
        for (; i < s.size(); i++)
            b[i] = (C)(unsigned char)s[i];
        b[i] = 0;
    }
    operator C*() { return b; }
    std::string str() const { return N(b); }
};

#endif
