// Length of a zero-terminated 8-bit or wide text, for the templates of util/.
#ifndef VARN_UTIL_TXTLEN_H
#define VARN_UTIL_TXTLEN_H

template <class C>
inline int txt_Len(const C* s)
{
    int n = 0;
    while (s[n])
        n++;
    return n;
}

#endif
