// Benchmark: online update from no package file against one plain GET of the whole file, and the
// update of an exact file against one read of it with MD5.
//   bench_pack_update BUNDLE BASEURL WORKDIR
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "package/md5.h"
#include "package/pack_engine.h"
#include "bench/pack_bench_common.h"
#include "tests/package/bundle.h"

namespace {

size_t Keep(char* p, size_t size, size_t n, void* out)
{
    static_cast<std::vector<char>*>(out)->insert(static_cast<std::vector<char>*>(out)->end(), p, p + size * n);
    return size * n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: bench_pack_update BUNDLE BASEURL WORKDIR\n");
        return 2;
    }
    PackBundle bundle;
    std::string err;
    if (!bundle.Load(argv[1], &err)) {
        fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::string url = std::string(argv[2]) + "/setup_varn_online.bin";
    std::string path = std::string(argv[3]) + "\\setup_varn_online.bin";
    DeleteFileA(path.c_str());

    // Rounds of one plain GET of the whole file by the same libcurl and of the update from no
    // package file; the best of each counts, which keeps the figures steady on a busy machine.
    const int rounds = 3;
    double getTime = 1e30, updateTime = 1e30;
    std::vector<char> body;
    for (int r = 0; r < rounds; r++) {
        CURL* c = curl_easy_init();
        body.clear();
        body.reserve(1 << 20);
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Keep);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
        double t0 = Now();
        CURLcode res = curl_easy_perform(c);
        getTime = std::min(getTime, Now() - t0);
        curl_easy_cleanup(c);
        if (res != CURLE_OK) {
            fprintf(stderr, "GET: %s\n", curl_easy_strerror(res));
            return 1;
        }

        DeleteFileA(path.c_str());
        QuietEngine e;
        t0 = Now();
        bool ok = e.UpdatePackage(bundle.List(), path.c_str(), argv[2], nullptr, nullptr, nullptr);
        updateTime = std::min(updateTime, Now() - t0);
        if (!ok) {
            fprintf(stderr, "update: %s\n", e.FirstError());
            return 1;
        }
    }

    // Exact file: scan and check only.
    QuietEngine again;
    double t0 = Now();
    bool ok = again.UpdatePackage(bundle.List(), path.c_str(), argv[2], nullptr, nullptr, nullptr);
    double exactTime = Now() - t0;
    if (!ok) {
        fprintf(stderr, "exact update: %s\n", again.FirstError());
        return 1;
    }
    t0 = Now();
    FILE* f = fopen(path.c_str(), "rb");
    std::vector<uint8_t> buf(1 << 20);
    Md5Context ctx;
    md5_Init(&ctx);
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) md5_Update(buf.data(), n, &ctx);
    uint8_t sum[16];
    md5_Final(&ctx, sum);
    fclose(f);
    double md5Time = Now() - t0;

    double mb = body.size() / 1e6;
    printf("package file %.1f MB (best of %d rounds)\n", mb, rounds);
    printf("plain GET of the whole file:        %.3f s, %.1f MB/s\n", getTime, mb / getTime);
    printf("update from no package file:        %.3f s, %.1f MB/s\n", updateTime, mb / updateTime);
    printf("ratio update/GET: %.2f (target <= 1.3)\n", updateTime / getTime);
    printf("read of the file once with MD5:     %.3f s, %.1f MB/s\n", md5Time, mb / md5Time);
    printf("update of an exact file:            %.3f s, %.1f MB/s\n", exactTime, mb / exactTime);
    printf("ratio exact update/MD5 read: %.2f (target <= 1.2)\n", exactTime / md5Time);
    return 0;
}
