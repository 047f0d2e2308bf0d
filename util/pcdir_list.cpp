// Directory listings with a type filter, entries with full lower-case names.
#include "util/pcdir.h"

#include <string.h>

#include "util/dirscan.h"
#include "util/omalloc.h"
#include "util/tm.h"

namespace {

// Lists the entries of a directory or wildcard path that pass a type mask, each with a normalised
// time and a lower-case full name. pcdir_Open keeps the mask, the name prefix and the scan in one
// heap record, pcdir_Read pulls entries from the scan until typemask accepts one, and pcdir_Close
// ends the scan and frees the record. Callers hold the record as a void pointer and must not use
// it after pcdir_Close.
const unsigned char kHidden = 0x02, kLabel = 0x08, kDir = 0x10;

struct listing {
    dirscan_struct* scan;
    unsigned char mode;
    char dir[128];  // directory part of the listed path, for full names
};

}  // namespace

int typemask(unsigned char attr, unsigned char mode)
{
    if (mode & PCDIR_ALL)
        return 1;
    // Hidden entries and volume labels get through only with PCDIR_ALL, which has already returned
    // above.
    if (attr & (kHidden | kLabel))
        return 0;
    if (attr & kDir)
        return (mode & PCDIR_DIRS) ? 1 : 0;
    return (mode & PCDIR_FILES) ? 1 : 0;
}

void* pcdir_Open(const char* path, unsigned char mode)
{
    if (!path)
        path = "";
    listing* l = (listing*)omalloc(706, sizeof(listing));
    if (!l)
        return nullptr;
    l->mode = mode;
    // A directory named without its trailing backslash lists its entries,
    // so their names are built on the directory itself.
    size_t n = strlen(path);
    int ok;
    unsigned long a = n && !strpbrk(path, "*?") ? dirscan_Attributes(path) : 0xFFFFFFFFul;
    // The directory "c:\data" gives the prefix "c:\data\" here; "c:\data\*.txt" gets the same
    // prefix from the split.
    if (a != 0xFFFFFFFFul && (a & kDir) && path[n - 1] != '\\' && path[n - 1] != ':')
        ok = pcdir_MakePath(l->dir, sizeof l->dir, path);
    else
        ok = pcdir_Split(path, l->dir, sizeof l->dir, nullptr, 0);
    l->scan = ok ? dirscan_Open(path) : nullptr;
    if (!l->scan) {
        ofree(706, l);
        return nullptr;
    }
    return l;
}

int pcdir_Read(void* listing_, _ofile* entry)
{
    listing* l = (listing*)listing_;
    if (!l || !entry)
        return 0;
    dirscan_entry e;
    while (dirscan_Read(l->scan, &e)) {
        unsigned char attr = (unsigned char)e.attr;
        if (!typemask(attr, l->mode))
            continue;
        entry->kind = (l->mode & PCDIR_ALL) ? 1 : (attr & kDir) ? PCDIR_DIRS : PCDIR_FILES;
        memset(&entry->mtime, 0, sizeof entry->mtime);
        // DOS times count seconds in steps of two, so a stored 29 means 58.
        entry->mtime.tm_sec = 2 * (e.dostime & 0x1F);
        entry->mtime.tm_min = (e.dostime >> 5) & 0x3F;
        entry->mtime.tm_hour = e.dostime >> 11;
        entry->mtime.tm_mday = e.dosdate & 0x1F;
        entry->mtime.tm_mon = ((e.dosdate >> 5) & 0x0F) - 1;
        // DOS years start at 1980 and tm years at 1900, hence the 80.
        entry->mtime.tm_year = (e.dosdate >> 9) + 80;
        tm_Adjust(&entry->mtime);
        entry->size = e.size;
        // A full name that does not fit becomes empty, but the entry is still reported.
        if (!pcdir_Join(entry->name, sizeof entry->name, l->dir, e.name))
            entry->name[0] = 0;
        pcdir_StripCase(entry->name);
        return 1;
    }
    return 0;
}

void pcdir_Close(void* listing_)
{
    listing* l = (listing*)listing_;
    if (!l)
        return;
    dirscan_Close(l->scan);
    ofree(706, l);
}
