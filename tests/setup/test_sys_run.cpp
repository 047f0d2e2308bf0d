// The command runner against a child program of ours: exit codes, log files,
// line callbacks, the time-out and the message pump while it waits.
#include "setup/sys/sys_run.h"

#include "sys_testutil.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

// Runs a small child program through sys_RunCommand and judges the runner by the exit code, the
// log file and the lines handed to a callback. The child's first argument selects what it does,
// and command builds the full command line. collect and refuse put what they receive into the
// shared vector lines, which SetUp empties before each test. -1 is the runner's own answer when a
// program cannot be started, its log cannot be opened or its time runs out.
std::string child() { return test_FixturePath("VARN_RUN_CHILD"); }

// The quotes keep a child path with spaces together as one program name.
std::string command(const std::string& args) { return "\"" + child() + "\" " + args; }

std::vector<std::string> lines;

// Puts the callback argument in front of the text, so one comparison checks both: argument 7 gives
// "7:first line\n".
bool collect(const char* line, int arg)
{
    lines.push_back(std::to_string(arg) + ":" + line);
    return true;
}

bool refuse(const char* line, int)
{
    lines.push_back(line);
    return false;
}

// The log is named after the running test, so tests do not read each other's output.
class Runner : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(child().empty());
        lines.clear();
        log = test_OutFolder() + "\\" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    }
    // The time-out outlives a test, so tests that shorten it rely on this to put it back for the
    // next one.
    void TearDown() override { sys_SetRunTimeout(120000); }
    std::string log;
};

TEST_F(Runner, ExitCodes)
{
    for (int code : {0, 3, 255})
        EXPECT_EQ(sys_RunCommand(command("exit " + std::to_string(code)).c_str(), NULL, NULL, 0,
                                 false),
                  code);
    EXPECT_EQ(sys_RunCommand("varn_no_such_program.exe", NULL, NULL, 0, false), -1);
    EXPECT_EQ(sys_RunCommand(NULL, NULL, NULL, 0, false), -1);
}

TEST_F(Runner, WideForm)
{
    std::string narrow = command("burst");
    // Widening byte by byte is right for ASCII only, so the child's path and the log's must be
    // ASCII.
    std::wstring wide(narrow.begin(), narrow.end());
    std::wstring wlog(log.begin(), log.end());
    EXPECT_EQ(sys_RunCommandW(wide.c_str(), wlog.c_str(), NULL, 0, false), 0);
    EXPECT_EQ(test_ReadFile(log), "first line\nsecond line\nto stderr\n");
}

TEST_F(Runner, NewLogTruncatesAppendAppends)
{
    {
        std::ofstream old(log);
        old << "older text that must go\n";
    }
    // Windows keeps the temporary attribute; Wine drops it, so it is not
    // checked here.
    EXPECT_EQ(sys_RunCommand(command("burst").c_str(), log.c_str(), NULL, 0, false), 0);
    EXPECT_EQ(test_ReadFile(log), "first line\nsecond line\nto stderr\n");
    EXPECT_EQ(sys_RunCommand(command("tail").c_str(), log.c_str(), NULL, 0, true), 0);
    EXPECT_EQ(test_ReadFile(log), "first line\nsecond line\nto stderr\nwhole line\nlast piece");
    EXPECT_EQ(sys_RunCommand(command("exit 4").c_str(), log.c_str(), NULL, 0, false), 4);
    // The child printed nothing, yet the earlier text is gone: a run without append empties the
    // log even when there is no output.
    EXPECT_EQ(test_ReadFile(log), "");
}

TEST_F(Runner, ChildOpensOnlyAnAppendedLog)
{
    // The exit code tells whether the child could open the log itself while the runner was holding
    // it: 1 for a new log, 0 for an appended one.
    EXPECT_EQ(sys_RunCommand(command("openlog \"" + log + "\"").c_str(), log.c_str(), NULL, 0,
                             false),
              1);
    EXPECT_EQ(sys_RunCommand(command("openlog \"" + log + "\"").c_str(), log.c_str(), NULL, 0,
                             true),
              0);
}

TEST_F(Runner, UnopenableLogRunsNothing)
{
    std::string bad = test_OutFolder() + "\\no such folder\\run.log";
    std::string marker = test_OutFolder() + "\\ran.log";
    EXPECT_EQ(sys_RunCommand(command("openlog x").c_str(), bad.c_str(), NULL, 0, false), -1);
    EXPECT_FALSE(test_Exists(bad));
    // Nothing ran: the same command with a log the runner can open leaves
    // what the child wrote.
    EXPECT_EQ(sys_RunCommand(command("burst").c_str(), bad.c_str(), NULL, 0, false), -1);
    EXPECT_EQ(sys_RunCommand(command("burst").c_str(), marker.c_str(), NULL, 0, false), 0);
    EXPECT_NE(test_ReadFile(marker), "");
}

TEST_F(Runner, BurstLinesInOrder)
{
    EXPECT_EQ(sys_RunCommand(command("burst").c_str(), NULL, collect, 7, false), 0);
    // Standard error comes through the same callback as standard output, and each line keeps its
    // line break.
    EXPECT_EQ(lines, (std::vector<std::string>{"7:first line\n", "7:second line\n",
                                               "7:to stderr\n"}));
}

TEST_F(Runner, CallbackAnsweringFalseEndsTheProgram)
{
    // The callback's false ends the run after one of the three lines, and the runner reports 255
    // in place of the child's own code.
    EXPECT_EQ(sys_RunCommand(command("burst").c_str(), NULL, refuse, 0, false), 255);
    EXPECT_EQ(lines, std::vector<std::string>{"first line\n"});
}

TEST_F(Runner, LongLineAndLastPieceDelivered)
{
    // A stall would run into this time-out and answer -1.
    sys_SetRunTimeout(30000);
    EXPECT_EQ(sys_RunCommand(command("long").c_str(), NULL, collect, 1, false), 0);
    std::string joined;
    for (const std::string& l : lines)
        joined += l.substr(2);
    ASSERT_EQ(joined.size(), 2000u);
    EXPECT_EQ(lines.size(), 2u);
    // The text has no line break, so it is cut by length: 1023 characters first, then the
    // remaining 977, 2000 in all. The other 2 are the prefix.
    EXPECT_EQ(lines[0].size(), 2u + 1023u);
    for (int i = 0; i < 2000; i++)
        ASSERT_EQ(joined[i], (char)('a' + i % 26)) << i;

    lines.clear();
    EXPECT_EQ(sys_RunCommand(command("tail").c_str(), NULL, collect, 2, false), 0);
    // The last piece has no line break and is still delivered, once the output ends.
    EXPECT_EQ(lines, (std::vector<std::string>{"2:whole line\n", "2:last piece"}));
}

// A program the child started holds the pipe open after the child ended:
// the runner returns with the child's code, not when the pipe closes.
TEST_F(Runner, ChildsOwnChildDoesNotHoldTheRunner)
{
    EXPECT_EQ(sys_RunCommand(command("spawn").c_str(), NULL, collect, 0, false), 0);
    ASSERT_EQ(lines.size(), 1u);
    unsigned long pid = strtoul(lines[0].c_str() + strlen("0:grandchild "), NULL, 10);
    HANDLE grandchild = OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_TRUE(grandchild);
    // A wait of zero that times out proves the grandchild is still running after the runner has
    // returned.
    EXPECT_EQ(WaitForSingleObject(grandchild, 0), (DWORD)WAIT_TIMEOUT) << "still sleeping";
    // Waits for it to finish, so that it does not run on into the tests that follow.
    WaitForSingleObject(grandchild, INFINITE);
    CloseHandle(grandchild);
}

TEST_F(Runner, TimeOutTerminates)
{
    sys_SetRunTimeout(1000);
    EXPECT_EQ(sys_RunCommand(command("sleep 60000").c_str(), NULL, NULL, 0, false), -1);
    // The limit has to hold for each way of taking output: none, a callback and a log file.
    EXPECT_EQ(sys_RunCommand(command("sleep 60000").c_str(), NULL, collect, 0, false), -1);
    EXPECT_EQ(sys_RunCommand(command("sleep 60000").c_str(), log.c_str(), NULL, 0, false), -1);
}

int handled;
DWORD child_alive_when_handled;

LRESULT CALLBACK window_proc(HWND window, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_APP + 5) {
        handled++;
        child_alive_when_handled = static_cast<DWORD>(w);
        return 0;
    }
    return DefWindowProcA(window, msg, w, l);
}

TEST_F(Runner, MessagesHandledWhileWaiting)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "varn_run_test";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("varn_run_test", "", 0, 0, 0, 10, 10, NULL, NULL, wc.hInstance,
                                NULL);
    ASSERT_TRUE(window);
    handled = 0;
    // Posted before the run, so the message sits in this thread's queue until the runner's wait
    // dispatches it; nothing else in the test pumps messages.
    PostMessageA(window, WM_APP + 5, 1, 0);
    EXPECT_EQ(sys_RunCommand(command("sleep 1500").c_str(), NULL, NULL, 0, false), 0);
    EXPECT_EQ(handled, 1);
    handled = 0;
    PostMessageA(window, WM_APP + 5, 2, 0);
    EXPECT_EQ(sys_RunCommand(command("sleep 1500").c_str(), NULL, collect, 0, false), 0);
    EXPECT_EQ(handled, 1);
    DestroyWindow(window);
}

// A WM_QUIT posted while a tool runs (the window closed) is there again after the wait, with its code.
TEST_F(Runner, QuitWhileWaitingIsKept)
{
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "with line callback" : "without");
        PostQuitMessage(7);
        EXPECT_EQ(sys_RunCommand(command("sleep 500").c_str(), NULL, withCallback ? collect : NULL, 0, false), 0);
        MSG msg;
        // Taking the message out also matters for the second round, which must find its own
        // WM_QUIT and not this one.
        ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.message, (UINT)WM_QUIT);
        EXPECT_EQ(msg.wParam, (WPARAM)7);
    }
}

TEST_F(Runner, ChildHasNoConsole)
{
    EXPECT_EQ(sys_RunCommand(command("console").c_str(), NULL, collect, 0, false), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"0:console window no\n"});
}

TEST(SystemTool, UnderTheSystemFolder)
{
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    EXPECT_EQ(sys_SystemTool("netsh.exe"), std::string(folder) + "\\netsh.exe");
}

}  // namespace
