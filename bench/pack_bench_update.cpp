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
#include "package/pack_update.h"
#include "bench/bench_timer.h"
#include "bench/pack_bench_common.h"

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
    if (!bench_LoadBundle(bundle, argv[1])) return 1;
    std::string url = std::string(argv[2]) + "/setup_varn_online.bin";
    std::string path = std::string(argv[3]) + "\\setup_varn_online.bin";
    DeleteFileA(path.c_str());

    // Runs of one plain GET of the whole file by the same libcurl with the same receive buffer and
    // of the update from no package file side by side; the ratio is taken run by run.
    std::vector<char> body;
    bool failed = false;
    auto get = [&]() {
        if (failed) return -1.0;
        CURL* c = curl_easy_init();
        body.clear();
        body.reserve(1 << 20);
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Keep);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, (long)PACK_RECEIVE_BUFFER);   // as the update's ranges
        double t0 = bench_Now();
        CURLcode res = curl_easy_perform(c);
        double t = bench_Now() - t0;
        curl_easy_cleanup(c);
        if (res != CURLE_OK) {
            fprintf(stderr, "GET: %s\n", curl_easy_strerror(res));
            failed = true;
        }
        return t;
    };
    auto update = [&]() {
        if (failed) return 0.0;
        DeleteFileA(path.c_str());
        QuietEngine e;
        double t0 = bench_Now();
        bool ok = e.UpdatePackage(bundle.List(), path.c_str(), argv[2], nullptr, nullptr, nullptr);
        double t = bench_Now() - t0;
        if (!ok) {
            fprintf(stderr, "update: %s\n", e.FirstError());
            failed = true;
        }
        return t;
    };
    bench_Pair fromNothing = bench_PairSeries(5, get, update);
    if (failed) return 1;

    // Exact file: scan and check only, against one read of it with MD5.
    auto md5Read = [&]() {
        double t0 = bench_Now();
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) {
            failed = true;
            return -1.0;
        }
        std::vector<uint8_t> buf(1 << 20);
        Md5Context ctx;
        md5_Init(&ctx);
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) md5_Update(buf.data(), n, &ctx);
        uint8_t sum[16];
        md5_Final(&ctx, sum);
        fclose(f);
        return bench_Now() - t0;
    };
    auto exact = [&]() {
        if (failed) return 0.0;
        QuietEngine again;
        double t0 = bench_Now();
        bool ok = again.UpdatePackage(bundle.List(), path.c_str(), argv[2], nullptr, nullptr, nullptr);
        double t = bench_Now() - t0;
        if (!ok) {
            fprintf(stderr, "exact update: %s\n", again.FirstError());
            failed = true;
        }
        return t;
    };
    bench_Pair exactFile = bench_PairSeries(5, md5Read, exact);
    if (failed) return 1;

    printf("package file %.1f MB\n", body.size() / 1e6);
    bench_PrintSpread("plain GET of the whole file", fromNothing.floor, 1, "s");
    bench_PrintSpread("update from no package file", fromNothing.path, 1, "s");
    bench_PrintSpread("ratio update/GET (target <= 1.3)", fromNothing.ratio);
    bench_PrintSpread("read of the file once with MD5", exactFile.floor, 1, "s");
    bench_PrintSpread("update of an exact file", exactFile.path, 1, "s");
    bench_PrintSpread("ratio exact update/MD5 read (target <= 1.2)", exactFile.ratio);
    return 0;
}
