// Checks the compiled descriptor table against the bundle the packaging tool wrote beside it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "package/pack_table.h"

// Reads the bundle named on the command line into memory, checks its header, then compares each of
// its 20 entries with the compiled descriptor of the same index and the pointer list with the
// table. Integers in the bundle are little-endian and are put together byte by byte. The exit
// status is 0 for a match, 1 for a difference or a wrong bundle, and 2 for bad usage or an
// unreadable file.
static uint32_t ptc_U32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

static bool ptc_ReadFile(const char* path, std::vector<unsigned char>& out)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, so ferror tells them apart.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// One descriptor of the table against the bundle's; prints what differs.
static bool ptc_CheckOne(int i, const PackDescriptor& d, const std::vector<unsigned char>& bundle)
{
    // A 12-byte header precedes the 72-byte entries, so entry 2 starts at 156.
    const unsigned char* e = bundle.data() + 12 + 72 * i;
    uint32_t off = ptc_U32(e), size = ptc_U32(e + 4);
    bool ok = true;
    // The sum is 64-bit so that a large offset cannot wrap; returning here keeps memcmp inside the
    // bundle.
    if (d.size != size || uint64_t(off) + size > bundle.size()) {
        printf("descriptor %d: size %u, bundle %u\n", i, unsigned(d.size), unsigned(size));
        return false;
    }
    if (memcmp(d.block, bundle.data() + off, size) != 0) {
        printf("descriptor %d: block bytes differ\n", i);
        ok = false;
    }
    if (memcmp(d.digest, e + 8, 16) != 0 || memcmp(d.key, e + 24, 32) != 0 || memcmp(d.iv, e + 56, 8) != 0) {
        printf("descriptor %d: digest, key or iv differ\n", i);
        ok = false;
    }
    if (d.unpackedSize != ptc_U32(e + 64) || d.reserved != 0) {
        printf("descriptor %d: unpacked size %u, bundle %u\n", i, unsigned(d.unpackedSize), unsigned(ptc_U32(e + 64)));
        ok = false;
    }
    if (PackDescriptorList[i] != &PackDescriptorTable[i]) {
        printf("descriptor %d: list entry does not point at the table\n", i);
        ok = false;
    }
    return ok;
}

int main(int argc, char** argv)
{
    std::vector<unsigned char> bundle;
    if (argc != 2 || !ptc_ReadFile(argv[1], bundle)) {
        printf("usage: pack_table_check BUNDLE (a readable packages.bundle)\n");
        return 2;
    }
    // The size test comes first: the header and entries take 1452 bytes, which the later reads
    // rely on.
    if (bundle.size() < 12 + 72 * 20 || memcmp(bundle.data(), "PKBUNDLE", 8) != 0 || ptc_U32(&bundle[8]) != 20) {
        printf("%s: not a bundle of 20 descriptors\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // The call stands left of the &&, so later descriptors are still checked after a mismatch.
    for (int i = 0; i < 20; i++)
        ok = ptc_CheckOne(i, PackDescriptorTable[i], bundle) && ok;
    if (PackDescriptorList[20] != nullptr) {
        printf("descriptor list is not null-terminated\n");
        ok = false;
    }
    printf(ok ? "table matches the bundle\n" : "table differs from the bundle\n");
    return ok ? 0 : 1;
}
