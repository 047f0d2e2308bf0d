// Firewall rules through a recorder in place of the system's netsh, under
// the Windows version this program runs as (win10; winxp and win2k runs
// under other names). First a probe that the recorder is what runs.
#include "setup/sys/fw_rule.h"
#include "setup/sys/sys_osver.h"
#include "setup/sys/sys_run.h"

#include "recorder_util.h"

#include <gtest/gtest.h>
#include <string.h>
#include <strings.h>

namespace {

// The path and the rule name both hold spaces, so the expected commands show whether each is
// quoted.
const char program[] = "C:\\Program Files\\Halcyra\\VARN\\svrappipc.exe";
const char rule[] = "Halcyra VARN DICOM Server";

// The path expected for a run comes from the recorder's helper rather than from the setup code
// being tested.
std::string netsh() { return recorder_SystemTool("netsh.exe"); }

OSVERSIONINFOA version()
{
    OSVERSIONINFOA info;
    sys_GetVersion(&info);
    return info;
}

// If this fails, the firewall tests below say nothing, since their commands would not have reached
// the recorder.
TEST(Probe, RecorderRunsInPlaceOfNetsh)
{
    Recorder rec;
    // The fields are split by tabs: text to find in the command, which matching run it is for (a
    // star for any), the exit code and the output. Both commands below contain "probe", so both
    // end with 42.
    rec.Script({"probe\t*\t42\t"});
    EXPECT_EQ(sys_RunCommand("netsh probe", NULL, NULL, 0, false), 42);
    // The program is named by its full path here, yet the command line it receives still begins
    // with plain netsh.
    EXPECT_EQ(sys_RunProgram(sys_SystemTool("netsh.exe").c_str(), "netsh probe two", NULL, NULL, 0,
                             false),
              42);
    std::vector<RecordedRun> runs = rec.Take();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].command, "netsh probe");
    EXPECT_EQ(runs[1].command, "netsh probe two");
    for (const RecordedRun& run : runs)
        EXPECT_EQ(strcasecmp(run.program.c_str(), netsh().c_str()), 0) << run.program;
}

TEST(Firewall, RulesForThisVersion)
{
    Recorder rec;
    OSVERSIONINFOA v = version();
    // The version this run was given by its name.
    char self[MAX_PATH];
    // The executable's name says which version the run should report. Without this check a run
    // whose setting had no effect would test the wrong branch and still pass.
    GetModuleFileNameA(NULL, self, MAX_PATH);
    if (strstr(self, "fw_winxp"))
        ASSERT_TRUE(v.dwMajorVersion == 5 && v.dwMinorVersion == 1);
    else if (strstr(self, "fw_win2k"))
        ASSERT_TRUE(v.dwMajorVersion == 5 && v.dwMinorVersion == 0);
    else
        ASSERT_GE(v.dwMajorVersion, 6u);
    // The delete names the same rule, direction, protocol and program as the add. It comes first
    // because netsh adds a second rule of the same name instead of replacing the old one.
    const std::string del = "netsh advfirewall firewall delete rule name=\"Halcyra VARN DICOM "
                            "Server\" dir=in protocol=TCP program=\"" +
                            std::string(program) + "\"";
    const std::string add = "netsh advfirewall firewall add rule name=\"Halcyra VARN DICOM "
                            "Server\" dir=in protocol=TCP action=allow program=\"" +
                            std::string(program) + "\" enable=yes";
    const std::string xp = "netsh firewall add allowedprogram \"" + std::string(program) +
                           "\" \"Halcyra VARN DICOM Server\" ENABLE";
    if (v.dwMajorVersion >= 6) {
        EXPECT_TRUE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), (std::vector<std::string>{del, add}));
        // On a first installation there is nothing to delete and netsh exits with 1; that must
        // neither stop the add nor change the result.
        rec.Script({"delete rule\t*\t1\tNo rules match the specified criteria.\\n"});
        EXPECT_TRUE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), (std::vector<std::string>{del, add}));
        // The exit code of the add decides the result.
        rec.Script({"add rule\t*\t5\t"});
        EXPECT_FALSE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), (std::vector<std::string>{del, add}));
    } else if (v.dwMajorVersion == 5 && v.dwMinorVersion >= 1) {
        // Versions 5.1 and 5.2 use the older command, a single run whose exit code is the result.
        EXPECT_TRUE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), std::vector<std::string>{xp});
        rec.Script({"allowedprogram\t*\t1\t"});
        EXPECT_FALSE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), std::vector<std::string>{xp});
    } else {
        // Version 5.0 has neither command: the call returns false without running anything.
        EXPECT_FALSE(fw_AllowProgram(program, rule));
        EXPECT_EQ(rec.Commands(), std::vector<std::string>{});
    }
}

TEST(Firewall, QuotedProgramNotQuotedAgain)
{
    OSVERSIONINFOA v = version();
    if (v.dwMajorVersion < 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion == 0))
        GTEST_SKIP() << "no rules before Windows XP";
    Recorder rec;
    // Both arguments arrive with quotes already around them. Quoted once more they would hold two
    // quotes in a row, which the loop looks for.
    EXPECT_TRUE(fw_AllowProgram("\"C:\\VARN\\varn_link_http.exe\"", "\"Halcyra VARN HTTP Server\""));
    for (const std::string& c : rec.Commands()) {
        EXPECT_EQ(c.find("\"\""), std::string::npos) << c;
        EXPECT_NE(c.find("\"C:\\VARN\\varn_link_http.exe\""), std::string::npos) << c;
        EXPECT_NE(c.find("\"Halcyra VARN HTTP Server\""), std::string::npos) << c;
    }
}

// Copies of the recorder named netsh.exe beside this program and in the
// current folder: a plain search would find them, the firewall step never.
TEST(Firewall, DecoysNeverRun)
{
    OSVERSIONINFOA v = version();
    if (v.dwMajorVersion < 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion == 0))
        GTEST_SKIP() << "no rules before Windows XP";
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string beside(self);
    // The program's own file name is cut at the last backslash and replaced, so C:\\t\\fw.exe
    // would give C:\\t\\netsh.exe.
    beside = beside.substr(0, beside.rfind('\\')) + "\\netsh.exe";
    std::string folder = test_OutFolder() + "\\cwd";
    CreateDirectoryA(folder.c_str(), NULL);
    std::string in_cwd = folder + "\\netsh.exe";
    // The system's netsh is the recorder during these runs, so a decoy that gets started reports
    // its own path.
    ASSERT_TRUE(CopyFileA(sys_SystemTool("netsh.exe").c_str(), beside.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(sys_SystemTool("netsh.exe").c_str(), in_cwd.c_str(), FALSE));
    char old_cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old_cwd);
    SetCurrentDirectoryA(folder.c_str());

    Recorder rec;
    // The decoys are live: the plain search runs the one beside the program.
    sys_RunCommand("netsh plain search", NULL, NULL, 0, false);
    std::vector<RecordedRun> plain = rec.Take();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(strcasecmp(plain[0].program.c_str(), beside.c_str()), 0) << plain[0].program;

    EXPECT_TRUE(fw_AllowProgram(program, rule));
    std::vector<RecordedRun> runs = rec.Take();
    // An empty list would let the loop pass without checking a run.
    EXPECT_FALSE(runs.empty());
    for (const RecordedRun& run : runs) {
        EXPECT_EQ(strcasecmp(run.program.c_str(), netsh().c_str()), 0) << run.program;
        // The current folder is still the one with the decoy, so the step avoids it by naming the
        // program in full and not by changing folder.
        EXPECT_EQ(strcasecmp(run.folder.c_str(), folder.c_str()), 0) << run.folder;
    }
    // Put back so that later tests do not run in the decoy's folder.
    SetCurrentDirectoryA(old_cwd);
    DeleteFileA(beside.c_str());
    DeleteFileA(in_cwd.c_str());
}

}  // namespace
