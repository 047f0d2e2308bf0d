// Test-side loader of packages.bundle ("PKBUNDLE", count, 72-byte descriptors, blocks).
#include "bundle.h"
#include <cstdio>
#include <cstring>

// Reads the whole file into memory, checks the table and each block's range against its length,
// and turns stored offsets into pointers into that buffer. Blocks are not copied, so a later Load
// invalidates descriptors and list entries handed out earlier.
bool PackBundle::Load(const std::string& path, std::string* error) {
    bytes.clear();
    descriptors.clear();
    list.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    const size_t head = 12, item = 72;
    if (bytes.size() < head || memcmp(bytes.data(), "PKBUNDLE", 8) != 0) {
        *error = "not a package bundle: " + path;
        return false;
    }
    uint32_t count;
    memcpy(&count, bytes.data() + 8, 4);
    // Dividing keeps a huge count from overflowing a product: a 156-byte file has room for (156 -
    // 12) / 72 = 2 descriptors.
    if (count > (bytes.size() - head) / item) {
        *error = "bundle descriptor table runs past the end";
        return false;
    }
    for (uint32_t i = 0; i < count; i++) {
        const unsigned char* p = bytes.data() + head + i * item;
        uint32_t offset;
        memcpy(&offset, p, 4);
        PackDescriptor d;
        memcpy(&d.size, p + 4, 4);
        memcpy(d.digest, p + 8, 16);
        memcpy(d.key, p + 24, 32);
        memcpy(d.iv, p + 56, 8);
        memcpy(&d.unpackedSize, p + 64, 4);
        memcpy(&d.reserved, p + 68, 4);
        // Offset is tested first so that the subtraction cannot wrap below zero.
        if (offset > bytes.size() || d.size > bytes.size() - offset) {
            *error = "bundle block " + std::to_string(i) + " runs past the end";
            return false;
        }
        d.block = bytes.data() + offset;
        descriptors.push_back(d);
    }
    // Addresses are taken only once descriptors has stopped growing, since push_back may move its
    // elements.
    for (const PackDescriptor& d : descriptors) list.push_back(&d);
    list.push_back(nullptr);
    return true;
}
