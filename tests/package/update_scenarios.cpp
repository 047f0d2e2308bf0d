// Online update scenarios against the local HTTPS test server (started by update_driver.py).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bundle.h"
#include "install_testutil.h"
#include "package/pack_engine.h"
#include "package/pack_update.h"

using namespace testutil;

namespace {

struct BlockInfo {
    uint32_t fpos, length, nameLength;
    int entry;       // index within its package
    uint32_t size;   // the file's original size
};

class TestEngine : public PackEngine {
public:
    using PackEngine::packageFileMode;
    using PackEngine::transfer;
    std::vector<std::string> status;
    bool stopDownload = false;
    std::string stopInPhase;   // the first Progress call under this status text answers stop
    uint32_t lastDone = 0, lastTotal = 0;

    bool Progress(int, uint32_t size, uint32_t, uint32_t, int, uint32_t overallDone,
                  uint32_t overallTotal) override
    {
        lastDone = overallDone;
        lastTotal = overallTotal;
        if (!stopInPhase.empty() && !status.empty() && status.back() == stopInPhase) {
            stopInPhase.clear();
            return false;
        }
        return !(stopDownload && size != 0);   // only the transfer reports a range size
    }
    void Status(const char* text) override { status.push_back(text ? text : "(null)"); }
};

std::vector<BlockInfo> Blocks(const PackBundle& b)
{
    TestEngine e;
    e.packageFileMode = 1;   // read the records as references
    std::vector<BlockInfo> out;
    for (const PackDescriptor* const* d = b.List(); *d; d++) {
        EXPECT_TRUE(e.LoadPkdata(*d));
        for (int i = 0; i < e.EntryCount(); i++) {
            const char* name = nullptr;
            const PackBlockRef* ref = nullptr;
            uint32_t stored = 0, size = 0;
            EXPECT_TRUE(e.GetEntry(i, nullptr, &size, &name, nullptr, nullptr, &ref, &stored));
            uint32_t nl = (uint32_t)strlen(name);
            out.push_back({ref->fpos, nl + 38 + ((stored + 7) & ~7u), nl, i, size});
        }
    }
    return out;
}

std::string FixtureDir() { return BuildDir() + "\\generated\\tests\\update\\"; }

// The test server's folders and files, as the driver laid them out.
struct Server {
    std::string dir;
    int port = 0;

    Server()
    {
        const char* d = getenv("VARN_HTTPS_DIR");
        const char* p = getenv("VARN_HTTPS_PORT");
        dir = d ? d : "";
        port = p ? atoi(p) : 0;
    }
    bool Ready() const { return !dir.empty() && port > 0; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/installer"; }
    std::string Served() const { return dir + "\\server\\setup_varn_online.bin"; }
    std::string State(const char* n) const { return dir + "\\state\\" + n; }
    bool Offer(const std::string& file) const { return CopyFileA(file.c_str(), Served().c_str(), FALSE) != 0; }
    void Reset(const std::string& control) const
    {
        WriteText(State("control.json"), control);
        DeleteFileA(State("requests.log").c_str());
    }
    // Lines "METHOD PATH RANGE STATUS" and the client ports in request order.
    std::vector<std::string> Log(std::vector<std::string>* ports = nullptr) const
    {
        std::vector<uint8_t> bytes;
        std::vector<std::string> out;
        if (!ReadBytes(State("requests.log"), &bytes)) return out;
        std::string all(bytes.begin(), bytes.end());
        size_t at = 0;
        while (at < all.size()) {
            size_t nl = all.find('\n', at);
            std::string line = all.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            at = nl == std::string::npos ? all.size() : nl + 1;
            size_t cut = line.rfind('\t');
            if (ports) ports->push_back(line.substr(cut + 1));
            std::string head = line.substr(0, cut);
            for (char& c : head)
                if (c == '\t') c = ' ';
            out.push_back(head);
        }
        return out;
    }
};

// The port of the server that presents a certificate of another root ("otherroot") or one for
// another host name ("otherhost"); empty when the driver started none (a build without its own root).
std::string OtherPort(const char* which)
{
    std::string name = std::string("VARN_HTTPS_PORT_") + which;
    for (char& c : name) c = (char)toupper((unsigned char)c);
    const char* p = getenv(name.c_str());
    return p ? p : "";
}

const int kSingle = -2, kLast = -1;
// The scenarios' bound on a run's bytes: the "long" fixture's runs end before passing it.
const uint32_t kLongRunBytes = 16u << 20;

// Requests: block by block (through = kSingle; a negative block -(k + 1): every block from k on),
// or one request over a run from block through another (kLast: the last).
struct Req {
    int block;
    int count;
    int status;
    int through = kSingle;
};

enum FinalKind { kServerFile, kPrefix, kUnchanged, kNoFile };

struct Row {
    const char* name;
    const char* served;    // fixture folder of the bundle and the served file
    const char* local;     // "" none, "server" the served file, else a fixture file
    std::string control;   // server control JSON ({fpos:N}, {data:N} replaced)
    std::string path;      // "" = <scratch>\setup_varn_online.bin; {dir} replaced
    const char* url;       // "" = the server's base URL; {port} replaced
    bool result;
    std::string firstError;   // {path}, {fpos:N}, {len:N}, {entry:N} replaced; "" = none
    std::string lastError;    // the same; "" = not checked
    std::vector<Req> requests;
    int retries;              // "retrying" lines in the log
    FinalKind final;
    int prefixBlock;          // kPrefix: the file ends where this block starts
};

int CorruptIndex()
{
    std::vector<uint8_t> b;
    ReadBytes(FixtureDir() + "blocks.txt", &b);
    std::string s(b.begin(), b.end());
    return atoi(s.c_str() + s.find("CORRUPT ") + 8);
}
int CaseIndex()
{
    std::vector<uint8_t> b;
    ReadBytes(FixtureDir() + "blocks.txt", &b);
    std::string s(b.begin(), b.end());
    return atoi(s.c_str() + s.find("CASE ") + 5);
}

class Update : public ::testing::Test {
protected:
    Server server;
    PackBundle bundle;
    std::vector<BlockInfo> blocks;
    void SetUp() override
    {
        if (!server.Ready()) GTEST_SKIP() << "run by update_driver.py with the HTTPS server";
    }

    // The base bundle and its blocks, with the server offering the base package file.
    void OfferBase()
    {
        std::string err;
        ASSERT_TRUE(bundle.Load(FixtureDir() + "base\\packages.bundle", &err)) << err;
        blocks = Blocks(bundle);
        ASSERT_TRUE(server.Offer(FixtureDir() + "base\\setup_varn_online.bin"));
    }

    // Replaces the tokens {key:N} and {key} (a lower-case letter after the brace).
    static std::string Expand(std::string s, const std::vector<BlockInfo>& blocks, const std::string& path,
                              int port)
    {
        size_t from = 0;
        for (;;) {
            size_t a = s.find('{', from);
            if (a == std::string::npos) return s;
            if (a + 1 >= s.size() || s[a + 1] < 'a' || s[a + 1] > 'z') {   // a brace of the JSON itself
                from = a + 1;
                continue;
            }
            size_t b = s.find('}', a);
            std::string tok = s.substr(a + 1, b - a - 1), val;
            size_t colon = tok.find(':');
            std::string key = tok.substr(0, colon);
            int n = colon == std::string::npos ? 0 : atoi(tok.c_str() + colon + 1);
            if (key == "path") val = path;
            else if (key == "dir") val = path;
            else if (key == "port") val = std::to_string(port);
            else if (key == "portotherroot" || key == "portotherhost") val = OtherPort(key.c_str() + 4);
            else if (key == "fpos") val = std::to_string(blocks[n].fpos);
            else if (key == "len") val = std::to_string(blocks[n].length);
            else if (key == "entry") val = std::to_string(blocks[n].entry);
            else if (key == "data") val = std::to_string(blocks[n].nameLength + 38);
            else if (key == "dataat") val = std::to_string(blocks[n].fpos + blocks[n].nameLength + 38);
            else if (key == "headat") val = std::to_string(blocks[n].fpos + 4);
            s.replace(a, b - a + 1, val);
        }
    }

    static std::vector<std::string> Expected(const std::vector<Req>& reqs, const std::vector<BlockInfo>& blocks)
    {
        std::vector<std::string> out;
        for (const Req& r : reqs) {
            if (r.through != kSingle) {
                const BlockInfo& a = blocks[r.block];
                const BlockInfo& z = blocks[r.through == kLast ? (int)blocks.size() - 1 : r.through];
                for (int c = 0; c < r.count; c++)
                    out.push_back("GET /installer/setup_varn_online.bin bytes=" + std::to_string(a.fpos) + "-" +
                                  std::to_string(z.fpos + z.length - 1) + " " + std::to_string(r.status));
                continue;
            }
            int last = r.block < 0 ? (int)blocks.size() - 1 : r.block;
            int first = r.block < 0 ? -r.block - 1 : r.block;
            for (int k = first; k <= last; k++)
                for (int c = 0; c < r.count; c++) {
                    const BlockInfo& bi = blocks[k];
                    out.push_back("GET /installer/setup_varn_online.bin bytes=" + std::to_string(bi.fpos) + "-" +
                                  std::to_string(bi.fpos + bi.length - 1) + " " + std::to_string(r.status));
                }
        }
        return out;
    }
};

int CountLines(const std::string& path, const std::string& start)
{
    std::vector<uint8_t> b;
    if (!ReadBytes(path, &b)) return 0;
    std::string s(b.begin(), b.end());
    int n = 0;
    for (size_t at = 0; (at = s.find(start, at)) != std::string::npos; at += start.size()) n++;
    return n;
}

// Missing blocks that follow each other go in one request; a request that fails falls back to the
// blocks one by one, each with its retries. Requests of "every block from k on": {-(k + 1), 1, 206};
// one request over them: {k, 1, 206, kLast}.
TEST_F(Update, ScenarioTable)
{
    const int K = CorruptIndex(), C = CaseIndex();
    const char* none = "";
    const std::string longName(125, 'n');
    const std::string tooLong = "{dir}" + longName;   // with the scratch folder past 128 characters
    const std::string longUrl = "https://127.0.0.1:{port}/" + std::string(730, 'u');   // + the file name
    const Row rows[] = {
        {"no package file", "base", none, "{}", "", "", true, "", "", {{0, 1, 206, kLast}}, 0, kServerFile, 0},
        {"exact file (an empty block in the middle)", "base", "server", "{}", "", "", true, "", "", {}, 0,
         kUnchanged, 0},
        {"extra blocks after the end are cut", "base", "local_extra.bin", "{}", "", "", true, "", "", {}, 0,
         kServerFile, 0},
        {"corrupted middle block", "base", "local_corrupt.bin", "{}", "", "", true, "", "", {{K, 1, 206, kLast}},
         0, kServerFile, 0},
        {"position field wrong", "base", "local_fpos.bin", "{}", "", "", true, "", "", {{K, 1, 206, kLast}}, 0,
         kServerFile, 0},
        {"name differs only in case", "base", "local_case.bin", "{}", "", "", true, "", "", {{C, 1, 206}}, 0,
         kServerFile, 0},
        {"moved blocks are rebuilt from local data", "base", "local_moved.bin", "{}", "", "", true, "", "", {}, 0,
         kServerFile, 0},
        {"same block needed twice", "dup", none, "{}", "", "", true, "", "", {{0, 1, 206, kLast}}, 0, kServerFile,
         0},
        {"runs end at 1024 blocks and before 16 MiB", "long", none, "{}", "", "", true, "", "",
         {{0, 1, 206, 1023}, {1024, 1, 206, 1045}, {1046, 1, 206}}, 0, kServerFile, 0},
        // The blocks of a run are checked while the rest of it arrives (an 8.5 MB block ends the
        // second run): a failure on either side gives what the blocks checked one after the other
        // at the end of the request would.
        {"a check failing while the rest of the run arrives", "long", none,
         "{\"mode\": \"flip\", \"at\": {dataat:1030}}", "", "", false,
         "Error validating (b) downloaded package {path}, {fpos:1030}, {len:1030}",
         "File #{entry:1030} could't be downloaded (package {path})", {{0, 1, 206, 1023}, {1024, 1, 206, 1045}}, 0,
         kPrefix, 1030},
        {"the last block of a run failing its check", "long", none, "{\"mode\": \"flip\", \"at\": {dataat:1045}}",
         "", "", false, "Error validating (b) downloaded package {path}, {fpos:1045}, {len:1045}",
         "File #{entry:1045} could't be downloaded (package {path})", {{0, 1, 206, 1023}, {1024, 1, 206, 1045}}, 0,
         kPrefix, 1045},
        {"a run cut while its first blocks are checked", "long", none, "{\"mode\": \"cut\", \"nth\": 2}", "", "",
         true, "", "", {{0, 1, 206, 1023}, {1024, 1, 206, 1045}, {-1025, 1, 206}}, 0, kServerFile, 0},
        {"a failed run falls back to single blocks", "base", none, "{\"mode\": \"404\", \"nth\": 1}", "", "", true,
         "", "", {{0, 1, 404, kLast}, {-1, 1, 206}}, 0, kServerFile, 0},
        {"a cut run falls back, a cut block is retried", "base", none, "{\"mode\": \"cut\", \"nth\": [1, 2]}", "",
         "", true, "", "", {{0, 1, 206, kLast}, {0, 2, 206}, {-2, 1, 206}}, 1, kServerFile, 0},
        {"200 instead of 206", "base", none, "{\"mode\": \"full200\"}", "", "", false, "No error http_code:200",
         "File #0 could't be downloaded (package {path})", {{0, 1, 200, kLast}, {0, 10, 200}}, 9, kPrefix, 0},
        {"body longer than the range", "base", none, "{\"mode\": \"long\", \"covers\": {fpos:2}}", "", "", false,
         "No error http_code:206", "File #{entry:2} could't be downloaded (package {path})",
         {{0, 1, 206, kLast}, {0, 1, 206}, {1, 1, 206}, {2, 10, 206}}, 9, kPrefix, 2},
        {"body shorter than the range", "base", none, "{\"mode\": \"short\", \"covers\": {fpos:1}}", "", "", false,
         "No error http_code:206", "", {{0, 1, 206, kLast}, {0, 1, 206}, {1, 10, 206}}, 9, kPrefix, 1},
        {"416", "base", none, "{\"mode\": \"416\"}", "", "", false, "No error http_code:416", "",
         {{0, 1, 416, kLast}, {0, 10, 416}}, 9, kPrefix, 0},
        {"check (a) inside a run", "base", none, "{\"mode\": \"flip\", \"at\": {headat:2}}", "", "", false,
         "Error validating (a) downloaded package {path}, {fpos:2}, {len:2}", "", {{0, 1, 206, kLast}}, 0, kPrefix,
         2},
        {"check (b) inside a run", "base", none, "{\"mode\": \"flip\", \"at\": {dataat:3}}", "", "", false,
         "Error validating (b) downloaded package {path}, {fpos:3}, {len:3}", "", {{0, 1, 206, kLast}}, 0, kPrefix,
         3},
        {"check (a) of a single block", "base", "local_case.bin", "{\"mode\": \"flip\", \"at\": {headat:" +
         std::to_string(C) + "}}", "", "", false, "Error validating (a) downloaded package {path}, {fpos:" +
         std::to_string(C) + "}, {len:" + std::to_string(C) + "}", "", {{C, 1, 206}}, 0, kPrefix, C},
        {"after a failed block: no more requests, earlier blocks kept", "base", "local_corrupt.bin",
         "{\"mode\": \"404\", \"fpos\": {fpos:" + std::to_string(K) + "}}", "", "", false,
         "No error http_code:404", "", {{K, 1, 404, kLast}, {K, 10, 404}}, 9, kPrefix, K},
        {"after a failed block no local block lands at a shifted position", "base", "local_case.bin",
         "{\"mode\": \"404\", \"fpos\": {fpos:" + std::to_string(C) + "}}", "", "", false,
         "No error http_code:404", "File #{entry:" + std::to_string(C) + "} could't be downloaded (package {path})",
         {{C, 10, 404}}, 9, kPrefix, C},
        {"redirect not followed", "base", none,
         "{\"mode\": \"redirect\", \"location\": \"https://127.0.0.1:{port}/installer/other.bin\"}", "", "", false,
         "No error http_code:302", "", {{0, 1, 302, kLast}, {0, 10, 302}}, 9, kPrefix, 0},
        {"plain http refused", "base", none, "{}", "", "http://127.0.0.1:{port}/installer", false,
         "Unsupported protocol http_code:0", "", {}, 9, kPrefix, 0},
        // The build's own root alone is trusted, and the host name is checked: no request, no byte.
        {"a certificate of another root is refused", "base", none, "{}", "",
         "https://127.0.0.1:{portotherroot}/installer", false,
         "SSL peer certificate or SSH remote key was not OK http_code:0",
         "File #0 could't be downloaded (package {path})", {}, 9, kPrefix, 0},
        {"a certificate for another host name is refused", "base", none, "{}", "",
         "https://127.0.0.1:{portotherhost}/installer", false,
         "SSL peer certificate or SSH remote key was not OK http_code:0",
         "File #0 could't be downloaded (package {path})", {}, 9, kPrefix, 0},
        {"path of 4 characters", "base", none, "{}", "T:\\x", "", false, "Error creating temp package for T:\\x",
         "", {}, 0, kNoFile, 0},
        {"path ending in t", "base", none, "{}", "{dir}package.dat", "", false,
         "Error creating temp package for {path}", "", {}, 0, kNoFile, 0},
        {"path ending in T", "base", none, "{}", "{dir}PACKAGE.DAT", "", false,
         "Error creating temp package for {path}", "", {}, 0, kNoFile, 0},
        {"path longer than 128 characters", "base", none, "{}", tooLong, "", false,
         "Error creating temp package for {path}", "", {}, 0, kNoFile, 0},
        {"download URL past 768 characters", "base", none, "{}", "", longUrl.c_str(), false,
         "Error starting update of package file {path}", "", {}, 0, kNoFile, 0},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (strstr(row.url, "{portother") && OtherPort("otherroot").empty()) continue;   // run with --bad-certs
        std::string dir = Scratch("package_update_scenarios_local", std::to_string(index++));
        PackBundle bundle;
        std::string err;
        std::string fx = FixtureDir() + row.served;
        ASSERT_TRUE(bundle.Load(fx + "\\packages.bundle", &err)) << err;
        std::vector<BlockInfo> blocks = Blocks(bundle);
        ASSERT_TRUE(server.Offer(fx + "\\setup_varn_online.bin"));
        std::string path = !row.path.empty() ? Expand(row.path, blocks, dir, server.port)
                                             : dir + "setup_varn_online.bin";
        std::vector<uint8_t> local;
        std::string localSrc = !strcmp(row.local, "server") ? server.Served()
                               : *row.local                ? FixtureDir() + row.local
                                                           : "";
        if (!localSrc.empty()) {
            ASSERT_TRUE(CopyFileA(localSrc.c_str(), path.c_str(), FALSE));
            ASSERT_TRUE(SetMTime(path, 1500000000));
            ASSERT_TRUE(ReadBytes(path, &local));
        }
        server.Reset(Expand(row.control, blocks, path, server.port));
        std::string url = *row.url ? Expand(row.url, blocks, path, server.port) : server.Url();

        TestEngine e;
        e.transfer.runMaxBytes = kLongRunBytes;   // the bound the "long" fixture is made for
        std::string log = dir + "update.log";
        ASSERT_TRUE(e.Open(log.c_str(), false, nullptr, false));
        bool ok = e.UpdatePackage(bundle.List(), path.c_str(), url.c_str(), "scan", "check", "download");
        e.Open(nullptr, false, nullptr, false);   // closes the log
        EXPECT_EQ(ok, row.result) << e.FirstError();
        EXPECT_EQ(std::string(e.FirstError()), Expand(row.firstError, blocks, path, server.port));
        if (!row.lastError.empty()) {
            EXPECT_EQ(std::string(e.LastError()), Expand(row.lastError, blocks, path, server.port));
        }
        std::vector<std::string> ports;
        EXPECT_EQ(server.Log(&ports), Expected(row.requests, blocks));
        if (row.control == "{}") {
            for (const std::string& p : ports) EXPECT_EQ(p, ports[0]) << "one connection serves the update";
        }
        EXPECT_EQ(CountLines(log, "retrying "), row.retries);
        if (!*row.url) {
            EXPECT_EQ(CountLines(log, "...ended. "), (int)server.Log().size()) << "one log line per request";
        }

        std::vector<uint8_t> served, got;
        ASSERT_TRUE(ReadBytes(server.Served(), &served));
        bool there = ReadBytes(path, &got);
        switch (row.final) {
        case kServerFile:
            EXPECT_TRUE(got == served) << "package file differs from the server's";
            break;
        case kPrefix:
            ASSERT_TRUE(there);
            EXPECT_EQ(got.size(), (size_t)blocks[row.prefixBlock].fpos);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), served.begin())) << "blocks before the failure";
            break;
        case kUnchanged:
            EXPECT_TRUE(got == local);
            EXPECT_EQ(MTime(path), 1500000000) << "the package file was rewritten";
            break;
        case kNoFile:
            EXPECT_FALSE(there);
            break;
        }
        if (!row.result) continue;

        // The package file now serves an install, and a second update makes no request.
        ASSERT_TRUE(e.SetDestination(1, (dir + "inst").c_str(), 0));
        for (int n = 2; n <= 4; n++) ASSERT_TRUE(e.SetDestination((uint8_t)n, (dir + "inst").c_str(), 1));
        for (const PackDescriptor* const* d = bundle.List(); *d; d++)
            EXPECT_TRUE(e.InstallPackage(*d, false, false, false, false)) << e.FirstError();
        // The update set the total to the install footprint, and the installs end exactly there.
        uint32_t footprint = 0;
        for (const BlockInfo& bi : blocks) footprint += bi.nameLength + 38 + ((bi.size + 7) & ~7u);
        EXPECT_EQ(e.lastTotal, footprint);
        EXPECT_EQ(e.lastDone, footprint);
        server.Reset("{}");
        ASSERT_TRUE(SetMTime(path, 1500000001));
        TestEngine again;
        EXPECT_TRUE(again.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "scan", "check",
                                        "download"))
            << again.FirstError();
        EXPECT_TRUE(server.Log().empty()) << "second update made requests";
        EXPECT_EQ(MTime(path), 1500000001) << "second update rewrote the file";
        EXPECT_TRUE(ReadBytes(path, &got) && got == served);
    }
}

size_t KeepBody(char* p, size_t size, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

// libcurl alone: a ranged GET over HTTPS with verification at its defaults.
TEST_F(Update, CurlRangedGetSmoke)
{
    ASSERT_TRUE(server.Offer(FixtureDir() + "base\\setup_varn_online.bin"));
    server.Reset("{}");
    CURL* c = curl_easy_init();
    ASSERT_NE(c, nullptr);
    std::string body;
    std::string url = server.Url() + "/setup_varn_online.bin";
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_RANGE, "100-199");
    CURLcode res = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(c);
    ASSERT_EQ(res, CURLE_OK) << curl_easy_strerror(res);
    EXPECT_EQ(code, 206);
    std::vector<uint8_t> served;
    ASSERT_TRUE(ReadBytes(server.Served(), &served));
    EXPECT_EQ(body, std::string(served.begin() + 100, served.begin() + 200));
    EXPECT_EQ(server.Log(), std::vector<std::string>{"GET /installer/setup_varn_online.bin bytes=100-199 206"});
}

TEST_F(Update, NullPathSwitchesPackageFileModeOff)
{
    std::string dir = Scratch("package_update_scenarios_local", "nullpath");
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    server.Reset("{}");
    TestEngine e;
    std::string path = dir + "setup_varn_online.bin";
    ASSERT_TRUE(e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "scan", "check", "download"));
    EXPECT_EQ(e.packageFileMode, 1);
    std::vector<std::string> wantStatus = {"(null)", "scan", "check", "download", "(null)"};
    EXPECT_EQ(e.status, wantStatus);
    server.Reset("{}");
    EXPECT_TRUE(e.UpdatePackage(bundle.List(), nullptr, server.Url().c_str(), "scan", "check", "download"));
    EXPECT_EQ(e.packageFileMode, 0);
    EXPECT_TRUE(server.Log().empty());
    EXPECT_FALSE(e.HasError());
}

// A stop answer in the scan ends the scan and the update goes on; in the check it fails the update.
TEST_F(Update, ProgressStopInEachPhase)
{
    struct PhaseRow {
        const char* phase;
        bool result;
        const char* firstError;
        std::vector<Req> requests;
        bool matchesServer;   // else the local file stays as it was
    };
    const PhaseRow rows[] = {
        {"scan", true, "Error: Scanning process aborted", {{1, 1, 206, kLast}}, true},
        {"check", false, "Error: Validating process aborted", {}, false},
    };
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    std::vector<uint8_t> served, corrupt, got;
    ASSERT_TRUE(ReadBytes(server.Served(), &served));
    // Block 0 whole, block 1 damaged: the scan of an intact file stops at block 1.
    corrupt = served;
    corrupt[blocks[1].fpos + blocks[1].nameLength + 38] ^= 1;
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.phase);
        std::string dir = Scratch("package_update_scenarios_local", std::string("phase_") + row.phase);
        std::string path = dir + "setup_varn_online.bin";
        ASSERT_TRUE(WriteBytes(path, corrupt));
        server.Reset("{}");
        TestEngine e;
        e.stopInPhase = row.phase;
        EXPECT_EQ(e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "scan", "check", "download"),
                  row.result);
        EXPECT_STREQ(e.FirstError(), row.firstError);
        EXPECT_EQ(server.Log(), Expected(row.requests, blocks));
        ASSERT_TRUE(ReadBytes(path, &got));
        EXPECT_TRUE(got == (row.matchesServer ? served : corrupt));
    }
}

TEST_F(Update, StopFlagIsClearedForTheNextUpdate)
{
    std::string dir = Scratch("package_update_scenarios_local", "stop");
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    std::string path = dir + "setup_varn_online.bin";

    TestEngine e;
    e.stopDownload = true;
    server.Reset("{}");
    EXPECT_FALSE(e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "s", "c", "d"));
    EXPECT_STREQ(e.FirstError(), "Error: Copy process aborted");
    EXPECT_EQ(server.Log().size(), 1u) << "a stopped transfer is not retried";

    // The same engine again: a cut connection must be retried, which a stale stop flag would prevent.
    e.stopDownload = false;
    e.ClearErrors();
    server.Reset("{\"mode\": \"cut\", \"nth\": 1}");
    EXPECT_TRUE(e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "s", "c", "d"))
        << e.FirstError();
    EXPECT_EQ(server.Log(), Expected({{0, 1, 206, kLast}, {-1, 1, 206}}, blocks));
}

// A list without a descriptor matches nothing: refused, the package file left byte for byte.
TEST_F(Update, ListWithoutDescriptorsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    const PackDescriptor* const terminatorOnly[] = {nullptr};
    const PackDescriptor* const* lists[] = {nullptr, terminatorOnly};
    int index = 0;
    for (const PackDescriptor* const* list : lists) {
        SCOPED_TRACE(index);
        std::string dir = Scratch("package_update_scenarios_local", "nolist" + std::to_string(index++));
        std::string path = dir + "setup_varn_online.bin";
        ASSERT_TRUE(CopyFileA(server.Served().c_str(), path.c_str(), FALSE));
        ASSERT_TRUE(SetMTime(path, 1500000000));
        std::vector<uint8_t> before, after;
        ASSERT_TRUE(ReadBytes(path, &before));
        server.Reset("{}");
        TestEngine e;
        EXPECT_FALSE(e.UpdatePackage(list, path.c_str(), server.Url().c_str(), "s", "c", "d"));
        EXPECT_EQ(std::string(e.FirstError()), "Error starting update of package file " + path);
        ASSERT_TRUE(ReadBytes(path, &after));
        EXPECT_TRUE(after == before) << "the package file changed";
        EXPECT_EQ(MTime(path), 1500000000);
        EXPECT_TRUE(server.Log().empty());
    }
}

TEST_F(Update, RenameFailureKeepsTheOldFile)
{
    std::string dir = Scratch("package_update_scenarios_local", "rename");
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    std::string path = dir + "setup_varn_online.bin";
    ASSERT_TRUE(CopyFileA((FixtureDir() + "local_corrupt.bin").c_str(), path.c_str(), FALSE));
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(ReadBytes(path, &before));
    // Held open without delete sharing: the file cannot be replaced.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    server.Reset("{}");
    TestEngine e;
    bool ok = e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "s", "c", "d");
    CloseHandle(h);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::string(e.FirstError()), "Error renaming package file " + path);
    ASSERT_TRUE(ReadBytes(path, &after));
    EXPECT_TRUE(after == before) << "the old package file must stay whole";
    // The rebuilt file stays as the temp package: the path with its last character made 't'.
    std::vector<uint8_t> served, temp;
    ASSERT_TRUE(ReadBytes(server.Served(), &served));
    ASSERT_TRUE(ReadBytes(path.substr(0, path.size() - 1) + "t", &temp));
    EXPECT_TRUE(temp == served);
}

// Below 30 bytes per second for 60 seconds: the run is aborted, and its blocks come one by one.
TEST_F(Update, SlowLowSpeedAbort)
{
    std::string dir = Scratch("package_update_scenarios_local", "slow");
    ASSERT_NO_FATAL_FAILURE(OfferBase());
    std::string path = dir + "setup_varn_online.bin";
    server.Reset("{\"mode\": \"trickle\", \"nth\": 1, \"rate\": 5}");
    TestEngine e;
    DWORD t0 = GetTickCount();
    EXPECT_TRUE(e.UpdatePackage(bundle.List(), path.c_str(), server.Url().c_str(), "s", "c", "d"))
        << e.FirstError();
    DWORD ms = GetTickCount() - t0;
    EXPECT_GE(ms, 59000u);
    EXPECT_LT(ms, 180000u);
    EXPECT_EQ(server.Log(), Expected({{0, 1, 206, kLast}, {-1, 1, 206}}, blocks));
    std::vector<uint8_t> served, got;
    ASSERT_TRUE(ReadBytes(server.Served(), &served));
    ASSERT_TRUE(ReadBytes(path, &got));
    EXPECT_TRUE(got == served);
}

}  // namespace

// A run takes a block only while its bytes stay within bounds and the block follows on, reckoned
// without 32-bit wrap (a malformed index can name blocks near 4 GiB).
TEST(UpdateRuns, JoiningAndTotalsNeverWrap)
{
    const uint32_t M = PACK_RUN_MAX_BYTES;
    struct Case {
        uint32_t prevFpos, prevLength, runBytes;
        int runCount;
        uint32_t fpos, length;
        bool joins;
    } cases[] = {
        {0, 100, 100, 1, 100, 50, true},
        {0, 100, M - 50, 7, 100, 50, true},
        {0, 100, M - 50, 7, 100, 51, false},
        {0, 100, 100, 1024, 100, 50, false},                      // the run is full
        {0, 100, 100, 1, 101, 50, false},                         // a gap
        {0, 0xFFFFFF00u, 0xFFFFFF00u, 1, 0xFFFFFF00u, 0x230, false},   // the sum wraps to 0x130
        {0, 100, 0xFFFFFFF0u, 1, 100, 0x20, false},
        {0xFFFFFF00u, 0x200, 0x200, 1, 0x100, 0x40, false},        // the end wraps to 0x100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prevFpos) + "+" + std::to_string(c.prevLength) + " then " +
                     std::to_string(c.fpos) + "+" + std::to_string(c.length));
        PackPendingBlock prev = {};
        prev.fpos = c.prevFpos;
        prev.blockLength = c.prevLength;
        PackBlockRef ref = {};
        ref.fpos = c.fpos;
        PackWanted w = {};
        w.ref = &ref;
        w.blockLength = c.length;
        EXPECT_EQ(pack_JoinsRun(prev, c.runCount, 1024, c.runBytes, M, w), c.joins);
    }
    PackPendingBlock two[2] = {};
    two[0].blockLength = 0xFFFFFF00u;
    two[1].blockLength = 0x230;
    uint32_t total = 0;
    EXPECT_FALSE(pack_RunBytes(two, 2, &total)) << "a run past 32 bits makes no batch";
    two[0].blockLength = 0xFFFFFDCFu;   // exactly 32 bits
    EXPECT_TRUE(pack_RunBytes(two, 2, &total));
    EXPECT_EQ(total, 0xFFFFFFFFu);
}

// The worker that checks and saves a run's blocks while the request goes on ends where the
// transfer's own thread would: the same blocks saved, the same one held, the same temp package,
// whatever the pieces the bytes come in.
TEST(UpdateRuns, WorkerSavesAsTheTransferThreadWould)
{
    PackBundle bundle;
    std::string err;
    ASSERT_TRUE(bundle.Load(FixtureDir() + "long\\packages.bundle", &err)) << err;
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadBytes(FixtureDir() + "long\\setup_varn_online.bin", &file));
    TestEngine e;
    e.packageFileMode = 1;
    std::vector<PackPendingBlock> run;
    for (const PackDescriptor* const* d = bundle.List(); *d && run.size() < PACK_RUN_MAX_BLOCKS; d++) {
        ASSERT_TRUE(e.LoadPkdata(*d));
        for (int i = 0; i < e.EntryCount() && run.size() < PACK_RUN_MAX_BLOCKS; i++) {
            PackWanted w;
            ASSERT_TRUE(pack_WantedEntry(e, i, &w));
            run.emplace_back();
            pack_PendBlock(&run.back(), w, i, (uint32_t)run.size() - 1);
        }
    }
    ASSERT_EQ(run.size(), (size_t)PACK_RUN_MAX_BLOCKS);
    uint32_t total = 0;
    ASSERT_TRUE(pack_RunBytes(run.data(), (int)run.size(), &total));
    ASSERT_LE(total, file.size());

    struct Case {
        int flipBlock;     // -1 none
        uint32_t offset;   // within that block (0: its head)
        uint32_t piece;    // bytes per arrival
        uint32_t stopAt;   // the request ends after this many bytes (total: whole)
    } cases[] = {
        {-1, 0, 1 << 20, total}, {-1, 0, 7919, total}, {-1, 0, 1, 40000}, {5, 60, 4096, total},
        {1000, 0, 65536, total}, {700, 45, 333, total}, {-1, 0, 65536, total / 2}, {900, 50, 4096, total / 3},
    };
    std::string dir = Scratch("package_update_scenarios_local", "worker");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        std::vector<uint8_t> sent(file.begin(), file.begin() + total);
        if (c.flipBlock >= 0) sent[run[c.flipBlock].fpos + c.offset] ^= 0x5A;
        TransferState ts[2] = {};
        std::vector<uint8_t> buf[2] = {std::vector<uint8_t>(total), std::vector<uint8_t>(total)};
        FILE* f[2] = {};
        std::string path[2];
        PackRunSaver saver;
        ASSERT_TRUE(saver.Start());
        for (int k = 0; k < 2; k++) {
            path[k] = dir + std::to_string(index) + (k ? "_worker.bin" : "_serial.bin");
            f[k] = fopen(path[k].c_str(), "w+b");
            ASSERT_NE(f[k], nullptr);
            ts[k].runBlocks = run.data();
            ts[k].runStart = buf[k].data();
            ts[k].runCount = (int)run.size();
            ts[k].runHeld = -1;
        }
        saver.Begin(&ts[1], f[1]);
        for (uint32_t at = 0; at < c.stopAt;) {
            uint32_t n = std::min(c.piece, c.stopAt - at);
            for (int k = 0; k < 2; k++) memcpy(buf[k].data() + at, sent.data() + at, n);
            at += n;
            pack_SaveWholeBlocks(ts[0], f[0], at);
            saver.Arrived(at);
        }
        saver.Drain();
        EXPECT_EQ(ts[1].runSaved, ts[0].runSaved);
        EXPECT_EQ(ts[1].runHeld, ts[0].runHeld);
        EXPECT_EQ(ts[1].runSavedEnd, ts[0].runSavedEnd);
        if (c.flipBlock >= 0) {   // held once it has come whole
            const PackPendingBlock& b = run[c.flipBlock];
            EXPECT_EQ(ts[0].runHeld, b.fpos + b.blockLength <= c.stopAt ? c.flipBlock : -1);
        }
        for (int k = 0; k < 2; k++) fclose(f[k]);
        std::vector<uint8_t> got[2];
        for (int k = 0; k < 2; k++) ASSERT_TRUE(ReadBytes(path[k], &got[k]));
        EXPECT_TRUE(got[1] == got[0]) << "temp packages differ";
        // Both hold the served file's blocks up to the first that did not pass or had not come.
        EXPECT_EQ(got[0].size(), (size_t)ts[0].runSavedEnd);
        EXPECT_TRUE(std::equal(got[0].begin(), got[0].end(), file.begin()));
        index++;
    }
}
