// The program folder seen by a child started with PROG in several forms, and by a bare name.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

// This test's folder (the probe is built beside it), with a trailing backslash.
static std::string own_folder()
{
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    // The length comes from the call, not from a terminating zero.
    std::string s(buf, n);
    // The + 1 keeps the backslash: C:\t\x.exe gives C:\t\.
    return s.substr(0, s.rfind('\\') + 1);
}

// Runs the probe; prog null leaves PROG out of its environment. Returns its output lines.
static std::vector<std::string> run_probe(const char* prog, const std::string& cmdline, const char* cwd = nullptr,
                                          const char* path = nullptr)
{
    // The child's environment block: this process's variables, each ended by a zero, without PROG
    // and, when path is given, without PATH.
    std::string env;
    for (char** e = _environ; *e; e++) {
        std::string v = *e;
        // Windows variable names ignore case. The = in the comparison keeps PROGRAMFILES and
        // PATHEXT from matching.
        if (_strnicmp(v.c_str(), "PROG=", 5) == 0 || (path && _strnicmp(v.c_str(), "PATH=", 5) == 0))
            continue;
        env += v;
        env.push_back(0);
    }
    // An empty prog still adds "PROG=", so the child sees a different environment block than with
    // null.
    if (prog) {
        env += std::string("PROG=") + prog;
        env.push_back(0);
    }
    if (path) {
        env += std::string("PATH=") + path;
        env.push_back(0);
    }
    // An empty string, that is a second zero, ends the block.
    env.push_back(0);

    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE rd, wr;
    EXPECT_TRUE(CreatePipe(&rd, &wr, &sa, 0));
    // The pipe was created with both ends inheritable; the child needs only the write end.
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = wr;
    si.hStdError = wr;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a non-const command line, so it gets a writable copy ended by a zero.
    std::vector<char> cl(cmdline.begin(), cmdline.end());
    cl.push_back(0);
    // With no application name, the first word of the command line is searched for, starting in
    // this test's own folder. That is how a bare probe name is found; env and cwd apply to the
    // child once it runs.
    BOOL ok = CreateProcessA(nullptr, cl.data(), nullptr, nullptr, TRUE, 0, &env[0], cwd, &si, &pi);
    // While this copy of the write end stays open, ReadFile below would not see the end of the
    // pipe after the child exits.
    CloseHandle(wr);
    EXPECT_TRUE(ok) << cmdline;
    std::string out;
    if (ok) {
        char buf[512];
        DWORD got;
        // Reads to the end before waiting, since a child blocked on a full pipe would never exit.
        while (ReadFile(rd, buf, sizeof buf, &got, nullptr) && got)
            out.append(buf, got);
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(rd);
    std::vector<std::string> lines;
    size_t at = 0;
    // "a\r\nb\n" gives "a" and "b": the last newline adds no empty line, and a last line without
    // one is kept.
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        std::string line = out.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    return lines;
}

// Quoted, so a folder with spaces stays one word of the command line.
static std::string probe() { return "\"" + own_folder() + "draw_exepath_probe.exe\""; }

TEST(ExePath, FromProg)
{
    // Too long on purpose: 258 characters and a backslash make 259, which with the ending zero
    // fills MAX_PATH (260).
    const std::string a300(300, 'a');
    struct {
        const char* prog;
        std::string want;
    } cases[] = {
        {nullptr, own_folder()},
        {"", own_folder()},  // empty counts as unset
        {"c:\\tools", "c:\\tools\\"},
        {"c:\\tools\\", "c:\\tools\\"},
        {a300.c_str(), std::string(258, 'a') + "\\"},
    };
    for (auto& c : cases) {
        auto lines = run_probe(c.prog, probe());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.want) << (c.prog ? c.prog : "(unset)");
    }
}

// The child has no PROG, its command line holds no folder, and its current folder is the Windows
// one, so neither of those can supply the expected answer.
TEST(ExePath, BareNameFromAnotherFolder)
{
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, sizeof windir);
    std::string folder = own_folder();
    // The PATH entry goes in without its backslash, while the expected result has one.
    std::string path = folder.substr(0, folder.size() - 1) + ";" + windir + "\\system32";
    auto lines = run_probe(nullptr, "draw_exepath_probe", windir, path.c_str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], folder);
}

TEST(ExePath, FopenInExePath)
{
    auto lines = run_probe(nullptr, probe() + " draw_exepath_probe.exe");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "opened");
    lines = run_probe(nullptr, probe() + " no_such_file.bin");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "null");
    // The folder itself fits (259 bytes with its backslash); folder and name do not.
    std::string folder = own_folder();
    // The padding count is unsigned, so own_folder must be no longer than 250 characters.
    std::string longdir = folder + std::string(250 - folder.size(), 'd');
    lines = run_probe(longdir.c_str(), probe() + " name.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longdir + "\\");
    EXPECT_EQ(lines[1], "null");
}
