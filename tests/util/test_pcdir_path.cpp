// Path building, splitting and walking, and the 8.3 name and path checks.
#include <gtest/gtest.h>

#include <string.h>

#include "tests/util/strfile_text.h"
#include "util/pcdir.h"
#include "util/pcdir_link.h"
#include "util/pcfile.h"

// Feeds tables of short paths to the path and name routines and compares the return code and the
// text written. The typed suites run each table once with char and once with wchar_t, so both
// versions must agree; the plain tests use one character type. Sizes count characters including
// the terminator, and many cases sit exactly at the size that fits and one below it. Where the
// return code is 0, the buffer's content is not checked.
template <class C>
class PathPair : public ::testing::Test {};
using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(PathPair, CharTypes);

TYPED_TEST(PathPair, MakePath)
{
    using C = TypeParam;
    // A backslash is added unless the text is empty or already ends in a backslash or colon.
    // "c:\dir" becomes 7 characters, so size 8 with the terminator works and 7 fails.
    const struct {
        const char* dir;
        int size, ok;
        const char* out;
    } cases[] = {
        {"c:\\dir", 7, 0, ""}, {"c:\\dir", 8, 1, "c:\\dir\\"}, {"c:\\dir\\", 8, 1, "c:\\dir\\"},
        {"c:\\dir\\", 7, 0, ""}, {"", 1, 1, ""}, {"c:", 3, 1, "c:"}, {"a", 3, 1, "a\\"},
    };
    for (const auto& c : cases) {
        Buf<C> b("untouched");
        auto dir = T<C>(c.dir);
        EXPECT_EQ(pcdir_MakePath((C*)b, c.size, dir.c_str()), c.ok) << c.dir << " " << c.size;
        if (c.ok) {
            EXPECT_EQ(b.str(), c.out);
        }
    }
    Buf<C> same("x\\y");  // in place
    EXPECT_EQ(pcdir_MakePath((C*)same, 10, same.b), 1);
    EXPECT_EQ(same.str(), "x\\y\\");
}

TYPED_TEST(PathPair, Split)
{
    using C = TypeParam;
    // The cut falls after the last backslash, and a colon counts only when there is no backslash:
    // "a:b\c:d" gives "a:b\" and "c:d". The two parts joined give the path back.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"c:\\dir\\file.txt", "c:\\dir\\", "file.txt"}, {"c:file.txt", "c:", "file.txt"},
        {"file.txt", "", "file.txt"}, {"c:\\dir\\", "c:\\dir\\", ""}, {"a:b\\c:d", "a:b\\", "c:d"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Buf<C> d(""), n("");
        auto p = T<C>(c.path);
        EXPECT_EQ(pcdir_Split(p.c_str(), (C*)d, 64, (C*)n, 64), 1) << c.path;
        EXPECT_EQ(d.str(), c.dir) << c.path;
        EXPECT_EQ(n.str(), c.name) << c.path;
    }
    auto p = T<C>("c:\\dir\\file.txt");
    Buf<C> d(""), n("");
    // A null buffer means that part is not wanted, and its size of 0 is no failure.
    EXPECT_EQ(pcdir_Split(p.c_str(), (C*)nullptr, 0, (C*)n, 9), 1);  // exactly fits
    EXPECT_EQ(n.str(), "file.txt");
    EXPECT_EQ(pcdir_Split(p.c_str(), (C*)d, 64, (C*)nullptr, 0), 1);
    EXPECT_EQ(d.str(), "c:\\dir\\");
    // "c:\dir\" has 7 characters and needs 8 places; below, "file.txt" has 8 and needs 9. One part
    // that does not fit makes the whole call fail.
    EXPECT_EQ(pcdir_Split(p.c_str(), (C*)d, 7, (C*)n, 64), 0);
    EXPECT_EQ(pcdir_Split(p.c_str(), (C*)d, 64, (C*)n, 8), 0);
    EXPECT_EQ(pcdir_Split((const C*)nullptr, (C*)d, 64, (C*)n, 64), 0);

    // The path is cut to 259 characters first.
    std::string longp = "c:\\" + std::string(300, 'x');
    auto lp = T<C>(longp);
    static C bigname[400];
    EXPECT_EQ(pcdir_Split(lp.c_str(), (C*)d, 64, bigname, 400), 1);
    // Of the 303 characters 259 remain, and "c:\" takes 3 of them, which leaves 256 for the name.
    EXPECT_EQ(N(bigname).size(), 256u);

    // In place: the directory part written over the path.
    Buf<C> same("c:\\a\\b.txt");
    // The name must come out whole although the directory part is written into the buffer it is
    // read from.
    EXPECT_EQ(pcdir_Split(same.b, (C*)same, 64, (C*)n, 64), 1);
    EXPECT_EQ(same.str(), "c:\\a\\");
    EXPECT_EQ(n.str(), "b.txt");
}

TYPED_TEST(PathPair, Join)
{
    using C = TypeParam;
    auto dir = T<C>("c:\\dir\\"), name = T<C>("a.txt");
    Buf<C> b("");
    // The joined text has 12 characters and would fit in 13 with its terminator, yet 14 is the
    // smallest size accepted.
    EXPECT_EQ(pcdir_Join((C*)b, 13, dir.c_str(), name.c_str()), 0);  // one spare character needed
    EXPECT_EQ(pcdir_Join((C*)b, 14, dir.c_str(), name.c_str()), 1);
    EXPECT_EQ(b.str(), "c:\\dir\\a.txt");
    auto bare = T<C>("c:\\dir");
    EXPECT_EQ(pcdir_Join((C*)b, 64, bare.c_str(), name.c_str()), 1);
    EXPECT_EQ(b.str(), "c:\\dira.txt");  // no separator is inserted
    EXPECT_EQ(pcdir_Join((C*)b, 64, (const C*)nullptr, name.c_str()), 0);
    EXPECT_EQ(pcdir_Join((C*)b, 64, dir.c_str(), (const C*)nullptr), 0);

    // Copying the folder part first would overwrite the name before it was read, so Join has to
    // allow for the overlap.
    Buf<C> inbuf("name.ext");  // the name lies in the buffer itself
    EXPECT_EQ(pcdir_Join((C*)inbuf, 64, dir.c_str(), inbuf.b), 1);
    EXPECT_EQ(inbuf.str(), "c:\\dir\\name.ext");
}

TEST(Path, Ascend)
{
    // A root cannot be left and gives 0. An empty path or one ending in ".." has no named level to
    // drop, so another "..\" is added: "x\..\" becomes "x\..\..\".
    const struct {
        const char* dir;
        int ok;
        const char* out;
    } cases[] = {
        {"c:\\", 0, ""}, {"\\", 0, ""}, {"", 1, "..\\"}, {"..\\", 1, "..\\..\\"},
        {"c:\\a\\b", 1, "c:\\a\\"}, {"c:\\a\\b\\", 1, "c:\\a\\"}, {"c:a\\", 1, "c:"},
        {"a\\", 1, ""}, {"\\a", 1, "\\"}, {"c:\\a", 1, "c:\\"}, {"x\\..\\", 1, "x\\..\\..\\"},
    };
    for (const auto& c : cases) {
        char b[64] = "untouched";
        EXPECT_EQ(pcdir_Ascend(b, sizeof b, c.dir), c.ok) << c.dir;
        if (c.ok) {
            EXPECT_STREQ(b, c.out) << c.dir;
        }
    }
    char b[8];
    EXPECT_EQ(pcdir_Ascend(b, 3, ""), 0);   // "..\" needs 4
    EXPECT_EQ(pcdir_Ascend(b, 4, ""), 1);
    // The space is needed for the path with its backslash before the last level is dropped, so 6
    // places are required even though the result is empty.
    EXPECT_EQ(pcdir_Ascend(b, 5, "abcd"), 0);  // "abcd\" does not fit in 5
    EXPECT_EQ(pcdir_Ascend(b, 6, "abcd"), 1);
    EXPECT_STREQ(b, "");
}

TEST(Path, AscendLevelsAndDescend)
{
    char b[64];
    EXPECT_EQ(odir_AscendLevels(b, sizeof b, "c:\\a\\b\\c", 2), 1);
    EXPECT_STREQ(b, "c:\\a\\");
    // Zero levels still adds the closing backslash.
    EXPECT_EQ(odir_AscendLevels(b, sizeof b, "c:\\a\\b\\c", 0), 1);
    EXPECT_STREQ(b, "c:\\a\\b\\c\\");
    // The first step reaches "c:\" and the second has nowhere to go, so the whole call fails.
    EXPECT_EQ(odir_AscendLevels(b, sizeof b, "c:\\a", 2), 0);  // passes the root
    // The steps run "a\", then the empty path, then "..\".
    EXPECT_EQ(odir_AscendLevels(b, sizeof b, "a\\b", 3), 1);
    EXPECT_STREQ(b, "..\\");

    EXPECT_EQ(pcdir_Descend(b, sizeof b, "c:\\a\\", "sub"), 1);
    EXPECT_STREQ(b, "c:\\a\\sub\\");
    EXPECT_EQ(pcdir_Descend(b, sizeof b, "c:\\a\\", "sub\\"), 1);
    EXPECT_STREQ(b, "c:\\a\\sub\\");
    EXPECT_EQ(pcdir_Descend(b, 10, "c:\\a\\", "sub"), 1);  // 9 characters and the terminator
    EXPECT_EQ(pcdir_Descend(b, 9, "c:\\a\\", "sub"), 0);
    strcpy(b, "c:\\a\\");
    EXPECT_EQ(pcdir_Descend(b, sizeof b, b, "x"), 1);  // in place
    EXPECT_STREQ(b, "c:\\a\\x\\");
}

TEST(Path, StripCaseAndCurrentDir)
{
    char s[] = "C:\\Dir\\FILE.Txt";
    EXPECT_EQ(pcdir_StripCase(s), s);
    EXPECT_STREQ(s, "c:\\dir\\file.txt");

    char cwd[260];
    ASSERT_EQ(pcdir_GetCurrDir(cwd, sizeof cwd), 1);
    size_t n = strlen(cwd);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(cwd[n - 1], '\\');
    for (char* p = cwd; *p; p++)
        EXPECT_FALSE(*p >= 'A' && *p <= 'Z') << cwd;
    char small[4];
    // Four bytes hold just "c:\" and its terminator, so the expected 0 relies on a working folder
    // below a drive root.
    EXPECT_EQ(pcdir_GetCurrDir(small, sizeof small), 0);
    EXPECT_EQ(pcdir_GetCurrDir(nullptr, 10), 0);
}

template <class C>
class NameCheck : public ::testing::Test {};
TYPED_TEST_SUITE(NameCheck, CharTypes);

TYPED_TEST(NameCheck, FileNames)
{
    using C = TypeParam;
    // A name has up to eight characters, then at most one dot and three more. The empty name and a
    // bare closing dot pass, but a name starting with a dot does not. Wildcards change the answer
    // only for "*.TXT" and "FILE?.*".
    const struct {
        const char* name;
        int plain, wild;
    } cases[] = {
        {"README.TXT", 1, 1}, {"A$B(1).C", 1, 1}, {".profile", 0, 0}, {"ABCDEFGHI", 0, 0},
        {"ABCDEFGH", 1, 1},   {"A.B.C", 0, 0},    {"NAME.HTML", 0, 0}, {"MY FILE", 0, 0},
        {"*.TXT", 0, 1},      {"FILE?.*", 0, 1},  {"", 1, 1},          {"ABCDEFGH.TXT", 1, 1},
        {"ABCDEFGHI.T", 0, 0}, {"A.", 1, 1},      {"a@b`c~{}", 1, 1},  {"A+B", 0, 0},
        {"A:B", 0, 0},        {"\xe9T", 0, 0},
    };
    for (const auto& c : cases) {
        auto n = T<C>(c.name);
        EXPECT_EQ(pcfile_IsValid(n.c_str(), 0), c.plain) << c.name;
        EXPECT_EQ(pcfile_IsValid(n.c_str(), 1), c.wild) << c.name;
    }
    EXPECT_EQ(pcfile_IsValid(T<C>("*.TXT").c_str(), 2), 0);  // only 1 allows wildcards
}

// The typed suites register as NameCheck/0 and NameCheck/1, so this plain NameCheck suite can
// stand beside them.
TEST(NameCheck, WideAboveByte)
{
    // The low byte of 0x0141 is 0x41, the letter A, so a check that cut characters to 8 bits would
    // wrongly accept this name.
    const wchar_t n[] = {L'A', 0x0141, 0};
    EXPECT_EQ(pcfile_IsValid(n, 0), 0);
}

TEST(NameCheck, DirectoryPaths)
{
    // Each level is checked by itself, and ".", ".." and doubled backslashes pass. "longname++"
    // passes because its plus signs come ninth and tenth, while "bad+" has one in fourth place. A
    // second colon is refused.
    const struct {
        const char* path;
        int ok;
    } cases[] = {
        {"", 1},
        {"c:\\dos\\util", 1},
        {"c:\\dos\\\\util\\", 1},
        {"\\a\\b.ext\\c", 1},
        {"..\\up\\.\\here", 1},
        {"c:\\longername\\x", 1},   // the characters beyond the eighth are not checked
        {"c:\\longname++", 1},
        {"c:\\bad+\\x", 0},
        {"c:\\a.\\b", 0},           // a dot must be followed by a character
        {"c:\\.ext", 0},            // and must follow one
        {"c:\\a.b+c", 0},
        {"c:\\a.b.c", 0},
        {"c:\\my dir", 0},
        {"a:b:c", 0},
        {"c:", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pcdir_IsValid(c.path), c.ok) << c.path;
}

TEST(Path, RootLength)
{
    // A drive root needs a letter, a colon and a slash, so "c:" gives 0. A network root needs both
    // server and share: "\\server\share" is 2 + 6 + 1 + 5 = 14 long, and a slash after it is
    // counted too.
    const struct {
        const char* path;
        size_t root;
    } rows[] = {
        {"c:\\", 3},          {"C:/wmz", 3},         {"c:\\a\\b", 3},      {"c:", 0},
        {"c:wmz", 0},         {"1:\\a", 0},          {"\\wmz", 0},         {"wmz", 0},
        {"", 0},              {"\\\\server\\share", 14}, {"\\\\server\\share\\", 15},
        {"\\\\server\\share\\v", 15}, {"//server/share/v", 15}, {"\\\\server", 0},
        {"\\\\server\\", 0},  {"\\\\\\share", 0},    {"\\\\server\\\\x", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(pcdir_RootLength(r.path), r.root) << r.path;
    EXPECT_EQ(pcdir_RootLength(nullptr), 0u);
}
