// Deleting the files of a directory or pattern, optionally whole trees.
#ifndef VARN_UTIL_DELTREE_H
#define VARN_UTIL_DELTREE_H

// Deletes the files that `path` lists (a directory, or a pattern with * or ?
// in its last component); with `recurse` also the matching subdirectories'
// contents, with `removedir` (and no wildcard) each emptied directory too.
// Junctions and symbolic links are never entered: such an entry is removed
// as a link (a linked folder only with `removedir`) and what it points to is
// left alone; a link the system can only follow (Wine's) stays and counts as
// not deleted. Read-only entries are made writable and tried again. 1 when
// everything asked was deleted.
int deltree(const char* path, int recurse, int removedir);

#endif
