// pkdump OUTDIR: prints every descriptor, record and package-file block of a package build,
// read through the installer's engine, in the packaging tool's dump format.
#include <fcntl.h>
#include <io.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "bundle.h"
#include "package/md5.h"
#include "package/pack_engine.h"
#include "package/pack_settings.h"

namespace {

std::string Hex(const uint8_t* p, size_t n) {
    static const char h[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += h[p[i] >> 4];
        s += h[p[i] & 15];
    }
    return s;
}

std::string Md5Hex(const uint8_t* data, uint32_t n) {
    uint8_t d[16];
    md5_Buffer(data, n, d);
    return Hex(d, 16);
}

// The name is written directly and not through Fmt, so Fmt's buffer does not limit its length and
// a percent sign in it stays plain text.
void Line(const std::string& text, const char* name = nullptr) {
    fputs(text.c_str(), stdout);
    if (name) {
        fputs(" name=", stdout);
        fputs(name, stdout);
    }
    fputc('\n', stdout);
}

std::string Fmt(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Fmt(const char* fmt, ...) {
    // vsnprintf cuts longer text at 511 characters.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// The engine as the online update leaves it: package-file mode, the file open, the cipher keyed.
class DumpEngine : public PackEngine {
public:
    bool OpenPackageFile(const std::string& path) {
        packageFileMode = 1;
        packageFile = fopen(path.c_str(), "rb");
        packageCipher = new BlowfishContext;
        bf_SetKey(packageCipher, PackFileKey, sizeof PackFileKey, 0, 0);
        return packageFile != nullptr;
    }
    FILE* PackageStream() const { return packageFile; }
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
};

// Prints the entries of the descriptor that LoadPkdata loaded last; p only labels the lines. In
// file mode a line also carries the stored size, file position and digest from the block
// reference.
void DumpRecords(DumpEngine& e, int p, bool fileMode) {
    for (int i = 0; i < e.EntryCount(); i++) {
        const char* name = nullptr;
        uint32_t size = 0, time = 0, stored = 0;
        uint8_t dest = 0;
        const PackBlockRef* ref = nullptr;
        const uint8_t* data = nullptr;
        if (!e.GetEntry(i, nullptr, &size, &name, &time, &dest, &ref, &stored)) break;
        if (!fileMode) {
            e.GetEntry(i, &data, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            Line(Fmt("record %d.%d dest=%u mtime=%u size=%u data=%s", p, i, dest, time, size,
                     Md5Hex(data, size).c_str()), name);
            continue;
        }
        // Copied before the second GetEntry, so the values printed are those of the first call.
        PackBlockRef r = *ref;
        std::string sum = "-";
        // The dash stays when the record has a size but nothing stored, or when its data cannot be
        // had. A record of size 0 gets the MD5 of no bytes instead.
        if (r.storedSize == 0) {
            if (r.originalSize == 0) sum = Md5Hex(nullptr, 0);
        } else if (e.GetEntry(i, &data, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) && data) {
            sum = Md5Hex(data, r.originalSize);
        }
        Line(Fmt("record %d.%d dest=%u mtime=%u size=%u stored=%u fpos=%u digest=%s data=%s", p, i, dest, time,
                 r.originalSize, r.storedSize, r.fpos, Hex(r.digest, 16).c_str(), sum.c_str()),
             name);
    }
}

// Lists what a scan of the package file itself finds, apart from the descriptors' records.
void DumpBlocks(DumpEngine& e) {
    FILE* f = e.PackageStream();
    OnlineIndex::PackSourceList list;
    e.ScanPackageStream(f, list);
    uint32_t end = 0;
    for (size_t k = 0; k < list.size(); k++) {
        const OnlineIndex::PackSource& b = list[k];
        Line(Fmt("block %u pos=%u length=%u dest=%u mtime=%u size=%u stored=%u digest=%s", (unsigned)k, b.ref.fpos,
                 b.blockLength, b.destination, b.fileTime, b.ref.originalSize, b.ref.storedSize,
                 Hex(b.ref.digest, 16).c_str()),
             b.name);
        // After the loop this is where the last listed block ends. With pos=100 and length=50 it
        // is 150, so a file size of 170 shows 20 more bytes behind it; an empty list leaves 0.
        end = b.ref.fpos + b.blockLength;
    }
    fseek(f, 0, SEEK_END);
    Line(Fmt("blocks count=%u end=%u filesize=%ld", (unsigned)list.size(), end, ftell(f)));
}

}  // namespace

// The status is 2 for bad usage and 1 when the bundle, the package file or the final flush fails.
// A descriptor that does not load is only marked in the output and leaves the status alone.
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: pkdump OUTDIR\n");
        return 2;
    }
    // Text mode would turn each newline into CR LF on Windows; binary mode keeps the dump's bytes
    // as written.
    _setmode(_fileno(stdout), _O_BINARY);
    std::string dir = argv[1];
    PackBundle bundle;
    std::string err;
    if (!bundle.Load(dir + "\\packages.bundle", &err)) {
        fprintf(stderr, "pkdump: %s\n", err.c_str());
        return 1;
    }
    std::string pkg = dir + "\\setup_varn_online.bin";
    // The presence of the package file alone selects file mode. It is opened before the first
    // LoadPkdata, so the engine is already in that mode when descriptors load.
    bool fileMode = GetFileAttributesA(pkg.c_str()) != INVALID_FILE_ATTRIBUTES;
    DumpEngine e;
    if (fileMode && !e.OpenPackageFile(pkg)) {
        fprintf(stderr, "pkdump: cannot open %s\n", pkg.c_str());
        return 1;
    }
    Line(Fmt("bundle count=%u mode=%s", (unsigned)bundle.descriptors.size(), fileMode ? "file" : "inline"));
    for (size_t p = 0; p < bundle.descriptors.size(); p++) {
        const PackDescriptor& d = bundle.descriptors[p];
        std::string head = Fmt("descriptor %u size=%u unpacked=%u digest=%s key=%s iv=%s", (unsigned)p, d.size,
                               d.unpackedSize, Hex(d.digest, 16).c_str(), Hex(d.key, 32).c_str(),
                               Hex(d.iv, 8).c_str());
        // One engine serves the descriptors in turn, so each one's records are printed before the
        // next load.
        if (!e.LoadPkdata(&d)) {
            Line(head + " error");
            continue;
        }
        Line(head + Fmt(" entries=%d", e.EntryCount()));
        DumpRecords(e, (int)p, fileMode);
    }
    if (fileMode) DumpBlocks(e);
    // Flushing here lets a failed write of the remaining buffered output reach the exit status.
    return fflush(stdout) == 0 ? 0 : 1;
}
