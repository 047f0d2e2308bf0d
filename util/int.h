// Integer helpers: signed maximum and minimum.
#ifndef VARN_UTIL_INT_H
#define VARN_UTIL_INT_H

inline int int_Max(int a, int b) { return a > b ? a : b; }
inline int int_Min(int a, int b) { return a < b ? a : b; }

#endif
