// The command runner: a program run hidden, waited for, its exit code returned.
#ifndef VARN_SETUP_SYS_RUN_H
#define VARN_SETUP_SYS_RUN_H

#include <string>

// Called with each line of output (newline included) and the caller's
// argument; false terminates the program (exit code 255).
typedef bool (*sys_RunLineFn)(const char* line, int arg);

// Runs command hidden and returns its exit code, -1 when it could not be run
// or ran past the time-out. Output goes to log_file (created anew, or
// appended to with append) or, without a log file, line by line to
// line_callback; with neither it is not captured.
int sys_RunCommand(const char* command, const char* log_file, sys_RunLineFn line_callback,
                   int arg, bool append);

// The same with a wide command and log-file name; output stays 8-bit.
int sys_RunCommandW(const wchar_t* command, const wchar_t* log_file,
                    sys_RunLineFn line_callback, int arg, bool append);

// The same running the program file application with the command line
// command, so that no other file of the program's name is searched for.
int sys_RunProgram(const char* application, const char* command, const char* log_file,
                   sys_RunLineFn line_callback, int arg, bool append);

// The system folder followed by '\' and name; "" when it cannot be found.
std::string sys_SystemTool(const char* name);

// How long a program may run before it is terminated (-1), in ms (120000
// at start); returns the previous value.
unsigned sys_SetRunTimeout(unsigned ms);

#endif
