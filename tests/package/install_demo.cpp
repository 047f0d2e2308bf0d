// Test program: installs or verifies all 20 packages of a bundle into ROOT\dNNN\ folders.
//   install_demo BUNDLE PACKAGEFILE|- ROOT install|verify
// Prints "start <engine start time>", one "mismatch <text>" line per compare difference,
// and "ok" or "fail <first error>".
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "bundle.h"
#include "package/pack_engine.h"

namespace {

class DemoEngine : public PackEngine {
public:
    uint32_t StartTime() const { return startTime; }
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
    bool CompareMismatch() override
    {
        printf("mismatch %s\n", LastError());
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: install_demo BUNDLE PACKAGEFILE|- ROOT install|verify\n");
        return 2;
    }
    PackBundle bundle;
    std::string err;
    if (!bundle.Load(argv[1], &err)) {
        printf("fail %s\n", err.c_str());
        return 1;
    }
    DemoEngine e;
    std::string root = argv[3];
    CreateDirectoryA(root.c_str(), nullptr);
    for (int n = 1; n < 256; n++) {
        char dir[300];
        snprintf(dir, sizeof dir, "%s\\d%03d", root.c_str(), n);
        if (!e.SetDestination((uint8_t)n, dir, 0)) {
            printf("fail %s\n", e.FirstError());
            return 1;
        }
    }
    if (strcmp(argv[2], "-") != 0 &&
        !e.UpdatePackage(bundle.List(), argv[2], "https://127.0.0.1:9/installer", nullptr, nullptr, nullptr)) {
        printf("fail %s\n", e.FirstError());
        return 1;
    }
    printf("start %u\n", e.StartTime());
    bool verify = strcmp(argv[4], "verify") == 0;
    for (const PackDescriptor* const* d = bundle.List(); *d; d++) {
        bool ok = verify ? e.VerifyPackage(*d, true) : e.InstallPackage(*d, false, false, false, false);
        if (!ok) {
            printf("fail %s\n", e.FirstError());
            return 1;
        }
    }
    printf("ok\n");
    return 0;
}
