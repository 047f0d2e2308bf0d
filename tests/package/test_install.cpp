// Install, compare and copy of PackEngine on small fixtures, in inline and package-file mode.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

#include "bundle.h"
#include "install_testutil.h"
#include "package/pack_engine.h"
#include "package/pack_install_file.h"

using namespace testutil;

namespace {

// Modification time of the first fixture entry, in Unix seconds; entry i is dated i hours later.
const uint32_t kMTime = 1700000000;

// What a test expects of one packaged file: its relative name, its destination number (0 means it
// is not written) and the number of the source file with its bytes.
struct Entry {
    const char* name;
    int dest;
    int source;   // src/small/<n>.dat
};
// Kept in package order, because the tests match row i with Progress call i and with the time
// kMTime + 3600 * i. Only name10.txt goes to destination 2.
const Entry kSmall[] = {{"a.txt", 1, 0}, {"sub\\b.bin", 1, 1}, {"zero.dat", 1, 2}, {"skip.txt", 0, 3},
                        {"name10.txt", 2, 4}};

// Replaces the engine's callbacks with ones that record their calls and give answers set by the
// test. The using lines make inner fields reachable.
class TestEngine : public PackEngine {
public:
    using PackEngine::packageFileMode;
    using PackEngine::payloadLength;
    using PackEngine::startTime;
    // Gets one item per Progress call. Its length also serves as the call counter for stopAt, so
    // clearing it restarts the count.
    std::vector<uint32_t> units;
    std::vector<uint32_t> totals;
    std::vector<std::string> mismatches;
    int writeErrors = 0;
    // False makes the engine fail after a write error, as the default callback does.
    bool writeErrorAnswer = false;
    // True lets a verify go on after a difference, unlike the default callback, so one run can
    // collect several texts.
    bool mismatchAnswer = true;
    int stopAt = -1;   // Progress call (0-based) that answers stop

    struct Call {
        int ifile;
        uint32_t size, partDone, partTotal;
        int files;
        uint32_t done, total;
    };
    std::vector<Call> calls;

    bool Progress(int ifile, uint32_t size, uint32_t partDone, uint32_t partTotal, int files, uint32_t done,
                  uint32_t overallTotal) override
    {
        calls.push_back({ifile, size, partDone, partTotal, files, done, overallTotal});
        units.push_back(size);
        totals.push_back(overallTotal);
        // This call is already in units, so its index is size - 1. With stopAt at -1 no index
        // matches and each call answers "go on".
        return (int)units.size() - 1 != stopAt;
    }
    bool WriteError() override
    {
        writeErrors++;
        return writeErrorAnswer;
    }
    bool CompareMismatch() override
    {
        // The engine sets the error text before it asks, so LastError describes the difference in
        // question.
        mismatches.push_back(LastError());
        return mismatchAnswer;
    }
};

std::string FixtureDir(const std::string& name) { return BuildDir() + "\\generated\\tests\\install\\" + name; }

std::vector<uint8_t> Source(int n)
{
    std::vector<uint8_t> v;
    ReadBytes(FixtureDir("src\\small\\" + std::to_string(n) + ".dat"), &v);
    return v;
}

// Runs each TEST_P twice, with the package data inside the bundle ("inline") or in a separate
// package file ("file").
class Install : public ::testing::TestWithParam<const char*> {
protected:
    PackBundle bundle;
    TestEngine engine;
    std::string dir, d1, d2;

    // Compares the characters, as the parameter is a C string and equal literals need not share an
    // address.
    bool FileMode() const { return strcmp(GetParam(), "file") == 0; }

    // Loads fixture `name` in the test's mode into a fresh scratch folder.
    void Prepare(const std::string& fixture, TestEngine& e)
    {
        // The mode is part of the fixture's folder name, for example small_file or small_inline.
        std::string fx = FixtureDir(fixture + "_" + GetParam());
        std::string err;
        ASSERT_TRUE(bundle.Load(fx + "\\packages.bundle", &err)) << err;
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterized test contains a slash, as in CompareTable/file. It would
        // split the path, so it becomes an underscore.
        std::string name = std::string(t->name());
        for (char& c : name)
            if (c == '/') c = '_';
        dir = Scratch("package_test_install", name);
        // The package file is copied into the scratch folder, so the engine works on the copy and
        // the fixture stays as built.
        if (FileMode()) {
            std::string pkg = dir + "setup_varn_online.bin";
            ASSERT_TRUE(CopyFileA((fx + "\\setup_varn_online.bin").c_str(), pkg.c_str(), FALSE));
            // An exact package file: no request is made, so no server is needed.
            ASSERT_TRUE(e.UpdatePackage(bundle.List(), pkg.c_str(), "https://127.0.0.1:9/installer", "scan",
                                        "check", "download"))
                << e.FirstError();
            // Progress calls made by UpdatePackage must not count: the tests expect index 0 to be
            // the first installed entry.
            e.units.clear();
            e.totals.clear();
            e.calls.clear();
        }
        d1 = dir + "d1\\";
        d2 = dir + "d2\\";
        // Mode 0 creates both folders, so the tests can put files into d1 and d2 before an
        // install.
        ASSERT_TRUE(e.SetDestination(1, d1.c_str(), 0)) << e.FirstError();
        ASSERT_TRUE(e.SetDestination(2, d2.c_str(), 0)) << e.FirstError();
    }

    void SetUp() override { Prepare("small", engine); }

    // The progress units expected for one entry. For a 5-letter name and 13 bytes, inline mode
    // gives 5 + 10 + 13 = 28. File mode rounds the size up to a multiple of 8, (13 + 7) & ~7 = 16,
    // and gives 5 + 38 + 16 = 59.
    uint32_t Units(const Entry& en)
    {
        uint32_t size = (uint32_t)Source(en.source).size(), nl = (uint32_t)strlen(en.name);
        return FileMode() ? nl + 38 + ((size + 7) & ~7u) : nl + 10 + size;
    }

    // Any destination other than 1 maps to d2, so entries with destination 0 have to be left out
    // before the call.
    std::string PathOf(const Entry& en) { return (en.dest == 1 ? d1 : d2) + en.name; }
};

TEST_P(Install, WritesEveryEntryWithBytesAndTimes)
{
    engine.ResetProgress(0);
    // Of the four flags, the first keeps existing files and the last installs top-level files
    // only; the tests below set them one at a time.
    ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], false, false, false, false)) << engine.FirstError();
    // Five calls for four written files: skip.txt is not written but still reports its units,
    // which keeps the progress sum complete.
    ASSERT_EQ(engine.units.size(), 5u);
    for (size_t i = 0; i < 5; i++) {
        const Entry& en = kSmall[i];
        EXPECT_EQ(engine.units[i], Units(en)) << en.name;
        EXPECT_EQ(engine.totals[i], 1u);   // ResetProgress(0) leaves a total of 1
        if (en.dest == 0) continue;
        std::vector<uint8_t> got;
        ASSERT_TRUE(ReadBytes(PathOf(en), &got)) << en.name;
        EXPECT_EQ(got, Source(en.source)) << en.name;
        // The entries are an hour apart, so a time taken from the wrong entry shows up.
        EXPECT_EQ(MTime(PathOf(en)), (int64_t)(kMTime + 3600 * i)) << en.name;
    }
    // Destination 0 writes nothing anywhere.
    EXPECT_FALSE(Exists(d1 + "skip.txt"));
    EXPECT_FALSE(Exists(d2 + "skip.txt"));
    EXPECT_FALSE(Exists(dir + "skip.txt"));
    EXPECT_FALSE(engine.HasError());
}

TEST_P(Install, KeepExistingLeavesFileUntouched)
{
    // Prepare has already made d1, so "already exists" counts as success here.
    ASSERT_TRUE(CreateDirectoryA(d1.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(WriteText(d1 + "a.txt", "old contents"));
    // A date unlike the package's, so a changed time would be noticed even if the bytes were kept.
    ASSERT_TRUE(SetMTime(d1 + "a.txt", 1234567890));
    ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], true, false, false, false)) << engine.FirstError();
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadBytes(d1 + "a.txt", &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "old contents");
    EXPECT_EQ(MTime(d1 + "a.txt"), 1234567890);
    // Keeping applies per file: an entry whose target is missing is still written.
    ASSERT_TRUE(ReadBytes(d1 + "sub\\b.bin", &got));
    EXPECT_EQ(got, Source(1));
    EXPECT_EQ(engine.units.size(), 5u);   // the kept file still counts
    EXPECT_EQ(engine.units[0], Units(kSmall[0]));
}

TEST_P(Install, ReadOnlyTargetIsOverwritten)
{
    ASSERT_TRUE(WriteText(d1 + "a.txt", "read-only"));
    // Windows does not open a read-only file for writing, so the install has to deal with the
    // attribute itself.
    ASSERT_TRUE(SetFileAttributesA((d1 + "a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], false, false, false, false)) << engine.FirstError();
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadBytes(d1 + "a.txt", &got));
    EXPECT_EQ(got, Source(0));
    EXPECT_EQ(MTime(d1 + "a.txt"), (int64_t)kMTime);
}

// A folder where the file should go: it can be neither created nor opened.
TEST_P(Install, UnwritableTargetFailsAfterTenAttempts)
{
    struct Row {
        bool keep;
        bool answer;
    };
    // The second row shows that a folder does not count as an existing file to be kept: the write
    // is still tried and fails.
    for (Row row : {Row{false, false}, Row{true, false}, Row{false, true}}) {
        TestEngine e;
        // Starts from a new scratch folder, because the row before left a folder named a.txt
        // there.
        Prepare("small", e);
        ASSERT_TRUE(CreateDirectoryA((d1 + "a.txt").c_str(), nullptr));
        e.writeErrorAnswer = row.answer;
        DWORD t0 = GetTickCount();
        bool ok = e.InstallPackage(bundle.List()[0], row.keep, false, false, false);
        DWORD ms = GetTickCount() - t0;
        // Ten attempts have nine waits between them, 9 * 100 = 900 ms. The unsigned subtraction
        // holds even if the tick counter wraps.
        EXPECT_GE(ms, 900u) << "10 attempts, 100 ms apart";
        // The callback is asked once, after the last attempt, and not for each try.
        EXPECT_EQ(e.writeErrors, 1);
        EXPECT_EQ(std::string(e.FirstError()), "Error writing file " + d1 + "a.txt");
        EXPECT_EQ(ok, row.answer) << "WriteError decides";
        std::vector<uint8_t> got;
        EXPECT_EQ(ReadBytes(d1 + "sub\\b.bin", &got), row.answer) << "the install goes on only when told";
        // a.txt is the first entry, so a stop there reports no units. When told to go on, the
        // install counts the failed entry too and reaches 5.
        EXPECT_EQ(e.units.size(), row.answer ? 5u : 0u);
    }
}

TEST_P(Install, TopLevelOnlySkipsSubFoldersButCountsThem)
{
    ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], false, false, false, true)) << engine.FirstError();
    EXPECT_TRUE(Exists(d1 + "a.txt"));
    EXPECT_FALSE(Exists(d1 + "sub\\b.bin"));
    // Not even the empty folder is made for a skipped entry.
    EXPECT_FALSE(Exists(d1 + "sub"));
    ASSERT_EQ(engine.units.size(), 5u);
    EXPECT_EQ(engine.units[1], Units(kSmall[1]));
}

TEST_P(Install, MissingDestinationFails)
{
    TestEngine fresh;   // no destination table at all
    // Loads the entries without installing them, so ExtractAll can be called on an engine that has
    // no destinations.
    ASSERT_TRUE(fresh.LoadPkdata(bundle.List()[0]));
    EXPECT_FALSE(fresh.ExtractAll(false, false));
    EXPECT_STREQ(fresh.FirstError(), "Destination paths are not set");
    // Destination 2 unset: the install stops at name10.txt.
    engine.FreeDestinations();
    // Mode 1 is enough, as the folder is still on disk; freeing the table removed only the
    // recorded paths.
    ASSERT_TRUE(engine.SetDestination(1, d1.c_str(), 1));
    EXPECT_FALSE(engine.InstallPackage(bundle.List()[0], false, false, false, false));
    EXPECT_STREQ(engine.FirstError(), "Destination path #2 not set");
    // Files written before the failing entry stay; there is no rollback. skip.txt raises no error
    // on the way, since destination 0 needs no path.
    EXPECT_TRUE(Exists(d1 + "zero.dat"));
}

TEST_P(Install, PathLengthBoundary)
{
    // "name10.txt" has 10 characters: 249 + 10 = 259 still fits a 260-byte path buffer with its
    // NUL, while 250 + 10 = 260 does not.
    for (size_t folderLength : {249u, 250u}) {
        TestEngine e;
        Prepare("pathlen", e);
        std::string folder = dir;
        // Pads with as many letters as are needed for dir, padding and the last backslash to reach
        // folderLength exactly.
        folder += std::string(folderLength - dir.size() - 1, 'f') + "\\";
        ASSERT_EQ(folder.size(), folderLength);
        // Accepted for both lengths; the limit takes effect only when the file name is joined on.
        ASSERT_TRUE(e.SetDestination(2, folder.c_str(), 0)) << e.FirstError();
        bool ok = e.InstallPackage(bundle.List()[0], false, false, false, false);
        if (folderLength == 249) {
            EXPECT_TRUE(ok) << e.FirstError();
            std::vector<uint8_t> got;
            EXPECT_TRUE(ReadBytes(folder + "name10.txt", &got));
        } else {
            EXPECT_FALSE(ok);
            // A path that is too long is reported with the same text as a missing destination.
            EXPECT_STREQ(e.FirstError(), "Destination path #2 not set");
            EXPECT_FALSE(Exists(folder + "name10.txt"));
        }
    }
}

TEST_P(Install, ProgressStopAbortsInstallAndCompare)
{
    // Index 1 is the second entry, sub\b.bin. An install stopped this way fails with the text that
    // says "Compare".
    engine.stopAt = 1;
    EXPECT_FALSE(engine.InstallPackage(bundle.List()[0], false, false, false, false));
    EXPECT_STREQ(engine.FirstError(), "Error: Compare process aborted");
    EXPECT_TRUE(Exists(d1 + "sub\\b.bin"));   // the entry was written before its progress
    EXPECT_FALSE(Exists(d1 + "zero.dat"));
    engine.ClearErrors();
    // Restarts the call count. units holds two items after the stop, so the verify would otherwise
    // begin at index 2 and never meet stopAt.
    engine.units.clear();
    EXPECT_FALSE(engine.VerifyPackage(bundle.List()[0], true));
    EXPECT_STREQ(engine.FirstError(), "Error: Compare process aborted");
}

// One mutation of the installed files per row, then a verify that answers "go on".
TEST_P(Install, CompareTable)
{
    // "what" selects the change made to the installed files, and "expect" lists the mismatch texts
    // in the order of the package's entries.
    struct Row {
        const char* what;
        bool compareDate;
        std::vector<std::string> expect;   // mismatch texts, {} = a clean verify
    };
    ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], false, false, false, false)) << engine.FirstError();
    const std::string a = d1 + "a.txt", b = d1 + "sub\\b.bin", z = d1 + "zero.dat";
    const Row rows[] = {
        {"none", true, {}},
        {"missing", true, {"File " + a + " doesn't exist"}},
        {"flipped", true, {"File " + b + " compare error"}},
        {"size", true, {"File " + a + " doesn't match size of original"}},
        {"time+1", true, {"File " + a + " doesn't match date of original"}},
        {"time+1", false, {}},
        {"zero-time", true, {"File " + z + " doesn't match date of original"}},
        {"two", true, {"File " + a + " doesn't exist", "File " + b + " compare error"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (row.compareDate ? " with date" : " without date"));
        // Installing again before each row undoes the change of the row before.
        ASSERT_TRUE(engine.InstallPackage(bundle.List()[0], false, false, false, false));
        std::string w = row.what;
        std::vector<uint8_t> bytes;
        if (w == "missing" || w == "two") {
            ASSERT_TRUE(DeleteFileA(a.c_str()));
        }
        if (w == "flipped" || w == "two") {
            ASSERT_TRUE(ReadBytes(b, &bytes));
            // Flips one bit in the middle, so the size stays equal and only a comparison of the
            // contents can find it.
            bytes[bytes.size() / 2] ^= 1;
            ASSERT_TRUE(WriteBytes(b, bytes));
            // Writing changed the date. It is set back to entry 1's time so that the contents are
            // the only difference.
            ASSERT_TRUE(SetMTime(b, kMTime + 3600));
        }
        if (w == "size") {
            ASSERT_TRUE(ReadBytes(a, &bytes));
            bytes.push_back('!');
            ASSERT_TRUE(WriteBytes(a, bytes));
            // The date is restored here as well, leaving the extra byte as the one difference.
            ASSERT_TRUE(SetMTime(a, kMTime));
        }
        if (w == "time+1") {
            ASSERT_TRUE(SetMTime(a, kMTime + 1));
        }
        if (w == "zero-time") {
            // zero.dat is entry 2, packaged at kMTime + 2 * 3600; one second more is enough to
            // count as another date.
            ASSERT_TRUE(SetMTime(z, kMTime + 2 * 3600 + 1));
        }
        engine.ClearErrors();
        engine.mismatches.clear();
        engine.mismatchAnswer = true;
        // The verify succeeds despite differences, because CompareMismatch answered "go on" to
        // each of them.
        EXPECT_TRUE(engine.VerifyPackage(bundle.List()[0], row.compareDate)) << engine.FirstError();
        EXPECT_EQ(engine.mismatches, row.expect);
        // A second verify sees the same changed files, since verifying repairs nothing. With the
        // answer false, row "two" must report only its first text.
        if (!row.expect.empty()) {
            // Answered "fail", the verify stops at the first difference.
            engine.ClearErrors();
            engine.mismatches.clear();
            engine.mismatchAnswer = false;
            EXPECT_FALSE(engine.VerifyPackage(bundle.List()[0], row.compareDate));
            EXPECT_EQ(std::string(engine.FirstError()), row.expect[0]);
            EXPECT_EQ(engine.mismatches.size(), 1u);
        }
    }
}

// The last argument names the tests after their mode, as in CompareTable/file; without it they
// would be numbered. The scratch folder names follow from this.
INSTANTIATE_TEST_SUITE_P(Modes, Install, ::testing::Values("file", "inline"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// Package-file mode with no package file open: the entries come without data.
TEST(InstallNoData, EntryWithoutDataFailsInstallAndCompare)
{
    PackBundle bundle;
    std::string err;
    ASSERT_TRUE(bundle.Load(FixtureDir("small_file") + "\\packages.bundle", &err)) << err;
    std::string dir = Scratch("package_test_install", "nodata");
    TestEngine e;
    // Set by hand because UpdatePackage, which opens the package file, is not called here.
    e.packageFileMode = 1;
    ASSERT_TRUE(e.SetDestination(1, (dir + "d1").c_str(), 0));
    ASSERT_TRUE(e.SetDestination(2, (dir + "d2").c_str(), 0));
    EXPECT_FALSE(e.InstallPackage(bundle.List()[0], false, false, false, false));
    EXPECT_STREQ(e.FirstError(), "File #0 to be copied not found");
    EXPECT_FALSE(Exists(dir + "d1\\a.txt")) << "never an empty file for missing data";

    // An installed file of the right size and date is not taken as equal to missing data.
    std::vector<uint8_t> src = Source(0);
    // The right bytes, size and date are put in place, so nothing about the installed file itself
    // explains the failure that follows.
    ASSERT_TRUE(WriteBytes(dir + "d1\\a.txt", src));
    ASSERT_TRUE(SetMTime(dir + "d1\\a.txt", kMTime));
    e.ClearErrors();
    EXPECT_FALSE(e.VerifyPackage(bundle.List()[0], true));
    EXPECT_STREQ(e.FirstError(), "File #0 to be copied not found");
    // Missing data is an error outright: CompareMismatch is not asked, so its answer cannot let
    // the verify pass.
    EXPECT_TRUE(e.mismatches.empty());
    e.ClearErrors();
    EXPECT_FALSE(e.CompareInstalledFile((dir + "d1\\a.txt").c_str(), nullptr, (uint32_t)src.size(), true, kMTime,
                                        false));
    EXPECT_EQ(std::string(e.FirstError()), "File " + dir + "d1\\a.txt compare error");
    // Null data with a length of 5 is refused before a file is created.
    EXPECT_FALSE(e.WriteFileOnce((dir + "d1\\new.txt").c_str(), nullptr, 5, kMTime, false));
    EXPECT_FALSE(Exists(dir + "d1\\new.txt"));
}

TEST(InstallCopy, CopyFileToDestination)
{
    std::string dir = Scratch("package_test_install", "copy");
    TestEngine e;
    ASSERT_TRUE(e.SetDestination(1, (dir + "d1").c_str(), 0));
    std::string src = dir + "qzdrvhlp.sy_";
    ASSERT_TRUE(WriteText(src, "driver bytes"));
    ASSERT_TRUE(SetMTime(src, 1600000000));

    // The arguments begin with the source path, the destination number, whether the name is looked
    // up in the source folder, and the new file name.
    ASSERT_TRUE(e.CopyFileToDestination(src.c_str(), 1, false, "qzdrvhlp.sys", false, false, false))
        << e.FirstError();
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadBytes(dir + "d1\\qzdrvhlp.sys", &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "driver bytes");
    EXPECT_EQ(MTime(dir + "d1\\qzdrvhlp.sys"), 1600000000);

    // With a null new name the file keeps its own name.
    ASSERT_TRUE(e.CopyFileToDestination(src.c_str(), 1, false, nullptr, false, true, true)) << e.FirstError();
    EXPECT_TRUE(Exists(dir + "d1\\qzdrvhlp.sy_"));

    EXPECT_FALSE(e.CopyFileToDestination((dir + "missing.sy_").c_str(), 1, false, nullptr, false, false, false));
    EXPECT_EQ(std::string(e.FirstError()), "File " + dir + "missing.sy_ not found");

    e.ClearErrors();
    EXPECT_FALSE(e.CopyFileToDestination(src.c_str(), 7, false, nullptr, false, false, false));
    EXPECT_STREQ(e.FirstError(), "Destination path #7 not set");

    // One byte above the limit (a sparse file: nothing is read).
    std::string big = dir + "big.bin";
    // Opened without sharing, so the handle has to be closed before the engine can open the file.
    HANDLE h = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    at.QuadPart = 600000001;
    // Moves the position past the end and sets the end of file there, which gives the file its
    // length without writing data.
    ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    CloseHandle(h);
    e.ClearErrors();
    EXPECT_FALSE(e.CopyFileToDestination(big.c_str(), 1, false, nullptr, false, false, false));
    EXPECT_EQ(std::string(e.FirstError()), "File " + big + " too large");
    // Removed at once, so that a file of this length does not stay in the scratch folder.
    DeleteFileA(big.c_str());
}

// One entry by name (case ignored), under its own or a new name, with the single-copy accounting.
TEST_P(Install, CopyEntryAndInstallEntry)
{
    const uint32_t size1 = (uint32_t)Source(1).size();
    // viaInstall chooses InstallEntry, which gets the package and loads it itself, over CopyEntry,
    // which works on entries already loaded.
    struct Row {
        bool viaInstall;
        const char* name;
        const char* newName;
        const char* written;   // below d1
    };
    // A new name replaces the whole relative path: "renamed.bin" lands directly in d1 and not in
    // d1\sub. Folders in the new name, such as "deeper", are made when needed.
    const Row rows[] = {
        {true, "SUB\\B.BIN", nullptr, "sub\\b.bin"},
        {false, "sub\\b.bin", "renamed.bin", "renamed.bin"},
        {true, "Sub\\b.bin", "deeper\\x.bin", "deeper\\x.bin"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.written);
        TestEngine e;
        Prepare("small", e);
        // Sets the overall total that Progress reports back below as 5000.
        e.ResetProgress(5000);
        if (!r.viaInstall) {
            // CopyEntry searches the loaded entries, so the package has to be loaded first.
            ASSERT_TRUE(e.LoadPkdata(bundle.List()[0]));
        }
        bool ok = r.viaInstall ? e.InstallEntry(bundle.List()[0], r.name, r.newName, false, true, true)
                               : e.CopyEntry(r.name, r.newName, false, true, true);
        ASSERT_TRUE(ok) << e.FirstError();
        std::vector<uint8_t> got;
        ASSERT_TRUE(ReadBytes(d1 + r.written, &got));
        EXPECT_EQ(got, Source(1));
        EXPECT_EQ(MTime(d1 + r.written), (int64_t)(kMTime + 3600));
        EXPECT_FALSE(Exists(d1 + "a.txt")) << "only the one entry";
        // Units: size + the written name's length + 10, in either mode.
        uint32_t units = size1 + (uint32_t)strlen(r.newName ? r.newName : "sub\\b.bin") + 10;
        // The name as written counts: "renamed.bin" has 11 characters and gives size1 + 21, while
        // "sub\b.bin" has 9 and gives size1 + 19.
        ASSERT_EQ(e.calls.size(), 1u);
        const TestEngine::Call& c = e.calls[0];
        // 0 although sub\b.bin is the second entry of the package, so this is not its position
        // there.
        EXPECT_EQ(c.ifile, 0);
        EXPECT_EQ(c.size, units);
        EXPECT_EQ(c.partDone, units);
        EXPECT_EQ(c.partTotal, e.payloadLength);
        EXPECT_EQ(c.files, 1);
        EXPECT_EQ(c.done, units);
        EXPECT_EQ(c.total, 5000u);
    }

    // Absent, stopped, and a write that fails.
    TestEngine e;
    Prepare("small", e);
    ASSERT_TRUE(e.LoadPkdata(bundle.List()[0]));
    EXPECT_FALSE(e.CopyEntry("nope.txt", nullptr, false, false, false));
    EXPECT_STREQ(e.FirstError(), "File nope.txt to be copied not found");
    e.ClearErrors();
    EXPECT_FALSE(e.InstallEntry(bundle.List()[0], nullptr, nullptr, false, false, false));
    // A null name is treated as an empty one, which leaves two spaces in the text.
    EXPECT_STREQ(e.FirstError(), "File  to be copied not found");
    e.ClearErrors();
    // Index 0 is right because the two failed searches above reported no progress.
    e.stopAt = 0;
    EXPECT_FALSE(e.CopyEntry("a.txt", nullptr, false, false, false));
    EXPECT_STREQ(e.FirstError(), "Error: Copy process aborted");
    EXPECT_TRUE(Exists(d1 + "a.txt")) << "written before the stop";
    e.ClearErrors();
    e.stopAt = -1;
    // A folder in the file's place makes the write fail, as in the install test above.
    ASSERT_TRUE(CreateDirectoryA((d2 + "name10.txt").c_str(), nullptr));
    EXPECT_FALSE(e.CopyEntry("NAME10.TXT", nullptr, false, false, false));
    // The text carries the name as stored in the package, not the upper-case name that was asked
    // for.
    EXPECT_EQ(std::string(e.FirstError()), "Error writing file " + d2 + "name10.txt");
    EXPECT_EQ(e.calls.size(), 1u) << "a failed write is not counted";
}

// The times of a written file that cannot be set: a path ending in "ax" still counts as
// written (one attempt); any other path fails each of its ten attempts.
namespace {
// Kept outside any class because the replacement below is a plain function with no object to store
// its records in.
int timeCalls = 0;
FILETIME lastAccess, lastModified;
// Has the signature of SetFileTime and fails each time, after noting the times it was asked to
// set. It reads both pointers, so the engine must pass an access and a modification time.
BOOL WINAPI FailingSetFileTime(HANDLE, const FILETIME*, const FILETIME* access, const FILETIME* modified)
{
    timeCalls++;
    lastAccess = *access;
    lastModified = *modified;
    return FALSE;
}
}  // namespace

TEST(InstallTimes, AxEndingExcusesTheTimes)
{
    std::string dir = Scratch("package_test_install", "times");
    struct Row {
        const char* name;
        bool ok;
        int calls;
    };
    // The last two letters of the path decide, with case respected and no dot needed: "ax" alone
    // passes, "driver.AX" does not, and "driver.axe" ends in "xe".
    const Row rows[] = {{"driver.ax", true, 1}, {"ax", true, 1}, {"driver.AX", false, 10},
                        {"driver.axe", false, 10}, {"x.bin", false, 10}};
    // The call is replaced for the whole program, so it is put back at the end. The loop uses
    // EXPECT and not ASSERT, because an early return would leave the replacement in place.
    auto saved = pack_SetFileTimeCall;
    pack_SetFileTimeCall = FailingSetFileTime;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestEngine e;
        // A known start time, so the access time can be checked exactly.
        e.startTime = 1600000000;
        timeCalls = 0;
        std::string path = dir + r.name;
        const uint8_t bytes[] = {'d', 'a', 't', 'a'};
        EXPECT_EQ(e.WriteFile(path.c_str(), bytes, 4, kMTime, false), r.ok);
        EXPECT_EQ(timeCalls, r.calls);
        EXPECT_EQ(e.HasError(), !r.ok);
        if (!r.ok) {
            EXPECT_EQ(std::string(e.FirstError()), "Error writing file " + path);
        }
        std::vector<uint8_t> got;
        // The bytes are on disk even when WriteFile reports failure, since only the setting of the
        // times went wrong.
        EXPECT_TRUE(ReadBytes(path, &got) && got.size() == 4);
        // What would have been set: access = the engine's start, modification = the file's time.
        EXPECT_EQ(ToUnix100ns(lastAccess), 1600000000ull * 10000000ull);
        // File times count units of 100 ns, so seconds are multiplied by 10,000,000, in 64 bits.
        EXPECT_EQ(ToUnix100ns(lastModified), (uint64_t)kMTime * 10000000ull);
    }
    pack_SetFileTimeCall = saved;
}

// The source folder of the .dat files: only its drive and folder part count; empty means
// the program's own folder.
TEST(InstallSource, SourceFolderFamily)
{
    std::string dir = Scratch("package_test_install", "source");
    ASSERT_TRUE(WriteText(dir + "pkg.dat", "dat bytes"));
    ASSERT_TRUE(WriteText(dir + "drv.sy_", "driver"));
    ASSERT_TRUE(SetMTime(dir + "drv.sy_", 1600000000));
    TestEngine e;
    // Room for a path of 259 characters and its NUL.
    char out[260];

    e.SetSourceFolder(dir.c_str());
    ASSERT_TRUE(e.MakeSourcePath("pkg", ".dat", out));
    EXPECT_EQ(std::string(out), dir + "pkg.dat");
    // What follows the last backslash is taken as a file name. A folder given without its trailing
    // backslash would therefore lose its last part.
    e.SetSourceFolder((dir + "ignored.exe").c_str());   // the file part is dropped
    ASSERT_TRUE(e.MakeSourcePath("pkg", ".dat", out));
    EXPECT_EQ(std::string(out), dir + "pkg.dat");
    // Adds ".dat" itself, while SourceFileExists below takes the extension as an argument.
    EXPECT_TRUE(e.DatFileExists("pkg"));
    EXPECT_FALSE(e.DatFileExists("none"));
    EXPECT_TRUE(e.SourceFileExists("drv", ".sy_"));
    EXPECT_FALSE(e.SourceFileExists("drv", ".sys"));
    FILE* f = e.OpenDatFile("pkg");
    ASSERT_NE(f, nullptr);
    // Zeroed first, so the 9 bytes read are followed by a NUL and can be compared as a string.
    char buf[16] = {};
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 9u);
    EXPECT_STREQ(buf, "dat bytes");
    fclose(f);
    EXPECT_FALSE(e.HasError());
    // The quiet form records no error. It is tried before the failing OpenDatFile, whose text
    // would otherwise hide the difference.
    EXPECT_EQ(e.OpenDatFileQuiet("none"), nullptr);
    EXPECT_FALSE(e.HasError());
    EXPECT_EQ(e.OpenDatFile("none"), nullptr);
    EXPECT_STREQ(e.FirstError(), "File none couldn't be opened");

    // From the source folder to a destination, keeping the date; a new name or its own.
    e.ClearErrors();
    ASSERT_TRUE(e.SetDestination(1, (dir + "d1").c_str(), 0));
    // The third argument true makes the engine look for "drv.sy_" in the source folder instead of
    // taking it as a full path.
    ASSERT_TRUE(e.CopyFileToDestination("drv.sy_", 1, true, "drv.sys", false, true, true)) << e.FirstError();
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadBytes(dir + "d1\\drv.sys", &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "driver");
    EXPECT_EQ(MTime(dir + "d1\\drv.sys"), 1600000000);
    ASSERT_TRUE(e.CopyFileToDestination("pkg.dat", 1, true, nullptr, false, false, false)) << e.FirstError();
    EXPECT_TRUE(Exists(dir + "d1\\pkg.dat"));
    EXPECT_FALSE(e.CopyFileToDestination("gone.sy_", 1, true, nullptr, false, false, false));
    EXPECT_EQ(std::string(e.FirstError()), "File " + dir + "gone.sy_ not found");

    // A path past 259 characters is not built.
    e.ClearErrors();
    // Makes folder plus name 256 characters long. That fits, but ".dat" brings it to 260, one more
    // than the limit of 259.
    std::string longName(260 - dir.size() - 4, 'n');
    EXPECT_TRUE(e.MakeSourcePath(longName.c_str(), "", out));
    EXPECT_FALSE(e.MakeSourcePath(longName.c_str(), ".dat", out));
    EXPECT_FALSE(e.CopyFileToDestination((longName + ".dat").c_str(), 1, true, nullptr, false, false, false));
    // No full path could be built, so the text shows the bare name, cut to 220 characters if it is
    // longer.
    EXPECT_EQ(std::string(e.FirstError()), "File " + (longName + ".dat").substr(0, 220) + " not found");

    // Empty (and null) mean the program's folder; at most 259 characters are kept.
    char module[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    ASSERT_GT(n, 0u);
    // Keeps everything up to and including the last backslash of the program's path.
    std::string progDir(module, strrchr(module, '\\') + 1);
    // The cast gives both items the type const char*, which the braced list needs.
    for (const char* folder : {"", (const char*)nullptr}) {
        e.SetSourceFolder(folder);
        ASSERT_TRUE(e.MakeSourcePath("pkg", ".dat", out));
        EXPECT_EQ(std::string(out), progDir + "pkg.dat");
    }
    std::string tooLong = "T:\\" + std::string(300, 'f') + "\\";
    // The cut leaves "T:\" and 256 letters but not the closing backslash, so the letters count as
    // a file name and are dropped.
    e.SetSourceFolder(tooLong.c_str());   // cut to 259: the trailing part is then a file name
    // An empty name and extension return the source folder itself.
    ASSERT_TRUE(e.MakeSourcePath("", "", out));
    EXPECT_EQ(std::string(out), "T:\\");
}

}  // namespace
