// The second clipboard program seen from a test: runs clip_peer, puts and reads the clipboard through it.
#pragma once
#include <windows.h>
#include <stdio.h>
#include <string>

namespace clippeer {

// Works the clipboard from a second process, so that a test sees what another program would put or
// find there. The peer program is expected in the folder of the running test: C:\t\a.exe leads to
// C:\t\display_clip_peer.exe. One call starts it, gathers its printed text through a pipe and
// returns its exit code; reading the clipboard builds on that call.
inline std::string peer_path()
{
    char p[MAX_PATH];
    GetModuleFileNameA(nullptr, p, MAX_PATH);
    std::string s = p;
    return s.substr(0, s.find_last_of('\\') + 1) + "display_clip_peer.exe";
}

// Runs the peer; answers its exit code and its output.
inline int peer(const std::string& args, std::string* out = nullptr)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE rd, wr;
    CreatePipe(&rd, &wr, &sa, 0);
    // Keeps the read end out of the child, which needs just the write end.
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = wr;
    si.hStdError = wr;
    PROCESS_INFORMATION pi;
    std::string cmd = "\"" + peer_path() + "\" " + args;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(rd);
        CloseHandle(wr);
        return -1;
    }
    // While this process holds a write end, the read loop below would never see the pipe end.
    CloseHandle(wr);
    std::string text;
    char buf[512];
    DWORD n;
    // Reads until the child closes its end, before waiting for it: a child blocked on a full pipe
    // would never exit.
    while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n)
        text.append(buf, n);
    CloseHandle(rd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD rc = 0;
    GetExitCodeProcess(pi.hProcess, &rc);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (out)
        *out = text;
    return (int)rc;
}

// Two lower-case digits a byte, as the peer prints them: bytes 0A FF give "0aff".
inline std::string hex(const void* p, size_t n)
{
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02x", ((const unsigned char*)p)[i]);
        s += b;
    }
    return s;
}

// What the peer reads: "<block size> <hex>".
inline std::string peer_get(char format)
{
    std::string out;
    if (peer(std::string("get ") + format, &out) != 0)
        return "peer failed";
    return out;
}

}  // namespace clippeer
