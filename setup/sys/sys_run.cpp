// Running command-line tools hidden, with their output in a file or by line.
#include "setup/sys/sys_run.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static unsigned run_timeout = 120000;

unsigned sys_SetRunTimeout(unsigned ms)
{
    unsigned old = run_timeout;
    run_timeout = ms;
    return old;
}

std::string sys_SystemTool(const char* name)
{
    char folder[MAX_PATH];
    UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    return std::string(folder) + "\\" + name;
}

namespace {

// The text type of one runner call: narrow or wide command and log name.
struct NarrowApi {
    typedef char Char;
    typedef STARTUPINFOA Startup;
    static HANDLE Open(const char* name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* sa,
                       DWORD disposition)
    {
        return CreateFileA(name, access, share, sa, disposition, FILE_ATTRIBUTE_TEMPORARY, NULL);
    }
    static BOOL Create(const char* app, char* cmd, BOOL inherit, Startup* si,
                       PROCESS_INFORMATION* pi)
    {
        return CreateProcessA(app, cmd, NULL, NULL, inherit, CREATE_NO_WINDOW, NULL, NULL, si,
                              pi);
    }
    static size_t Length(const char* s) { return strlen(s); }
};

struct WideApi {
    typedef wchar_t Char;
    typedef STARTUPINFOW Startup;
    static HANDLE Open(const wchar_t* name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* sa,
                       DWORD disposition)
    {
        return CreateFileW(name, access, share, sa, disposition, FILE_ATTRIBUTE_TEMPORARY, NULL);
    }
    static BOOL Create(const wchar_t* app, wchar_t* cmd, BOOL inherit, Startup* si,
                       PROCESS_INFORMATION* pi)
    {
        return CreateProcessW(app, cmd, NULL, NULL, inherit, CREATE_NO_WINDOW, NULL, NULL, si,
                              pi);
    }
    static size_t Length(const wchar_t* s) { return wcslen(s); }
};

// Handles the window messages of this thread.
// Handles the thread's waiting messages; a WM_QUIT among them is noted in
// *quit (its exit code in *code), for the caller to post again.
void run_PumpMessages(bool* quit, WPARAM* code)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *quit = true;
            *code = msg.wParam;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Waits for handle (or, null, only for time to pass) up to ms, servicing
// the thread's messages; true when the handle was signalled. A WM_QUIT seen
// meanwhile is posted again afterwards, so the program's own loop ends.
bool run_Wait(HANDLE handle, DWORD ms)
{
    DWORD start = GetTickCount();
    bool quit = false;
    WPARAM code = 0;
    bool signalled = false;
    for (;;) {
        // Messages already looked at do not wake the wait: handle them first.
        run_PumpMessages(&quit, &code);
        DWORD spent = GetTickCount() - start;
        DWORD left = spent >= ms ? 0 : ms - spent;
        DWORD rc = MsgWaitForMultipleObjects(handle ? 1 : 0, &handle, FALSE, left, QS_ALLINPUT);
        if (handle && rc == WAIT_OBJECT_0) {
            signalled = true;
            break;
        }
        if (rc == WAIT_OBJECT_0 + (handle ? 1 : 0) && left > 0)
            continue;
        break;
    }
    if (quit)
        PostQuitMessage((int)code);
    return signalled;
}

DWORD run_Left(DWORD start)
{
    DWORD spent = GetTickCount() - start;
    return spent >= run_timeout ? 0 : run_timeout - spent;
}

enum PumpResult { PUMP_MORE, PUMP_CLOSED, PUMP_STOPPED };

// Reads count bytes from the pipe into a line and passes it on.
PumpResult run_Deliver(HANDLE pipe, DWORD count, sys_RunLineFn callback, int arg)
{
    char line[1024];
    DWORD got = 0;
    if (!ReadFile(pipe, line, count, &got, NULL))
        return PUMP_CLOSED;
    line[got] = 0;
    return callback(line, arg) ? PUMP_MORE : PUMP_STOPPED;
}

// Passes on every complete line now in the pipe, a full window without a
// newline as one piece, and, once the program has ended, what is left.
PumpResult run_Drain(HANDLE pipe, HANDLE process, sys_RunLineFn callback, int arg)
{
    for (;;) {
        char peek[1023];
        DWORD avail = 0;
        if (!PeekNamedPipe(pipe, peek, sizeof peek, &avail, NULL, NULL))
            return PUMP_CLOSED;
        // Empty after the program ended: done, even if a program it started
        // still holds the pipe open.
        if (avail == 0)
            return WaitForSingleObject(process, 0) == WAIT_OBJECT_0 ? PUMP_CLOSED : PUMP_MORE;
        const char* nl = static_cast<const char*>(memchr(peek, '\n', avail));
        DWORD count;
        if (nl)
            count = static_cast<DWORD>(nl - peek) + 1;
        else if (avail == sizeof peek || WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            count = avail;
        else
            return PUMP_MORE;
        PumpResult delivered = run_Deliver(pipe, count, callback, arg);
        if (delivered != PUMP_MORE)
            return delivered;
    }
}

template <class Api>
int run_Command(const typename Api::Char* application, const typename Api::Char* command,
                const typename Api::Char* log_file, sys_RunLineFn callback, int arg, bool append)
{
    typedef typename Api::Char Char;
    if (!command)
        return -1;
    size_t len = Api::Length(command);
    Char* copy = static_cast<Char*>(malloc((len + 1) * sizeof(Char)));
    if (!copy)
        return -1;
    memcpy(copy, command, (len + 1) * sizeof(Char));

    int result = -1;
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE log = INVALID_HANDLE_VALUE, pipe_read = NULL, pipe_write = NULL;
    HANDLE output = NULL;
    PROCESS_INFORMATION pi = {};
    typename Api::Startup si = {};
    si.cb = sizeof si;

    if (log_file) {
        // The console host of the tool run before may hold the file a moment
        // after that tool ended (seen under Wine): retry for about a second.
        for (int attempt = 0; attempt < 63; attempt++) {
            log = append ? Api::Open(log_file, FILE_APPEND_DATA,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_ALWAYS)
                         : Api::Open(log_file, GENERIC_WRITE, 0, &sa, CREATE_ALWAYS);
            if (log != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
                break;
            Sleep(16);
        }
        if (log == INVALID_HANDLE_VALUE)
            goto done;
        output = log;
    } else if (callback) {
        if (!CreatePipe(&pipe_read, &pipe_write, &sa, 0))
            goto done;
        if (!SetHandleInformation(pipe_read, HANDLE_FLAG_INHERIT, 0))
            goto done;
        output = pipe_write;
    }
    if (output) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = output;
        si.hStdError = output;
    }
    if (!Api::Create(application, copy, output != NULL, &si, &pi))
        goto done;

    {
        DWORD start = GetTickCount();
        bool ended = false, refused = false;
        if (pipe_read) {
            CloseHandle(pipe_write);
            pipe_write = NULL;
            for (;;) {
                if (run_Left(start) == 0)
                    break;
                run_Wait(NULL, 200 < run_Left(start) ? 200 : run_Left(start));
                PumpResult r = run_Drain(pipe_read, pi.hProcess, callback, arg);
                if (r == PUMP_STOPPED) {
                    TerminateProcess(pi.hProcess, 255);
                    refused = true;
                    break;
                }
                if (r == PUMP_CLOSED)
                    break;
            }
        }
        ended = run_Wait(pi.hProcess, run_Left(start));
        DWORD code = 0;
        if (!ended)
            TerminateProcess(pi.hProcess, 1);
        else if (refused)
            result = 255;  // also when the program had ended by itself
        else if (GetExitCodeProcess(pi.hProcess, &code))
            result = static_cast<int>(code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }

done:
    if (log != INVALID_HANDLE_VALUE)
        CloseHandle(log);
    if (pipe_read)
        CloseHandle(pipe_read);
    if (pipe_write)
        CloseHandle(pipe_write);
    free(copy);
    return result;
}

}  // namespace

int sys_RunCommand(const char* command, const char* log_file, sys_RunLineFn line_callback,
                   int arg, bool append)
{
    return run_Command<NarrowApi>(NULL, command, log_file, line_callback, arg, append);
}

int sys_RunCommandW(const wchar_t* command, const wchar_t* log_file,
                    sys_RunLineFn line_callback, int arg, bool append)
{
    return run_Command<WideApi>(NULL, command, log_file, line_callback, arg, append);
}

int sys_RunProgram(const char* application, const char* command, const char* log_file,
                   sys_RunLineFn line_callback, int arg, bool append)
{
    return run_Command<NarrowApi>(application, command, log_file, line_callback, arg, append);
}
