// Listings, file removal and creating directory levels on the scratch drive
// (T:\util_test_pcdir_files), checked through the Windows file API.
#include <gtest/gtest.h>

#include <string.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "util/pcdir.h"
#include "util/pcfile.h"

namespace {

// Checks listing, removal and folder creation by building real files under one scratch folder and
// reading the results back through the Windows API. The fixture empties and recreates that folder
// before each test that uses it, since tests leave their files behind and may move the current
// folder into it. A whole listing is gathered into a set, so the order in which entries arrive
// does not matter. The attribute filter typemask is tested on its own, without the drive.
const std::string kBase = "T:\\util_test_pcdir_files";

// DeleteFile refuses a read-only file, so attributes are reset before the removal; ro.txt from the
// removal test could otherwise survive into the next run. With the error code, a missing folder
// does not throw and the loop has nothing to visit.
void wipe(const std::string& p)
{
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(p, ec))
        SetFileAttributesA(e.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(p, ec);
}

// A failed assertion leaves only this helper, and the calling test runs on. With
// FILE_ATTRIBUTE_READONLY the new handle can still write, because the attribute binds later opens.
void write_file(const std::string& p, const std::string& text, DWORD attr = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE h = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attr, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << p;
    DWORD n;
    WriteFile(h, text.data(), (DWORD)text.size(), &n, nullptr);
    CloseHandle(h);
}

bool is_dir(const std::string& p)
{
    DWORD a = GetFileAttributesA(p.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so testing the directory bit alone would take a
    // missing path for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::string& p)
{
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

struct Entry {
    int kind;
    std::string name;
    // Sets order by name alone, so a name listed twice would be kept once, with its first kind.
    // Comparing two sets goes through operator==, which also checks the kind.
    bool operator<(const Entry& o) const { return name < o.name; }
    bool operator==(const Entry& o) const { return kind == o.kind && name == o.name; }
};

// The result is empty both when the open fails and when nothing matches, so tests of a failed open
// call pcdir_Open directly.
std::set<Entry> list(const std::string& path, unsigned char mode)
{
    std::set<Entry> out;
    void* l = pcdir_Open(path.c_str(), mode);
    if (!l)
        return out;
    _ofile f;
    while (pcdir_Read(l, &f))
        out.insert({f.kind, f.name});
    pcdir_Close(l);
    return out;
}

class PcdirFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        saved_cwd_ = cwd;
        wipe(kBase);
        ASSERT_TRUE(CreateDirectoryA(kBase.c_str(), nullptr));
    }
    // Windows will not remove a folder that is a process's current one, and the next SetUp has to
    // remove this tree.
    void TearDown() override { SetCurrentDirectoryA(saved_cwd_.c_str()); }
    std::string saved_cwd_;
};

// Writes a file with a given local modification time.
void write_at(const std::string& p, int y, int mo, int d, int h, int mi, int s)
{
    write_file(p, "hello");
    SYSTEMTIME st = {};
    st.wYear = (WORD)y;
    st.wMonth = (WORD)mo;
    st.wDay = (WORD)d;
    st.wHour = (WORD)h;
    st.wMinute = (WORD)mi;
    st.wSecond = (WORD)s;
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    // File times are kept in UTC, while the listing is expected to report the local time given
    // here.
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE hf = CreateFileA(p.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hf, INVALID_HANDLE_VALUE);
    // Only the last-write time is set; the two nulls leave creation and access times as they are.
    SetFileTime(hf, nullptr, nullptr, &utc);
    CloseHandle(hf);
}

}  // namespace

TEST(Typemask, Filter)
{
    // Mode 2 takes files, 4 folders, 6 both and 1 everything. Bit 0x02 shuts an entry out of the
    // file and folder modes: 0x12 fails under 4 but passes under 1. Mode 0 passes nothing.
    const struct {
        unsigned char attr, mode;
        int pass;
    } cases[] = {
        {0x20, 2, 1}, {0x20, 4, 0}, {0x10, 4, 1}, {0x10, 2, 0}, {0x10, 6, 1}, {0x22, 2, 0},
        {0x12, 4, 0}, {0x08, 6, 0}, {0x08, 1, 1}, {0x12, 1, 1}, {0x20, 0, 0}, {0x01, 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typemask(c.attr, c.mode), c.pass) << (int)c.attr << " " << (int)c.mode;
}

TEST_F(PcdirFiles, ListingModesAndEntries)
{
    std::string d = kBase + "\\List";
    ASSERT_TRUE(CreateDirectoryA(d.c_str(), nullptr));
    write_at(d + "\\Alpha.TXT", 2005, 1, 15, 10, 20, 31);
    write_file(d + "\\hidden.txt", "h", FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(CreateDirectoryA((d + "\\Sub").c_str(), nullptr));
    std::string ld = lower(d) + "\\";

    void* l = pcdir_Open((d + "\\").c_str(), PCDIR_FILES);
    ASSERT_NE(l, nullptr);
    _ofile f;
    ASSERT_EQ(pcdir_Read(l, &f), 1);
    EXPECT_EQ(f.kind, PCDIR_FILES);
    EXPECT_EQ(std::string(f.name), ld + "alpha.txt");
    EXPECT_EQ(f.size, 5ul);
    // A tm counts years from 1900, and months and days of the year from 0, so 15 January 2005
    // reads as 105, 0 and 14.
    EXPECT_EQ(f.mtime.tm_year, 105);
    EXPECT_EQ(f.mtime.tm_mon, 0);
    EXPECT_EQ(f.mtime.tm_mday, 15);
    EXPECT_EQ(f.mtime.tm_hour, 10);
    EXPECT_EQ(f.mtime.tm_min, 20);
    EXPECT_EQ(f.mtime.tm_sec, 30);   // DOS times count two-second steps
    EXPECT_EQ(f.mtime.tm_wday, 6);   // a Saturday
    EXPECT_EQ(f.mtime.tm_yday, 14);
    EXPECT_EQ(pcdir_Read(l, &f), 0);  // hidden files and folders are skipped
    pcdir_Close(l);

    EXPECT_EQ(list(d + "\\", PCDIR_DIRS),
              (std::set<Entry>{{4, ld + "."}, {4, ld + ".."}, {4, ld + "sub"}}));
    EXPECT_EQ(list(d + "\\", PCDIR_FILES | PCDIR_DIRS),
              (std::set<Entry>{{4, ld + "."}, {4, ld + ".."}, {4, ld + "sub"}, {2, ld + "alpha.txt"}}));
    // PCDIR_ALL reports kind 1 for every entry, so the caller cannot tell folders from files by
    // the kind in this mode.
    EXPECT_EQ(list(d + "\\", PCDIR_ALL),
              (std::set<Entry>{{1, ld + "."}, {1, ld + ".."}, {1, ld + "sub"}, {1, ld + "alpha.txt"},
                               {1, ld + "hidden.txt"}}));
    // A pattern, and the folder named without its trailing backslash.
    EXPECT_EQ(list(d + "\\*.txt", PCDIR_FILES), (std::set<Entry>{{2, ld + "alpha.txt"}}));
    EXPECT_EQ(list(d + "\\A*", PCDIR_ALL), (std::set<Entry>{{1, ld + "alpha.txt"}}));
    EXPECT_EQ(list(d, PCDIR_FILES), (std::set<Entry>{{2, ld + "alpha.txt"}}));
    // The current folder: null or empty path, names without a folder part.
    ASSERT_TRUE(SetCurrentDirectoryA(d.c_str()));
    // With no folder part in the path, the names come back bare instead of with the "ld" prefix
    // used above.
    EXPECT_EQ(list("", PCDIR_FILES), (std::set<Entry>{{2, "alpha.txt"}}));
    void* cur = pcdir_Open(nullptr, PCDIR_DIRS);
    ASSERT_NE(cur, nullptr);
    pcdir_Close(cur);
}

TEST_F(PcdirFiles, ListingFailuresAndLongNames)
{
    // A missing folder shows at the open, as a null list, and not as a listing without entries.
    EXPECT_EQ(pcdir_Open((kBase + "\\missing\\").c_str(), PCDIR_FILES), nullptr);
    EXPECT_EQ(pcdir_Open((kBase + "\\missing\\*.txt").c_str(), PCDIR_FILES), nullptr);
    _ofile f;
    EXPECT_EQ(pcdir_Read(nullptr, &f), 0);
    pcdir_Close(nullptr);

    // Folder part and entry name beyond the 141 characters of the field.
    std::string longname(150 - kBase.size(), 'n');
    // The base has 24 characters and the name 126, so with the backslash the full path is 151
    // characters long.
    write_file(kBase + "\\" + longname, "x");
    write_file(kBase + "\\short", "x");
    std::set<std::string> names;
    void* l = pcdir_Open((kBase + "\\").c_str(), PCDIR_FILES);
    ASSERT_NE(l, nullptr);
    // The filling leaves no zero byte in the field, so the terminator found after the first read
    // must have been written by pcdir_Read.
    memset(f.name, 'Z', sizeof f.name);
    while (pcdir_Read(l, &f)) {
        ASSERT_NE(memchr(f.name, 0, sizeof f.name), nullptr);
        names.insert(f.name);
    }
    pcdir_Close(l);
    // The entry that is too long is still reported, with an empty name instead of a cut one, and
    // the listing goes on to the others.
    EXPECT_EQ(names, (std::set<std::string>{"", lower(kBase) + "\\short"}));
}

TEST_F(PcdirFiles, RemoveOnceAndDelfile)
{
    std::string rw = kBase + "\\rw.txt", ro = kBase + "\\ro.txt";
    write_file(rw, "w");
    write_file(ro, "r", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(pcfile_Remove(rw.c_str()), 1);
    EXPECT_FALSE(exists(rw));
    EXPECT_EQ(pcfile_Remove(ro.c_str()), 0);  // no second attempt
    EXPECT_TRUE(exists(ro));
    // Removing a file that is already gone also counts as failure.
    EXPECT_EQ(pcfile_Remove(rw.c_str()), 0);
}

TEST_F(PcdirFiles, CreateAllNested)
{
    std::string a = kBase + "\\a";
    ASSERT_TRUE(CreateDirectoryA(a.c_str(), nullptr));
    EXPECT_EQ(pcdir_CreateAll((a + "\\b\\c\\file.dat").c_str()), 1);
    EXPECT_TRUE(is_dir(a + "\\b"));
    EXPECT_TRUE(is_dir(a + "\\b\\c"));
    EXPECT_FALSE(exists(a + "\\b\\c\\file.dat"));  // the name part is not created
    EXPECT_EQ(pcdir_CreateAll((a + "\\b\\c\\file.dat").c_str()), 1);  // all present
    // The trailing backslash makes y a folder to create; without it y would be taken as the name
    // part.
    EXPECT_EQ(pcdir_CreateAll((a + "\\x\\y\\").c_str()), 1);
    EXPECT_TRUE(is_dir(a + "\\x\\y"));

    write_file(a + "\\plain", "f");  // a file where a folder should be
    EXPECT_EQ(pcdir_CreateAll((a + "\\plain\\sub\\").c_str()), 0);
    // The folder path is 157 characters, well under the 248 that CreateDirectoryA allows, so the
    // refusal comes from pcdir_CreateAll's own limit.
    EXPECT_EQ(pcdir_CreateAll((a + "\\" + std::string(130, 'q') + "\\f").c_str()), 0);
    EXPECT_EQ(pcdir_CreateAll("file.dat"), 1);  // nothing to create
}

TEST_F(PcdirFiles, CreateAllUnderTheRoot)
{
    wipe(kBase);
    // If the folder were still there, the next call would succeed without creating anything and
    // prove nothing.
    ASSERT_FALSE(exists(kBase));
    EXPECT_EQ(pcdir_CreateAll((kBase + "\\").c_str()), 1);  // first level under T:\ itself
    EXPECT_TRUE(is_dir(kBase));
    EXPECT_EQ(pcdir_CreateAll((kBase + "\\").c_str()), 1);

    // The root of the current drive: "\" with no drive letter.
    ASSERT_TRUE(SetCurrentDirectoryA((kBase + "\\").c_str()));
    wipe(kBase + "\\r1");
    EXPECT_EQ(pcdir_CreateAll("\\util_test_pcdir_files\\r1\\r2\\name"), 1);
    EXPECT_TRUE(is_dir(kBase + "\\r1\\r2"));
}

TEST_F(PcdirFiles, CreateAllRelative)
{
    std::string rel = kBase + "\\rel";
    ASSERT_TRUE(CreateDirectoryA(rel.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA(rel.c_str()));
    EXPECT_EQ(pcdir_CreateAll("one\\"), 1);
    EXPECT_TRUE(is_dir(rel + "\\one"));
    EXPECT_EQ(pcdir_CreateAll("x\\y\\z\\file.txt"), 1);
    EXPECT_TRUE(is_dir(rel + "\\x\\y\\z"));
    // Drive-relative: the current folder of T:.
    EXPECT_EQ(pcdir_CreateAll("t:dr\\inner\\"), 1);
    // No backslash follows "t:", so the path starts at the current folder of that drive, which the
    // call above set to rel.
    EXPECT_TRUE(is_dir(rel + "\\dr\\inner"));
}
