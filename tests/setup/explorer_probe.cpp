// The explorer stand-in opens its argument: a recorder started through the
// Windows folder's explorer.exe logs its command line and folder.
//   explorer_probe RECORDER.EXE (a Linux path)
#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "sys_testutil.h"

namespace {

// Set by main before the tests run; without an argument it stays empty and the test stops at the
// copy.
std::string recorder_source;

TEST(ExplorerStandIn, OpensItsArgumentInTheGivenFolder)
{
    // The space is deliberate: the path works as an argument only if its quotes are handled
    // properly along the way.
    const std::string dir = "C:\\probe dir";
    CreateDirectoryA(dir.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(recorder_source.c_str(), (dir + "\\rec.exe").c_str(), FALSE)) << recorder_source;
    const std::string log = dir + "\\rec.log";
    // Set before the launch, because the started processes inherit this environment.
    SetEnvironmentVariableA("VARN_RECORDER_LOG", log.c_str());

    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    const std::string explorer = std::string(windows) + "\\explorer.exe";
    const std::string params = "\"" + dir + "\\rec.exe\"";
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // Asks for the process handle, which the wait below needs and which must then be closed here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = explorer.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = dir.c_str();
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExA(&info));
    ASSERT_TRUE(info.hProcess);
    // The stand-in waits for nothing: it ends once the recorder is started.
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);

    std::string standin = test_ReadFile(std::string(windows) + "\\explorer_standin.log");
    EXPECT_NE(standin.find("args\t\"" + dir + "\\rec.exe\"\n"), std::string::npos) << standin;
    EXPECT_NE(standin.find("cwd\t" + dir + "\n"), std::string::npos) << standin;

    std::string recorded;
    for (int i = 0; i < 600 && recorded.find('\n') == std::string::npos; i++) {
        Sleep(100);
        recorded = test_ReadFile(log);
    }
    EXPECT_NE(recorded.find("rec.exe"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(dir), std::string::npos) << recorded;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Wine maps drive Z: to the Linux root, so "/tmp/rec.exe" becomes "Z:/tmp/rec.exe".
    if (argc > 1) recorder_source = std::string("Z:") + argv[1];
    return RUN_ALL_TESTS();
}
