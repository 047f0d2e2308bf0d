// Tagged memory: the C allocation calls with a leading tag naming the caller.
#ifndef VARN_UTIL_OMALLOC_H
#define VARN_UTIL_OMALLOC_H

// Tag of the most recent allocation request that failed (0 until one fails).
extern int omalloc_lasttag;

// Each returns null on failure after storing `tag` in omalloc_lasttag.
void* omalloc(int tag, unsigned size);
void* ocalloc(int tag, unsigned n, unsigned size);
void* orealloc(int tag, void* p, unsigned size);
// Frees a block from any of the above; the tag is not used.
void ofree(int tag, void* p);

// Test aid: the n-th request (1 = the next) made under `tag` from now on
// fails as if memory ran out; the switch then turns itself off. n <= 0 turns
// it off at once. Requests under other tags are neither counted nor failed.
void omalloc_FailNth(int tag, int n);

// Test aid: while on, every request gets a block of its own that ends right
// before an inaccessible page, so a write or read past its end faults.
// Blocks made while on may be freed or grown at any time later. Requests
// over 256 MiB fail. omalloc_GuardLargest answers the largest request since
// it was switched on.
void omalloc_Guard(bool on);
unsigned omalloc_GuardLargest();

#endif
