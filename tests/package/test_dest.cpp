// Destination folders (modes 0, 1, 2), error texts, and the operating-system probe under Wine.
#include <gtest/gtest.h>
#include <direct.h>
#include <sys/stat.h>
#include <string>
#include "package/pack_engine.h"

namespace {

// Parent of the per-test folders. The T: drive has to exist and be writable for these tests.
const char kDir[] = "T:\\package_dest";

// False for a missing path and also for a plain file, so a false answer alone does not prove that
// nothing is there.
bool IsDir(const std::string& p) {
    struct _stat st;
    return _stat(p.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR);
}

// Gives each test its own folder, named after the test, and a new engine with no destinations and
// no errors.
class Dest : public ::testing::Test {
protected:
    void SetUp() override {
        // The result is ignored because the folder is normally there already from an earlier test,
        // and _mkdir then fails.
        _mkdir(kDir);
        base = std::string(kDir) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind. There is no clean-up after a test, so its files
        // stay until the next run.
        RemoveTree(base);
        _mkdir(base.c_str());
    }
    // Empties the folder before removing it, since RemoveDirectoryA fails on a folder with
    // contents. A missing path does no harm: the search finds nothing.
    static void RemoveTree(const std::string& p) {
        // Shallow trees only: files and one level of folders.
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((p + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string n = fd.cFileName;
                // Without this skip the recursion would enter the folder itself again, or climb to
                // its parent and delete there.
                if (n == "." || n == "..") continue;
                std::string full = p + "\\" + n;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &fd));
            // The search is closed first, as an open handle on the folder can hold up its removal.
            FindClose(h);
        }
        RemoveDirectoryA(p.c_str());
    }
    // Has no trailing backslash; the tests add one before each name.
    std::string base;
    PackEngine e;
};

TEST_F(Dest, Mode0CreatesMissingFolderAndStoresItWithBackslash) {
    std::string p = base + "\\new";
    ASSERT_FALSE(IsDir(p));
    EXPECT_EQ(nullptr, e.GetDestination(3));   // no table yet
    ASSERT_TRUE(e.SetDestination(3, p.c_str(), 0)) << e.LastError();
    EXPECT_TRUE(IsDir(p));
    EXPECT_EQ(p + "\\", e.GetDestination(3));
    EXPECT_FALSE(e.HasError());
    // An existing folder is fine, and given with a backslash it is stored unchanged.
    ASSERT_TRUE(e.SetDestination(4, (p + "\\").c_str(), 0));
    EXPECT_EQ(p + "\\", e.GetDestination(4));
}

TEST_F(Dest, Mode0FailureGivesTwoCreateTexts) {
    std::string p = base + "\\missing\\deeper";   // one mkdir only: the parent is missing
    EXPECT_FALSE(e.SetDestination(5, p.c_str(), 0));
    EXPECT_FALSE(IsDir(p));
    EXPECT_EQ("Error creating directory " + p, e.FirstError());
    // Both getters give the create text, so no verify text was recorded after the failed creation.
    EXPECT_EQ("Error creating directory " + p, e.LastError());
    EXPECT_EQ(nullptr, e.GetDestination(5));
}

TEST_F(Dest, Mode0OverAFileFailsVerification) {
    std::string p = base + "\\file.txt";
    FILE* f = fopen(p.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
    EXPECT_FALSE(e.SetDestination(6, p.c_str(), 0));
    EXPECT_EQ("Error creating directory " + p, e.FirstError());
    // Needed before the next check, because FirstError keeps its text until it is cleared.
    e.ClearErrors();
    // The same plain file fails in both modes; only the text differs, "creating" for mode 0 and
    // "verifying" for mode 1.
    EXPECT_FALSE(e.SetDestination(6, p.c_str(), 1));
    EXPECT_EQ("Error verifying directory " + p, e.FirstError());
}

TEST_F(Dest, Mode1VerifiesOnly) {
    std::string p = base + "\\absent";
    EXPECT_FALSE(e.SetDestination(7, p.c_str(), 1));
    EXPECT_EQ("Error verifying directory " + p, e.LastError());
    EXPECT_FALSE(IsDir(p));
    EXPECT_TRUE(e.SetDestination(7, base.c_str(), 1));
    EXPECT_EQ(base + "\\", e.GetDestination(7));
}

TEST_F(Dest, Mode2RecordsWithoutTouchingTheDisk) {
    std::string p = base + "\\never\\made";
    ASSERT_TRUE(e.SetDestination(8, p.c_str(), 2));
    EXPECT_FALSE(IsDir(base + "\\never"));
    EXPECT_EQ(p + "\\", e.GetDestination(8));
    ASSERT_TRUE(e.SetDestination(8, "Z:\\other\\", 2));   // the same number twice: the second wins
    EXPECT_STREQ("Z:\\other\\", e.GetDestination(8));
    // Mode 7 is accepted like mode 2, and "c:" just gets its backslash. 255 is a usable number,
    // while 256 and -1 below give null.
    ASSERT_TRUE(e.SetDestination(255, "c:", 7));
    EXPECT_STREQ("c:\\", e.GetDestination(255));
    EXPECT_EQ(nullptr, e.GetDestination(256));
    EXPECT_EQ(nullptr, e.GetDestination(-1));
    e.FreeDestinations();
    EXPECT_EQ(nullptr, e.GetDestination(8));
}

TEST_F(Dest, InvalidPathAndErrorTexts) {
    // Null and empty paths are refused with the same text, even in mode 2, which does not look at
    // the disk.
    EXPECT_FALSE(e.SetDestination(1, nullptr, 2));
    EXPECT_STREQ("Invalid directory", e.FirstError());
    EXPECT_FALSE(e.SetDestination(1, "", 0));
    EXPECT_STREQ("Invalid directory", e.LastError());
    EXPECT_FALSE(e.MakeDirectory((base + "\\x\\y").c_str(), 1));
    EXPECT_STREQ("Invalid directory", e.FirstError());   // the first text stays until cleared
    EXPECT_EQ("Error verifying directory " + base + "\\x\\y", e.LastError());
    e.ClearErrors();
    EXPECT_FALSE(e.HasError());
    EXPECT_STREQ("", e.LastError());
    // Texts are cut to 255 characters; the formats bound their strings.
    std::string longPath = base + "\\" + std::string(240, 'q');
    EXPECT_FALSE(e.MakeDirectory(longPath.c_str(), 1));
    // The fixed words take 26 characters and the path is cut to 220, giving 246. longPath has 281
    // characters here, so the cut does take place.
    EXPECT_EQ(("Error verifying directory " + longPath).substr(0, 26 + 220), e.LastError());
}

TEST_F(Dest, MakeDirectoryAndFolderHelpers) {
    std::string p = base + "\\made";
    EXPECT_TRUE(e.MakeDirectory(p.c_str(), 0));
    EXPECT_TRUE(IsDir(p));
    EXPECT_TRUE(e.MakeDirectory((base + "\\not\\there").c_str(), 2));
    EXPECT_FALSE(IsDir(base + "\\not"));
    EXPECT_EQ(nullptr, e.GetDestination(0));   // MakeDirectory records nothing
    // Makes a, a\b and a\b\c in turn, and treats the last part as a file name for which no folder
    // is made.
    EXPECT_TRUE(e.CreateFileFolders((base + "\\a\\b\\c\\file.dat").c_str()));
    EXPECT_TRUE(IsDir(base + "\\a\\b\\c"));
    EXPECT_FALSE(IsDir(base + "\\a\\b\\c\\file.dat"));
    EXPECT_TRUE(e.CreateFolder((base + "\\one").c_str()));
    // Stricter than SetDestination with mode 0, which accepts a folder that exists.
    EXPECT_FALSE(e.CreateFolder((base + "\\one").c_str()));   // exists already
    EXPECT_EQ("Error creating directory " + base + "\\one", e.LastError());
}

TEST(OsProbe, WineReportsNtFamilyAndWow64AsThePrefix) {
    PackEngine e;
    EXPECT_EQ(3, e.osKind);
    // A 64-bit prefix has the 32-bit system folder SysWOW64.
    char win[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(win, sizeof win), 0u);
    // The expected answer comes from the disk, so the test holds in 32-bit and 64-bit prefixes
    // alike.
    bool prefix64 = IsDir(std::string(win) + "\\syswow64");
    EXPECT_EQ(prefix64, e.IsWow64());
    uint8_t kind = e.osKind;
    // The constructor has already set osKind; a second detection must reach the same value.
    e.DetectOsKind();
    EXPECT_EQ(kind, e.osKind);
}

}  // namespace
