// pkdata reader and entry walk on fixtures of the packaging tool (run by pkdata_driver.py).
#include <gtest/gtest.h>
#include <windows.h>
#include <bzlib.h>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "bundle.h"
#include "name_cases.h"
#include "package/md5.h"
#include "package/pack_engine.h"
#include "package/pack_settings.h"

namespace {

// One line of expected.txt without its leading package and entry numbers. The name comes last on
// the line, so it may contain spaces.
struct Expected {
    int dest;
    uint32_t mtime, size;
    std::string md5, name;
};

// An unset variable gives an empty string, which the fixture's SetUp turns into a failure that
// names the driver.
std::string Dir() {
    const char* d = getenv("VARN_PKDATA_DIR");
    return d ? d : "";
}

// expected[p][e], written by the driver from the source files.
std::vector<std::vector<Expected>> LoadExpected() {
    // One slot for each of the 20 packages. The entry number is read but not used as an index, so
    // the lines of a package have to stand in entry order.
    std::vector<std::vector<Expected>> all(20);
    std::ifstream in(Dir() + "\\expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int p, e;
        Expected x;
        s >> p >> e >> x.dest >> x.mtime >> x.size >> x.md5;
        std::getline(s, x.name);
        // The extraction of md5 stops at the space after it, so getline returns that space too; it
        // is dropped here. The rest " a b.txt" becomes "a b.txt".
        x.name.erase(0, 1);
        all[p].push_back(x);
    }
    return all;
}

std::string Md5Hex(const uint8_t* data, uint32_t n) {
    uint8_t d[16];
    md5_Buffer(data, n, d);
    // 32 digits and the terminator. Each snprintf writes two digits and a zero byte, and the next
    // one overwrites that zero, so the last one ends the string.
    char s[33];
    for (int i = 0; i < 16; i++) snprintf(s + 2 * i, 3, "%02x", d[i]);
    return s;
}

std::string Fmt(const char* fmt, ...) {
    // Longer text is cut to 511 characters and still terminated. Surplus arguments are ignored, so
    // the fault tables can mix texts with and without placeholders.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Gives the tests a way into the engine's inherited state: they can choose the mode, supply the
// package file without an update, and script the answer to a read error.
class TestEngine : public PackEngine {
public:
    bool readErrorAnswer = false;
    int readErrorAsked = 0;
    // Switches the mode alone and opens no package file, so records can be loaded under the
    // package rules while their blocks stay out of reach.
    void SetFileMode(bool on) { packageFileMode = on; }
    // What the online update leaves behind: the package file open and the cipher keyed.
    bool UsePackageFile(const std::string& path) {
        packageFileMode = 1;
        packageFile = fopen(path.c_str(), "rb");
        // Created and keyed once; a second call on the same engine keeps the cipher and changes
        // just the file. A failed open shows in the return value, with the mode already switched.
        if (!packageCipher) {
            packageCipher = new BlowfishContext;
            bf_SetKey(packageCipher, PackFileKey, sizeof PackFileKey, 0, 0);
        }
        return packageFile != nullptr;
    }
    // Counts the questions so that a test can prove the engine asked, and returns the prepared
    // answer: false makes the load fail, true lets it go on without the data.
    bool ReadError() override {
        readErrorAsked++;
        return readErrorAnswer;
    }
    uint32_t TableLength() const { return payloadLength; }
};

// Counts the progress reports of an install. Returning true lets the install continue, so the
// count shows how many entries it got through.
class CountingEngine : public TestEngine {
public:
    int progressCalls = 0;
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override {
        progressCalls++;
        return true;
    }
};

class Pkdata : public ::testing::Test {
protected:
    // Loaded once for the suite and only read by the tests. This runs before SetUp, so with the
    // variable unset the table is just 20 empty lists, and SetUp then fails the test.
    static void SetUpTestSuite() { expected = LoadExpected(); }
    void SetUp() override { ASSERT_FALSE(Dir().empty()) << "run through pkdata_driver.py"; }
    // A failed load is recorded but does not stop the test. The descriptors point into the
    // bundle's own bytes, so a test has to keep the returned bundle alive while an engine loads
    // from them.
    PackBundle Bundle(const std::string& name) {
        PackBundle b;
        std::string err;
        EXPECT_TRUE(b.Load(Dir() + "\\" + name + "\\packages.bundle", &err)) << err;
        return b;
    }
    std::string PackageFile(const std::string& name) { return Dir() + "\\" + name + "\\setup_varn_online.bin"; }
    static std::vector<std::vector<Expected>> expected;
};

std::vector<std::vector<Expected>> Pkdata::expected;

TEST_F(Pkdata, InlineBuildReadsEveryEntry) {
    PackBundle b = Bundle("inline");
    ASSERT_EQ(20u, b.descriptors.size());
    TestEngine e;
    for (int p = 0; p < 20; p++) {
        ASSERT_TRUE(e.LoadPkdata(&b.descriptors[p])) << p << ": " << e.FirstError();
        ASSERT_EQ((int)expected[p].size(), e.EntryCount());
        EXPECT_EQ(b.descriptors[p].unpackedSize, e.TableLength());
        for (int i = 0; i < e.EntryCount(); i++) {
            const Expected& x = expected[p][i];
            const uint8_t* data = nullptr;
            // The outputs start with values the fixtures should not give, such as 99 and the
            // pointer 1, so an output that GetEntry leaves untouched shows up. For ref this proves
            // that inline mode sets it to null.
            uint32_t size = 99, stored = 99, time = 0;
            const char* name = nullptr;
            uint8_t dest = 99;
            const PackBlockRef* ref = reinterpret_cast<const PackBlockRef*>(1);
            const PkdataRecord* r = e.GetEntry(i, &data, &size, &name, &time, &dest, &ref, &stored);
            ASSERT_NE(nullptr, r) << p << "." << i;
            EXPECT_EQ(x.name, name);
            EXPECT_EQ(r->name, name);
            EXPECT_EQ(x.size, size);
            // An inline entry's body is the file itself, so its stored size and its original size
            // are the same number.
            EXPECT_EQ(size, stored);
            EXPECT_EQ(x.mtime, time);
            EXPECT_EQ(x.dest, dest);
            EXPECT_EQ(nullptr, ref);
            EXPECT_EQ(x.md5, Md5Hex(data, size)) << x.name;
        }
    }
    EXPECT_FALSE(e.HasError());
}

TEST_F(Pkdata, FileBuildReadsEveryBlockFromThePackageFile) {
    PackBundle b = Bundle("file");
    TestEngine e;
    ASSERT_TRUE(e.UsePackageFile(PackageFile("file")));
    // Both kinds of block are counted, and the checks after the loop demand at least one of each;
    // otherwise the test could pass without ever unpacking anything, or without ever taking a
    // block as it is.
    int compressed = 0, raw = 0;
    for (int p = 0; p < 20; p++) {
        ASSERT_TRUE(e.LoadPkdata(&b.descriptors[p])) << p << ": " << e.FirstError();
        ASSERT_EQ((int)expected[p].size(), e.EntryCount());
        for (int i = 0; i < e.EntryCount(); i++) {
            const Expected& x = expected[p][i];
            const uint8_t* data = nullptr;
            uint32_t size = 0, stored = 0, time = 0;
            const char* name = nullptr;
            uint8_t dest = 0;
            const PackBlockRef* ref = nullptr;
            ASSERT_NE(nullptr, e.GetEntry(i, &data, &size, &name, &time, &dest, &ref, &stored))
                << x.name << ": " << e.LastError();
            EXPECT_EQ(x.name, name);
            EXPECT_EQ(x.size, size);
            EXPECT_EQ(x.mtime, time);
            EXPECT_EQ(x.dest, dest);
            ASSERT_NE(nullptr, ref);
            EXPECT_EQ(x.size, ref->originalSize);
            EXPECT_EQ(stored, ref->storedSize);
            if (x.size == 0) {
                EXPECT_EQ(0u, stored);
                EXPECT_EQ(nullptr, data);   // nothing stored, nothing read
            } else {
                ASSERT_NE(nullptr, data);
                EXPECT_EQ(x.md5, Md5Hex(data, size)) << x.name;
                (stored == size ? raw : compressed)++;
            }
        }
    }
    EXPECT_GT(raw, 0);
    EXPECT_GT(compressed, 0);
    EXPECT_FALSE(e.HasError()) << e.FirstError();
}

TEST_F(Pkdata, FileFormTableInInlineModeGives28BytesAnEntry) {
    PackBundle b = Bundle("file");
    TestEngine e;
    ASSERT_TRUE(e.LoadPkdata(&b.descriptors[0]));
    for (int i = 0; i < e.EntryCount(); i++) {
        uint32_t size = 0, time = 0;
        const uint8_t* data = nullptr;
        // No package file is in use here, so the engine takes the record's body as the file. In
        // this build the body is the 28-byte block reference, and that is what comes back as data.
        ASSERT_TRUE(e.GetEntry(i, &data, &size, nullptr, &time, nullptr));
        EXPECT_EQ(28u, size);
        EXPECT_EQ(expected[0][i].mtime, time);   // the build date stays readable before any update
    }
    uint32_t t = 0;
    EXPECT_TRUE(e.FindEntry("QZB.EXE", nullptr, nullptr, nullptr, &t, nullptr));
    EXPECT_EQ(expected[0][0].mtime, t);
}

TEST_F(Pkdata, PackageModeWithoutPackageFileGivesRecordsWithoutData) {
    PackBundle b = Bundle("file");
    TestEngine e;
    e.SetFileMode(true);
    ASSERT_TRUE(e.LoadPkdata(&b.descriptors[0]));
    // Starts non-null so that the check below proves GetEntry resets it. The size still comes out
    // right because it is taken from the reference in the record, not from the block.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 0;
    ASSERT_NE(nullptr, e.GetEntry(1, &data, &size, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(expected[0][1].size, size);
    EXPECT_FALSE(e.HasError());
}

TEST_F(Pkdata, InlineTableFailsValidationInPackageMode) {
    PackBundle b = Bundle("inline");
    TestEngine e;
    // Package mode expects each record's body to be a block reference. Inline records carry file
    // contents there, so the load has to refuse the table instead of reading contents as positions
    // and sizes.
    e.SetFileMode(true);
    EXPECT_FALSE(e.LoadPkdata(&b.descriptors[0]));
    EXPECT_STREQ("Data validation error", e.FirstError());
}

// One damaged build: package is the descriptor that carries the fault, and fileMode selects both
// the rules for the load and the sound build that is loaded beforehand.
struct PkdataFault {
    const char* build;
    int package;
    bool fileMode;
    const char* text;   // %u: the descriptor's unpacked size
};

TEST_F(Pkdata, EachIndexFaultGivesItsFirstError) {
    // The cases follow the stages of a load: digest of the enciphered block, length and padding
    // after deciphering, unpacking, then the records. Each build is damaged at one stage, so a
    // text from another stage means the checks run in a different order.
    const PkdataFault faults[] = {
        {"pkdata-digest", 0, false, "Data checksum error"},
        {"pkdata-length", 0, false, "Data decoding error"},
        {"pkdata-padding", 0, false, "Data decoding error"},
        {"pkdata-bzip2", 0, false, "Data uncompression error 3 (size:%u)"},
        {"pkdata-size", 0, false, "Data uncompression error 4 (size:%u)"},
        {"pkdata-size-raw", 1, false, "Data uncompression error 3 (size:%u)"},
        {"record", 0, true, "Data validation error"},
    };
    PackBundle goodInline = Bundle("inline"), goodFile = Bundle("file");
    for (const PkdataFault& f : faults) {
        PackBundle b = Bundle(f.build);
        TestEngine e;
        e.SetFileMode(f.fileMode);
        PackBundle& good = f.fileMode ? goodFile : goodInline;
        // With a filled table in place first, the later count of 0 proves that a failed load drops
        // the old entries; on a new engine it would prove nothing.
        ASSERT_TRUE(e.LoadPkdata(&good.descriptors[f.package]));   // a good table first
        ASSERT_GT(e.EntryCount(), 0);
        EXPECT_FALSE(e.LoadPkdata(&b.descriptors[f.package])) << f.build;
        EXPECT_EQ(Fmt(f.text, b.descriptors[f.package].unpackedSize), e.FirstError()) << f.build;
        EXPECT_EQ(0, e.EntryCount());
        EXPECT_EQ(nullptr, e.GetEntry(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
        // The other packages of the same build still load.
        int other = f.package == 0 ? 3 : 0;
        // Uses the engine that has just failed, so this also shows that a failed load does not
        // block the next one. Package 3 stands in when the fault is in 0, and 0 otherwise.
        EXPECT_TRUE(e.LoadPkdata(&b.descriptors[other])) << f.build;
    }
}

// One damaged block in package 0. The text takes its position and size from the entry's own
// reference, so the test needs no fixed offsets.
struct BlockFault {
    const char* build;
    int entry;
    const char* text;   // %lu fpos, %u original size
    int later;          // a sound entry after the damaged one, -1 when none
};

TEST_F(Pkdata, DamagedBlockGivesNoEntryAndItsFirstError) {
    const BlockFault faults[] = {
        {"block-data", 1, "Checksum error reading file (pos:%lu size:%u)", 2},
        {"block-bzip2", 2, "Error 3 decompressing block of file (pos:%lu size:%u)", 4},
        {"block-size", 1, "Error 4 decompressing block of file (pos:%lu size:%u)", 2},
        {"block-size-raw", 4, "Error 3 decompressing block of file (pos:%lu size:%u)", 5},
        {"truncate", 4, "Error reading file (pos:%lu size:%u)", -1},   // the blocks after it are cut off
    };
    for (const BlockFault& f : faults) {
        PackBundle b = Bundle(f.build);
        TestEngine e;
        ASSERT_TRUE(e.UsePackageFile(PackageFile(f.build))) << f.build;
        // The damage lies in the package file and not in the table, so loading succeeds; the fault
        // appears when the block is read.
        ASSERT_TRUE(e.LoadPkdata(&b.descriptors[0])) << f.build << ": " << e.FirstError();
        // The entry before reads fine.
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_NE(nullptr, e.GetEntry(0, &data, &size, nullptr, nullptr, nullptr, nullptr, nullptr)) << f.build;
        EXPECT_EQ(expected[0][0].md5, Md5Hex(data, size));
        // Without data the record is there; with data there is no entry at all.
        const PackBlockRef* ref = nullptr;
        // Null for data keeps the block from being read. That leaves the error state empty for the
        // check below and still yields the reference needed for the expected message.
        ASSERT_NE(nullptr, e.GetEntry(f.entry, nullptr, nullptr, nullptr, nullptr, nullptr, &ref, nullptr));
        ASSERT_NE(nullptr, ref);
        EXPECT_FALSE(e.HasError());
        data = reinterpret_cast<const uint8_t*>(1);
        EXPECT_EQ(nullptr, e.GetEntry(f.entry, &data, &size, nullptr, nullptr, nullptr, nullptr, nullptr))
            << f.build;
        EXPECT_EQ(Fmt(f.text, (unsigned long)ref->fpos, ref->originalSize), e.FirstError()) << f.build;
        // Asking again, by index in the short form or by name, must fail as well: a damaged block
        // may not turn into an entry on a later attempt.
        EXPECT_FALSE(e.GetEntry(f.entry, &data, &size, nullptr, nullptr, nullptr));
        EXPECT_FALSE(e.FindEntry(expected[0][f.entry].name.c_str(), &data, nullptr, nullptr, nullptr, nullptr));
        // The truncated file has no sound block left to look for, so its case ends here.
        if (f.later < 0) continue;
        // A search for a later name reads past the damaged block and still finds its entry.
        std::string first = e.FirstError();
        const Expected& x = expected[0][f.later];
        data = nullptr;
        ASSERT_TRUE(e.FindEntry(x.name.c_str(), &data, &size, nullptr, nullptr, nullptr)) << f.build;
        ASSERT_NE(nullptr, data) << f.build;
        EXPECT_EQ(x.md5, Md5Hex(data, size)) << f.build;
        // Whatever is reported while the search passes the damaged block, the first error stays
        // the one that names the original cause.
        EXPECT_EQ(first, e.FirstError());
    }
}

// Install of a package with its blocks read ahead by several workers: every file before a
// damaged block is written whole, nothing from it on, and the errors are the first damaged
// block's own and then the install's, however the workers finish.
TEST_F(Pkdata, InstallStopsAtTheDamagedBlock) {
    struct Case {
        const char* build;
        int package;
        int entry;           // the first damaged entry, -1 none
        const char* text;    // its error, %lu fpos, %u original size
    };
    const Case cases[] = {
        {"file", 0, -1, nullptr},
        {"block-data", 0, 1, "Checksum error reading file (pos:%lu size:%u)"},
        {"block-bzip2", 0, 2, "Error 3 decompressing block of file (pos:%lu size:%u)"},
        {"block-size-raw", 0, 4, "Error 3 decompressing block of file (pos:%lu size:%u)"},
        {"truncate", 0, 4, "Error reading file (pos:%lu size:%u)"},
        {"block-first", 0, 0, "Checksum error reading file (pos:%lu size:%u)"},
        // entry 2's checksum error may be found before entry 1 fails to unpack: entry 1's comes first
        {"two-blocks", 0, 1, "Error 3 decompressing block of file (pos:%lu size:%u)"},
        {"file", 19, -1, nullptr},
        {"block-many", 19, 50, "Checksum error reading file (pos:%lu size:%u)"},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.build) + " package " + std::to_string(c.package);
        PackBundle b = Bundle(c.build);
        // A new engine for each case, so the progress count and both error texts start empty.
        CountingEngine e;
        ASSERT_TRUE(e.UsePackageFile(PackageFile(c.build))) << label;
        // Build and package are both part of the folder name because "file" occurs twice, with
        // packages 0 and 19. The checks below need this folder free of files from an earlier run.
        std::string root = Dir() + "\\install_" + c.build + "_" + std::to_string(c.package);
        CreateDirectoryA(root.c_str(), nullptr);
        // Destinations 1 to 20 each get their own folder, d1 to d20, so a file written to the
        // wrong destination is missed at its expected path.
        for (int n = 1; n <= 20; n++)
            ASSERT_TRUE(e.SetDestination((uint8_t)n, (root + "\\d" + std::to_string(n)).c_str(), 0)) << label;
        bool ok = e.InstallPackage(&b.descriptors[c.package], false, false, false, false);
        const std::vector<Expected>& x = expected[c.package];
        // The first index that must not be installed. For block-many this is 50: entries 0 to 49
        // are written and 50 progress calls are expected. Without damage it is the number of
        // entries.
        int end = c.entry < 0 ? (int)x.size() : c.entry;
        EXPECT_EQ(c.entry < 0, ok) << label;
        EXPECT_EQ(end, e.progressCalls) << label;
        if (c.entry >= 0) {
            const PackBlockRef* ref = nullptr;
            // The table is still loaded after the failed install. Data is not requested, because
            // reading the damaged block again could report a new error and replace the install's
            // own text, which LastError is checked for below.
            ASSERT_NE(nullptr, e.GetEntry(c.entry, nullptr, nullptr, nullptr, nullptr, nullptr, &ref, nullptr));
            EXPECT_EQ(Fmt(c.text, (unsigned long)ref->fpos, ref->originalSize), e.FirstError()) << label;
            EXPECT_EQ(Fmt("File #%d to be copied not found", c.entry), e.LastError()) << label;
        } else {
            EXPECT_FALSE(e.HasError()) << e.FirstError();
        }
        for (int i = 0; i < (int)x.size(); i++) {
            // Destination 0 is not among the folders set above, so there is no path to check. Such
            // entries still count as progress, as the comparison with end shows.
            if (x[i].dest == 0) continue;
            std::string path = root + "\\d" + std::to_string(x[i].dest) + "\\" + x[i].name;
            std::ifstream in(path, std::ios::binary);
            // From the damaged entry on, not even an empty or partial file may exist, so a
            // successful open is already a failure.
            if (i >= end) {
                EXPECT_FALSE(in.good()) << label << ": " << path;
                continue;
            }
            ASSERT_TRUE(in.good()) << label << ": " << path;
            // The whole file is read back and hashed, which also catches a file that was created
            // but cut short.
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(x[i].md5, Md5Hex(reinterpret_cast<const uint8_t*>(bytes.data()), (uint32_t)bytes.size()))
                << label << ": " << path;
        }
    }
}

TEST_F(Pkdata, WalkForwardBackwardAndPastTheEnd) {
    PackBundle b = Bundle("inline");
    TestEngine e;
    ASSERT_TRUE(e.LoadPkdata(&b.descriptors[0]));
    // Records differ in length, so a position follows from walking the ones before it. The order
    // covers the jump to the last entry, steps back, a step forward, the first entry and the same
    // entry twice.
    const int order[] = {5, 3, 4, 0, 2, 2, 1, 5};
    for (int i : order) {
        const char* name = nullptr;
        ASSERT_TRUE(e.GetEntry(i, nullptr, nullptr, &name, nullptr, nullptr)) << i;
        EXPECT_EQ(expected[0][i].name, name);
    }
    // Package 0 has six entries, so 6 is the first index past the end. INT_MAX catches a bounds
    // check that adds to the index and overflows.
    EXPECT_EQ(nullptr, e.GetEntry(6, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, e.GetEntry(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, e.GetEntry(INT_MAX, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const char* name = nullptr;
    ASSERT_TRUE(e.GetEntry(5, nullptr, nullptr, &name, nullptr, nullptr));   // still fine after the misses
    EXPECT_EQ(expected[0][5].name, name);
}

TEST_F(Pkdata, FindEntryIgnoresCase) {
    PackBundle b = Bundle("file");
    TestEngine e;
    ASSERT_TRUE(e.UsePackageFile(PackageFile("file")));
    ASSERT_TRUE(e.LoadPkdata(&b.descriptors[0]));
    const uint8_t* data = nullptr;
    uint32_t size = 0, time = 0;
    const char* name = nullptr;
    uint8_t dest = 0;
    // The stored name differs from this one in case; the name returned has to be the stored
    // spelling and not the one asked for.
    ASSERT_TRUE(e.FindEntry("SUB\\Deep\\Settings.INI", &data, &size, &name, &time, &dest));
    EXPECT_EQ(expected[0][2].name, name);
    EXPECT_EQ(expected[0][2].md5, Md5Hex(data, size));
    EXPECT_EQ(expected[0][2].mtime, time);
    EXPECT_EQ(3, dest);
    // The whole stored path is compared, so the file name without its folders does not match. A
    // miss is a normal answer and leaves no error, as the last check shows.
    EXPECT_FALSE(e.FindEntry("settings.ini", nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(e.FindEntry("nope.txt", nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(e.HasError());
}

TEST_F(Pkdata, LoadFromStream) {
    PackBundle b = Bundle("inline");
    std::string path = Dir() + "\\inline\\packages.bundle";
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    const PackDescriptor& d = b.descriptors[2];
    // The bundle's bytes are the file's contents from its start, so the block's distance from the
    // beginning of the buffer is also its position in the file.
    uint32_t pos = (uint32_t)(d.block - b.bytes.data());
    TestEngine e;
    ASSERT_TRUE(e.LoadPkdataFromStream(f, pos, d.size, d.digest, d.key, d.iv, d.unpackedSize)) << e.FirstError();
    EXPECT_EQ((int)expected[2].size(), e.EntryCount());
    // Reading past the end: the callback decides; the default answer fails.
    uint32_t past = (uint32_t)b.bytes.size() - 8;
    EXPECT_FALSE(e.LoadPkdataFromStream(f, past, d.size, d.digest, d.key, d.iv, d.unpackedSize));
    EXPECT_EQ(Fmt("Error reading file (pos:%u size:%u)", past, d.size), e.FirstError());
    EXPECT_EQ(1, e.readErrorAsked);
    EXPECT_EQ(0, e.EntryCount());
    e.readErrorAnswer = true;
    // With the answer true the call succeeds but there is nothing to decipher, so the engine ends
    // up with an empty table: success alone does not mean entries exist.
    EXPECT_TRUE(e.LoadPkdataFromStream(f, past, d.size, d.digest, d.key, d.iv, d.unpackedSize));
    EXPECT_EQ(0, e.EntryCount());
    EXPECT_EQ(nullptr, e.GetEntry(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    fclose(f);
    // The read error would otherwise remain the first error and hide the text expected for the
    // null stream.
    e.ClearErrors();
    EXPECT_FALSE(e.LoadPkdataFromStream(nullptr, 0, d.size, d.digest, d.key, d.iv, d.unpackedSize));
    EXPECT_STREQ("Invalid stream", e.FirstError());
}

// Synthetic tables for the edges of the block and record rules, enciphered with our own cipher
// (checked against Python's in the cipher test).
struct Synthetic {
    std::vector<uint8_t> block;
    // d.block points into the block vector above. Returning a Synthetic keeps that valid, because
    // a moved vector keeps its buffer, but a copy still points at the source's bytes; a test that
    // edits a copy's bytes has to set d.block again.
    PackDescriptor d;
};

void Record(std::vector<uint8_t>& t, const std::string& name, uint32_t bodyLen, int lengthDelta = 0) {
    // The length covers the whole record: 4 bytes for itself, 4 for the time, 1 for the
    // destination, the name, its zero byte and the body. "a.txt" with 5 body bytes gives 5 + 10 +
    // 5 = 20. lengthDelta changes the claimed length but not the bytes written.
    uint32_t len = (uint32_t)(name.size() + 10 + bodyLen) + lengthDelta;
    uint32_t time = 1234567;
    t.insert(t.end(), reinterpret_cast<uint8_t*>(&len), reinterpret_cast<uint8_t*>(&len) + 4);
    t.insert(t.end(), reinterpret_cast<uint8_t*>(&time), reinterpret_cast<uint8_t*>(&time) + 4);
    t.push_back(7);
    t.insert(t.end(), name.begin(), name.end());
    t.push_back(0);
    for (uint32_t i = 0; i < bodyLen; i++) t.push_back((uint8_t)i);
}

// payload = table, or its bzip2 stream; unpacked = the size the descriptor claims.
void Seal(Synthetic& s, const std::vector<uint8_t>& payload, uint32_t unpacked, int extraPad = 0) {
    uint32_t n = (uint32_t)payload.size();
    // Rounded up to whole 8-byte cipher blocks, with 4 bytes reserved for the length. A payload of
    // 35 needs 39 and gets 40, so 1 padding byte. Without extraPad the padding stays between 0 and
    // 7.
    uint32_t size = ((n + 4 + 7) & ~7u) + extraPad;
    s.block.assign(size, 0);
    memcpy(s.block.data(), payload.data(), n);
    // The payload length fills the last 4 bytes of the block, after the padding; the reader needs
    // it to tell padding from payload.
    memcpy(s.block.data() + size - 4, &n, 4);
    memset(&s.d, 0, sizeof s.d);
    for (int i = 0; i < 32; i++) s.d.key[i] = (uint8_t)(i * 13 + 1);
    for (int i = 0; i < 8; i++) s.d.iv[i] = (uint8_t)(i * 29 + 3);
    BlowfishContext c;
    bf_SetKey(&c, s.d.key, 32, 0, 0);
    bf_EncryptCbc(&c, s.block.data(), size / 8, s.d.iv);
    s.d.block = s.block.data();
    s.d.size = size;
    // Taken after enciphering, because the digest covers the block as it is stored. Computed any
    // earlier it would describe the plain bytes, and each load would end in the checksum error.
    md5_Buffer(s.block.data(), size, s.d.digest);
    s.d.unpackedSize = unpacked;
}

Synthetic Table(const std::vector<uint8_t>& t) {
    Synthetic s;
    // Claiming the payload's own length as the unpacked size marks the table as uncompressed.
    Seal(s, t, (uint32_t)t.size());
    return s;
}

std::string LoadError(const Synthetic& s, bool fileMode = false) {
    TestEngine e;
    e.SetFileMode(fileMode);
    // Success with its entry count and failure with its first error share one string, so a single
    // comparison checks both the outcome and the reason.
    return e.LoadPkdata(&s.d) ? std::string("ok ") + std::to_string(e.EntryCount()) : e.FirstError();
}

TEST(PkdataRules, RecordBoundaries) {
    std::vector<uint8_t> t;
    Record(t, "a.txt", 5);
    Record(t, "empty.txt", 0);   // exactly name length + 10: a valid empty file
    EXPECT_EQ("ok 2", LoadError(Table(t)));

    std::vector<uint8_t> shortEnd = t;
    // The two records take 20 and 19 bytes. The 40th byte belongs to neither and is too little for
    // a record, so the table must be refused as a whole, including the two sound records.
    shortEnd.push_back(0);   // ends 1 byte before the table end
    EXPECT_EQ("Data validation error", LoadError(Table(shortEnd)));

    std::vector<uint8_t> over;
    Record(over, "a.txt", 5);
    // Claims 21 bytes where 20 are left, so following it would read beyond the table.
    Record(over, "b.txt", 5, +1);   // claims 1 byte past the end
    EXPECT_EQ("Data validation error", LoadError(Table(over)));

    std::vector<uint8_t> n128, n129, empty;
    // 128 characters is the longest name accepted and 129 the first refused. The nameless record
    // gets 20 body bytes, so it is long enough and fails for its name alone.
    Record(n128, std::string(128, 'n'), 3);
    Record(n129, std::string(129, 'n'), 3);
    Record(empty, "", 20);
    EXPECT_EQ("ok 1", LoadError(Table(n128)));
    EXPECT_EQ("Data validation error", LoadError(Table(n129)));
    EXPECT_EQ("Data validation error", LoadError(Table(empty)));

    std::vector<uint8_t> tiny;
    Record(tiny, "", 0);   // a table of 10 bytes is too short anyway
    EXPECT_EQ("Data validation error", LoadError(Table(tiny)));
}

// The engine refuses exactly the names the packaging tool refuses, in both modes, wherever the
// record stands in the table.
TEST(PkdataRules, EntryNamesAsThePackagingToolJudgesThem) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        for (bool fileMode : {false, true}) {
            std::vector<uint8_t> t;
            // The body is 28 bytes in package mode, so the size rule is met and the name alone
            // decides. The sound record in front shows that names after the first are judged too.
            Record(t, "first.txt", fileMode ? 28 : 3);
            Record(t, c.name, fileMode ? 28 : 3);
            EXPECT_EQ(c.refused ? "Data validation error" : "ok 2", LoadError(Table(t), fileMode));
        }
    }
}

TEST(PkdataRules, PackageModeNeedsReferenceRecords) {
    std::vector<uint8_t> t;
    Record(t, "f.bin", 28);   // name length + 38
    Record(t, "g.bin", 28);
    EXPECT_EQ("ok 2", LoadError(Table(t), true));
    // The same table is valid inline, where the 28 bytes are simply the contents of a small file.
    // One byte less, as below, breaks the package rule.
    EXPECT_EQ("ok 2", LoadError(Table(t), false));
    std::vector<uint8_t> u;
    Record(u, "f.bin", 27);
    EXPECT_EQ("Data validation error", LoadError(Table(u), true));
}

TEST(PkdataRules, BlockSizeAndTrailer) {
    std::vector<uint8_t> t;
    Record(t, "a.txt", 20);
    Synthetic s = Table(t);
    EXPECT_EQ("ok 1", LoadError(s));

    Synthetic odd = s;   // not a multiple of 8 (digest made to match)
    // The copy still points at the bytes of s; without this its descriptor would not refer to its
    // own block.
    odd.d.block = odd.block.data();
    // The 40-byte block becomes 36. The digest is made again over those 36 bytes, since otherwise
    // the checksum would fail first and the size rule would go untested.
    odd.d.size -= 4;
    md5_Buffer(odd.block.data(), odd.d.size, odd.d.digest);
    EXPECT_EQ("Data decoding error", LoadError(odd));

    Synthetic padded;
    // The payload of 35 bytes now sits in a 48-byte block, which leaves 9 bytes of padding.
    Seal(padded, t, (uint32_t)t.size(), 8);   // 8 or more padding bytes
    EXPECT_EQ("Data decoding error", LoadError(padded));

    Synthetic flipped = s;
    flipped.d.block = flipped.block.data();
    // Here the digest is deliberately left alone: one changed bit in the enciphered bytes has to
    // be caught before anything is deciphered.
    flipped.block[3] ^= 1;
    EXPECT_EQ("Data checksum error", LoadError(flipped));

    Synthetic none = s;
    none.d.size = 0;
    EXPECT_EQ("Not enough memory", LoadError(none));

    TestEngine e;
    EXPECT_FALSE(e.LoadPkdata(nullptr));
    EXPECT_STREQ("Invalid pkdata", e.FirstError());
}

// A record whose stored size rounds up past 32 bits names no block: the update's check refuses
// it, and DownloadBlock fails before any buffer or request.
TEST(PkdataRules, StoredSizeNear4GiBMakesNoBlock) {
    // 0xFFFFFFF9 + 7 is 2^32, which becomes 0 in 32 bits. 0xFFFFFFE0 is already a multiple of 8
    // and passes the round-up unchanged, but lies just 32 below the limit, so adding 32 or more
    // wraps it.
    for (uint32_t stored : {0xFFFFFFF9u, 0xFFFFFFE0u}) {   // the round-up wraps; the block length wraps
        SCOPED_TRACE(stored);
        std::vector<uint8_t> t;
        Record(t, "huge.bin", 28);
        PackBlockRef ref = {};
        ref.originalSize = stored;
        ref.storedSize = stored;
        // Replaces the counting bytes that Record wrote as the body with a real reference. The
        // body is the last 28 bytes because the table has this one record.
        memcpy(t.data() + t.size() - 28, &ref, 28);
        Synthetic s = Table(t);
        const PackDescriptor* list[] = {&s.d, nullptr};
        std::string path = Dir() + "\\huge.bin";
        const char* url = "https://127.0.0.1:9/installer";
        // Both stored sizes use the same path, so the file from the first round must not influence
        // the second.
        remove(path.c_str());

        TestEngine e;
        EXPECT_FALSE(e.UpdatePackage(list, path.c_str(), url, "s", "c", "d"));
        EXPECT_STREQ("File #0 to be checked not found", e.FirstError());

        // A second engine starts without the first one's errors. The table loads here: a huge
        // stored size is not a fault of the record's form, so the refusal has to come from the
        // download step.
        TestEngine d;
        d.SetFileMode(true);
        ASSERT_TRUE(d.LoadPkdata(&s.d)) << d.FirstError();
        const PkdataRecord* rec = d.GetEntry(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, rec);
        ASSERT_TRUE(d.CreateTempPackage(path.c_str())) << d.FirstError();
        EXPECT_FALSE(d.DownloadBlock(path.c_str(), "https://127.0.0.1:9/installer/huge.bin", rec));
        EXPECT_STREQ("Not enough memory", d.FirstError());
        EXPECT_STREQ("Not enough memory", d.LastError()) << "no download was tried";
        // Closes the file so that the next round can remove it; Windows does not delete a file
        // held open this way.
        d.CloseTempPackage();
    }
}

TEST(PkdataRules, CompressedPayloadAndRawRule) {
    std::vector<uint8_t> t;
    for (int i = 0; i < 40; i++) Record(t, "folder\\file" + std::to_string(i) + ".txt", 64);
    // The 600 spare bytes leave room for bzip2's overhead. Forty nearly equal records compress
    // well, and the check that the stream is shorter matters because equal lengths would mean an
    // uncompressed table.
    std::vector<uint8_t> z(t.size() + 600);
    unsigned int zlen = (unsigned int)z.size();
    ASSERT_EQ(BZ_OK, BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(z.data()), &zlen,
                                              reinterpret_cast<char*>(t.data()), (unsigned)t.size(), 9, 0, 0));
    z.resize(zlen);
    ASSERT_LT(z.size(), t.size());
    Synthetic s;
    Seal(s, z, (uint32_t)t.size());
    EXPECT_EQ("ok 40", LoadError(s));
    // L equal to the unpacked size: taken raw although it is a bzip2 stream, so the records fail.
    Synthetic r;
    Seal(r, z, (uint32_t)z.size());
    EXPECT_EQ("Data validation error", LoadError(r));
    // A size the stream does not give.
    Synthetic wrong;
    // One byte too few: the output buffer is full before the stream ends, which is error 3. One
    // byte too many, in the next case, lets the stream end before the buffer is full, which is
    // error 4.
    Seal(wrong, z, (uint32_t)t.size() - 1);
    EXPECT_EQ("Data uncompression error 3 (size:" + std::to_string(t.size() - 1) + ")", LoadError(wrong));
    Synthetic big;
    Seal(big, z, (uint32_t)t.size() + 1);
    EXPECT_EQ("Data uncompression error 4 (size:" + std::to_string(t.size() + 1) + ")", LoadError(big));
    // An unpacked size of 0 has no output block.
    Synthetic none;
    Seal(none, z, 0);
    EXPECT_EQ("Data uncompression error 2 (size:0)", LoadError(none));
}

TEST(PkdataRules, ErrorTextsKeepFirstAndCutAt255) {
    TestEngine e;
    e.ReportError("first %d", 1);
    e.ReportError("second %s", "x");
    EXPECT_STREQ("first 1", e.FirstError());
    EXPECT_STREQ("second x", e.LastError());
    std::string big(400, 'z');
    // Without this "first 1" would stay the first error and the cut could be seen in the last one
    // alone.
    e.ClearErrors();
    e.ReportError("%s", big.c_str());
    // Both texts keep 255 of the 400 characters, so a long message is shortened and not dropped.
    EXPECT_EQ(big.substr(0, 255), e.FirstError());
    EXPECT_EQ(big.substr(0, 255), e.LastError());
}

}  // namespace
