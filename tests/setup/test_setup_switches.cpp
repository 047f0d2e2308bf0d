// The installer's command line and the product's running mark.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "setup/setup_switches.h"
#include "setup/sys/sys_mutex.h"

namespace {

// One command line and the result expected from it. The table test puts a program name in front,
// so args[0] arrives as argv[1]. A row with ok false is compared on the return value alone, which
// leaves its other fields as fillers.
struct SwitchRow {
    std::vector<const char*> args;   // after the program name
    bool ok;
    bool quiet, noSys, launch;
    // 0 means that no code was given; "-0" itself is refused, so 0 can't come from the command
    // line.
    int country;
    const char* folder;
};

// Different switches combine, while a repeated code or folder replaces the earlier one: "-5" then
// "-7" gives 7. "-a" turns on quiet as well as launch. Letter switches match exactly and by case,
// but text after a code's digits is ignored. "-4294967301" is 2^32 + 5, which a 32-bit wrap would
// turn into the valid code 5.
const SwitchRow kRows[] = {
    {{"X"}, true, false, false, false, 0, "c:\\wmz"},
    {{"-q"}, true, false, false, false, 0, "c:\\wmz"},   // the first argument is never examined
    {{"X", "-q"}, true, true, false, false, 0, "c:\\wmz"},
    {{"X", "-qs"}, true, true, true, false, 0, "c:\\wmz"},
    {{"X", "-a"}, true, true, false, true, 0, "c:\\wmz"},
    {{"X", "-as"}, true, true, true, true, 0, "c:\\wmz"},
    {{"X", "-5", "-7"}, true, false, false, false, 7, "c:\\wmz"},
    {{"X", "-07"}, true, false, false, false, 7, "c:\\wmz"},
    {{"X", "-5abc"}, true, false, false, false, 5, "c:\\wmz"},
    {{"X", "-999"}, true, false, false, false, 999, "c:\\wmz"},
    {{"X", "-q", "-q", "-1"}, true, true, false, false, 1, "c:\\wmz"},
    {{"X", "-p", "d:\\a", "-p", "e:\\b"}, true, false, false, false, 0, "e:\\b"},
    {{"X", "-a", "-7", "-p", "c:\\x y"}, true, true, false, true, 7, "c:\\x y"},
    {{"X", "-0"}, false, false, false, false, 0, ""},
    {{"X", "-1000"}, false, false, false, false, 0, ""},
    // The digits are read with a bound: codes past 999 never wrap round to a small one.
    {{"X", "-4294967301"}, false, false, false, false, 0, ""},
    {{"X", "-4294967297"}, false, false, false, false, 0, ""},
    {{"X", "-2147483649"}, false, false, false, false, 0, ""},
    {{"X", "-1000abc"}, false, false, false, false, 0, ""},
    {{"X", "-00000000000000000007"}, true, false, false, false, 7, "c:\\wmz"},
    {{"X", "-999x"}, true, false, false, false, 999, "c:\\wmz"},
    {{"X", "-Q"}, false, false, false, false, 0, ""},
    {{"X", "-A"}, false, false, false, false, 0, ""},
    {{"X", "-qq"}, false, false, false, false, 0, ""},
    {{"X", "foo"}, false, false, false, false, 0, ""},
    {{"X", "-"}, false, false, false, false, 0, ""},
    {{"X", ""}, false, false, false, false, 0, ""},
    {{"X", "-p"}, false, false, false, false, 0, ""},
    {{"X", "-p", "-q"}, false, false, false, false, 0, ""},
    {{"X", "-p", ""}, false, false, false, false, 0, ""},
    {{"X", "-q", "bar"}, false, false, false, false, 0, ""},
};

TEST(Switches, Table)
{
    for (const SwitchRow& row : kRows) {
        std::vector<char*> argv = {(char*)"setup_varn_online.exe"};
        std::string shown;
        for (const char* a : row.args) {
            argv.push_back((char*)a);
            shown += std::string(" [") + a + "]";
        }
        // Every row fails at the same source lines, so the trace is what tells which command line
        // was at fault.
        SCOPED_TRACE(shown);
        // A new object for each row keeps one row's values from satisfying the next.
        SetupSwitches sw;
        // The vector has no null entry after the last argument, so the scan has to stop by the
        // count. A mismatch here ends the whole test, and later rows are not run.
        ASSERT_EQ(setup_ScanSwitches((int)argv.size(), argv.data(), &sw), row.ok);
        if (!row.ok) continue;
        EXPECT_EQ(sw.quiet, row.quiet);
        EXPECT_EQ(sw.noSystemFiles, row.noSys);
        EXPECT_EQ(sw.launchProduct, row.launch);
        EXPECT_EQ(sw.countryCode, row.country);
        EXPECT_EQ(sw.installFolder, row.folder);
    }
}

TEST(Switches, NullArgumentFails)
{
    char* argv[] = {(char*)"setup", (char*)"X", nullptr, nullptr};
    SetupSwitches sw;
    EXPECT_FALSE(setup_ScanSwitches(3, argv, &sw));
    // Here the count of 4 takes in the null, which puts it in the place of the folder after "-p".
    char* argv2[] = {(char*)"setup", (char*)"X", (char*)"-p", nullptr};
    EXPECT_FALSE(setup_ScanSwitches(4, argv2, &sw));
}

TEST(Switches, FolderNormalised)
{
    char cwd[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    std::string here = cwd;
    // In a drive's root the current directory already ends in a backslash; without this, the
    // expected relative result would hold two.
    if (here.back() == '\\') here.pop_back();
    // Trailing separators go, except where they mark a root: "c:\\" and the bare share keep
    // theirs, while a folder below the share loses it.
    const struct {
        const char* in;
        std::string out;
    } rows[] = {
        {"c:\\wmz", "c:\\wmz"},
        {"c:\\wmz\\", "c:\\wmz"},
        {"c:\\wmz\\\\", "c:\\wmz"},
        {"c:/wmz/", "c:\\wmz"},
        {"c:\\", "c:\\"},
        {"c:\\\\", "c:\\"},
        {"d:\\a\\..\\b", "d:\\b"},
        {"wmz", here + "\\wmz"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"\\\\server\\share\\v\\", "\\\\server\\share\\v"},
    };
    for (const auto& r : rows) EXPECT_EQ(setup_NormaliseFolder(r.in), r.out) << r.in;
}

TEST(RunningMark, FreeNameIsTakenAndKept)
{
    EXPECT_FALSE(sys_IsMutexTaken("varn_test_free_mark", 1));
    // This process now holds it: another creation finds it.
    HANDLE h = CreateMutexA(nullptr, FALSE, "varn_test_free_mark");
    // CreateMutexA returns a valid handle for an existing name too, so only the last error tells
    // the two cases apart.
    ASSERT_TRUE(h);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(h);
}

TEST(RunningMark, HeldNameAndCounts)
{
    // The mutex is created without being owned: what counts as taken is that the name exists.
    HANDLE held = CreateMutexA(nullptr, FALSE, "varn_test_held_mark");
    ASSERT_TRUE(held);
    EXPECT_TRUE(sys_IsMutexTaken("varn_test_held_mark", 1));
    EXPECT_TRUE(sys_IsMutexTaken("varn_test_held_mark", 2));
    // With 0 as the second argument even a name that nobody created is reported as taken, and with
    // -1 a held one is not.
    EXPECT_TRUE(sys_IsMutexTaken("varn_test_never_made", 0));
    EXPECT_FALSE(sys_IsMutexTaken("varn_test_held_mark", -1));
    // This must be the last handle. Had one of the calls above kept its own, the name would
    // survive and the check below would fail.
    CloseHandle(held);
    // Released by its only holder: free again.
    EXPECT_FALSE(sys_IsMutexTaken("varn_test_held_mark", 1));
}

TEST(RunningMark, ProductMarkReleasedBeforeTheStart)
{
    ASSERT_FALSE(sys_IsMainProgramRunning(1));
    // OpenMutexA never creates the name, so a handle proves that the previous call left the mark
    // in place.
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, "_QZ_EX_");
    ASSERT_TRUE(h) << "the mark is kept while the installer runs";
    // A named mutex lives until its last handle is closed, so this one has to go before the
    // release is tested.
    CloseHandle(h);
    sys_ReleaseMainProgram();
    EXPECT_FALSE(OpenMutexA(SYNCHRONIZE, FALSE, "_QZ_EX_"));
}

}  // namespace
